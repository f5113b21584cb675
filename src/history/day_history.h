#pragma once
// The daily history: for each calendar day with traffic, the bytes the tick
// added to the incoming and outgoing totals on that day, the bytes of the
// tariff's free hours counted apart, and the operator's correction of the
// period's total made that day; oldest day first.

#include <cstdint>

struct DayTraffic {
    int32_t Day; // calendar day number (history/calendar.h)
    int64_t In;
    int64_t Out;
    int64_t FreeIn = 0; // in the free hours: in no total
    int64_t FreeOut = 0;
    // Added to the counted total that day to make it the operator's figure
    // (negative when the operator counted less); the days' In, Out and
    // Correction together give the period's billed total.
    int64_t Correction = 0;
};

// A day's five byte counts in the order history.csv writes them.
inline constexpr int64_t DayTraffic::*kDayCounts[5] = {&DayTraffic::In, &DayTraffic::Out,
                                                       &DayTraffic::FreeIn, &DayTraffic::FreeOut,
                                                       &DayTraffic::Correction};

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
// The same for every kind of bytes of `add` (its Day says which day).
int32_t AddDayBytes(DayHistory& history, const DayTraffic& add);

// Adds every kind of bytes of `add` to `into`, whose day stays.
void MergeDay(DayTraffic& into, const DayTraffic& add);

// What `day` counted besides `before`, which is a part of it.
DayTraffic DayAfter(const DayTraffic& day, const DayTraffic& before);

// Sets `day`'s entry to the given bytes (one is made in its place when
// there is none). False when there was no room.
bool PutDayTraffic(DayHistory& history, const DayTraffic& day);
// The entry of `day`, or nullptr when the history has none.
const DayTraffic* FindDay(const DayHistory& history, int32_t day);

// Appends a day in any order; SortDayHistory then puts the days in order and
// merges those listed more than once. For readers of stored days.
bool AppendDay(DayHistory& history, const DayTraffic& day);
void SortDayHistory(DayHistory& history);

// Aligned to 4 bytes: a function that holds one needs no realigned frame
// on 32-bit x86. No member is reached through a pointer of its own.
#pragma pack(push, 4)
// Sums of the days in [first, last].
struct TrafficSum {
    int64_t In;
    int64_t Out;
    int64_t FreeIn;
    int64_t FreeOut;
    int64_t Correction;
};
#pragma pack(pop)
// In + Out + Correction: what the operator bills, never below 0.
int64_t BilledOf(const TrafficSum& sum);
TrafficSum SumDays(const DayHistory& history, int32_t first, int32_t last);
// The same counted from a reset of the counters (`reset`: its day, and what
// that day had counted before it) when it falls inside [first, last]: the
// days before it and those bytes left out. `reset` may be null.
TrafficSum SumSince(const DayHistory& history, int32_t first, int32_t last,
                    const DayTraffic* reset);
// The index of the first day at or after `day` (Count when none).
int32_t LowerBoundDay(const DayHistory& history, int32_t day);
