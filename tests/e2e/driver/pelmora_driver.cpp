// pelmora_driver: drives a GUI program from outside, from a console process
// started in the same Wine prefix and desktop. It finds windows, reports what
// they show and posts or sends messages to them; it knows nothing of the
// program beyond the numbers a test passes in.
//
// Usage: pelmora_driver COMMAND ARGS...   runs one command
//        pelmora_driver                   reads commands from stdin, one a line
//
// Output is UTF-8 text, one record a line. A record is TAB-separated
// key=value fields; values never hold TAB or newline (written as \t, \r, \n).
// A failing command prints "error<TAB>message" on stdout and makes the
// driver's exit code 1 (in stdin mode the remaining commands still run).

#include "destroy_probe.h"

#include <windows.h>

#include <tlhelp32.h>
#include <shellapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

bool g_failed = false;

// ---- output --------------------------------------------------------------

std::string Utf8FromWide(const wchar_t* text, int length) {
    if (length <= 0)
        return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
    return out;
}

std::string Utf8FromCodePage(const std::string& bytes, UINT codePage) {
    if (bytes.empty())
        return std::string();
    int length =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0],
                        length);
    return Utf8FromWide(wide.data(), length);
}

// A field value: TAB, CR and LF escaped (paths keep their backslashes).
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string Hex(unsigned long value) {
    return Format("0x%08lx", value);
}

struct Record {
    std::string Text;
    Record& Add(const char* key, const std::string& value) {
        if (!Text.empty())
            Text += '\t';
        Text += key;
        Text += '=';
        Text += Escape(value);
        return *this;
    }
    Record& Add(const char* key, long value) { return Add(key, Format("%ld", value)); }
    void Print() const {
        fwrite(Text.data(), 1, Text.size(), stdout);
        fputc('\n', stdout);
        fflush(stdout);
    }
};

bool Fail(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    printf("error\t%s\n", buffer);
    fflush(stdout);
    g_failed = true;
    return false;
}

// ---- arguments -----------------------------------------------------------

