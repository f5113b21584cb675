#pragma once
// What every window of the program does alike: Tab and Shift+Tab between
// its controls, the answers its procedure shares with the others (close
// requests, the controls' colours, the menu renderer's look at each
// message), and the one way an event leaves a procedure for the event loop.

#include <windows.h>

#include <cstdint>

// Tab and Shift+Tab: the accelerators that every window carries.
HACCEL TabAccelerators();

// From now on every message of the program's windows is first handed to the
// menu renderer (MenuSkinCallback).
void RouteMessagesThroughMenuSkin();

// Common answers of the window procedures. Each returns true when it has
// handled the message and set *result. WM_DPICHANGED lays the window out at
// its new scale and returns false: the caller remakes its own images.
bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// A window whose figures refresh every 2 seconds, but only while it is shown:
// a hidden window wakes the program for nothing. Handles WM_SHOWWINDOW
// (starts or stops the timer; the caller goes on with the message, false)
// and WM_TIMER (calls `refresh` while shown; true, the caller returns 0).
bool RefreshWhileShown(HWND window, UINT message, WPARAM wParam, void (*refresh)());

// Posts a loop event (one of the kMsg* messages) to `window`.
void PostLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A control's notification, handed to the event loop: it is acted on after
// the control has finished with the message that caused it. `detail` is
// what the notification carries besides its code (an up-down's iDelta).
void PostControlNotification(HWND window, int32_t control, int32_t code, LPARAM detail);
