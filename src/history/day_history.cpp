/*
 * Keeps per-day byte counts in one growable array sorted by day, so a day is found by binary
 * search and a period is summed over neighbouring entries. Counting and setting a day go through
 * EntryOf, which inserts in place. AppendDay skips that search, so SortDayHistory has to run
 * before anything that looks days up. The DayHistory owns its array, which ClearDayHistory frees.
 */
#include "history/day_history.h"

#include "base/saturating.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Grows by doubling from 64, so a 65th day gives room for 128. On failure the history stays as it
// was.
bool Reserve(DayHistory& h, int32_t count) {
    if (count <= h.Capacity)
        return true;
    int32_t capacity = h.Capacity < 64 ? 64 : h.Capacity;
    while (capacity < count) {
        // Tested before doubling, because a signed overflow would be undefined.
        if (capacity > INT32_MAX / 2)
            return false;
        capacity *= 2;
    }
    // The result is held apart from h.Days: when realloc fails the old block is still allocated
    // and still needed.
    void* grown = std::realloc(h.Days, static_cast<size_t>(capacity) * sizeof(DayTraffic));
    if (grown == nullptr)
        return false;
    h.Days = static_cast<DayTraffic*>(grown);
    h.Capacity = capacity;
    return true;
}

} // namespace

void MergeDay(DayTraffic& into, const DayTraffic& d) {
    for (int64_t DayTraffic::*count : kDayCounts)
        into.*count = AddSaturated(into.*count, d.*count);
}

namespace {

// Compares instead of subtracting, which could overflow for days far apart.
int CompareDays(const void* a, const void* b) {
    const int32_t x = static_cast<const DayTraffic*>(a)->Day;
    const int32_t y = static_cast<const DayTraffic*>(b)->Day;
    return (x > y) - (x < y);
}

} // namespace

void ClearDayHistory(DayHistory& h) {
    std::free(h.Days);
    h = DayHistory{};
}

void MoveDayHistory(DayHistory& from, DayHistory& to) {
    // Without this check, moving a history onto itself would free its days.
    if (&from == &to)
        return;
    ClearDayHistory(to);
    to = from;
    // Both structs point at the same array here; emptying `from` leaves one owner to free it.
    from = DayHistory{};
}

DayTraffic DayAfter(const DayTraffic& day, const DayTraffic& before) {
    DayTraffic less = day;
    for (int64_t DayTraffic::*count : kDayCounts)
        less.*count = AddSaturated(-(before.*count), day.*count);
    return less;
}

namespace {

// The entry of `day`, made in its place (with no bytes) when there is none;
// nullptr when there was no room.
DayTraffic* EntryOf(DayHistory& h, int32_t day) {
    const int32_t at = LowerBoundDay(h, day);
    if (at < h.Count && h.Days[at].Day == day)
        return &h.Days[at];
    if (!Reserve(h, h.Count + 1))
        return nullptr;
    // The ranges overlap, hence memmove. The entry returned below is good until the next
    // insertion, which may move the array.
    std::memmove(h.Days + at + 1, h.Days + at,
                 static_cast<size_t>(h.Count - at) * sizeof(DayTraffic));
    h.Days[at] = DayTraffic{};
    h.Days[at].Day = day;
    ++h.Count;
    return &h.Days[at];
}

} // namespace

int32_t AddDayTraffic(DayHistory& h, int32_t day, int64_t in, int64_t out) {
    return AddDayBytes(h, DayTraffic{day, in, out, 0, 0, 0});
}

int32_t AddDayBytes(DayHistory& h, const DayTraffic& add) {
    DayTraffic* d = EntryOf(h, add.Day);
    if (d == nullptr)
        return -1;
    MergeDay(*d, add);
    return add.Day;
}

bool PutDayTraffic(DayHistory& h, const DayTraffic& day) {
    DayTraffic* d = EntryOf(h, day.Day);
    if (d != nullptr)
        *d = day;
    return d != nullptr;
}

const DayTraffic* FindDay(const DayHistory& h, int32_t day) {
    const int32_t at = LowerBoundDay(h, day);
    return at < h.Count && h.Days[at].Day == day ? &h.Days[at] : nullptr;
}

bool AppendDay(DayHistory& h, const DayTraffic& day) {
    if (!Reserve(h, h.Count + 1))
        return false;
    h.Days[h.Count++] = day;
    return true;
}

void SortDayHistory(DayHistory& h) {
    bool ordered = true;
    // Strictly less, so a repeated day also counts as unordered and gets merged.
    for (int32_t i = 1; i < h.Count && ordered; ++i)
        ordered = h.Days[i - 1].Day < h.Days[i].Day;
    if (ordered)
        return;
    std::qsort(h.Days, static_cast<size_t>(h.Count), sizeof(DayTraffic), CompareDays);
    int32_t kept = 0;
    // Compacts in place: days 3, 5, 5 become 3, 5 with the two fives added up.
    for (int32_t i = 0; i < h.Count; ++i) {
        if (kept > 0 && h.Days[kept - 1].Day == h.Days[i].Day) {
            MergeDay(h.Days[kept - 1], h.Days[i]);
        } else {
            h.Days[kept++] = h.Days[i];
        }
    }
    h.Count = kept;
}

// Entries before lo are earlier than `day`, those from hi on are not. In days 3, 5, 9, looking for
// 6 gives index 2.
int32_t LowerBoundDay(const DayHistory& h, int32_t day) {
    int32_t lo = 0, hi = h.Count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (h.Days[mid].Day < day)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

TrafficSum SumSince(const DayHistory& h, int32_t first, int32_t last, const DayTraffic* reset) {
    const bool from = reset != nullptr && reset->Day >= first && reset->Day <= last;
    DayTraffic sum{};
    for (int32_t i = LowerBoundDay(h, from ? reset->Day : first);
         i < h.Count && h.Days[i].Day <= last; ++i)
        MergeDay(sum, h.Days[i]);
    // The reset's day was summed whole, so its earlier part comes off: 50 bytes that day with 20
    // before the reset leaves 30.
    if (from)
        sum = DayAfter(sum, *reset);
    return TrafficSum{sum.In, sum.Out, sum.FreeIn, sum.FreeOut, sum.Correction};
}

TrafficSum SumDays(const DayHistory& h, int32_t first, int32_t last) {
    return SumSince(h, first, last, nullptr);
}

int64_t BilledOf(const TrafficSum& sum) {
    // Free hours' bytes stay out. In 10, Out 5 and Correction -20 make -5, which is billed as 0.
    const int64_t billed = AddSaturated(AddSaturated(sum.In, sum.Out), sum.Correction);
    return billed < 0 ? 0 : billed;
}
