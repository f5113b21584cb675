#pragma once
// How the window procedures hand events to the event loop. A procedure posts
// one of these private messages to its own window; whichever message loop
// dispatches it (the event loop, or the modal loop of a message box or of
// the tray menu), the procedure then keeps it as a loop event, and the event
// loop acts on the kept events after its dispatch returns. So a handler always
// runs after the message that caused it has been fully processed, in the
// event loop, and an event that arrives while a modal loop runs is not lost.

#include <windows.h>

#include <cstdint>

// wParam MAKEWPARAM(control, notification code), lParam the up-down's iDelta
// for UDN_DELTAPOS, else 0. The settings and statistics windows post it
// through PostControlNotification.
constexpr UINT kMsgControlNotify = WM_APP + 1;
// A close request (WM_CLOSE) at the window.
constexpr UINT kMsgCloseRequest = WM_APP + 2;
// A tray icon notification: wParam icon id, lParam what happened.
constexpr UINT kMsgTrayNotify = WM_APP + 3;
// A tray menu command: wParam the command number.
constexpr UINT kMsgMenuCommand = WM_APP + 4;

struct LoopEvent {
    int32_t Window; // window number
    UINT Message;   // one of the kMsg* above
    WPARAM WParam;
    LPARAM LParam;
};

inline bool IsLoopEventMessage(UINT message) {
    return message >= kMsgControlNotify && message <= kMsgMenuCommand;
}

// Called by a window procedure that receives a kMsg* message.
void KeepLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The oldest kept event; false when there is none.
bool TakeLoopEvent(LoopEvent* event);
