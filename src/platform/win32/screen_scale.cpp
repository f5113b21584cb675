#include "platform/win32/screen_scale.h"

#include <windows.h>

namespace win32 {

int32_t ScreenDpi() {
    static int32_t dpi = 0;
    if (dpi == 0) {
        HDC screen = GetDC(nullptr);
        if (screen != nullptr) {
            dpi = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
        }
        if (dpi <= 0)
            dpi = 96;
    }
    return dpi;
}

int32_t Scaled(int32_t length) {
    // Half a pixel away from zero, then truncated: rounded to the nearest.
    const int32_t product = length * ScreenDpi();
    return (product + (product < 0 ? -48 : 48)) / 96;
}

} // namespace win32
