/*
 * Pumps the thread's window messages and acts on the events kept meanwhile. KeepLoopEvent puts an
 * event in a ring; after each message RunEventLoop empties the ring through Act, so the handlers
 * run after the dispatch has returned. The ring has no lock, so keeping and taking belong on one
 * thread. A ShutDown result travels back up from Act and ends the loop.
 */
#include "app/event_loop.h"

#include "app/commands.h"
#include "app/loop_events.h"
#include "app/popup_commands.h"
#include "app/program_windows.h"
#include "app/settings_window.h"
#include "app/tray_menu.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"

#include <shellapi.h>

namespace {

// Kept events in arrival order. Events come one or two per user action, so
// a small ring never fills in practice; when it does, the newest is dropped.
constexpr int kKeptCapacity = 32;
LoopEvent g_kept[kKeptCapacity];
int g_keptFirst = 0;
int g_keptCount = 0;

enum class Next { Continue, ShutDown };

// The whole value is compared, which suits the callback form without NOTIFYICON_VERSION_4; that
// version puts the icon's number in the high word.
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
    // A close request only hides this window, while one for the tray host ends the loop.
    case platform::kSettingsWindow:
        if (e.Message == kMsgControlNotify)
            HandleSettingsNotification(LOWORD(e.WParam), HIWORD(e.WParam),
                                       static_cast<long>(e.LParam));
        else if (e.Message == kMsgCloseRequest)
            platform::ShowWindowNumber(platform::kSettingsWindow, false);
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
    // A key message names the control with the focus, so the search climbs to its top-level
    // window.
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (win32::WindowNumber(top) < 0)
        return false;
    return TranslateAcceleratorA(top, TabAccelerators(), &msg) != 0;
}

} // namespace

void KeepLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int32_t number = win32::WindowNumber(window);
    if (number < 0 || g_keptCount == kKeptCapacity)
        return;
    // With the first at 30 and 3 kept, slots 30, 31 and 0 are taken and the next event goes to (30
    // + 3) % 32 = 1.
    g_kept[(g_keptFirst + g_keptCount) % kKeptCapacity] =
        LoopEvent{number, message, wParam, lParam};
    ++g_keptCount;
}

bool TakeLoopEvent(LoopEvent* event) {
    if (g_keptCount == 0)
        return false;
    *event = g_kept[g_keptFirst];
    g_keptFirst = (g_keptFirst + 1) % kKeptCapacity;
    --g_keptCount;
    return true;
}

void RunEventLoop() {
    MSG msg;
    // Both WM_QUIT (0) and an error (-1) end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateTabKeys(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        LoopEvent e;
        // Each event leaves the ring before Act runs, so a handler may cause new events to be
        // kept; they are taken in this same loop.
        while (TakeLoopEvent(&e))
            if (Act(e) == Next::ShutDown)
                return;
    }
}
