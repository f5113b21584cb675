#pragma once
// The once-a-second heart of the program: reads the counted interfaces,
// which tell whether the machine is connected, advances the totals and
// drives the popup and tray icon.

#include <cstdint>

struct AppState;
struct PeriodChange;
struct PeriodTotals;

// State kept from one tick to the next (main thread only).
struct MonitorState {
    int32_t TickArmed;     // 0: the next tick only checks the tray icon
    uint8_t IconConnected; // the tray icon shows the connected image
    int64_t LastIn;        // counters of the last accepted sample
    int64_t LastOut;
    uint8_t TicksSinceSave; // connected ticks since the last save
};

extern MonitorState g_Monitor;

// A counter that runs backwards by no more than this has wrapped at 2^32; a
// larger step back is a reset of the counter.
constexpr int64_t kMaxWrapDistance = 128 * 1024 * 1024;

extern const char kNoNetworkText[];

void MonitorTick();

// The history reset: the totals and the limit warnings back to 0, and the
// popup's total fields showing "0" in black.
void ClearTrafficHistory(AppState& state);
// The settings window's reset, answered Yes: the totals cleared, the limit's
// balloon taken down, and the reset's day and place in it kept for the
// history; saved with the settings.
void ResetCountersByHand();
// A new billing period: the totals cleared as the history reset clears them,
// saved at once, and a balloon that tells the finished period's total.
void StartNewPeriod();
// Start-up and each tick: what the history says of the period applied to
// the totals, the popup and the limit's marks; a period taken back first,
// then a new one started.
void FollowPeriod(const PeriodChange& change);
// The clock was ahead when the last period began: the totals become
// `restored`, shown and marked against the limit, and saved.
void TakeBackNewPeriod(const PeriodTotals& restored);

// The popup's total fields show g_AppState's totals, in megabytes.
void ShowTotals();

extern const char kNewPeriodTitle[];

// The system resumed from sleep: the next tick takes the counters as they
// stand as its baseline, so nothing they moved meanwhile is counted.
void NoteSystemResumed();
