#pragma once
// history.csv and the exports: reading a history file, and writing one so
// that a kill at any instant leaves the old file or the new one, whole.

#include "history/day_history.h"

// Reads the days of the file at `path` into `days` (replacing what it held).
// False, with `days` untouched, when the file cannot be read; a damaged line
// is skipped and the rest kept, and counted in `*skipped` when it is given.
// With `added`, the lines marked "+" go there (replacing what it held).
// With `splitBefore`, the newest day written on lines one right after the
// other and what its lines before the last held, when that day is later
// than the one `splitBefore` holds.
bool ReadHistoryFile(const char* path, DayHistory& days, int32_t* skipped = nullptr,
                     DayHistory* added = nullptr, DayTraffic* splitBefore = nullptr);

enum class HistoryWrite {
    Written,
    NotMade,     // the new file could not be made or written beside `path`
    NotReplaced, // it was written, but `path` could not be replaced (held open)
};

// The layouts a history file is written in: history.csv's own, and a
// Russian spreadsheet's (history/export_text.h).
enum class HistoryLayout { Plain, Spreadsheet };

// Writes the history beside `path` (its name with ".new" added), flushes it
// to the disk and then puts it in the place of `path` in one step. When any
// step fails `path` is as it was. The days of `added`, when given, follow
// as lines marked "+". With `splitBefore`, its day is written on two lines:
// those bytes, then the rest of the day's.
HistoryWrite WriteHistoryFile(const char* path, const DayHistory& days,
                              HistoryLayout layout = HistoryLayout::Plain,
                              const DayHistory* added = nullptr,
                              const DayTraffic* splitBefore = nullptr);

// A short text (less than 16 KB) written at `path` the same way.
bool WriteSmallFile(const char* path, const char* text);

// A copy of the file at `from` made at `to` (which is replaced); false when
// it could not be made whole.
bool CopyHistoryFile(const char* from, const char* to);
