#pragma once
// Dates of the civil calendar and the years the program keeps: what a date
// read from a store must be before anything counts on it.

#include <cstdint>

struct CivilDate {
    int32_t Year;
    int32_t Month; // 1..12
    int32_t Day;   // 1..31
};

// The days the history keeps: 1970-01-01 to 2199-12-31.
constexpr int32_t kFirstHistoryYear = 1970;
constexpr int32_t kLastHistoryYear = 2199;

int32_t DaysInMonth(int32_t year, int32_t month);
// Whether the date names a real day within the history's years.
bool IsHistoryDate(const CivilDate& date);
