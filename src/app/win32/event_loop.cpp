#include "app/win32/event_loop.h"

#include "app/commands.h"
#include "app/popup_commands.h"
#include "app/win32/loop_events.h"
#include "app/win32/program_windows.h"
#include "app/win32/settings_window.h"
#include "app/win32/statistics_window.h"
#include "app/win32/tray_menu.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"

#include <shellapi.h>

namespace {

// Kept events in arrival order. Events come one or two per user action, so
// the ring fills only while a message box or the menu keeps the loop waiting
// and the user keeps working the other windows; then the newest is dropped,
// except a close request at the tray host: a program asked to end must end,
// so that one is remembered apart and handed over once the ring is empty.
constexpr int kKeptCapacity = 64;
LoopEvent g_Kept[kKeptCapacity];
int g_KeptFirst = 0;
int g_KeptCount = 0;
bool g_ClosePending = false;

enum class Next { Continue, ShutDown };

void OnTrayNotify(LPARAM what) {
    switch (what) {
    case NIN_BALLOONUSERCLICK:
        ShowPopupByBalloonClick();
        break;
    case WM_RBUTTONUP:
        ShowTrayMenu();
        break;
    case WM_LBUTTONDBLCLK:
        TogglePopupByDoubleClick();
        break;
    default:
        break; // moves, button downs, single clicks, other balloon news
    }
}

Next OnMenuCommand(WPARAM command) {
    switch (command) {
    case CMD_STATISTICS:
        OpenStatistics();
        break;
    case CMD_SETTINGS:
        OpenSettings();
        break;
    case CMD_ABOUT:
        ShowAbout();
        break;
    case CMD_EXIT:
        return Next::ShutDown;
    default:
        break;
    }
    return Next::Continue;
}

Next Act(const LoopEvent& e) {
    switch (e.Window) {
    case platform::kTrayHostWindow:
        if (e.Message == kMsgTrayNotify)
            OnTrayNotify(e.LParam);
        else if (e.Message == kMsgMenuCommand)
            return OnMenuCommand(e.WParam);
        else if (e.Message == kMsgCloseRequest)
            return Next::ShutDown;
        break;
    case platform::kSettingsWindow:
        if (e.Message == kMsgControlNotify)
            HandleSettingsNotification(LOWORD(e.WParam), HIWORD(e.WParam),
                                       static_cast<long>(e.LParam));
        else if (e.Message == kMsgCloseRequest)
            platform::ShowWindowNumber(platform::kSettingsWindow, false);
        break;
    case platform::kStatisticsWindow:
        if (e.Message == kMsgControlNotify)
            HandleStatisticsNotification(LOWORD(e.WParam), HIWORD(e.WParam));
        else if (e.Message == kMsgCloseRequest)
            platform::ShowWindowNumber(platform::kStatisticsWindow, false);
        break;
    default:
        break; // nothing of PopupWindow is handled
    }
    return Next::Continue;
}

// Tab and Shift+Tab in the window the message is for.
bool TranslateTabKeys(MSG& msg) {
    if (msg.hwnd == nullptr)
        return false;
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (win32::WindowNumber(top) < 0)
        return false;
    return TranslateAcceleratorA(top, TabAccelerators(), &msg) != 0;
}

} // namespace

void KeepLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int32_t number = win32::WindowNumber(window);
    if (number < 0)
        return;
    // While a message box is open the program's windows are disabled and
    // drop their clicks; the tray icon's clicks are dropped too, instead of
    // being replayed one after another once the box closes. Close requests
    // are kept.
    if (message == kMsgTrayNotify && win32::MessageBoxOpen())
        return;
    if (g_KeptCount == kKeptCapacity) {
        if (number == platform::kTrayHostWindow && message == kMsgCloseRequest)
            g_ClosePending = true;
        return;
    }
    g_Kept[(g_KeptFirst + g_KeptCount) % kKeptCapacity] =
        LoopEvent{number, message, wParam, lParam};
    ++g_KeptCount;
}

bool TakeLoopEvent(LoopEvent* event) {
    if (g_KeptCount == 0) {
        if (!g_ClosePending)
            return false;
        g_ClosePending = false;
        *event = LoopEvent{platform::kTrayHostWindow, kMsgCloseRequest, 0, 0};
        return true;
    }
    *event = g_Kept[g_KeptFirst];
    g_KeptFirst = (g_KeptFirst + 1) % kKeptCapacity;
    --g_KeptCount;
    return true;
}

void RunEventLoop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateTabKeys(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        LoopEvent e;
        while (TakeLoopEvent(&e))
            if (Act(e) == Next::ShutDown)
                return;
    }
}
