#pragma once
// The traffic limit: the warnings that it is nearly used up, used up and
// exceeded by each further tenth, and its marks in the popup and tooltip.

#include <cstdint>

struct AppState;

constexpr uint32_t kLimitBalloonTimeout = 100000;
constexpr uint32_t kOverLimitColor = 0x000106E3;      // RGB(227, 6, 1), field 48
constexpr uint32_t kOverLimitTotalColor = 0x000105AD; // RGB(173, 5, 1), the counted total

// The total that counts against the limit and the popup field that shows
// it; none (0 bytes, field 0) for a traffic type outside the three.
struct CountedTotalOf {
    int64_t Bytes;
    int32_t Field;
};
CountedTotalOf CountedTotal(const AppState& state);

// Which of the three sums counts, for sums other than the totals (a period's
// days); `other` answers a traffic type outside the three.
int64_t CountedOf(uint8_t trafficType, int64_t all, int64_t in, int64_t out, int64_t other);

// The excess as the popup and the tooltip write it: the 64-bit difference's
// low 32 bits, read as a signed number.
int64_t LimitExcess(int64_t usedMB, int32_t limitMB);

// Run on every tick that counted traffic, after the totals have grown.
// `countedTotal` is the chosen total as it stood at the start of the tick,
// `countedTotalLabel` the popup field that shows it (0 for none).
void EvaluateLimit(int64_t countedTotal, int32_t countedTotalLabel);

// The tooltip's limit line, "Пр. лимита N", while the limit is exceeded;
// false (and an empty line) otherwise.
bool LimitTooltipLine(int64_t countedTotal, char (&line)[48]);

extern const char kBalloonNearTitle[];
extern const char kBalloonNearText[];
extern const char kBalloonUsedTitle[];
extern const char kBalloonExceededTitle[];
