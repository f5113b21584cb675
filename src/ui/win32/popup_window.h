#pragma once
// PopupWindow: the small semi-transparent information window above the tray.

#include <windows.h>

// Makes PopupWindow with its fields, colours and bars from AppState, hidden
// and placed above the notification area. Without the window nothing else
// is made.
void BuildPopupWindow();

LRESULT CALLBACK PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
