#pragma once
// The traffic limit: the warnings that it is nearly used up, used up and
// exceeded by each further tenth, and its marks in the popup and tooltip.
// Every mark on the popup (the red excess, the dark red counted total, and
// taking them away) is made here.

#include "base/number_format.h"
#include "history/limit_rule.h"

#include <cstdint>

struct AppState;

constexpr uint32_t kLimitBalloonTimeout = 100000;
constexpr uint32_t kOverLimitColor = 0x000106E3;      // RGB(227, 6, 1), field 48
constexpr uint32_t kOverLimitTotalColor = 0x000105AD; // RGB(173, 5, 1), the counted total

// Run on every tick that counted traffic, after the totals have grown.
// `countedTotal` is the chosen total as it stood at the start of the tick.
void EvaluateLimit(int64_t countedTotal);

// With the pace warning on (PaceWarning 1) and a limit set: once a day, a
// balloon when the current period's pace would use the limit up before the
// period ends. Run on the ticks that counted billed traffic.
void WarnOfPace();
// Forgets the day of the last pace warning (a new run, a test).
void ForgetPaceWarning();

// The tooltip's limit line, "Пр. лимита N", while the limit is exceeded;
// false (and an empty line) otherwise.
bool LimitTooltipLine(int64_t countedTotal, char (&line)[48]);
// While the limit is on, what is left of it, "Осталось: N Мб (P%)", or once
// it is used up, "Сверх лимита: N Мб", the statistics window's figures;
// false (and an empty line) without a limit.
bool LimitStandingLine(const AppState& state, char (&line)[48]);

// Whether the counted total is over the limit at start-up, which field shows
// that total (0 for none) and the excess as field 48 shows it.
struct StartupLimitMark {
    bool Exceeded;
    int32_t TotalField;
    NumberText Excess;
};
StartupLimitMark DecideStartupLimitMark(const AppState& state);

// Start-up, once the popup's fields have their colours: marks the limit as
// DecideStartupLimitMark says.
void MarkLimit(const AppState& state);
// Takes down the limit's balloon while it is the last one shown: the totals
// it spoke of are gone (a reset, a new period).
void TakeDownLimitBalloon();
// Takes the marks away: the total fields and field 48 back to black, as a
// new limit and a reset of the totals want.
void UnmarkLimit();

extern const char kBalloonNearTitle[];
extern const char kBalloonUsedTitle[];
extern const char kBalloonExceededTitle[];
extern const char kBalloonPaceTitle[];