bool ParseNumber(const std::string& text, long long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long long v = strtoll(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0')
        return false;
    *value = v;
    return true;
}

struct NamedNumber {
    const char* Name;
    long Value;
};

constexpr NamedNumber kMessageNames[] = {
    {"WM_NULL", WM_NULL},
    {"WM_CLOSE", WM_CLOSE},
    {"WM_QUERYENDSESSION", WM_QUERYENDSESSION},
    {"WM_ENDSESSION", WM_ENDSESSION},
    {"WM_COMMAND", WM_COMMAND},
    {"WM_SYSCOMMAND", WM_SYSCOMMAND},
    {"WM_TIMER", WM_TIMER},
    {"WM_HSCROLL", WM_HSCROLL},
    {"WM_KEYDOWN", WM_KEYDOWN},
    {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},
    {"WM_MOUSEMOVE", WM_MOUSEMOVE},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {"WM_LBUTTONUP", WM_LBUTTONUP},
    {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
    {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
    {"WM_RBUTTONUP", WM_RBUTTONUP},
    {"WM_RBUTTONDBLCLK", WM_RBUTTONDBLCLK},
    {"WM_CANCELMODE", WM_CANCELMODE},
    {"WM_USER", WM_USER},
    {"WM_APP", WM_APP},
    {"NIN_BALLOONSHOW", WM_USER + 2},
    {"NIN_BALLOONHIDE", WM_USER + 3},
    {"NIN_BALLOONTIMEOUT", WM_USER + 4},
    {"NIN_BALLOONUSERCLICK", WM_USER + 5},
    {"BM_CLICK", BM_CLICK},
    {"SC_CLOSE", SC_CLOSE},
    {"WS_CAPTION", static_cast<long>(WS_CAPTION)},
    {"WS_SYSMENU", static_cast<long>(WS_SYSMENU)},
    {"WS_POPUP", static_cast<long>(WS_POPUP)},
    {"SW_HIDE", SW_HIDE},
    {"SW_SHOW", SW_SHOW},
    {"SW_SHOWNA", SW_SHOWNA},
    {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE},
    {"SW_SHOWNORMAL", SW_SHOWNORMAL},
};

bool ParseTerm(const std::string& text, long long* value);

// A number: decimal, 0x hex, a name, NAME+N / NAME-N, or terms joined by |.
bool ParseValue(const std::string& text, long long* value) {
    size_t bar = text.find('|');
    if (bar == std::string::npos)
        return ParseTerm(text, value);
    long long left = 0, right = 0;
    if (!ParseTerm(text.substr(0, bar), &left) || !ParseValue(text.substr(bar + 1), &right))
        return false;
    *value = left | right;
    return true;
}

bool ParseTerm(const std::string& text, long long* value) {
    if (ParseNumber(text, value))
        return true;
    size_t split = text.find_first_of("+-", 1);
    std::string name = text.substr(0, split);
    long long offset = 0;
    if (split != std::string::npos) {
        if (!ParseNumber(text.substr(split + 1), &offset))
            return false;
        if (text[split] == '-')
            offset = -offset;
    }
    for (const NamedNumber& n : kMessageNames) {
        if (name == n.Name) {
            *value = n.Value + offset;
            return true;
        }
    }
    return false;
}

bool ArgValue(const Args& args, size_t index, long long* value, long long fallback) {
    if (index >= args.size()) {
        *value = fallback;
        return true;
    }
    if (!ParseValue(args[index], value))
        return Fail("not a number: %s", args[index].c_str());
    return true;
}

bool NeedArgs(const Args& args, size_t count, const char* usage) {
    if (args.size() < count + 1)
        return Fail("usage: %s", usage);
    return true;
}

// ---- windows -------------------------------------------------------------

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

struct TopLevelQuery {
    std::string ClassName; // empty: any
    DWORD Pid;             // 0: any
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<TopLevelQuery*>(param);
    if (query->Pid != 0 && ProcessOf(window) != query->Pid)
        return TRUE;
    if (!query->ClassName.empty() && ClassOf(window) != query->ClassName)
        return TRUE;
    query->Found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(const std::string& className, DWORD pid) {
    TopLevelQuery query{className, pid, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&query));
    // Windows of other desktops are not enumerated; message-only windows neither.
    return query.Found;
}

// A window argument: a handle (0x... or decimal) or a class name, CLASS or
// CLASS@PID; a class names the first top-level window of that class.
HWND ResolveWindow(const std::string& spec, bool quiet = false) {
    long long number = 0;
    if (ParseNumber(spec, &number)) {
        HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(number));
        if (IsWindow(window))
            return window;
        if (!quiet)
            Fail("no window %s", spec.c_str());
        return nullptr;
    }
    std::string className = spec;
    DWORD pid = 0;
    size_t at = spec.find('@');
    if (at != std::string::npos) {
        className = spec.substr(0, at);
        long long p = 0;
        if (ParseNumber(spec.substr(at + 1), &p))
            pid = static_cast<DWORD>(p);
    }
    std::vector<HWND> found = TopLevelWindows(className, pid);
    if (found.empty()) {
        if (!quiet)
            Fail("no window of class %s", spec.c_str());
        return nullptr;
    }
    return found.front();
}

std::string RectText(const RECT& r) {
    return Format("%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
}

std::string WindowTitle(HWND window) {
    char title[1024] = {};
    GetWindowTextA(window, title, sizeof title);
    return Utf8FromCodePage(title, CP_ACP);
}

Record WindowRecord(HWND window) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    Record r;
    r.Add("hwnd", Hex(reinterpret_cast<uintptr_t>(window)))
        .Add("pid", static_cast<long>(ProcessOf(window)))
        .Add("class", ClassOf(window))
        .Add("owner", Hex(reinterpret_cast<uintptr_t>(GetWindow(window, GW_OWNER))))
        .Add("title", WindowTitle(window))
        .Add("style", Hex(static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE))))
        .Add("exstyle", Hex(static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE))))
        .Add("visible", IsWindowVisible(window) ? 1 : 0)
        .Add("enabled", IsWindowEnabled(window) ? 1 : 0)
        .Add("rect", RectText(outer))
        .Add("client", RectText(client))
        .Add("size", Format("%ldx%ld", outer.right - outer.left, outer.bottom - outer.top))
        .Add("clientsize",
             Format("%ldx%ld", client.right - client.left, client.bottom - client.top));
    return r;
}

// The text of a control as its window holds it in the ANSI code page of the
// program, taken with WM_GETTEXT and turned from Windows-1251 into UTF-8.
std::string ControlTextBytes(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::string();
    std::string buffer(static_cast<size_t>(length) * 2 + 2, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, buffer.size(),
                             reinterpret_cast<LPARAM>(&buffer[0]), SMTO_ABORTIFHUNG, 2000, &copied))
        return std::string();
    buffer.resize(strnlen(buffer.c_str(), buffer.size()));
    return buffer;
}

std::string ControlText(HWND control) {
    return Utf8FromCodePage(ControlTextBytes(control), 1251);
}

Record ControlRecord(HWND parent, HWND control) {
    RECT outer{};
    GetWindowRect(control, &outer);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&outer), 2);
    Record r;
    r.Add("hwnd", Hex(reinterpret_cast<uintptr_t>(control)))
        .Add("id", static_cast<long>(GetDlgCtrlID(control)))
        .Add("class", ClassOf(control))
        .Add("text", ControlText(control))
        .Add("style", Hex(static_cast<unsigned long>(GetWindowLongA(control, GWL_STYLE))))
        .Add("exstyle", Hex(static_cast<unsigned long>(GetWindowLongA(control, GWL_EXSTYLE))))
        .Add("visible", IsWindowVisible(control) ? 1 : 0)
        .Add("enabled", IsWindowEnabled(control) ? 1 : 0)
        .Add("rect", RectText(outer))
        .Add("size", Format("%ldx%ld", outer.right - outer.left, outer.bottom - outer.top));
    return r;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Direct children in z-order (the order they were created in, unless moved).
std::vector<HWND> DirectChildren(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> direct;
    for (HWND w : all)
        if (GetParent(w) == parent)
            direct.push_back(w);
    return direct;
}

