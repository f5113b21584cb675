/*
 * Pumps the main thread's messages and, after each one, acts on the events that TakeLoopEvent
 * yields. Act picks the handler by window number, then by message, so the work of a command runs
 * from this loop once the window procedure has returned. A ShutDown result travels back through
 * Act and makes RunEventLoop return.
 */
#include "app/win32/event_loop.h"

#include "app/commands.h"
#include "app/popup_commands.h"
#include "app/win32/connections_window.h"
#include "app/win32/program_windows.h"
#include "app/win32/settings_window.h"
#include "app/win32/statistics_window.h"
#include "app/win32/tray_menu.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "ui/win32/loop_events.h"
#include "ui/win32/window_messages.h"

#include <shellapi.h>

namespace {

enum class Next { Continue, ShutDown };

// The event's LParam is itself the mouse message or balloon code. The menu waits for the right
// button's release.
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

// EnsureProgramWindow must come before the matching Open call: OpenConnections, for one, returns
// without doing anything when its window does not exist.
Next OnMenuCommand(WPARAM command) {
    switch (command) {
    case CMD_STATISTICS:
        EnsureProgramWindow(platform::kStatisticsWindow);
        OpenStatistics();
        break;
    case CMD_CONNECTIONS:
        EnsureProgramWindow(platform::kConnectionsWindow);
        OpenConnections();
        break;
    case CMD_SETTINGS:
        EnsureProgramWindow(platform::kSettingsWindow);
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

// A control event packs the control in WParam's low word and the code in its high word: 403 with
// BN_CLICKED (0) reaches SaveConnections. A close request ends the program only at the tray host.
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
            CloseStatistics();
        break;
    case platform::kConnectionsWindow:
        if (e.Message == kMsgControlNotify)
            HandleConnectionsNotification(LOWORD(e.WParam), HIWORD(e.WParam));
        else if (e.Message == kMsgCloseRequest)
            CancelConnections();
        break;
    default:
        break; // nothing of PopupWindow is handled
    }
    return Next::Continue;
}

// Tab and Shift+Tab in the window the message is for; Enter and Esc in the
// connections window.
bool TranslateTabKeys(MSG& msg) {
    if (msg.hwnd == nullptr)
        return false;
    // Keys arrive at the focused control, but the accelerator's WM_COMMAND has to go to the
    // top-level window.
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    const int32_t number = win32::WindowNumber(top);
    if (number < 0)
        return false;
    if (number == platform::kConnectionsWindow &&
        TranslateAcceleratorA(top, ConnectionsAccelerators(), &msg) != 0)
        return true;
    return TranslateAcceleratorA(top, TabAccelerators(), &msg) != 0;
}

} // namespace

void RunEventLoop() {
    MSG msg;
    // Ends on WM_QUIT (0) and on an error (-1) alike.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // A translated key is already handled; dispatching it too would also give it to the
        // control.
        if (!TranslateTabKeys(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        LoopEvent e;
        // Emptied even after a translated key, before GetMessageA can block again.
        while (TakeLoopEvent(&e))
            if (Act(e) == Next::ShutDown)
                return;
    }
}
