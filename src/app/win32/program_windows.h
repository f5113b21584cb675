#pragma once
// The program's top-level windows: their classes, sizes, styles, titles and
// procedures, in one table. Each procedure lives beside its window; what they
// share is in ui/win32/window_messages.h.

#include <windows.h>

#include <cstdint>

// Class names, stable so that other programs can find the windows.
extern const char kSettingsWindowClass[];
extern const char kPopupWindowClass[];
extern const char kTrayHostWindowClass[];

// Creates window `number` hidden, with its class, client size, style and
// title, and registers it under its number. Returns nullptr on failure.
HWND CreateProgramWindow(int32_t number);

// Window `number` as it is, made first if it is not there yet: the windows
// the user opens from the menu are made when first opened.
HWND EnsureProgramWindow(int32_t number);
