#include "platform/win32/screen_scale.h"

#include <windows.h>

namespace win32 {

int32_t ScreenDpi() {
    static int32_t dpi = 0;
    if (dpi == 0) {
        // Looked up in GDI32, which the program imports from anyway: one
        // name more in the import table would cost the file a page of it.
        using GetDeviceCapsFn = int(WINAPI*)(HDC, int);
        const auto getDeviceCaps = reinterpret_cast<GetDeviceCapsFn>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("GDI32.DLL"), "GetDeviceCaps")));
        HDC screen = GetDC(nullptr);
        if (screen != nullptr && getDeviceCaps != nullptr)
            dpi = getDeviceCaps(screen, LOGPIXELSY);
        if (screen != nullptr)
            ReleaseDC(nullptr, screen);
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
