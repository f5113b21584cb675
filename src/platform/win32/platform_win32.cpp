// The seam's Win32 side: each operation is the Win32 call the core's
// operation stands for, with the conversion of its arguments.

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {

uint32_t MillisecondsNow() {
    // Wraps to 0 after about 49.7 days. Unsigned subtraction still gives the right interval: from
    // 4,294,967,290 to 5 is 11 ms.
    return GetTickCount();
}

void SetControlText(int32_t window, int32_t control, const char* text) {
    HWND c = win32::ControlHandle(window, control);
    if (c != nullptr)
        SetWindowTextA(c, text);
}

void SetControlTextColor(int32_t window, int32_t control, uint32_t color) {
    HWND c = win32::ControlHandle(window, control);
    if (c == nullptr)
        return;
    // Stored before the repaint is asked for, because painting fetches the colour through
    // ControlColorBrush. When the control does not exist, nothing is stored.
    win32::StoreControlTextColor(window, control, color);
    InvalidateRect(c, nullptr, TRUE);
}

bool ControlExists(int32_t window, int32_t control) {
    return win32::ControlHandle(window, control) != nullptr;
}

bool WindowExists(int32_t window) {
    return win32::WindowHandle(window) != nullptr;
}

void SetWindowAlpha(int32_t window, uint8_t alpha) {
    // Takes effect only on a window made with the layered style.
    if (HWND w = win32::WindowHandle(window))
        SetLayeredWindowAttributes(w, 0, alpha, LWA_ALPHA);
}

void ShowWindowNumber(int32_t window, bool show) {
    // Shown without being activated, so the window the user is typing in keeps the focus.
    if (HWND w = win32::WindowHandle(window))
        ShowWindow(w, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

bool GetWindowClientSize(int32_t window, int32_t* width, int32_t* height) {
    HWND w = win32::WindowHandle(window);
    RECT r;
    if (w == nullptr || !GetClientRect(w, &r))
        return false;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return true;
}

void MoveWindowTo(int32_t window, int32_t x, int32_t y) {
    // The flags make the call ignore the null order handle and the zero size: only the position
    // changes.
    if (HWND w = win32::WindowHandle(window))
        SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GetScreenSize(int32_t* width, int32_t* height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

// Rect is RECT field for field: the system writes it in place.
static_assert(sizeof(Rect) == sizeof(RECT) && offsetof(Rect, Bottom) == offsetof(RECT, bottom),
              "Rect layout");

namespace {

HWND FindTaskbar() {
    return FindWindowExA(nullptr, nullptr, "Shell_TrayWnd", nullptr);
}

// The window's rectangle; an empty one, and false, without the window.
bool WindowRect(HWND window, Rect* rect) {
    *rect = Rect{0, 0, 0, 0};
    return window != nullptr && GetWindowRect(window, reinterpret_cast<RECT*>(rect));
}

} // namespace

bool GetTrayNotifyRect(Rect* rect) {
    HWND tray = FindTaskbar();
    return WindowRect(
        tray != nullptr ? FindWindowExA(tray, nullptr, "TrayNotifyWnd", nullptr) : nullptr, rect);
}

bool GetTaskbarRect(Rect* rect) {
    HWND tray = FindTaskbar();
    return WindowRect(tray != nullptr && IsWindowVisible(tray) ? tray : nullptr, rect);
}

bool GetWorkArea(Rect* rect) {
    return SystemParametersInfoA(SPI_GETWORKAREA, 0, rect, 0) != FALSE;
}

namespace {
struct ThreadStart {
    void (*Body)(void*);
    void* Arg;
};
DWORD WINAPI ThreadEntry(LPVOID param) {
    ThreadStart start = *static_cast<ThreadStart*>(param);
    std::free(param);
    start.Body(start.Arg);
    return 0;
}
} // namespace

bool StartThread(void (*body)(void*), void* arg) {
    auto* start = static_cast<ThreadStart*>(std::malloc(sizeof(ThreadStart)));
    if (start == nullptr)
        return false;
    start->Body = body;
    start->Arg = arg;
    HANDLE thread = CreateThread(nullptr, 0, ThreadEntry, start, 0, nullptr);
    if (thread == nullptr) {
        std::free(start);
        return false;
    }
    CloseHandle(thread); // never joined: the thread ends by itself
    return true;
}

void SleepMs(uint32_t milliseconds) {
    Sleep(milliseconds);
}

namespace {
// Held for a call or two on the popup at a time, by the main thread and a
// fade's: a word swapped atomically, waited on by giving the processor up
// for a tick, whatever the other thread's priority.
volatile LONG g_FadeLock = 0;
} // namespace

void EnterFadeLock() {
    while (InterlockedExchange(&g_FadeLock, 1) != 0)
        Sleep(1);
}
void LeaveFadeLock() {
    InterlockedExchange(&g_FadeLock, 0);
}

LocalTime GetLocalDateTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// TrayIconData is the shell's structure up to its GUID, with the numbers of
// the window and the image where the shell takes their handles.
static_assert(sizeof(TrayIconData) == NOTIFYICONDATAA_V2_SIZE &&
                  offsetof(TrayIconData, Tip) == offsetof(NOTIFYICONDATAA, szTip) &&
                  offsetof(TrayIconData, Timeout) == offsetof(NOTIFYICONDATAA, uTimeout) &&
                  offsetof(TrayIconData, InfoFlags) == offsetof(NOTIFYICONDATAA, dwInfoFlags),
              "TrayIconData layout");

bool ShellNotifyIcon(uint32_t message, const TrayIconData& data) {
    NOTIFYICONDATAA nid;
    std::memset(&nid, 0, sizeof nid);
    std::memcpy(&nid, &data, sizeof data);
    nid.hWnd = win32::WindowHandle(data.Window);
    nid.hIcon = win32::ImageHandle(data.Image);
    nid.szTip[sizeof nid.szTip - 1] = '\0';
    nid.szInfo[sizeof nid.szInfo - 1] = '\0';
    nid.szInfoTitle[sizeof nid.szInfoTitle - 1] = '\0';
    return Shell_NotifyIconA(message, &nid) != FALSE;
}

bool GetOsVersion(OsVersion* version) {
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    // The call reads this size to know the structure's version and fails without it.
    info.dwOSVersionInfoSize = sizeof info;
    // On failure *version is left as the caller had it.
    if (!GetVersionExA(&info))
        return false;
    version->PlatformId = info.dwPlatformId;
    version->Major = info.dwMajorVersion;
    version->Minor = info.dwMinorVersion;
    return true;
}

} // namespace platform