HWND ResolveControl(HWND parent, const std::string& idText) {
    long long id = 0;
    if (!ParseValue(idText, &id)) {
        Fail("not a control id: %s", idText.c_str());
        return nullptr;
    }
    HWND control = GetDlgItem(parent, static_cast<int>(id));
    if (control == nullptr)
        Fail("no control %lld", id);
    return control;
}

// Polls until done() or the timeout (ms) passes.
template <typename Done> bool WaitFor(long long timeoutMs, Done done) {
    DWORD start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (static_cast<long long>(GetTickCount() - start) >= timeoutMs)
            return false;
        Sleep(25);
    }
}

// ---- processes -----------------------------------------------------------

std::vector<PROCESSENTRY32> Processes() {
    std::vector<PROCESSENTRY32> list;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return list;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32First(snapshot, &entry); ok; ok = Process32Next(snapshot, &entry))
        list.push_back(entry);
    CloseHandle(snapshot);
    return list;
}

DWORD FindProcess(const std::string& exeName) {
    for (const PROCESSENTRY32& p : Processes())
        if (lstrcmpiA(p.szExeFile, exeName.c_str()) == 0)
            return p.th32ProcessID;
    return 0;
}

// A process argument: a process id, or an executable file name.
DWORD ResolveProcess(const std::string& spec) {
    long long number = 0;
    if (ParseNumber(spec, &number))
        return static_cast<DWORD>(number);
    DWORD pid = FindProcess(spec);
    if (pid == 0)
        Fail("no process %s", spec.c_str());
    return pid;
}

// ---- commands ------------------------------------------------------------

bool CmdAcp(const Args&) {
    Record()
        .Add("acp", static_cast<long>(GetACP()))
        .Add("oemcp", static_cast<long>(GetOEMCP()))
        .Print();
    return true;
}

bool CmdTempPath(const Args&) {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof path, path);
    char longPath[MAX_PATH + 1] = {};
    if (GetLongPathNameA(path, longPath, sizeof longPath) == 0)
        lstrcpynA(longPath, path, sizeof longPath);
    char unixPath[MAX_PATH * 3] = {};
    // Wine's mapping of the DOS path to the Unix one, when it offers it.
    using WineGetUnixFileName = char*(CDECL*)(const wchar_t*);
    auto toUnix = reinterpret_cast<WineGetUnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix != nullptr) {
        wchar_t wide[MAX_PATH + 1] = {};
        MultiByteToWideChar(CP_ACP, 0, longPath, -1, wide, MAX_PATH);
        if (char* u = toUnix(wide)) {
            lstrcpynA(unixPath, u, sizeof unixPath);
            HeapFree(GetProcessHeap(), 0, u);
        }
    }
    Record()
        .Add("temp", Utf8FromCodePage(path, CP_ACP))
        .Add("long", Utf8FromCodePage(longPath, CP_ACP))
        .Add("unix", unixPath)
        .Print();
    return true;
}

// A key that everyone may read and nobody may write, as a machine key is for
// a standard user: its DACL replaced by one ACE, Everyone: KEY_READ.
bool CmdRegReadOnly(const Args& args) {
    if (!NeedArgs(args, 2, "reg-read-only HKLM|HKCU SUBKEY"))
        return false;
    HKEY root = args[1] == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY key;
    LONG rc = RegOpenKeyExA(root, args[2].c_str(), 0, READ_CONTROL | WRITE_DAC, &key);
    if (rc != ERROR_SUCCESS)
        return Fail("RegOpenKeyExA %s: %ld", args[2].c_str(), rc);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    alignas(DWORD) BYTE aclBytes[256];
    auto* acl = reinterpret_cast<PACL>(aclBytes);
    SECURITY_DESCRIPTOR sd;
    const bool built = everyone != nullptr && InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
                       AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone) &&
                       InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
                       SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
    rc = built ? RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd) : -1;
    if (everyone != nullptr)
        FreeSid(everyone);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return Fail("RegSetKeySecurity: %ld", rc);
    return true;
}

bool CmdScreen(const Args&) {
    Record()
        .Add("width", static_cast<long>(GetSystemMetrics(SM_CXSCREEN)))
        .Add("height", static_cast<long>(GetSystemMetrics(SM_CYSCREEN)))
        .Print();
    return true;
}

bool CmdMetrics(const Args&) {
    Record()
        .Add("cxscreen", static_cast<long>(GetSystemMetrics(SM_CXSCREEN)))
        .Add("cyscreen", static_cast<long>(GetSystemMetrics(SM_CYSCREEN)))
        .Add("cxmintrack", static_cast<long>(GetSystemMetrics(SM_CXMINTRACK)))
        .Add("cymintrack", static_cast<long>(GetSystemMetrics(SM_CYMINTRACK)))
        .Add("cycaption", static_cast<long>(GetSystemMetrics(SM_CYCAPTION)))
        .Add("cxfixedframe", static_cast<long>(GetSystemMetrics(SM_CXFIXEDFRAME)))
        .Add("cyfixedframe", static_cast<long>(GetSystemMetrics(SM_CYFIXEDFRAME)))
        .Print();
    return true;
}

