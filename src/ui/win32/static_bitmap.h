#pragma once
// Pictures of plain colour in Static controls (SS_BITMAP): the popup's bars
// and the settings window's etched line.

#include <windows.h>

#include <cstdint>

// A bitmap of the screen's format, `count` bands of equal height from top to
// bottom in `colors`; nullptr when it cannot be made.
HBITMAP MakeBandBitmap(int32_t width, int32_t height, const COLORREF* colors, int32_t count);

// The picture control shows `bitmap` from now on and owns it. Without a
// control the bitmap is deleted; returns whether the control took it.
bool GiveStaticBitmap(HWND picture, HBITMAP bitmap);
