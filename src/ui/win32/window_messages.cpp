#include "ui/win32/window_messages.h"

#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "ui/menuskin/win32/menu_skin.h"
#include "ui/win32/control_table.h"
#include "ui/win32/loop_events.h"

namespace {

// Accelerator commands: WM_COMMAND with a notification code of 1 and no
// control, so they never meet a menu command or a control notification.
constexpr WORD kCmdNextControl = 0x7F01;
constexpr WORD kCmdPreviousControl = 0x7F02;

bool g_MenuSkinRouting = false;

bool IsTabStop(HWND control) {
    return (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

// The last enabled, visible control with WS_TABSTOP, in the order the
// controls were made.
HWND LastTabStop(HWND window) {
    for (HWND c = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); c != nullptr;
         c = GetWindow(c, GW_HWNDPREV))
        if (IsTabStop(c))
            return c;
    return nullptr;
}

// Moves the keyboard focus to the next (or previous) enabled, visible
// control with WS_TABSTOP. When no control has the focus yet (a window just
// opened), Tab goes to the first of them and Shift+Tab to the last.
void MoveFocusByTab(HWND window, bool previous) {
    HWND focus = GetFocus();
    if (focus != nullptr && !IsChild(window, focus))
        focus = nullptr;
    HWND next = focus == nullptr && previous
                    ? LastTabStop(window)
                    : GetNextDlgTabItem(window, focus, previous ? TRUE : FALSE);
    if (next != nullptr)
        SetFocus(next);
}

// The window has come to a monitor at another scale (or the monitor's scale
// changed): it takes the rectangle Windows suggests for the new scale and
// lays its controls out again there; the caller goes on with the message.
// Windows without controls (the tray's
// host) keep the screen's scale, which the tray menu is drawn at. Nothing
// but the windows' looks changes.
void FollowNewScale(HWND window, WPARAM wParam, LPARAM lParam) {
    const int32_t dpi = LOWORD(wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    if (dpi < 48 || dpi > 960 || suggested == nullptr || GetWindow(window, GW_CHILD) == nullptr)
        return;
    const int32_t old = win32::WindowDpi(window);
    win32::KeepWindowDpi(window, dpi);
    win32::UseDpi(dpi);
    SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutControlsAgain(window, old);
    InvalidateRect(window, nullptr, TRUE);
}

} // namespace

void PostLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageA(window, message, wParam, lParam);
}

void PostControlNotification(HWND window, int32_t control, int32_t code, LPARAM detail) {
    PostLoopEvent(window, kMsgControlNotify,
                  MAKEWPARAM(static_cast<WORD>(control), static_cast<WORD>(code)), detail);
}

HACCEL TabAccelerators() {
    static HACCEL table = [] {
        ACCEL keys[] = {
            {FVIRTKEY, VK_TAB, kCmdNextControl},
            {FVIRTKEY | FSHIFT, VK_TAB, kCmdPreviousControl},
        };
        return CreateAcceleratorTableA(keys, 2);
    }();
    return table;
}

void RouteMessagesThroughMenuSkin() {
    g_MenuSkinRouting = true;
}

namespace {
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshPeriodMs = 2000;
} // namespace

bool RefreshWhileShown(HWND window, UINT message, WPARAM wParam, void (*refresh)()) {
    if (message == WM_SHOWWINDOW) {
        if (wParam != 0)
            SetTimer(window, kRefreshTimer, kRefreshPeriodMs, nullptr);
        else
            KillTimer(window, kRefreshTimer);
        return false;
    }
    if (message != WM_TIMER)
        return false;
    if (wParam == kRefreshTimer && IsWindowVisible(window))
        refresh();
    return true;
}

bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN) {
        // Controls given colours of their own; the others keep the system's.
        // Asked at every change of a popup field, so it needs no scale: the
        // scale is a window property, one request to the server to read.
        HBRUSH brush = win32::ControlColorBrush(window, reinterpret_cast<HWND>(lParam),
                                                reinterpret_cast<HDC>(wParam));
        *result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
    win32::UseWindowDpi(window); // whatever the window draws or lays out is at its scale
    if (g_MenuSkinRouting)
        MenuSkinCallback(window, message, wParam, lParam);
    if (IsLoopEventMessage(message)) {
        KeepLoopEvent(window, message, wParam, lParam);
        return true;
    }
    switch (message) {
    case WM_CLOSE:
        // Never closes by itself: the event loop decides what it means.
        PostLoopEvent(window, kMsgCloseRequest, 0, 0);
        return true;
    case WM_DPICHANGED:
        FollowNewScale(window, wParam, lParam);
        return false; // the window's own images are the window's to remake
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 1 &&
            (LOWORD(wParam) == kCmdNextControl || LOWORD(wParam) == kCmdPreviousControl)) {
            MoveFocusByTab(window, LOWORD(wParam) == kCmdPreviousControl);
            return true;
        }
        return false;
    default:
        return false;
    }
}