// The outer rectangle AdjustWindowRectEx gives for a client size and styles.
bool CmdAdjust(const Args& args) {
    long long width = 0, height = 0, style = 0, exStyle = 0;
    if (!NeedArgs(args, 3, "adjust WIDTH HEIGHT STYLE [EXSTYLE]") ||
        !ArgValue(args, 1, &width, 0) || !ArgValue(args, 2, &height, 0) ||
        !ArgValue(args, 3, &style, 0) || !ArgValue(args, 4, &exStyle, 0))
        return false;
    RECT r{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(exStyle));
    Record()
        .Add("rect", RectText(r))
        .Add("size", Format("%ldx%ld", r.right - r.left, r.bottom - r.top))
        .Print();
    return true;
}

bool CmdSleep(const Args& args) {
    long long ms = 0;
    if (!NeedArgs(args, 1, "sleep MS") || !ArgValue(args, 1, &ms, 0))
        return false;
    Sleep(static_cast<DWORD>(ms));
    return true;
}

bool CmdProcesses(const Args&) {
    for (const PROCESSENTRY32& p : Processes())
        Record()
            .Add("pid", static_cast<long>(p.th32ProcessID))
            .Add("parent", static_cast<long>(p.th32ParentProcessID))
            .Add("exe", Utf8FromCodePage(p.szExeFile, CP_ACP))
            .Print();
    return true;
}

