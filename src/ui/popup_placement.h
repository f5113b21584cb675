#pragma once

#include <cstdint>

// Moves the window to the bottom-right corner of the primary screen, 4
// pixels from the right edge and 4 pixels above a band as high as the
// notification area. Does nothing when no such window exists.
void PlacePopupWindow(int32_t window);
