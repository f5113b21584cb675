#pragma once
// The scale the program's windows are laid out at. Every position, size and
// image of a window is designed for 96 dots per inch (100%) and multiplied by
// the window's dots per inch over 96. A window starts at the screen's scale,
// where the stock fonts are the system's own; on a monitor at another scale
// Windows tells the window its new dots per inch (WM_DPICHANGED) and the
// window is laid out again there, in fonts made for it. At 96 dots per inch
// every length is its own.

#include <windows.h>

#include <cstdint>

namespace win32 {

// At the very start, before any window: tells Windows that the program draws
// for the scale itself, per monitor where Windows 10 (or 8.1) can, else for
// the screen's scale (Vista and 7), so that nothing is stretched as a picture.
void DeclareScaleAwareness();

// The screen's dots per inch, as the system gives them to a program aware of
// the scale; 96 when they cannot be read.
int32_t ScreenDpi();

// The dots per inch of `window`'s top-level window: those WM_DPICHANGED last
// gave it, else the screen's.
int32_t WindowDpi(HWND window);
// Records the dots per inch a top-level window is at from now on.
void KeepWindowDpi(HWND window, int32_t dpi);

// The scale that Scaled lays out at from now on: each window's messages and
// builders set their window's.
void UseDpi(int32_t dpi);
void UseWindowDpi(HWND window);
int32_t LayoutDpi();

// A design length at the layout's scale, rounded to the nearest pixel.
// Positions and sizes are scaled by their edges (the left and the right edge
// each), so that controls that only touch at 96 dots per inch never overlap.
int32_t Scaled(int32_t length);

// The controls' font at the layout's scale: the stock GUI font at the
// screen's, else one made from it for the scale, kept for the run.
HFONT ControlFont();

} // namespace win32