bool CmdWaitProcess(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-process EXE [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    DWORD pid = 0;
    if (!WaitFor(timeout, [&] { return (pid = FindProcess(args[1])) != 0; }))
        return Fail("no process %s after %lld ms", args[1].c_str(), timeout);
    Record().Add("pid", static_cast<long>(pid)).Print();
    return true;
}

// Process handles opened by "watch", kept for the rest of the driver's run,
// so that a process that ends quickly can still be asked for its exit code.
std::vector<std::pair<DWORD, HANDLE>> g_watched;

HANDLE WatchedProcess(DWORD pid) {
    for (const auto& w : g_watched)
        if (w.first == pid)
            return w.second;
    return nullptr;
}

HANDLE OpenForWaiting(DWORD pid) {
    return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
}

bool CmdWatch(const Args& args) {
    if (!NeedArgs(args, 1, "watch PID|EXE"))
        return false;
    DWORD pid = ResolveProcess(args[1]);
    if (pid == 0)
        return false;
    if (WatchedProcess(pid) != nullptr)
        return true;
    HANDLE process = OpenForWaiting(pid);
    if (process == nullptr)
        return Fail("cannot open process %lu (error %lu)", pid, GetLastError());
    g_watched.emplace_back(pid, process);
    Record().Add("pid", static_cast<long>(pid)).Print();
    return true;
}

HWND HandleArg(const std::string& spec) {
    long long number = 0;
    if (ParseNumber(spec, &number))
        return reinterpret_cast<HWND>(static_cast<intptr_t>(number));
    return ResolveWindow(spec);
}

// Prints the exit code once the process has ended.
bool CmdWaitExit(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-exit PID|EXE [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    DWORD pid = ResolveProcess(args[1]);
    if (pid == 0)
        return false;
    HANDLE process = WatchedProcess(pid);
    bool own = process == nullptr;
    if (own && (process = OpenForWaiting(pid)) == nullptr)
        return Fail("cannot open process %lu (error %lu)", pid, GetLastError());
    DWORD wait = WaitForSingleObject(process, static_cast<DWORD>(timeout));
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    if (own)
        CloseHandle(process);
    if (wait != WAIT_OBJECT_0)
        return Fail("process %lu still runs after %lld ms", pid, timeout);
    Record().Add("pid", static_cast<long>(pid)).Add("exit", static_cast<long>(code)).Print();
    return true;
}

bool CmdRunning(const Args& args) {
    if (!NeedArgs(args, 1, "running PID|EXE"))
        return false;
    long long number = 0;
    DWORD pid = ParseNumber(args[1], &number) ? static_cast<DWORD>(number) : FindProcess(args[1]);
    bool running = false;
    if (pid != 0) {
        HANDLE process = WatchedProcess(pid);
        bool own = process == nullptr;
        if (own)
            process = OpenForWaiting(pid);
        if (process != nullptr) {
            running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
            if (own)
                CloseHandle(process);
        }
    }
    Record().Add("running", running ? 1 : 0).Print();
    return true;
}

bool CmdWindows(const Args& args) {
    DWORD pid = 0;
    if (args.size() > 1 && (pid = ResolveProcess(args[1])) == 0)
        return false;
    for (HWND w : TopLevelWindows(std::string(), pid))
        WindowRecord(w).Print();
    return true;
}

bool CmdWindow(const Args& args) {
    if (!NeedArgs(args, 1, "window WIN"))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    WindowRecord(w).Print();
    return true;
}

bool CmdWaitWindow(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-window WIN [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    HWND w = nullptr;
    if (!WaitFor(timeout, [&] { return (w = ResolveWindow(args[1], true)) != nullptr; }))
        return Fail("no window %s after %lld ms", args[1].c_str(), timeout);
    WindowRecord(w).Print();
    return true;
}

bool CmdWaitGone(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-gone WIN [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    if (!WaitFor(timeout, [&] { return ResolveWindow(args[1], true) == nullptr; }))
        return Fail("window %s still there after %lld ms", args[1].c_str(), timeout);
    return true;
}

bool WaitVisibility(const Args& args, bool visible) {
    long long timeout = 0;
    if (!NeedArgs(args, 1,
                  visible ? "wait-visible WIN [TIMEOUT_MS]" : "wait-hidden WIN [TIMEOUT_MS]") ||
        !ArgValue(args, 2, &timeout, 10000))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    if (!WaitFor(timeout, [&] { return (IsWindowVisible(w) != FALSE) == visible; }))
        return Fail("window %s not %s after %lld ms", args[1].c_str(),
                    visible ? "visible" : "hidden", timeout);
    WindowRecord(w).Print();
    return true;
}

bool CmdWaitVisible(const Args& args) {
    return WaitVisibility(args, true);
}
bool CmdWaitHidden(const Args& args) {
    return WaitVisibility(args, false);
}

bool CmdChildren(const Args& args) {
    if (!NeedArgs(args, 1, "children WIN"))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    for (HWND c : DirectChildren(w))
        ControlRecord(w, c).Print();
    return true;
}

bool CmdControl(const Args& args) {
    if (!NeedArgs(args, 2, "control WIN ID"))
        return false;
    HWND w = ResolveWindow(args[1]);
    HWND c = w != nullptr ? ResolveControl(w, args[2]) : nullptr;
    if (c == nullptr)
        return false;
    ControlRecord(w, c).Print();
    return true;
}

// The window that has the keyboard focus in the thread of WIN: a control of
// WIN (its record), WIN itself (id=0 and WIN's handle), or none (hwnd=0).
bool CmdFocus(const Args& args) {
    if (!NeedArgs(args, 1, "focus WIN"))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info))
        return Fail("GetGUIThreadInfo failed (error %lu)", GetLastError());
    Record r;
    if (info.hwndFocus != nullptr && IsChild(w, info.hwndFocus))
        r = ControlRecord(GetParent(info.hwndFocus), info.hwndFocus);
    else
        r.Add("hwnd", Hex(reinterpret_cast<uintptr_t>(info.hwndFocus))).Add("id", 0L);
    r.Add("active", Hex(reinterpret_cast<uintptr_t>(info.hwndActive)))
        .Add("foreground", Hex(reinterpret_cast<uintptr_t>(GetForegroundWindow())))
        .Print();
    return true;
}

// The text alone, on one line (escaped like a field value).
bool CmdText(const Args& args) {
    if (!NeedArgs(args, 2, "text WIN ID"))
        return false;
    HWND w = ResolveWindow(args[1]);
    HWND c = w != nullptr ? ResolveControl(w, args[2]) : nullptr;
    if (c == nullptr)
        return false;
    std::string text = Escape(ControlText(c));
    printf("%s\n", text.c_str());
    fflush(stdout);
    return true;
}

// The bytes of a control's text in hex: what the program's code page holds.
bool CmdTextHex(const Args& args) {
    if (!NeedArgs(args, 2, "texthex WIN ID"))
        return false;
    HWND w = ResolveWindow(args[1]);
    HWND c = w != nullptr ? ResolveControl(w, args[2]) : nullptr;
    if (c == nullptr)
        return false;
    std::string hex;
    for (unsigned char b : ControlTextBytes(c))
        hex += Format("%02x", b);
    printf("%s\n", hex.c_str());
    fflush(stdout);
    return true;
}

bool CmdWaitText(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 3, "wait-text WIN ID TEXT [TIMEOUT_MS]") ||
        !ArgValue(args, 4, &timeout, 10000))
        return false;
    HWND w = ResolveWindow(args[1]);
    HWND c = w != nullptr ? ResolveControl(w, args[2]) : nullptr;
    if (c == nullptr)
        return false;
    std::string last;
    if (!WaitFor(timeout, [&] { return (last = ControlText(c)) == args[3]; }))
        return Fail("control %s reads \"%s\", not \"%s\", after %lld ms", args[2].c_str(),
                    last.c_str(), args[3].c_str(), timeout);
    return true;
}

bool MessageArgs(const Args& args, const char* usage, HWND* w, long long* message,
                 long long* wParam, long long* lParam) {
    if (!NeedArgs(args, 2, usage))
        return false;
    *w = ResolveWindow(args[1]);
    if (*w == nullptr)
        return false;
    if (!ParseValue(args[2], message))
        return Fail("not a message: %s", args[2].c_str());
    return ArgValue(args, 3, wParam, 0) && ArgValue(args, 4, lParam, 0);
}

bool CmdPost(const Args& args) {
    HWND w = nullptr;
    long long message = 0, wParam = 0, lParam = 0;
    if (!MessageArgs(args, "post WIN MSG [WPARAM] [LPARAM]", &w, &message, &wParam, &lParam))
        return false;
    if (!PostMessageA(w, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                      static_cast<LPARAM>(lParam)))
        return Fail("PostMessage failed (error %lu)", GetLastError());
    return true;
}

