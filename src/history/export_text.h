#pragma once
// The per-day statistics as a Russian spreadsheet opens them by default:
// fields apart by ";", megabytes with a decimal comma, dates as DD.MM.YYYY,
// the texts in Windows-1251 like the rest of the program, each line ending
// in CR LF. "Всего" is the day's incoming and outgoing together; the free
// hours' bytes and the operator's correction stand in columns of their own,
// so a period's figure is its lines' "Всего" with their corrections (or the
// direction the limit counts with them). The day of a reset of the counters
// has two lines, before and after it, each saying which it is.

#include "history/day_history.h"

#include <cstddef>

inline constexpr char kSpreadsheetHeader[] =
    "Дата;Входящий, Мб;Исходящий, Мб;Всего, Мб;Бесплатно входящий, Мб;"
    "Бесплатно исходящий, Мб;Поправка, Мб;Примечание";

// Megabytes rounded to hundredths, half up, with a decimal comma ("12,35"),
// a "-" before a negative figure; returns the length written (no
// terminating zero).
size_t PutMBHundredths(int64_t bytes, char* out);

// Which part of a reset's day a line holds.
enum class SpreadsheetNote { None, BeforeReset, AfterReset };

// The longest line of a day, line end included.
constexpr size_t kMaxSpreadsheetLineLength = 10 + 7 * (1 + 1 + 17 + 3) + 1 + 40 + 2;
// Writes a day's line with its CR LF into `out`; returns its length. The
// total is the day's bytes rounded once, not the sum of the rounded figures.
size_t FormatSpreadsheetLine(const DayTraffic& day, char* out,
                             SpreadsheetNote note = SpreadsheetNote::None);
