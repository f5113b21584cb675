#pragma once
// Calendar days as plain numbers: day 0 is 1970-01-01, each day one more, so
// days compare and subtract as integers whatever the month lengths.

#include "base/civil_date.h"

#include <cstdint>

int32_t DayNumber(const CivilDate& date);
CivilDate DateOfDay(int32_t day);

// A date kept as the number YYYYMMDD (20261224): its day, or -1 when it
// names none; and a day's number of that form.
int32_t DayOfYmd(int32_t ymd);
int32_t YmdOfDay(int32_t day);

// The same day of the month `months` months on (or back), or that month's
// last day when it is shorter.
int32_t AddMonthsClamped(int32_t day, int32_t months, int32_t dayOfMonth);

// "DD.MM.YYYY" and "YYYY-MM-DD", each with a terminating zero.
struct DateText {
    char Text[12];
};
DateText FormatDayDotted(int32_t day);
DateText FormatDayIso(int32_t day);

// The two ways a date is written in ten characters: where its year (four
// digits), month and day (two each) stand, and the mark between them.
struct DateLayout {
    char Mark;
    uint8_t At[3];
};
inline constexpr DateLayout kDateLayouts[2] = {{'-', {0, 5, 8}},  // YYYY-MM-DD
                                               {'.', {6, 3, 0}}}; // DD.MM.YYYY
// The digits of a date's year, month and day.
constexpr int DatePartWidth(int part) {
    return part == 0 ? 4 : 2;
}
