#pragma once
// The program's top-level windows: their classes, sizes, styles and titles,
// and the procedures of SettingsWindow and TrayHostWindow.

#include <windows.h>

#include <cstdint>

// Class names, stable so that other programs can find the windows.
extern const char kSettingsWindowClass[];
extern const char kPopupWindowClass[];
extern const char kTrayHostWindowClass[];

// Creates window `number` hidden, with its class, client size, style and
// title, and registers it under its number. Returns nullptr on failure.
HWND CreateProgramWindow(int32_t number);

// Tab and Shift+Tab: the accelerators that every window carries.
HACCEL TabAccelerators();

// From now on every message of the three windows is first handed to the
// menu renderer (MenuSkinCallback).
void RouteMessagesThroughMenuSkin();

// Common answers of the three window procedures. Each returns true when it
// has handled the message and set *result.
bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
