#include "platform/win32/screen_scale.h"

#include <windows.h>

namespace win32 {

int32_t ScreenDpi() {
    static int32_t known = 0;
    int32_t dpi = known;
    if (dpi == 0) {
        // Without a device context GetDeviceCaps answers 0.
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (dpi <= 0)
            dpi = 96;
        known = dpi;
    }
    return dpi;
}

int32_t Scaled(int32_t length) {
    // Half a pixel away from zero, then truncated: rounded to the nearest.
    const int32_t product = length * ScreenDpi();
    return (product + (product < 0 ? -48 : 48)) / 96;
}

} // namespace win32
