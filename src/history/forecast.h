#pragma once
// What the user planning the period needs: how much of the limit is used
// and left, the days left, the average per day so far and, at that average,
// the day the limit will run out.

#include "history/day_history.h"

#include <cstdint>

enum class ForecastKind { // ForecastText's table follows this order
    NoLimit,              // the limit is off
    WithinPeriod,         // runs out on Day, inside the period
    NotInPeriod,          // lasts to the end of the period
    Exhausted,            // already used up
    TooEarly,             // less than one whole day counted: no pace to go by yet
};

// Aligned to 4 bytes: a function that holds one needs no realigned frame
// on 32-bit x86. No member is reached through a pointer of its own.
#pragma pack(push, 4)
struct Forecast {
    int64_t Used;        // the counted total, bytes
    int64_t Left;        // bytes up to the limit, 0 once over it or without a limit
    int64_t OverMB;      // Exhausted: MB over the limit, as the popup shows them
    int32_t DaysLeft;    // days from today to the period's last day, both counted
    int32_t CountedDays; // days the average is taken over, today included
    int64_t PerDay;      // average bytes a day over the counted days
    ForecastKind Kind;
    int32_t Day;     // WithinPeriod: the day the limit runs out
    int32_t LimitMB; // the limit, 0 for none
};
#pragma pack(pop)

// The limit in bytes, 0 when there is none: `limitMB` counts only when
// `limitEnabled` is 1 and it is above 0.
int64_t LimitBytesOf(uint8_t limitEnabled, int32_t limitMB);

// The day the counted total counts from within the period: the latest of
// the period's first day, the history's first day and the day the counters
// were reset by hand (`resetDay`, -1 for none); today when the history holds
// no day yet. Never after today.
int32_t AverageFirstDay(const DayHistory& history, int32_t periodStart, int32_t resetDay,
                        int32_t today);

// `used` is the counted total (CountedTotal), counted since `firstDay`
// (AverageFirstDay); the period ends on `periodEnd`.
Forecast ForecastPeriod(int64_t used, int32_t firstDay, int32_t periodEnd, int32_t today,
                        uint8_t limitEnabled, int32_t limitMB);

// What may still be used today: what is left of the limit spread evenly
// over the days left, today included; 0 once it is used up, -1 without a
// limit.
int64_t TodayAllowance(const Forecast& forecast);

// Whether the period's pace uses the limit up before the period ends (and
// it is not used up yet).
bool PaceOverLimit(const Forecast& forecast);

// The forecast line of the statistics window.
void ForecastText(const Forecast& forecast, char (&text)[96]);

extern const char kForecastNotInPeriod[];
extern const char kForecastTooEarly[];
