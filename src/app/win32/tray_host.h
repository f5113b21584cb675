#pragma once
// TrayHostWindow: the hidden window that owns the tray icon. Its procedure
// hands the icon's notifications, the tray menu's commands and a second
// copy's request to the event loop, and saves when the session ends.

#include <windows.h>

LRESULT CALLBACK TrayHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
