#pragma once
// Pixels for the menu renderer's tests: a memory image to paint into and read
// back, solid stand-in icons, and colours printed the way people write them.

#include "ui/menuskin/menu_style.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace menuskin_test {

constexpr int32_t kUnpainted = MenuRgb(255, 0, 255);

inline std::string Hex(int32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return b;
}

// A 32-bit top-down image with a device context, filled with kUnpainted,
// which nothing paints.
struct Canvas {
    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr;
    uint32_t* Bits = nullptr;
    int Width, Height;

    Canvas(int width, int height) : Width(width), Height(height) {
        BITMAPINFO bi;
        std::memset(&bi, 0, sizeof bi);
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateDIBSection(Dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<uint32_t*>(bits);
        Previous = SelectObject(Dc, Bitmap);
        for (int i = 0; i < width * height; ++i)
            Bits[i] = 0xFF00FF;
    }
    ~Canvas() {
        SelectObject(Dc, Previous);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // As a Win32 colour value.
    int32_t At(int x, int y) const {
        GdiFlush();
        const uint32_t p = Bits[y * Width + x];
        return MenuRgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// A 16 x 16 icon of one opaque colour.
inline HICON SolidIcon(int32_t color) {
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, image);
    RECT r = {0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    const uint8_t zeros[32] = {};
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, zeros);
    ICONINFO info = {TRUE, 0, 0, mask, image};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(image);
    return icon;
}

// Draws a text over what the canvas holds, as a menu item's painter draws it
// (transparent, one line, vertically centred in `rect`). A test compares the
// painter's pixels with a canvas made this way, with the text at the place
// the layout gives it: that holds in whatever font the system gives the
// menus, where a distance from the ink to an edge is one font's bearing.
inline void DrawTextOver(const Canvas& c, HFONT font, const char* text, RECT rect, UINT flags,
                         int32_t color) {
    HGDIOBJ old = SelectObject(c.Dc, font);
    SetBkMode(c.Dc, TRANSPARENT);
    SetTextColor(c.Dc, static_cast<COLORREF>(color));
    DrawTextA(c.Dc, text, -1, &rect, DT_SINGLELINE | DT_VCENTER | flags);
    SelectObject(c.Dc, old);
}

} // namespace menuskin_test
