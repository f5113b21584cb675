#pragma once
// Billing periods: a period starts on a fixed day of the month (a day past a
// short month's end meaning that month's last day) and runs to the day
// before the next start. With periods off (start day 0) the calendar months
// stand in for them wherever the history is shown.

#include "history/day_history.h"

#include <cstdint>

// The start day as the periods use it: 0 (off) or 1..31; any other stored
// value is off.
uint8_t EffectivePeriodDay(uint8_t periodDay);

// The first day of the period that holds `day`; with periods off, of its
// calendar month.
int32_t PeriodStartOf(int32_t day, uint8_t periodDay);
// The first day of the period after the one that starts on `start`.
int32_t NextPeriodStart(int32_t start, uint8_t periodDay);

// Whether a period began after the one starting on `seenStart`, by `today`.
// Always false with periods off. However many boundaries lie between, it is
// one new period: the one that holds `today`.
bool NewPeriodBegan(int32_t seenStart, int32_t today, uint8_t periodDay);

// Aligned to 4 bytes: a function that holds one needs no realigned frame
// on 32-bit x86. No member is reached through a pointer of its own.
#pragma pack(push, 4)
struct PeriodSummary {
    int32_t Start;
    int32_t End; // the last day
    int64_t In;
    int64_t Out;
    // The two below are 0 where a brace list leaves them out; no member has
    // an initialiser of its own, so an array of periods in static storage
    // needs no code to start zero.
    int64_t Free;       // the free hours' bytes, both directions
    int64_t Correction; // the operator's corrections
};
#pragma pack(pop)

// The periods that hold days of the history, and the one of `today` even
// without traffic, newest first. Returns how many were written (at most
// `capacity`; the oldest are left off). The period that holds `reset` (a
// reset of the counters: its day and what that day counted before it; may
// be null) counts from it, as the counters do.
int32_t ListPeriods(const DayHistory& history, int32_t today, uint8_t periodDay, PeriodSummary* out,
                    int32_t capacity, const DayTraffic* reset = nullptr);
// Where in the list the period of `today` stands (the current one, whatever
// days dated later the history holds); 0 when it is not listed.
int32_t CurrentPeriodIndex(const PeriodSummary* periods, int32_t count, int32_t today);
