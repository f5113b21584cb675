#pragma once
// history.csv and the exports: reading a history file, and writing one so
// that a kill at any instant leaves the old file or the new one, whole.

#include "history/day_history.h"

// Reads the days of the file at `path` into `days` (replacing what it held).
// False, with `days` untouched, when the file cannot be read; a damaged line
// is skipped and the rest kept.
bool ReadHistoryFile(const char* path, DayHistory& days);

// The layouts a history file is written in: history.csv's own, and a
// Russian spreadsheet's (history/export_text.h).
enum class HistoryLayout { Plain, Spreadsheet };

// Writes the history beside `path` (its name with ".new" added), flushes it
// to the disk and then puts it in the place of `path` in one step. False
// when any step fails; `path` is then as it was.
bool WriteHistoryFile(const char* path, const DayHistory& days,
                      HistoryLayout layout = HistoryLayout::Plain);
