#include "ui/icon_file.h"

namespace {

constexpr size_t kDirBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr uint32_t kBitmapHeaderBytes = 40;

uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Dword(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool FindIconImage(const uint8_t* file, size_t length, IconImage* image, uint32_t index) {
    if (file == nullptr || length < kDirBytes || index >= (length - kDirBytes) / kEntryBytes)
        return false;
    if (Word(file) != 0 || Word(file + 2) != 1 || Word(file + 4) <= index)
        return false;
    const uint8_t* entry = file + kDirBytes + index * kEntryBytes;
    const uint32_t bytes = Dword(entry + 8);
    const uint32_t offset = Dword(entry + 12);
    if (bytes < kBitmapHeaderBytes || offset > length || bytes > length - offset)
        return false;
    const uint8_t* data = file + offset;
    if (Dword(data) < kBitmapHeaderBytes || Dword(data) > bytes)
        return false;
    const int32_t width = static_cast<int32_t>(Dword(data + 4));
    const int32_t height = static_cast<int32_t>(Dword(data + 8));
    if (width <= 0 || height <= 0)
        return false;
    *image = IconImage{data, bytes, width, height / 2, Word(data + 14)};
    return true;
}

namespace {

void PutDword(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// a and b mixed, b weighing w / 256, rounded: the four channels in two
// pairs at once.
[[gnu::noinline]] uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t redBlue = ((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8;
    const uint32_t alphaGreen = ((a >> 8) & 0xFF00FF) * v + ((b >> 8) & 0xFF00FF) * w + 0x800080;
    return (redBlue & 0xFF00FF) | (alphaGreen & 0xFF00FF00);
}

// Where pixel `i` of `side` falls among `from`, in 256ths of a source pixel
// from the first pixel's centre, kept between the first and the last centre.
[[gnu::noinline]] int32_t SourceAt(int32_t i, int32_t from, int32_t side) {
    const int32_t at = (2 * i + 1) * from * 128 / side - 128;
    const int32_t last = (from - 1) * 256;
    return at < 0 ? 0 : at > last ? last : at;
}

struct SourceImage {
    const uint8_t* Colours; // bottom row first
    const uint8_t* Mask;
    const uint8_t* Palette;
    uint32_t PaletteEntries, ColourStride, MaskStride;
    int32_t Width, Height, Bits;
};

// Pixel (x, y), top row 0, as A R G B with the colours weighted by opacity.
[[gnu::noinline]] uint32_t SourcePixel(const SourceImage& s, int32_t x, int32_t y) {
    const int32_t row = s.Height - 1 - y;
    const uint8_t* p = s.Colours + row * s.ColourStride;
    uint32_t argb;
    if (s.Bits <= 8) {
        const int32_t bit = x * s.Bits;
        const int32_t index = (p[bit >> 3] >> (8 - s.Bits - (bit & 7))) & ((1 << s.Bits) - 1);
        // An index past a short palette draws black.
        argb = static_cast<uint32_t>(index) < s.PaletteEntries ? Dword(s.Palette + 4 * index) : 0;
    } else {
        p += x * (s.Bits / 8);
        argb = p[0] | (p[1] << 8) | (p[2] << 16) |
               (s.Bits == 32 ? static_cast<uint32_t>(p[3]) << 24 : 0);
    }
    if (s.Bits != 32) { // 32 bits hold their opacity, and the mask is not read
        const bool clear = (s.Mask[row * s.MaskStride + (x >> 3)] >> (7 - (x & 7))) & 1;
        return clear ? 0 : argb | 0xFF000000;
    }
    const uint32_t alpha = argb >> 24;
    uint32_t weighted = argb & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        weighted |= ((((argb >> shift) & 255) * alpha + 255) >> 8) << shift;
    return weighted;
}

} // namespace

uint32_t ScaleIconImage(const IconImage& image, int32_t side, uint8_t* out) {
    const int32_t bits = image.BitCount;
    if (side < 1 || side > kMaxScaledIconSide || image.Width > 256 || image.Height > 256 ||
        !(bits == 4 || bits == 8 || bits == 24 || bits == 32))
        return 0;
    const uint32_t header = Dword(image.Data);
    // A palette of biClrUsed colours, or of every colour the bits can name.
    const uint32_t fullPalette = bits <= 8 ? 1u << bits : 0;
    const uint32_t used = Dword(image.Data + 32); // the header is 40 bytes or more
    if (used > fullPalette)
        return 0;
    SourceImage s{};
    s.PaletteEntries = used != 0 ? used : fullPalette;
    const uint32_t paletteBytes = 4 * s.PaletteEntries;
    s.Width = image.Width;
    s.Height = image.Height;
    s.Bits = bits;
    s.ColourStride = static_cast<uint32_t>(image.Width * bits + 31) / 32 * 4;
    s.MaskStride = static_cast<uint32_t>(image.Width + 31) / 32 * 4;
    s.Palette = image.Data + header;
    s.Colours = s.Palette + paletteBytes;
    s.Mask = s.Colours + s.ColourStride * static_cast<uint32_t>(image.Height);
    if (header + paletteBytes +
            (s.ColourStride + s.MaskStride) * static_cast<uint32_t>(image.Height) >
        image.Length)
        return 0;

    // The header, then the rows from the bottom, then the mask, all clear.
    const uint32_t pixelBytes = static_cast<uint32_t>(side * side) * 4;
    const uint32_t maskBytes =
        static_cast<uint32_t>(side + 31) / 32 * 4 * static_cast<uint32_t>(side);
    for (uint32_t i = 0; i < 40 + pixelBytes + maskBytes; ++i)
        out[i] = 0;
    // Size, width, height of colours and mask, then one plane of 32 bits.
    const uint32_t head[] = {40, static_cast<uint32_t>(side), static_cast<uint32_t>(2 * side),
                             1 | 32 << 16};
    for (int i = 0; i < 4; ++i)
        PutDword(out + 4 * i, head[i]);
    for (int32_t y = 0; y < side; ++y) {
        const int32_t sy = SourceAt(y, image.Height, side);
        const int32_t y0 = sy >> 8, y1 = y0 + 1 < image.Height ? y0 + 1 : y0;
        uint8_t* row =
            out + 40 + static_cast<uint32_t>(side - 1 - y) * static_cast<uint32_t>(side) * 4;
        for (int32_t x = 0; x < side; ++x) {
            const int32_t sx = SourceAt(x, image.Width, side);
            const int32_t x0 = sx >> 8, x1 = x0 + 1 < image.Width ? x0 + 1 : x0;
            const uint32_t wx = static_cast<uint32_t>(sx & 255);
            const uint32_t mixed = Mix(Mix(SourcePixel(s, x0, y0), SourcePixel(s, x1, y0), wx),
                                       Mix(SourcePixel(s, x0, y1), SourcePixel(s, x1, y1), wx),
                                       static_cast<uint32_t>(sy & 255));
            // An icon's pixel holds its colours unweighted by its opacity.
            const uint32_t alpha = mixed >> 24;
            uint32_t pixel = mixed & 0xFF000000;
            for (int shift = 0; alpha != 0 && shift < 24; shift += 8) {
                const uint32_t c = (((mixed >> shift) & 255) * 255 + alpha / 2) / alpha;
                pixel |= (c > 255 ? 255 : c) << shift;
            }
            PutDword(row + 4 * x, pixel);
        }
    }
    return 40 + pixelBytes + maskBytes;
}
