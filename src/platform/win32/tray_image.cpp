// The tray icon drawn at run time: an embedded 16 x 16 image smoothed to the
// size of the tray's icons, with the limit's bar over it.

#include "platform/platform.h"
#include "platform/win32/handles.h"

#include <windows.h>

#include <cstring>

namespace platform {

int32_t SmallIconSize() {
    return GetSystemMetrics(SM_CXSMICON);
}

namespace {

constexpr int kMaxSize = 64;
constexpr uint32_t kTrack = 0xB4303030; // the bar's empty part: dark grey, a little see-through

// A top-down 32-bit DIB section; its pixels, 0xAARRGGBB, into *bits.
HBITMAP MakePixels(HDC dc, int width, int height, uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<uint32_t*>(pixels);
    return bitmap;
}

constexpr int kMaxPixels = kMaxSize * kMaxSize;
// A colour none of the embedded images has: what still shows it after the
// image is drawn over it is transparent.
constexpr uint32_t kKey = 0xFF00FF;

// The image drawn at `size`, each of its pixels taken to the nearest of the
// icon's, so edges stay sharp; its alpha from its mask.
void ReadImage(HDC dc, HICON icon, int size, uint32_t* pixels) {
    const int count = size * size;
    for (int i = 0; i < count; ++i)
        pixels[i] = kKey;
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    for (int i = 0; i < count; ++i) {
        const uint32_t color = pixels[i] & 0xFFFFFF;
        pixels[i] = color == kKey ? 0 : color | 0xFF000000;
    }
}

// Down the right edge, an eighth of the icon wide: the track, filled from
// the bottom.
void PaintBar(uint32_t* pixels, int size, const TrayBar& bar) {
    const uint32_t c = bar.Color;
    const uint32_t fill = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    for (int y = 0; y < bar.Length && y < size; ++y)
        for (int x = size - size / 8; x < size; ++x)
            pixels[y * size + x] = y >= bar.Length - bar.Filled ? fill : kTrack;
}

} // namespace

// The mask of an icon whose colours carry their alpha: every system that
// runs the program draws such an icon by its alpha alone.
uint8_t g_NoMask[kMaxPixels / 8];

bool DrawTrayImage(int32_t base, int32_t size, const TrayBar& bar) {
    HICON icon = win32::ImageHandle(base);
    if (icon == nullptr || size < 16 || size > kMaxSize)
        return false;
    HDC dc = CreateCompatibleDC(nullptr);
    uint32_t* pixels = nullptr;
    HBITMAP color = MakePixels(dc, size, size, &pixels);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, g_NoMask);
    HICON made = nullptr;
    if (dc != nullptr && color != nullptr && mask != nullptr) {
        HGDIOBJ before = SelectObject(dc, color);
        ReadImage(dc, icon, size, pixels);
        SelectObject(dc, before);
        PaintBar(pixels, size, bar);
        ICONINFO info{TRUE, 0, 0, mask, color};
        made = CreateIconIndirect(&info);
    }
    // Any of the three may be null, which GDI refuses harmlessly.
    DeleteObject(color);
    DeleteObject(mask);
    DeleteDC(dc);
    if (made == nullptr)
        return false;
    if (HICON old = win32::ImageHandle(kImageTray))
        DestroyIcon(old);
    win32::RegisterImage(kImageTray, made);
    return true;
}

} // namespace platform
