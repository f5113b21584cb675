#pragma once
// PopupWindow: the small semi-transparent information window above the tray.

#include <windows.h>

// Gives PopupWindow, once made (still hidden), its fields, colours and bars
// from AppState, and places it above the notification area. Without the
// window nothing is made.
void BuildPopupWindow();

LRESULT CALLBACK PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
