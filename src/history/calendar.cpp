/*
 * Turns dates into day numbers and back in integer arithmetic, with no shared state. Month steps,
 * date texts and YYYYMMDD numbers all go through this pair of conversions. Only DayOfYmd checks
 * its date first.
 */
#include "history/calendar.h"

namespace {

// Days from 1970-01-01 to the first of March of the year (the count of days
// from civil dates of H. Hinnant, with the year starting in March so that the
// leap day falls last).
int32_t DaysFromCivil(int32_t y, int32_t m, int32_t d) {
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted by 399 to round down.
    const int32_t era = (y >= 0 ? y : y - 399) / 400;
    const int32_t yoe = y - era * 400;
    const int32_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void PutDigits(char* out, int32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

int32_t DayNumber(const CivilDate& date) {
    return DaysFromCivil(date.Year, date.Month, date.Day);
}

CivilDate DateOfDay(int32_t day) {
    const int32_t z = day + 719468;
    const int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, or late days would spill into the next year.
    const int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int32_t mp = (5 * doy + 2) / 153;
    const int32_t d = doy - (153 * mp + 2) / 5 + 1;
    const int32_t m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int32_t AddMonthsClamped(int32_t day, int32_t months, int32_t dayOfMonth) {
    const CivilDate date = DateOfDay(day);
    // Months counted from year 0 carry over years: December 2024 plus one is 24300, January 2025.
    const int32_t index = date.Year * 12 + (date.Month - 1) + months;
    const int32_t year = index / 12;
    const int32_t month = index % 12 + 1;
    const int32_t length = DaysInMonth(year, month);
    // The wanted day is passed separately, so a step shortened to 28 February can still reach 31
    // March next.
    return DayNumber(CivilDate{year, month, dayOfMonth < length ? dayOfMonth : length});
}

namespace {

DateText FormatDay(int32_t day, const DateLayout& layout) {
    const CivilDate date = DateOfDay(day);
    const int32_t parts[3] = {date.Year, date.Month, date.Day};
    DateText t{};
    // Marks fill all ten places; the digits then leave just the two separators.
    for (int i = 0; i < 10; ++i)
        t.Text[i] = layout.Mark;
    for (int part = 0; part < 3; ++part)
        PutDigits(t.Text + layout.At[part], parts[part], DatePartWidth(part));
    return t;
}

} // namespace

DateText FormatDayDotted(int32_t day) {
    return FormatDay(day, kDateLayouts[1]);
}

DateText FormatDayIso(int32_t day) {
    return FormatDay(day, kDateLayouts[0]);
}

int32_t DayOfYmd(int32_t ymd) {
    const CivilDate date{ymd / 10000, ymd / 100 % 100, ymd % 100};
    // 20260230 splits into 2026, 2, 30 and gives -1.
    return ymd > 0 && IsHistoryDate(date) ? DayNumber(date) : -1;
}

int32_t YmdOfDay(int32_t day) {
    const CivilDate date = DateOfDay(day);
    return date.Year * 10000 + date.Month * 100 + date.Day;
}
