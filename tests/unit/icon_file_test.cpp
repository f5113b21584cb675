/*
 * Checks FindIconImage from both sides: icon files in the resource directory must yield the
 * expected picture, and a minimal icon built in memory must be refused after a single change. The
 * result points into the buffer passed in, so that vector has to outlive the IconImage.
 */
#include "ui/icon_file.h"

#include <gtest/gtest.h>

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
                          {"cross.ico", 4}, {"save.ico", 4},      {"help.ico", 24}};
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

} // namespace
