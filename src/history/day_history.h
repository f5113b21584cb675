#pragma once
// The daily history: for each calendar day with traffic, the bytes the tick
// added to the incoming and outgoing totals on that day, oldest day first.

#include <cstdint>

struct DayTraffic {
    int32_t Day; // calendar day number (history/calendar.h)
    int64_t In;
    int64_t Out;
};

struct DayHistory {
    DayTraffic* Days = nullptr; // Count of them, in increasing day order
    int32_t Count = 0;
    int32_t Capacity = 0;
};

void ClearDayHistory(DayHistory& history);
// Takes the days of `from` into `to`, leaving `from` empty.
void MoveDayHistory(DayHistory& from, DayHistory& to);

// Adds traffic counted on `day`, to that day's entry wherever it stands
// (one is made in its place when there is none), so the days stay in order
// and none is listed twice. Returns `day`, or -1 when there was no room to
// keep the bytes.
int32_t AddDayTraffic(DayHistory& history, int32_t day, int64_t in, int64_t out);

// Sets `day`'s entry to the given bytes (one is made in its place when
// there is none). False when there was no room.
bool PutDayTraffic(DayHistory& history, const DayTraffic& day);
// The entry of `day`, or nullptr when the history has none.
const DayTraffic* FindDay(const DayHistory& history, int32_t day);

// Appends a day in any order; SortDayHistory then puts the days in order and
// merges those listed more than once. For readers of stored days.
bool AppendDay(DayHistory& history, const DayTraffic& day);
void SortDayHistory(DayHistory& history);

// Sums of the days in [first, last].
struct TrafficSum {
    int64_t In;
    int64_t Out;
};
TrafficSum SumDays(const DayHistory& history, int32_t first, int32_t last);
// The index of the first day at or after `day` (Count when none).
int32_t LowerBoundDay(const DayHistory& history, int32_t day);
