/*
 * Checks the header and first directory entry of an icon file held in memory, then reads the size
 * and depth from that entry's bitmap header. The result points into the caller's bytes, which must
 * outlive it.
 */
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

bool FindIconImage(const uint8_t* file, size_t length, IconImage* image) {
    if (file == nullptr || length < kDirBytes + kEntryBytes)
        return false;
    if (Word(file) != 0 || Word(file + 2) != 1 || Word(file + 4) == 0)
        return false;
    const uint8_t* entry = file + kDirBytes;
    const uint32_t bytes = Dword(entry + 8);
    const uint32_t offset = Dword(entry + 12);
    // The offset is checked first so that length - offset cannot wrap. The minimum of 40 bytes
    // also keeps the header reads below inside the data.
    if (bytes < kBitmapHeaderBytes || offset > length || bytes > length - offset)
        return false;
    const uint8_t* data = file + offset;
    if (Dword(data) < kBitmapHeaderBytes || Dword(data) > bytes)
        return false;
    const int32_t width = static_cast<int32_t>(Dword(data + 4));
    const int32_t height = static_cast<int32_t>(Dword(data + 8));
    // Zero and negative sizes are refused, so a top-down bitmap with its negative height is not
    // accepted.
    if (width <= 0 || height <= 0)
        return false;
    *image = IconImage{data, bytes, width, height / 2, Word(data + 14)};
    return true;
}