// Posted keys carry no key state of their own: the thread that reads them
// asks GetKeyState. So the driver shares WIN's thread input for a moment and
// holds Shift down in it while the posted key is taken.
bool CmdShiftKey(const Args& args) {
    long long key = 0;
    if (!NeedArgs(args, 2, "shift-key WIN VK") || !ArgValue(args, 2, &key, 0))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    const DWORD self = GetCurrentThreadId();
    const DWORD target = GetWindowThreadProcessId(w, nullptr);
    if (!AttachThreadInput(self, target, TRUE))
        return Fail("AttachThreadInput failed (error %lu)", GetLastError());
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(w, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    PostMessageA(w, WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
    Sleep(300);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    AttachThreadInput(self, target, FALSE);
    return true;
}

bool CmdSend(const Args& args) {
    HWND w = nullptr;
    long long message = 0, wParam = 0, lParam = 0, timeout = 0;
    if (!MessageArgs(args, "send WIN MSG [WPARAM] [LPARAM] [TIMEOUT_MS]", &w, &message, &wParam,
                     &lParam) ||
        !ArgValue(args, 5, &timeout, 5000))
        return false;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(w, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                             static_cast<LPARAM>(lParam), SMTO_NORMAL, static_cast<UINT>(timeout),
                             &result))
        return Fail("SendMessage failed or timed out (error %lu)", GetLastError());
    Record().Add("result", static_cast<long>(result)).Print();
    return true;
}

// WM_COMMAND with a menu item or accelerator number (lParam 0).
bool CmdCommand(const Args& args) {
    long long id = 0, code = 0;
    if (!NeedArgs(args, 2, "command WIN ID [CODE]") || !ArgValue(args, 2, &id, 0) ||
        !ArgValue(args, 3, &code, 0))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    if (!PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, code), 0))
        return Fail("PostMessage failed (error %lu)", GetLastError());
    return true;
}

bool CmdShow(const Args& args) {
    long long how = SW_SHOWNOACTIVATE;
    if (!NeedArgs(args, 1, "show WIN [SW_...]") || !ArgValue(args, 2, &how, SW_SHOWNOACTIVATE))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    ShowWindowAsync(w, static_cast<int>(how));
    bool wantVisible = how != SW_HIDE;
    if (!WaitFor(5000, [&] { return (IsWindowVisible(w) != FALSE) == wantVisible; }))
        return Fail("window %s did not change its visibility", args[1].c_str());
    return true;
}

bool CmdAlpha(const Args& args) {
    if (!NeedArgs(args, 1, "alpha WIN"))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(w, &key, &alpha, &flags))
        return Fail("no layered attributes (error %lu)", GetLastError());
    Record()
        .Add("alpha", static_cast<long>(alpha))
        .Add("key", Hex(key))
        .Add("flags", static_cast<long>(flags))
        .Print();
    return true;
}

bool CmdWaitAlpha(const Args& args) {
    long long want = 0, timeout = 0;
    if (!NeedArgs(args, 2, "wait-alpha WIN ALPHA [TIMEOUT_MS]") || !ArgValue(args, 2, &want, 0) ||
        !ArgValue(args, 3, &timeout, 10000))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    BYTE alpha = 0;
    auto reached = [&] {
        COLORREF key = 0;
        DWORD flags = 0;
        return GetLayeredWindowAttributes(w, &key, &alpha, &flags) && alpha == want;
    };
    if (!WaitFor(timeout, reached))
        return Fail("alpha is %d, not %lld, after %lld ms", alpha, want, timeout);
    return true;
}

// The origin of the times "trace" reports: the driver's start, or the last
// "mark", so that the records of one batch share one clock.
DWORD g_mark = GetTickCount();

bool CmdMark(const Args&) {
    g_mark = GetTickCount();
    return true;
}

// Follows a window's visibility and layered alpha for MS milliseconds,
// sampling about every millisecond: one record for the state at the start
// and one for every change, "t" in ms since the mark; a last record with
// end=1 gives the state when the time was up.
bool CmdTrace(const Args& args) {
    long long duration = 0;
    if (!NeedArgs(args, 2, "trace WIN MS") || !ArgValue(args, 2, &duration, 0))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    auto sample = [w](int* visible, int* alpha) {
        COLORREF key = 0;
        BYTE a = 0;
        DWORD flags = 0;
        *visible = IsWindowVisible(w) ? 1 : 0;
        *alpha = GetLayeredWindowAttributes(w, &key, &a, &flags) ? a : -1;
    };
    auto print = [](int visible, int alpha, bool end) {
        Record r;
        r.Add("t", static_cast<long>(GetTickCount() - g_mark))
            .Add("visible", static_cast<long>(visible))
            .Add("alpha", static_cast<long>(alpha));
        if (end)
            r.Add("end", 1L);
        r.Print();
    };
    int visible = 0, alpha = 0;
    sample(&visible, &alpha);
    print(visible, alpha, false);
    const DWORD start = GetTickCount();
    while (static_cast<long long>(GetTickCount() - start) < duration) {
        Sleep(1);
        int v = 0, a = 0;
        sample(&v, &a);
        if (v != visible || a != alpha) {
            visible = v;
            alpha = a;
            print(visible, alpha, false);
        }
    }
    print(visible, alpha, true);
    return true;
}

