#pragma once
// Reading the one image of an icon file (the ICO format) embedded in the
// program: where its image data lies and the size its bitmap header gives;
// and the same image at another size, for a screen scale above 100%.

#include <cstddef>
#include <cstdint>

struct IconImage {
    const uint8_t* Data; // the image data of the entry: bitmap header, colours, masks
    uint32_t Length;
    int32_t Width;     // from the bitmap header
    int32_t Height;    // half the bitmap header's height (colour and mask stacked)
    uint16_t BitCount; // bits per pixel of the bitmap header
};

// Entry `index` of an icon file (the first by default). False, leaving
// *image untouched, when the file is not an icon file, has no such entry, or
// the entry or its image data does not lie inside it.
bool FindIconImage(const uint8_t* file, size_t length, IconImage* image, uint32_t index = 0);

// Room for an image ScaleIconImage makes of at most kMaxScaledIconSide pixels
// a side: bitmap header, 32-bit pixels and mask.
constexpr int32_t kMaxScaledIconSide = 64;
constexpr uint32_t kScaledIconRoom =
    40 + kMaxScaledIconSide * kMaxScaledIconSide * 4 + kMaxScaledIconSide * 8;

// Writes `image` resampled to `side` x `side` into `out` as an icon image of
// 32 bits a pixel: each pixel mixed from the four source pixels around its
// centre, by their distance and opacity (a bilinear filter), its opacity in
// the pixel and an all-clear mask. Reads 4 and 8 bits with a palette of the
// header's biClrUsed colours (all 16 or 256 when it is 0) and the mask, 24
// bits with the mask, and 32 bits with an opacity of their own. Returns the
// image's length, or 0 (writing nothing) when the image is of another
// format, names more colours than its bits can index, lies not inside its
// Length, or `side` is not within 1 to kMaxScaledIconSide.
uint32_t ScaleIconImage(const IconImage& image, int32_t side, uint8_t* out);
