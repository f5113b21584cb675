// The tray: whether the shell holds an icon, where the taskbar is, and the
// destroy probe that looks from inside the program at its WM_DESTROY.

#include "driver.h"

#include "destroy_probe.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace driver {

namespace {

ProbeRecord* g_probe = nullptr;
HHOOK g_probeHook = nullptr;

} // namespace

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

namespace {

struct WindowCount {
    DWORD Pid;
    long Count;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCount*>(param)->Count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    auto* count = reinterpret_cast<WindowCount*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == count->Pid) {
        ++count->Count;
        EnumChildWindows(window, CountChild, param);
    }
    return TRUE;
}

} // namespace

// Polls, every millisecond or so, until a top-level window of CLASS holds
// tray icon 1, and prints when that was seen (the system's clock in ms since
// 1970, to set against a start's time taken outside Wine) and how many
// windows (top-level and child) its process had made by then. Started before
// the program it watches, so that its own start costs nothing.
bool CmdWaitIcon(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-icon CLASS [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 20000))
        return false;
    Record().Add("polling", 1).Print();
    const DWORD begun = GetTickCount();
    HWND owner = nullptr;
    for (;;) {
        if (owner == nullptr)
            owner = FindWindowExA(nullptr, nullptr, args[1].c_str(), nullptr);
        if (owner != nullptr && TrayIconPresent(owner, 1))
            break;
        if (static_cast<long long>(GetTickCount() - begun) >= timeout)
            return Fail("no tray icon of %s after %lld ms", args[1].c_str(), timeout);
        Sleep(1);
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long unixMs = (ticks - 116444736000000000ull) / 10000;
    WindowCount count{0, 0};
    GetWindowThreadProcessId(owner, &count.Pid);
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    Record()
        .Add("at", Format("%llu", unixMs))
        .Add("windows", count.Count)
        .Add("pid", static_cast<long>(count.Pid))
        .Print();
    return true;
}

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

namespace {

struct ShellTips {
    DWORD Pid;
    std::vector<HWND> Tips;
};

BOOL CALLBACK AddShellTip(HWND w, LPARAM found) {
    auto* f = reinterpret_cast<ShellTips*>(found);
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == f->Pid && lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
        f->Tips.push_back(w);
    return TRUE;
}

} // namespace

// The texts of the tooltips the shell keeps for its tray icons, as the shell
// holds them: each tool's TTTOOLINFOW and text buffer are placed in the
// shell's process, where its tooltip control reads and writes them.
bool CmdTrayTips(const Args&) {
    HWND bar = FindWindowA("Shell_TrayWnd", nullptr);
    if (bar == nullptr)
        return Fail("no taskbar");
    ShellTips found{0, {}};
    GetWindowThreadProcessId(bar, &found.Pid);
    EnumWindows(AddShellTip, reinterpret_cast<LPARAM>(&found));
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, found.Pid);
    if (process == nullptr)
        return Fail("OpenProcess failed (error %lu)", GetLastError());
    constexpr int kChars = 1024; // INFOTIPSIZE, the most a tool's text is
    const SIZE_T size = sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) {
        CloseHandle(process);
        return Fail("VirtualAllocEx failed (error %lu)", GetLastError());
    }
    auto* remoteText = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
    for (HWND tip : found.Tips) {
        const int tools = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < tools; ++i) {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.lpszText = remoteText;
            WriteProcessMemory(process, remote, &tool, sizeof tool, nullptr);
            if (!SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(remote)) ||
                !ReadProcessMemory(process, remote, &tool, sizeof tool, nullptr))
                continue;
            tool.lpszText = remoteText;
            const wchar_t none = 0;
            WriteProcessMemory(process, remoteText, &none, sizeof none, nullptr);
            WriteProcessMemory(process, remote, &tool, sizeof tool, nullptr);
            SendMessageW(tip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote));
            wchar_t text[kChars] = {};
            ReadProcessMemory(process, remoteText, text, (kChars - 1) * sizeof(wchar_t), nullptr);
            std::string shown = Utf8FromWide(text, lstrlenW(text)), escaped;
            for (char c : shown)
                escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
            Record()
                .Add("tooltip", Hex(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(tip))))
                .Add("text", escaped)
                .Print();
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return true;
}

} // namespace driver