// Whether the shell holds a tray icon (owner window, id).
bool CmdTrayIcon(const Args& args) {
    long long id = 1;
    if (!NeedArgs(args, 1, "tray-icon WIN [ID]") || !ArgValue(args, 2, &id, 1))
        return false;
    HWND w = HandleArg(args[1]);
    if (w == nullptr)
        return false;
    Record().Add("present", TrayIconPresent(w, static_cast<UINT>(id)) ? 1 : 0).Print();
    return true;
}

// ---- the destroy probe -----------------------------------------------------

ProbeRecord* g_probe = nullptr;
HHOOK g_probeHook = nullptr;

// Arms the probe: when WIN receives WM_DESTROY, the probe DLL, loaded into
// WIN's process by the message hook, records whether the shell still holds
// tray icon (TRAYWIN, ID). The hook lasts as long as this driver runs.
bool CmdProbeDestroy(const Args& args) {
    long long id = 1;
    if (!NeedArgs(args, 2, "probe-destroy WIN TRAYWIN [ID]") || !ArgValue(args, 3, &id, 1))
        return false;
    HWND w = ResolveWindow(args[1]);
    HWND trayOwner = w != nullptr ? HandleArg(args[2]) : nullptr;
    if (trayOwner == nullptr)
        return false;
    if (g_probe == nullptr) {
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(ProbeRecord), kProbeMappingName);
        if (mapping == nullptr)
            return Fail("cannot create the probe's shared block (error %lu)", GetLastError());
        g_probe = static_cast<ProbeRecord*>(
            MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(ProbeRecord)));
        if (g_probe == nullptr)
            return Fail("cannot map the probe's shared block (error %lu)", GetLastError());
    }
    if (g_probeHook != nullptr) {
        UnhookWindowsHookEx(g_probeHook);
        g_probeHook = nullptr;
    }
    g_probe->Destroyed = 0;
    g_probe->TrayPresent = 0;
    g_probe->Watch = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(w));
    g_probe->TrayOwner = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(trayOwner));
    g_probe->TrayId = static_cast<uint32_t>(id);

    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    char* slash = strrchr(path, '\\');
    if (slash == nullptr ||
        static_cast<size_t>(slash + 1 - path) + sizeof kProbeDllName > sizeof path)
        return Fail("cannot place the probe DLL beside %s", path);
    memcpy(slash + 1, kProbeDllName, sizeof kProbeDllName);
    HMODULE dll = LoadLibraryA(path);
    if (dll == nullptr)
        return Fail("cannot load %s (error %lu)", path, GetLastError());
    auto proc =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, kProbeHookProc)));
    if (proc == nullptr)
        return Fail("%s has no %s", kProbeDllName, kProbeHookProc);
    DWORD thread = GetWindowThreadProcessId(w, nullptr);
    g_probeHook = SetWindowsHookExA(WH_CALLWNDPROC, proc, dll, thread);
    if (g_probeHook == nullptr)
        return Fail("cannot hook thread %lu (error %lu)", thread, GetLastError());
    // Wine's threads learn of new hooks when they next receive a message.
    PostMessageA(w, WM_NULL, 0, 0);
    return true;
}

bool CmdProbeResult(const Args& args) {
    long long timeout = 0;
    if (!ArgValue(args, 1, &timeout, 10000))
        return false;
    if (g_probe == nullptr)
        return Fail("the probe is not armed (probe-destroy first, in the same driver run)");
    if (!WaitFor(timeout, [] { return g_probe->Destroyed != 0; }))
        return Fail("the watched window was not destroyed within %lld ms", timeout);
    Record().Add("destroyed", 1).Add("tray", static_cast<long>(g_probe->TrayPresent)).Print();
    return true;
}

// The taskbar and its notification area, where the shell has them.
bool CmdTray(const Args&) {
    HWND bar = FindWindowA("Shell_TrayWnd", nullptr);
    HWND notify = bar != nullptr ? FindWindowExA(bar, nullptr, "TrayNotifyWnd", nullptr) : nullptr;
    RECT barRect{}, notifyRect{};
    if (bar != nullptr)
        GetWindowRect(bar, &barRect);
    if (notify != nullptr)
        GetWindowRect(notify, &notifyRect);
    Record()
        .Add("taskbar", bar != nullptr ? RectText(barRect) : std::string("none"))
        .Add("notify", notify != nullptr ? RectText(notifyRect) : std::string("none"))
        .Print();
    return true;
}

