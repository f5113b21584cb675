#pragma once
// The per-day statistics as a Russian spreadsheet opens them by default:
// fields apart by ";", megabytes with a decimal comma, dates as DD.MM.YYYY,
// the texts in Windows-1251 like the rest of the program, each line ending
// in CR LF.

#include "history/day_history.h"

#include <cstddef>

inline constexpr char kSpreadsheetHeader[] = "Дата;Входящий, Мб;Исходящий, Мб;Всего, Мб";

// Megabytes rounded to hundredths, half up, with a decimal comma ("12,35");
// returns the length written (no terminating zero).
size_t PutMBHundredths(int64_t bytes, char* out);

// The longest line of a day, line end included.
constexpr size_t kMaxSpreadsheetLineLength = 10 + 3 * (1 + 17 + 3) + 2;
// Writes a day's line with its CR LF into `out`; returns its length. The
// total is the day's bytes rounded once, not the sum of the rounded figures.
size_t FormatSpreadsheetLine(const DayTraffic& day, char* out);
