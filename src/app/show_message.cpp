/*
 * Shows a modal message box while the calling thread's other visible top-level windows are
 * disabled, then enables them again. The foreground window becomes the owner when this process
 * owns it, and DisableOne passes it over because MessageBoxA disables and re-enables its owner
 * itself. The two NoteMessageBox calls bracket the box and must stay paired.
 */
#include "app/program.h"

#include "app/loop_events.h"

#include <windows.h>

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
    // A window that is already disabled is not recorded, so the loop after the box does not enable
    // it by mistake.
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

    NoteMessageBox(true);
    const int button = MessageBoxA(owner, text, caption, flags);
    NoteMessageBox(false);

    for (int i = 0; i < disabled.Count; ++i)
        EnableWindow(disabled.List[i], TRUE);
    return button;
}