// The colour of a screen pixel as the desktop's device context gives it.
bool CmdPixel(const Args& args) {
    long long x = 0, y = 0;
    if (!NeedArgs(args, 2, "pixel X Y") || !ArgValue(args, 1, &x, 0) || !ArgValue(args, 2, &y, 0))
        return false;
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, static_cast<int>(x), static_cast<int>(y));
    ReleaseDC(nullptr, screen);
    if (c == CLR_INVALID)
        return Fail("no pixel at %lld,%lld", x, y);
    Record().Add("rgb", Format("%d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c))).Print();
    return true;
}

struct Command {
    const char* Name;
    bool (*Run)(const Args&);
    const char* Help;
};

bool CmdHelp(const Args&);

constexpr Command kCommands[] = {
    {"acp", CmdAcp, "ANSI and OEM code pages"},
    {"temp-path", CmdTempPath, "GetTempPathA, its long form and the Unix path"},
    {"reg-read-only", CmdRegReadOnly, "HKLM|HKCU SUBKEY: only KEY_READ, for everyone"},
    {"screen", CmdScreen, "screen size"},
    {"metrics", CmdMetrics, "a few system metrics"},
    {"adjust", CmdAdjust, "WIDTH HEIGHT STYLE [EXSTYLE]: AdjustWindowRectEx"},
    {"sleep", CmdSleep, "MS"},
    {"processes", CmdProcesses, "every process: pid, parent, exe"},
    {"wait-process", CmdWaitProcess, "EXE [TIMEOUT_MS]: pid of the process"},
    {"watch", CmdWatch, "PID|EXE: keep a handle to the process for wait-exit"},
    {"running", CmdRunning, "PID|EXE: whether the process still runs"},
    {"wait-exit", CmdWaitExit, "PID|EXE [TIMEOUT_MS]: exit code"},
    {"windows", CmdWindows, "[PID|EXE]: top-level windows"},
    {"window", CmdWindow, "WIN: one window"},
    {"wait-window", CmdWaitWindow, "WIN [TIMEOUT_MS]"},
    {"wait-gone", CmdWaitGone, "WIN [TIMEOUT_MS]"},
    {"wait-visible", CmdWaitVisible, "WIN [TIMEOUT_MS]"},
    {"wait-hidden", CmdWaitHidden, "WIN [TIMEOUT_MS]"},
    {"children", CmdChildren, "WIN: its direct child windows"},
    {"control", CmdControl, "WIN ID: one child by control id"},
    {"focus", CmdFocus, "WIN: the control with the keyboard focus in WIN's thread"},
    {"text", CmdText, "WIN ID: a control's text, Windows-1251 to UTF-8"},
    {"texthex", CmdTextHex, "WIN ID: a control's text bytes in hex"},
    {"wait-text", CmdWaitText, "WIN ID TEXT [TIMEOUT_MS]"},
    {"post", CmdPost, "WIN MSG [WPARAM] [LPARAM]"},
    {"shift-key", CmdShiftKey, "WIN VK: posts the key to WIN with Shift held down in its thread"},
    {"send", CmdSend, "WIN MSG [WPARAM] [LPARAM] [TIMEOUT_MS]: result"},
    {"command", CmdCommand, "WIN ID [CODE]: posts WM_COMMAND"},
    {"show", CmdShow, "WIN [SW_...]: ShowWindow, waits for the change"},
    {"alpha", CmdAlpha, "WIN: GetLayeredWindowAttributes"},
    {"wait-alpha", CmdWaitAlpha, "WIN ALPHA [TIMEOUT_MS]"},
    {"mark", CmdMark, "start the clock of trace anew"},
    {"trace", CmdTrace, "WIN MS: visibility and alpha and each change of them, t in ms"},
    {"tray-icon", CmdTrayIcon, "WIN [ID]: whether the shell holds that tray icon"},
    {"tray", CmdTray, "rectangles of the taskbar and its notification area"},
    {"probe-destroy", CmdProbeDestroy,
     "WIN TRAYWIN [ID]: at WIN's WM_DESTROY, note whether the shell holds that tray icon"},
    {"probe-result", CmdProbeResult, "[TIMEOUT_MS]: what probe-destroy noted"},
    {"pixel", CmdPixel, "X Y: a screen pixel"},
    {"help", CmdHelp, "this list"},
};

bool CmdHelp(const Args&) {
    for (const Command& c : kCommands)
        printf("%s %s\n", c.Name, c.Help);
    printf("WIN: a window handle (0x...) or a class name, CLASS or CLASS@PID\n"
           "MSG, WPARAM, LPARAM: numbers, message names (WM_CLOSE, WM_USER+100, ...)\n");
    fflush(stdout);
    return true;
}

void Run(const Args& args) {
    if (args.empty())
        return;
    for (const Command& c : kCommands) {
        if (args[0] == c.Name) {
            c.Run(args);
            return;
        }
    }
    Fail("unknown command %s", args[0].c_str());
}

// Splits a line at blanks; "double quotes" keep blanks, \" and \\ inside them.
Args SplitLine(const std::string& line) {
    Args args;
    std::string current;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                current += line[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                args.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(current);
    return args;
}

// Arguments as UTF-8 (the ANSI argv would lose what the code page lacks).
Args CommandLineArgs() {
    Args args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i], lstrlenW(wide[i])));
    LocalFree(wide);
    return args;
}

} // namespace

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    Args args = CommandLineArgs();
    if (!args.empty()) {
        Run(args);
    } else {
        char line[4096];
        while (fgets(line, sizeof line, stdin) != nullptr) {
            Args lineArgs = SplitLine(line);
            if (!lineArgs.empty() && lineArgs[0][0] != '#')
                Run(lineArgs);
        }
    }
    return g_failed ? 1 : 0;
}
