#pragma once
// The program's daily history and billing periods: the days kept in memory,
// the day each tick's traffic goes to, history.csv in the application data
// folder, and when a new billing period begins (the tick then resets the
// totals).

#include "history/day_history.h"

#include <cstdint>

// The days counted so far, oldest first (main thread only).
extern DayHistory g_History;

// history.csv in the user's application data folder ("Pelmora" in it),
// empty when the system gives no such folder.
const char* HistoryFilePath();

// Start-up, after the settings and totals are loaded: reads history.csv
// (a file that cannot be read leaves an empty history and nothing else
// changes). True when a new period began while the program was off: the
// caller then starts it (StartNewPeriod).
bool LoadTrafficHistory();
// With every save of the totals: history.csv replaced in one step. Silent
// on failure; the next save tries again.
void SaveTrafficHistory();
// The program's save: g_AppState to its stores, then history.csv.
void SaveCountsAndHistory();

// The tick's first step: takes the local date once for the tick. True when
// a new billing period has begun, once for each period: the tick then
// starts it.
bool BeginHistoryTick();
// The bytes the tick added to TotalIn and TotalOut, to the tick's day.
void RecordTickTraffic(int64_t in, int64_t out);

// The day traffic goes to now: the local date, never before the newest day.
int32_t HistoryToday();

// The counters were reset by hand (the settings window's reset): today is
// kept as the reset's date, saved with the settings.
void NoteCountersReset();

// A new start day from the statistics window (0 off, 1..31): kept in
// AppState and saved. The current period goes on under the new day: no
// reset now, the next one at the new day's next boundary.
void ChangePeriodDay(uint8_t periodDay);
