#pragma once
// The program's daily history and billing periods: the days kept in memory,
// the day each tick's traffic goes to, history.csv in the application data
// folder, and when a new billing period begins or is taken back (the tick
// then resets or restores the totals).

#include "history/day_history.h"
#include "history/forecast.h"

#include <cstdint>

// The days counted so far, oldest first (main thread only).
extern DayHistory g_History;

// history.csv in the user's application data folder ("Pelmora" in it),
// empty when the system gives no such folder.
const char* HistoryFilePath();

// The totals of a period, and the limit's warning state with them.
struct PeriodTotals {
    int64_t All, In, Out;
    int32_t MessageCount;
};

// What the clock did to the period the totals belong to; the caller applies
// it where the totals live, in this order.
struct PeriodChange {
    // The last new period was taken back: the clock reads a day before its
    // start, so it was ahead when that period began. The totals are to be
    // `Restored`: the ended period's with what was counted since on top.
    // The period's own record is already written.
    bool TakenBack;
    PeriodTotals Restored;
    // A new period began (at most one, however many boundaries passed): the
    // totals are to be reset and saved.
    bool Began;
};

// Start-up, after the settings and totals are loaded: reads history.csv
// (a file that cannot be read leaves an empty history and nothing else
// changes), then follows the clock as the tick does: what it says of the
// period the caller applies (FollowPeriod). What it returns stands until
// the clock is followed again.
const PeriodChange& LoadTrafficHistory();
// When history.csv is written whole: with the first save of each day that
// brings days it lacks (and every save while it cannot be), or `Now`, in
// any case (the exit, an export).
enum class HistoryFold { WhenDue, Now };
// With every save of the totals. The days history.csv lacks stand beside it
// in history.unsaved.csv (a few lines, replaced in one step), which the next
// start takes in; history.csv itself is replaced in one step when it is
// written whole. When it cannot be, the days stay in history.unsaved.csv,
// the next save tries again, and the user is told once. A file with lines
// that are not days is kept beside as history.unreadable-YYYYMMDD.csv
// before it is replaced.
void SaveTrafficHistory(HistoryFold fold = HistoryFold::WhenDue);
// The program's save: g_AppState to its stores, then the history.
void SaveCountsAndHistory(HistoryFold fold = HistoryFold::WhenDue);

// The tick's first step: takes the local date once for the tick and follows
// the clock: a new billing period is told once, a taken back one once (as
// LoadTrafficHistory returns it).
const PeriodChange& BeginHistoryTick();
// The bytes the tick added to TotalIn and TotalOut, or with `free` those it
// counted in the free hours apart from them, to the tick's day (neither is
// below 0).
void RecordTickTraffic(int64_t in, int64_t out, bool free = false);
// A correction of the period's counted total made now (the operator's
// figure less the counted one), to today's line.
void RecordCorrection(int64_t bytes);
// The corrections of the current period (the one of today) so far.
int64_t PeriodCorrection();
// The forecast of the current period from the counted total, as the popup
// shows it (a reset shows at once) and the statistics window tells it.
Forecast CurrentForecast();

// The day traffic goes to now: the local date, whatever days the history
// holds (a line dated later was written on a wrong clock).
int32_t HistoryToday();

// The totals were reset by hand: the last new period is no longer taken
// back when the clock turns out to have been ahead.
void ForgetNewPeriod();

// The counters were reset by hand (the settings window's reset): today is
// kept as the reset's date, saved with the settings, and what today had
// counted until now as the reset's place in its day, saved with the days.
void NoteCountersReset();
// The last reset by hand and what its day had counted before it, while
// ResetDate names that day; null otherwise. The current period's figures
// count from it.
const DayTraffic* ResetPlace();

// A new start day from the statistics window (0 off, 1..31): kept in
// AppState and saved. No reset now, the next one at the new day's next
// boundary; the totals become what the days of the period under the new day
// count (from a reset in it), when history.csv could be read. Turned off,
// the totals go on as they are. True when the totals were counted again.
bool ChangePeriodDay(uint8_t periodDay);

// A word for the user from the history (a file it could not read or
// write), waiting for the tray to show it in a balloon.
struct HistoryNotice {
    char Title[64];
    char Text[256];
};
// The oldest waiting notice, taken (it stays as it is until none waits and
// the next is told); null when none waits.
const HistoryNotice* TakeHistoryNotice();
