#pragma once
// Reading the one image of an icon file (the ICO format) embedded in the
// program: where its image data lies and the size its bitmap header gives.

#include <cstddef>
#include <cstdint>

struct IconImage {
    const uint8_t* Data; // the image data of the entry: bitmap header, colours, masks
    uint32_t Length;
    int32_t Width;     // from the bitmap header
    int32_t Height;    // half the bitmap header's height (colour and mask stacked)
    uint16_t BitCount; // bits per pixel of the bitmap header
};

// The first entry of an icon file. False, leaving *image untouched, when the
// file is not an icon file or its entry does not lie inside it.
bool FindIconImage(const uint8_t* file, size_t length, IconImage* image);
