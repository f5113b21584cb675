#include "app/win32/program_windows.h"

#include "app/win32/loop_events.h"
#include "app/win32/one_copy.h"
#include "app/win32/statistics_window.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "store/app_state.h"
#include "ui/menuskin/win32/menu_skin.h"
#include "ui/win32/popup_window.h"

#include <commctrl.h>

const char kSettingsWindowClass[] = "PelmoraSettingsWindow";
const char kPopupWindowClass[] = "PelmoraPopupWindow";
const char kTrayHostWindowClass[] = "PelmoraTrayHostWindow";

namespace {

// Accelerator commands: WM_COMMAND with a notification code of 1 and no
// control, so they never meet a menu command or a control notification.
constexpr WORD kCmdNextControl = 0x7F01;
constexpr WORD kCmdPreviousControl = 0x7F02;

bool g_MenuSkinRouting = false;

constexpr int kProgramIcon = 1;

LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrayHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

enum class Placement { Centred, At10x10, AtOrigin };

struct WindowSpec {
    int32_t Number;
    const char* ClassName;
    int32_t ClientWidth;
    int32_t ClientHeight;
    DWORD Style;
    const char* Title;
    Placement Where;
    WNDPROC Procedure;
};

constexpr WindowSpec kWindows[] = {
    {platform::kSettingsWindow, kSettingsWindowClass, 358, 304, WS_CAPTION | WS_SYSMENU,
     "Настройки", Placement::Centred, SettingsWindowProc},
    {platform::kPopupWindow, kPopupWindowClass, 280, 100, WS_POPUP, "", Placement::At10x10,
     PopupWindowProc},
    {platform::kTrayHostWindow, kTrayHostWindowClass, 0, 0, WS_CAPTION, "", Placement::AtOrigin,
     TrayHostWindowProc},
    {platform::kStatisticsWindow, kStatisticsWindowClass, 580, 470,
     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, "Статистика", Placement::Centred,
     StatisticsWindowProc},
};

const WindowSpec* FindSpec(int32_t number) {
    for (const WindowSpec& spec : kWindows)
        if (spec.Number == number)
            return &spec;
    return nullptr;
}

bool RegisterWindowClass(const WindowSpec& spec, HINSTANCE instance) {
    WNDCLASSA wc{};
    if (GetClassInfoA(instance, spec.ClassName, &wc))
        return true;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = spec.Procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIcon));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = spec.ClassName;
    return RegisterClassA(&wc) != 0;
}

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

void PostLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageA(window, message, wParam, lParam);
}

// Control notifications of SettingsWindow are handled in the loop, after
// the control has finished with the message (the up-down control moves only
// after its UDN_DELTAPOS has been answered).
bool SettingsControlNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0)
            return false;
        PostLoopEvent(window, kMsgControlNotify, MAKEWPARAM(LOWORD(wParam), HIWORD(wParam)), 0);
        return true;
    case WM_HSCROLL:
        if (lParam == 0)
            return false;
        PostLoopEvent(window, kMsgControlNotify,
                      MAKEWPARAM(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam)), 0);
        return true;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr || header->code != UDN_DELTAPOS)
            return false;
        const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
        PostLoopEvent(
            window, kMsgControlNotify,
            MAKEWPARAM(static_cast<WORD>(header->idFrom), static_cast<WORD>(header->code)),
            updown->iDelta);
        return true;
    }
    default:
        return false;
    }
}

LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(window, message, wParam, lParam, &result))
        return result;
    if (SettingsControlNotify(window, message, wParam, lParam))
        return 0; // UDN_DELTAPOS: 0 lets the up-down move
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK TrayHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(window, message, wParam, lParam, &result))
        return result;
    if (message != 0 && message == ShowPopupRequestMessage()) {
        // A second copy was started: the popup fades in as a balloon click
        // makes it.
        PostLoopEvent(window, kMsgTrayNotify, 1, NIN_BALLOONUSERCLICK);
        return 0;
    }
    switch (message) {
    case platform::kTrayCallbackMessage:
        // Only what the loop acts on: a mouse moving over the icon sends a
        // notification on every move and would only crowd the queue.
        if (lParam == NIN_BALLOONUSERCLICK || lParam == WM_RBUTTONUP || lParam == WM_LBUTTONDBLCLK)
            PostLoopEvent(window, kMsgTrayNotify, wParam, lParam);
        return 0;
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0) { // a menu item
            PostLoopEvent(window, kMsgMenuCommand, LOWORD(wParam), 0);
            return 0;
        }
        break;
    case WM_ENDSESSION:
        // The session ends and the process with it; keep what was counted
        // since the last save.
        if (wParam != 0)
            SaveCountsAndHistory();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HWND CreateProgramWindow(int32_t number) {
    const WindowSpec* spec = FindSpec(number);
    if (spec == nullptr)
        return nullptr;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterWindowClass(*spec, instance))
        return nullptr;
    RECT outer{0, 0, spec->ClientWidth, spec->ClientHeight};
    AdjustWindowRect(&outer, spec->Style, FALSE);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int x = 0, y = 0;
    switch (spec->Where) {
    case Placement::Centred:
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        break;
    case Placement::At10x10:
        x = y = 10;
        break;
    case Placement::AtOrigin:
        break;
    }
    HWND window = CreateWindowExA(0, spec->ClassName, spec->Title, spec->Style, x, y, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (window != nullptr)
        win32::RegisterWindow(number, window);
    return window;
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

bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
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
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        // Controls given colours of their own; the others keep the system's.
        HBRUSH brush = win32::ControlColorBrush(window, reinterpret_cast<HWND>(lParam),
                                                reinterpret_cast<HDC>(wParam));
        *result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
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
