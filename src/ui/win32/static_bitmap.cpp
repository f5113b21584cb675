#include "ui/win32/static_bitmap.h"

HBITMAP MakeBandBitmap(int32_t width, int32_t height, const COLORREF* colors, int32_t count) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr || dc == nullptr) {
        DeleteObject(bitmap); // either may be null, which GDI refuses harmlessly
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int32_t i = 0; i < count; ++i) {
        RECT band{0, i * height / count, width, (i + 1) * height / count};
        HBRUSH brush = CreateSolidBrush(colors[i]);
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

bool GiveStaticBitmap(HWND picture, HBITMAP bitmap) {
    if (picture == nullptr) {
        DeleteObject(bitmap);
        return false;
    }
    SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    return true;
}
