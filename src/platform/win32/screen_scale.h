#pragma once
// The scale the program's windows are laid out at. Every position, size and
// image of a window is designed for 96 dots per inch (100%) and multiplied by
// the screen's dots per inch over 96; the stock fonts are already made by the
// system for the screen's scale. At 96 dots per inch every length is its own.

#include <cstdint>

namespace win32 {

// The screen's dots per inch, as the system gives them to a program aware of
// the scale (the manifest declares it); 96 when they cannot be read.
int32_t ScreenDpi();

// A design length at the screen's scale, rounded to the nearest pixel.
// Positions and sizes are scaled by their edges (the left and the right edge
// each), so that controls that only touch at 96 dots per inch never overlap.
int32_t Scaled(int32_t length);

} // namespace win32
