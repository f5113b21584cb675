#pragma once
// When the traffic limit counts as used up, which of the sums counts against
// it, and the excess as the program writes it. The tick's marks and
// balloons, the tooltip and the statistics window's forecast all go by these.

#include <cstdint>

// Which of the three sums counts for a LimitTrafficValue; `other` answers a
// traffic type outside the three.
int64_t CountedOf(uint8_t trafficType, int64_t all, int64_t in, int64_t out, int64_t other);

struct AppState;

// The total that counts against the limit: what the popup, the tooltip, the
// balloons and the statistics window's current period call used. 0 bytes
// for a traffic type outside the three.
int64_t CountedTotal(const AppState& state);

// Whether `countedBytes` have used up a limit of `limitMB`: the whole
// megabytes counted are above the limit (450 MB and a few bytes are not yet
// over a limit of 450, 451 MB are). An empty count never is.
bool LimitUsedUp(int64_t countedBytes, int32_t limitMB);

// Whether less than `sharePercent` of a limit of `limitMB` is left: the
// whole megabytes counted are above the limit less that share of it, taken
// in whole megabytes (with 10 %, 405 MB of a limit of 450 are not yet, 406
// are). An empty count never is.
bool LimitNearlyUsedUp(int64_t countedBytes, int32_t limitMB, uint8_t sharePercent);

// The excess as the popup and the tooltip write it: the 64-bit difference's
// low 32 bits, read as a signed number.
int64_t LimitExcess(int64_t usedMB, int32_t limitMB);
