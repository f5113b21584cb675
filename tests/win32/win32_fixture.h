#pragma once
// Small helpers of the Win32 tests: a solid test icon, a pixel reader, a
// message pump.

#include <windows.h>

#include <cstdint>

namespace testwin {

// A 16 x 16 icon, opaque, of one colour.
inline HICON SolidIcon(COLORREF color) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = 16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    auto* px = static_cast<uint32_t*>(bits);
    const uint32_t bgra = GetBValue(color) | (GetGValue(color) << 8) | (GetRValue(color) << 16);
    for (int i = 0; i < 256; ++i)
        px[i] = bgra;
    const uint16_t maskBits[16] = {}; // all 0: every pixel opaque
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

inline COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace testwin
