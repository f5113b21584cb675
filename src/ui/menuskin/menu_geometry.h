#pragma once
// Arithmetic of the menu painter that needs no window system.

#include <cstdint>

// Colour of step `step` of a gradient of `steps` steps from `start` towards
// `end` (Win32 colour values). Each channel is start - step * (start - end) /
// steps in single precision, rounded to the nearest integer; step 0 is the
// start colour and the end colour itself is never reached.
int32_t GradientColor(int32_t start, int32_t end, int32_t step, int32_t steps);

struct IconPlace {
    int32_t Size; // width and height
    int32_t Left;
    int32_t Top;
};

// Where an item's icon goes: `columnWidth` is the style's icon column width,
// `itemHeight` the item's height, `x` the item's text start (its left edge for
// a separator), `top` the item's top.
IconPlace MenuIconPlace(int32_t columnWidth, int32_t itemHeight, bool scaleIcons, int32_t x,
                        int32_t top);
