#pragma once

#include <cstdint>

// Moves the window to the bottom-right corner of the primary screen, 4
// pixels from the right edge and 4 pixels above a band as high as the
// notification area. Without a notification-area window, the corner is the
// work area's, kept off a taskbar at the bottom or the right (the screen's
// when there is neither). Does nothing when no such window exists.
void PlacePopupWindow(int32_t window);
