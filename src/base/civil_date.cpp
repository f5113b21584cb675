/*
 * Checks dates against the true length of their month; a month outside 1 to 12 has length 0, so no
 * day in it passes.
 */
#include "base/civil_date.h"

namespace {

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int8_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // February has 29 days in 2000 but 28 in 1900.
    return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsHistoryDate(const CivilDate& date) {
    return date.Year >= kFirstHistoryYear && date.Year <= kLastHistoryYear && date.Day >= 1 &&
           date.Day <= DaysInMonth(date.Year, date.Month);
}
