#include "ui/icon_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector and no error, so the caller has to test for
// that.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(IconFile, TheEmbeddedIconsGiveTheirOneEntry) {
    struct Case {
        const char* File;
        uint16_t BitCount;
    };
    const Case cases[] = {{"globe.ico", 8}, {"globe_off.ico", 8}, {"tools.ico", 32},
                          {"cross.ico", 4}, {"save.ico", 4},      {"help.ico", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const std::vector<uint8_t> file = ReadFile(std::string(PELMORA_RES_DIR "/") + c.File);
        ASSERT_FALSE(file.empty());
        IconImage image{};
        ASSERT_TRUE(FindIconImage(file.data(), file.size(), &image));
        EXPECT_EQ(image.Width, 16);
        EXPECT_EQ(image.Height, 16); // the header's 32 rows are colours and mask
        EXPECT_EQ(image.BitCount, c.BitCount);
        EXPECT_EQ(image.Data, file.data() + 22); // right after the directory and its entry
        EXPECT_EQ(image.Length, file.size() - 22);
    }
}

TEST(IconFile, TheImagesFileGivesEachIconsEntryByIndex) {
    const std::vector<uint8_t> bundle = ReadFile(PELMORA_RES_DIR "/images.ico");
    const char* names[] = {"globe.ico", "globe_off.ico", "chart.ico", "tools.ico",
                           "cross.ico", "save.ico",      "help.ico",  "signal.ico"};
    uint32_t index = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = ReadFile(std::string(PELMORA_RES_DIR "/") + name);
        IconImage image{};
        ASSERT_TRUE(FindIconImage(bundle.data(), bundle.size(), &image, index++));
        ASSERT_EQ(image.Length, file.size() - 22);
        EXPECT_TRUE(std::equal(image.Data, image.Data + image.Length, file.data() + 22));
    }
    IconImage untouched{};
    EXPECT_FALSE(FindIconImage(bundle.data(), bundle.size(), &untouched, index));
    // A directory naming more entries than the file holds.
    EXPECT_FALSE(FindIconImage(bundle.data(), 6 + 16 * 3, &untouched, 3));
    EXPECT_EQ(untouched.Data, nullptr);
}

// A well-formed file of one entry whose image data is a bare bitmap header.
std::vector<uint8_t> SmallIcon() {
    std::vector<uint8_t> f = {0,  0,  1, 0, 1,  0,       // directory: icon, 1 entry
                              16, 16, 0, 0, 1,  0, 8, 0, // 16 x 16, 8 bits
                              40, 0,  0, 0, 22, 0, 0, 0, // 40 bytes at offset 22
                              40, 0,  0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 1, 0, 8, 0};
    // The 38 bytes listed grow to 62, so the entry's 40 bytes at offset 22 end exactly at the end
    // of the file.
    f.resize(22 + 40, 0);
    return f;
}

