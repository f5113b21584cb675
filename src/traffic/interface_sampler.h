#pragma once

#include <cstdint>

// The counters of the counted interface on one tick.
struct TickSample {
    int64_t In;     // dwInOctets widened without sign, 0 when no row qualifies
    int64_t Out;    // dwOutOctets likewise
    uint32_t Index; // dwIndex of the row the counters come from
    bool Found;     // a row qualified
};

// The first PPP interface in table order with a non-empty physical address.
TickSample InterfaceSampler();

// "00-53-45-00-00-00": two upper-case hex digits per byte (at most 8 bytes),
// joined by "-"; a length of 0 gives "00-00-00-00-00-00".
void FormatPhysAddress(const uint8_t* bytes, uint32_t length, char (&text)[24]);
