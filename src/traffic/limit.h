#pragma once
// The traffic limit: the warnings that it is nearly used up, used up and
// exceeded by each further tenth, and its marks in the popup and tooltip.

#include <cstdint>

constexpr uint32_t kLimitBalloonTimeout = 100000;
constexpr uint32_t kOverLimitColor = 0x000106E3;     // RGB(227, 6, 1), field 48
constexpr uint32_t kOverLimitTotalColor = 0x000105AD; // RGB(173, 5, 1), the counted total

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