TEST(IconFile, DamagedFilesAreRefusedWithoutReadingOutside) {
    struct Case {
        const char* What;
        size_t Offset; // byte to change, or SIZE_MAX to cut the file instead
        uint8_t Value;
        size_t CutTo;
    };
    // Each row makes one change to a valid file. Byte 21 is the top byte of the little-endian
    // offset, so 0x80 turns 22 into 0x80000016; byte 33 is the top byte of the height and sets its
    // sign bit.
    const Case cases[] = {
        {"cut inside the directory", SIZE_MAX, 0, 10},
        {"cut inside the image data", SIZE_MAX, 0, 50},
        {"a cursor file, not an icon", 2, 2, 0},
        {"no entries", 4, 0, 0},
        {"image data beyond the end", 18, 200, 0},
        {"offset far beyond the end", 21, 0x80, 0},
        {"length that wraps the offset", 17, 0xFF, 0},
        {"image shorter than a bitmap header", 14, 20, 0},
        {"bitmap header claims less than 40 bytes", 22, 12, 0},
        {"zero width", 26, 0, 0},
        {"negative height", 33, 0x80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> f = SmallIcon();
        if (c.Offset == SIZE_MAX)
            f.resize(c.CutTo);
        else
            f[c.Offset] = c.Value;
        IconImage image{nullptr, 7, 0, 0, 0};
        EXPECT_FALSE(FindIconImage(f.data(), f.size(), &image));
        EXPECT_EQ(image.Length, 7u); // untouched
    }
    IconImage image{};
    const std::vector<uint8_t> good = SmallIcon();
    EXPECT_TRUE(FindIconImage(good.data(), good.size(), &image));
    // The size is not zero, so the null pointer alone has to cause the refusal.
    EXPECT_FALSE(FindIconImage(nullptr, 100, &image));
}

// A 16 x 16 icon image of `bits` a pixel whose left `opaqueColumns` columns
// are opaque in `colour` and the rest clear: by the mask, or at 32 bits by
// the pixels' own opacity. Its palette has `colours` entries (biClrUsed), or
// all the bits can index when 0.
std::vector<uint8_t> HalfIcon(uint16_t bits, int opaqueColumns, uint32_t colour,
                              uint8_t colours = 0) {
    const int side = 16;
    const size_t stride = (side * bits + 31) / 32 * 4, maskStride = 4;
    const size_t palette = bits > 8 ? 0 : colours != 0 ? 4u * colours : 4u << bits;
    std::vector<uint8_t> d(40 + palette + side * (stride + maskStride), 0);
    d[0] = 40;
    d[4] = side;
    d[8] = 2 * side;
    d[12] = 1;
    d[14] = static_cast<uint8_t>(bits);
    d[32] = colours;
    uint8_t* pal = d.data() + 40;
    if (bits <= 8) // entry 1 is the colour, the others a colour it must not show
        for (size_t i = 0; i < palette / 4; ++i)
            for (int c = 0; c < 3; ++c)
                pal[4 * i + c] = static_cast<uint8_t>((i == 1 ? colour : 0x00FF00) >> (8 * c));
    uint8_t* pixels = pal + palette;
    uint8_t* mask = pixels + side * stride;
    for (int row = 0; row < side; ++row)
        for (int x = 0; x < side; ++x) {
            const bool opaque = x < opaqueColumns;
            uint8_t* line = pixels + row * stride;
            if (bits <= 8) {
                if (opaque)
                    line[x * bits / 8] |= static_cast<uint8_t>(1 << (8 - bits - x * bits % 8));
            } else if (opaque || bits == 24) {
                for (int c = 0; c < 3; ++c)
                    line[x * bits / 8 + c] = static_cast<uint8_t>(colour >> (8 * c));
                if (bits == 32)
                    line[x * 4 + 3] = 255;
            }
            if (!opaque && bits != 32)
                mask[row * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    return d;
}

IconImage ImageOf(const std::vector<uint8_t>& data, uint16_t bits) {
    return IconImage{data.data(), static_cast<uint32_t>(data.size()), 16, 16, bits};
}

// Pixel (x, y) of a scaled image, top row 0: A R G B.
uint32_t ScaledPixel(const std::vector<uint8_t>& out, int side, int x, int y) {
    const uint8_t* p = out.data() + 40 + ((side - 1 - y) * side + x) * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

TEST(IconScaling, EdgesMixOpacityNotColourAtEveryDepthAndSize) {
    const uint32_t colour = 0xC8280A; // R G B
    struct Depth {
        uint16_t Bits;
        uint8_t Colours;
    };
    for (const Depth depth :
         {Depth{4, 0}, Depth{4, 2}, Depth{8, 0}, Depth{8, 3}, Depth{24, 0}, Depth{32, 0}}) {
        const uint16_t bits = depth.Bits;
        const std::vector<uint8_t> source = HalfIcon(bits, 8, colour, depth.Colours);
        for (int side : {16, 20, 24, 32, 40}) {
            SCOPED_TRACE(::testing::Message()
                         << bits << " bits, " << int{depth.Colours} << " colours, to " << side);
            std::vector<uint8_t> out(kScaledIconRoom, 0xEE);
            const uint32_t length = ScaleIconImage(ImageOf(source, bits), side, out.data());
            ASSERT_EQ(length, 40u + side * side * 4 + (side + 31) / 32 * 4 * side);
            EXPECT_EQ(out[4], side);
            EXPECT_EQ(out[8], 2 * side);
            EXPECT_EQ(out[14], 32);
            for (uint32_t i = 40 + side * side * 4; i < length; ++i)
                ASSERT_EQ(out[i], 0) << "the mask leaves the pixels' opacity to decide";
            int edges = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const uint32_t p = ScaledPixel(out, side, x, y);
                    const uint32_t alpha = p >> 24;
                    // The source's edge lies half way across: left of it opaque, right clear.
                    const double centre = (x + 0.5) * 16.0 / side;
                    if (centre < 7.5) {
                        EXPECT_EQ(alpha, 255u) << x << "," << y;
                    } else if (centre > 8.5) {
                        EXPECT_EQ(alpha, 0u) << x << "," << y;
                    }
                    if (alpha == 0)
                        continue;
                    // Wherever it shows, the colour is the icon's: an edge
                    // fades out, it does not darken. The faintest pixels
                    // hold their colour to fewer steps.
                    for (int c = 0; c < 24; c += 8)
                        EXPECT_NEAR((p >> c) & 255, (colour >> c) & 255, 1 + 255 / alpha)
                            << x << "," << y;
                    edges += alpha < 255 ? 1 : 0;
                }
            // Mixed across the edge where a pixel's centre falls between two source pixels.
            if (side % 16 != 0) {
                EXPECT_GT(edges, 0);
            }
        }
    }
}

TEST(IconScaling, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> good = HalfIcon(4, 8, 0x102030);
    std::vector<uint8_t> out(kScaledIconRoom);
    struct Case {
        const char* What;
        uint16_t Bits;
        uint32_t Length;
        int Side;
    };
    const Case cases[] = {
        {"side 0", 4, static_cast<uint32_t>(good.size()), 0},
        {"a side past the room", 4, static_cast<uint32_t>(good.size()), kMaxScaledIconSide + 1},
        {"16 bits a pixel", 16, static_cast<uint32_t>(good.size()), 24},
        {"1 bit a pixel", 1, static_cast<uint32_t>(good.size()), 24},
        {"the mask cut off", 4, static_cast<uint32_t>(good.size() - 1), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const IconImage image{good.data(), c.Length, 16, 16, c.Bits};
        EXPECT_EQ(ScaleIconImage(image, c.Side, out.data()), 0u);
    }
    EXPECT_NE(ScaleIconImage(ImageOf(good, 4), kMaxScaledIconSide, out.data()), 0u);

    // More colours than 4 bits can index.
    std::vector<uint8_t> damaged = good;
    damaged[32] = 17;
    EXPECT_EQ(ScaleIconImage(ImageOf(damaged, 4), 24, out.data()), 0u);

    // Pixels of index 1 with a palette of one colour: black, not the bytes
    // that follow the palette.
    const std::vector<uint8_t> shortPalette = HalfIcon(8, 16, 0x102030, 1);
    ASSERT_EQ(ScaleIconImage(ImageOf(shortPalette, 8), 16, out.data()), 40u + 16 * 16 * 4 + 64);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(ScaledPixel(out, 16, x, y), 0xFF000000u) << x << "," << y;
}

TEST(IconScaling, EveryEmbeddedImageIsReadAtTheLargerSizes) {
    for (const char* name : {"globe.ico", "globe_off.ico", "tools.ico", "cross.ico", "save.ico",
                             "help.ico", "chart.ico", "signal.ico"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = ReadFile(std::string(PELMORA_RES_DIR "/") + name);
        IconImage image{};
        ASSERT_TRUE(FindIconImage(file.data(), file.size(), &image));
        std::vector<uint8_t> out(kScaledIconRoom);
        for (int side : {20, 24, 32})
            EXPECT_NE(ScaleIconImage(image, side, out.data()), 0u) << side;
    }
}

} // namespace
