#pragma once
// The program's daily history and billing periods: the days kept in memory,
// the day each tick's traffic goes to, history.csv in the application data
// folder, and the new period that resets the totals by itself.

#include "history/day_history.h"

#include <cstdint>

// The days counted so far, oldest first (main thread only).
extern DayHistory g_History;

// history.csv in the user's application data folder ("Pelmora" in it),
// empty when the system gives no such folder.
const char* HistoryFilePath();

// Start-up, after the settings and totals are loaded: reads history.csv
// (a file that cannot be read leaves an empty history and nothing else
// changes), then starts a new period if one began while the program was off.
void LoadTrafficHistory();
// With every save of the totals: history.csv replaced in one step. When it
// cannot be, the days not yet written are kept (in memory and beside it in
// history.unsaved.csv, which the next start takes in), the next save tries
// again, and the user is told once. A file with lines that are not days is
// kept beside as history.unreadable-YYYYMMDD.csv before it is replaced.
void SaveTrafficHistory();

// The tick's first step: takes the local date once for the tick and starts
// a new billing period when one has begun.
void BeginHistoryTick();
// The bytes the tick added to TotalIn and TotalOut, to the tick's day.
void RecordTickTraffic(int64_t in, int64_t out);

// The day traffic goes to now: the local date, whatever days the history
// holds (a line dated later was written on a wrong clock).
int32_t HistoryToday();

// The totals were reset by hand: the last new period is no longer taken
// back when the clock turns out to have been ahead.
void ForgetNewPeriod();

// A new start day from the statistics window (0 off, 1..31): kept in
// AppState and saved. The current period goes on under the new day: no
// reset now, the next one at the new day's next boundary.
void ChangePeriodDay(uint8_t periodDay);

extern const char kNewPeriodTitle[];
