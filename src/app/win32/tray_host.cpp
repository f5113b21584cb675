#include "app/win32/tray_host.h"

#include "app/win32/one_copy.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "traffic/monitor_tick.h"
#include "traffic/tray_icon.h"
#include "ui/win32/loop_events.h"
#include "ui/win32/window_messages.h"

#include <shellapi.h>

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
        if (lParam == WM_MOUSEMOVE) {
            NoteTrayPointer(); // the tooltip shows the speed of this second
            return 0;
        }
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
    case WM_POWERBROADCAST:
        // Back from sleep: the counters may have moved, or started again,
        // meanwhile, and none of that is counted.
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
            NoteSystemResumed();
        return TRUE;
    case WM_ENDSESSION:
        // The session ends and the process with it; keep what was counted
        // since the last save, history.csv whole as at the exit.
        if (wParam != 0)
            SaveCountsAndHistory(HistoryFold::Now);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
