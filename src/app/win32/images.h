#pragma once
// The small icons embedded in the program.

#include <windows.h>

#include <cstdint>

// Loads images 1, 2, 3, 7, 8, 9, 10 and 11 and registers them under their numbers.
// An image that cannot be loaded stays missing.
void LoadImages();

// Image `number` made anew for the layout's scale (the buttons of a window
// at another scale than the screen's); the caller destroys it. nullptr when
// it cannot be made.
HICON LoadImageAtScale(int32_t number);
