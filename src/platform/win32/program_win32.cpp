// The program's end and its message boxes. They live in a file of their own,
// so that a Win32 test program that links the stores without the program can
// give its own pair and see a fatal error as a failure.

#include "platform/platform.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/handles.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace {

// The windows a message box disabled, to be enabled again after it.
struct DisabledWindows {
    DWORD Thread;
    HWND Foreground;
    HWND List[32];
    int Count;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM param) {
    auto* d = reinterpret_cast<DisabledWindows*>(param);
    if (GetWindowThreadProcessId(window, nullptr) != d->Thread || window == d->Foreground ||
        !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    if (d->Count == static_cast<int>(sizeof d->List / sizeof d->List[0]))
        return FALSE; // a window that cannot be remembered is left enabled
    EnableWindow(window, FALSE);
    d->List[d->Count++] = window;
    return TRUE;
}

} // namespace

namespace platform {

int ShowMessage(const char* caption, const char* text, uint32_t flags) {
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    if (foreground != nullptr)
        GetWindowThreadProcessId(foreground, &process);
    HWND owner = (foreground != nullptr && process == GetCurrentProcessId()) ? foreground : nullptr;

    DisabledWindows disabled{};
    disabled.Thread = GetCurrentThreadId();
    disabled.Foreground = foreground;
    EnumWindows(DisableOne, reinterpret_cast<LPARAM>(&disabled));

    win32::NoteMessageBox(true);
    int button = 0;
    {
        const win32::CommonControls themed; // the box's buttons as the system draws them
        button = MessageBoxA(owner, text, caption, flags);
    }
    win32::NoteMessageBox(false);

    for (int i = 0; i < disabled.Count; ++i)
        EnableWindow(disabled.List[i], TRUE);
    return button;
}

void EndProgram() {
    TrayIconData icon;
    std::memset(&icon, 0, sizeof icon);
    icon.StructSize = 88; // the oldest layout: a delete needs no more
    icon.Window = kTrayHostWindow;
    icon.Id = kTrayIconId;
    ShellNotifyIcon(kNimDelete, icon);
    win32::DestroyImages();
    // Every window the program has, by number.
    static_assert(kSettingsWindow == 0 && kPopupWindow == 1 && kTrayHostWindow == 2 &&
                      kStatisticsWindow == 3 && kConnectionsWindow == 4,
                  "window numbers");
    for (int32_t number = 0; number <= kConnectionsWindow; ++number)
        if (HWND window = win32::WindowHandle(number))
            DestroyWindow(window);
    ExitProcess(0);
}

static_assert(kMbIconError == MB_ICONERROR && kMbOk == MB_OK, "message box flags");

} // namespace platform
