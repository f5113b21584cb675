// Child controls: their records, their text as the program's code page holds
// it, the keyboard focus.

#include "driver.h"

#include <commctrl.h>

#include <cstring>

namespace driver {

namespace {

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

// The text as the window manager keeps it, read without a message to the
// control's thread: it is there the moment the text is set, even while that
// thread is still busy with the rest of its work (a save after the field was
// written, say), where WM_GETTEXT would wait for it.
std::string ControlTextNow(HWND control) {
    wchar_t buffer[1024];
    const int length = InternalGetWindowText(control, buffer, 1024);
    return Utf8FromWide(buffer, length);
}

Record ControlRecord(HWND parent, HWND control) {
    RECT outer{};
    GetWindowRect(control, &outer);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&outer), 2);
    Record r;
    r.Add("hwnd", Hex(reinterpret_cast<uintptr_t>(control)))
        .Add("id", static_cast<long>(GetDlgCtrlID(control)))
        .Add("class", ClassOf(control))
        .Add("text", ControlText(control));
    AddState(r, control).Add("rect", RectText(outer)).Add("size", SizeText(outer));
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

// The control ID (args[2]) of window WIN (args[1]); nullptr, the failure
// reported, when either is missing.
HWND ControlArg(const Args& args, HWND* parent = nullptr) {
    HWND w = ResolveWindow(args[1]);
    if (parent != nullptr)
        *parent = w;
    return w != nullptr ? ResolveControl(w, args[2]) : nullptr;
}

} // namespace

bool CmdChildren(const Args& args) {
    HWND w = WindowArg(args, "children WIN");
    if (w == nullptr)
        return false;
    for (HWND c : DirectChildren(w))
        ControlRecord(w, c).Print();
    return true;
}

bool CmdControl(const Args& args) {
    if (!NeedArgs(args, 2, "control WIN ID"))
        return false;
    HWND w = nullptr;
    HWND c = ControlArg(args, &w);
    if (c == nullptr)
        return false;
    ControlRecord(w, c).Print();
    return true;
}

// The window that has the keyboard focus in the thread of WIN: a control of
// WIN (its record), WIN itself (id=0 and WIN's handle), or none (hwnd=0).
bool CmdFocus(const Args& args) {
    HWND w = WindowArg(args, "focus WIN");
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
    HWND c = ControlArg(args);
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
    HWND c = ControlArg(args);
    if (c == nullptr)
        return false;
    std::string hex;
    for (unsigned char b : ControlTextBytes(c))
        hex += Format("%02x", b);
    printf("%s\n", hex.c_str());
    fflush(stdout);
    return true;
}

namespace {

bool WaitText(const Args& args, const char* usage, std::string (*read)(HWND)) {
    long long timeout = 0;
    if (!NeedArgs(args, 3, usage) || !ArgValue(args, 4, &timeout, 10000))
        return false;
    HWND c = ControlArg(args);
    if (c == nullptr)
        return false;
    std::string last;
    if (!WaitFor(timeout, [&] { return (last = read(c)) == args[3]; }))
        return Fail("control %s reads \"%s\", not \"%s\", after %lld ms", args[2].c_str(),
                    last.c_str(), args[3].c_str(), timeout);
    return true;
}

} // namespace

bool CmdWaitText(const Args& args) {
    return WaitText(args, "wait-text WIN ID TEXT [TIMEOUT_MS]", ControlText);
}

bool CmdWaitTextNow(const Args& args) {
    return WaitText(args, "wait-text-now WIN ID TEXT [TIMEOUT_MS]", ControlTextNow);
}

} // namespace driver

namespace driver {

// The lines of a list view in another process, each with its check box's
// state, its columns' texts and its rectangle on the screen: the LVITEMW, the
// text buffer and the RECT are placed in that process, where the control
// reads and writes them.
bool CmdListItems(const Args& args) {
    if (!NeedArgs(args, 2, "list-items WIN ID"))
        return false;
    HWND list = ControlArg(args);
    if (list == nullptr)
        return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr)
        return Fail("OpenProcess failed (error %lu)", GetLastError());
    constexpr int kChars = 512;
    const SIZE_T size = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) {
        CloseHandle(process);
        return Fail("VirtualAllocEx failed (error %lu)", GetLastError());
    }
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns =
        header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int items = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < items; ++i) {
        const UINT state =
            static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK));
        Record r;
        r.Add("item", static_cast<long>(i))
            .Add("checked", static_cast<long>((state & LVIS_STATEIMAGEMASK) >> 12) - 1);
        for (int c = 0; c < columns; ++c) {
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
            item.cchTextMax = kChars;
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            const int length = static_cast<int>(
                SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(remote)));
            wchar_t text[kChars] = {};
            if (length > 0)
                ReadProcessMemory(process, remote + sizeof(LVITEMW), text,
                                  static_cast<SIZE_T>(length < kChars ? length : kChars - 1) *
                                      sizeof(wchar_t),
                                  nullptr);
            r.Add(Format("c%d", c).c_str(),
                  Utf8FromWide(text, length > 0 && length < kChars ? length : 0));
        }
        // The line's rectangle (LVIR_BOUNDS) on the screen.
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        WriteProcessMemory(process, remote, &bounds, sizeof bounds, nullptr);
        if (SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(remote)) &&
            ReadProcessMemory(process, remote, &bounds, sizeof bounds, nullptr)) {
            MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&bounds), 2);
            r.Add("screen", RectText(bounds));
        }
        r.Print();
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return true;
}

} // namespace driver
