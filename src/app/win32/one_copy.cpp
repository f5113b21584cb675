#include "app/win32/one_copy.h"

#include "app/win32/program_windows.h"

namespace {

// "Local\": one lock per session, so another user's session has its own.
constexpr char kLockName[] = "Local\\Pelmora.OneCopy";
constexpr char kRequestName[] = "Pelmora.ShowPopup";

// A copy that has just taken the lock needs a moment before its window is
// there; the request waits for it this long at most.
constexpr int kWindowWaitMs = 10000;
constexpr int kWindowPollMs = 50;

} // namespace

bool TakeOneCopyLock() {
    // Never closed: the system lets the lock go when the process ends,
    // however it ends.
    HANDLE lock = CreateMutexA(nullptr, FALSE, kLockName);
    const DWORD error = GetLastError();
    // ERROR_ACCESS_DENIED: the lock is there, made by a copy that runs
    // with other rights.
    if (lock == nullptr)
        return error != ERROR_ACCESS_DENIED;
    return error != ERROR_ALREADY_EXISTS;
}

void AskRunningCopyToShowPopup() {
    const UINT request = ShowPopupRequestMessage();
    if (request == 0)
        return;
    for (int waited = 0; waited < kWindowWaitMs; waited += kWindowPollMs) {
        if (HWND host = FindWindowExA(nullptr, nullptr, kTrayHostWindowClass, nullptr)) {
            PostMessageA(host, request, 0, 0);
            return;
        }
        Sleep(kWindowPollMs);
    }
}

UINT ShowPopupRequestMessage() {
    static const UINT message = RegisterWindowMessageA(kRequestName);
    return message;
}
