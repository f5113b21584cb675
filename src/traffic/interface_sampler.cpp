#include "traffic/interface_sampler.h"

#include "base/number_format.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace {

// Room for 513 rows at first, as the table buffer of 441,184 bytes holds.
// When the system has more rows the buffer grows to what the table asks for
// and stays that size, so later ticks allocate nothing. The rows are only
// ever read after the system has written them, so the room is not cleared.
constexpr uint32_t kInitialRows = 513;

platform::InterfaceRow* g_Rows = nullptr;
uint32_t g_RowRoom = 0;

bool MakeRoom(uint32_t rows) {
    if (rows <= g_RowRoom)
        return true;
    void* grown = std::realloc(g_Rows, static_cast<size_t>(rows) * sizeof(platform::InterfaceRow));
    if (grown == nullptr)
        return false;
    g_Rows = static_cast<platform::InterfaceRow*>(grown);
    g_RowRoom = rows;
    return true;
}

bool ReadTable(uint32_t* count) {
    if (!MakeRoom(kInitialRows))
        return false;
    uint32_t n = 0;
    uint32_t rc = platform::ReadInterfaceTable(g_Rows, g_RowRoom, &n);
    if (rc == platform::kErrorInsufficientBuffer && n > g_RowRoom) {
        if (!MakeRoom(n))
            return false;
        rc = platform::ReadInterfaceTable(g_Rows, g_RowRoom, &n);
    }
    if (rc != platform::kNoError)
        return false;
    *count = n < g_RowRoom ? n : g_RowRoom;
    return true;
}

} // namespace

void FormatPhysAddress(const uint8_t* bytes, uint32_t length, char (&text)[24]) {
    if (length == 0) {
        std::memcpy(text, "00-00-00-00-00-00", 18);
        return;
    }
    if (length > 8)
        length = 8;
    char* out = text;
    for (uint32_t i = 0; i < length; ++i) {
        if (i != 0)
            *out++ = '-';
        *out++ = kHexDigits[bytes[i] >> 4];
        *out++ = kHexDigits[bytes[i] & 0x0F];
    }
    *out = '\0';
}

TickSample InterfaceSampler() {
    TickSample sample{0, 0, 0, false};
    uint32_t count = 0;
    if (!ReadTable(&count))
        return sample;
    for (uint32_t i = 0; i < count; ++i) {
        const platform::InterfaceRow& row = g_Rows[i];
        if (row.Type != platform::kIfTypePpp)
            continue;
        char address[24];
        FormatPhysAddress(row.PhysAddr, row.PhysAddrLength, address);
        if (std::strcmp(address, "00-00-00-00-00-00") == 0)
            continue;
        sample.In = row.InOctets;
        sample.Out = row.OutOctets;
        sample.Index = row.Index;
        sample.Found = true;
        return sample;
    }
    return sample;
}
