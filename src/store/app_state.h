#pragma once
// The one record of settings and accumulated totals, and the few globals that
// several parts of the program share beside it.

#include "store/free_hours.h"

#include <atomic>
#include <cstdint>

// What the popup does on its own (AppState::PopupMode).
enum PopupModeValue : uint8_t {
    kPopupNever = 0,
    kPopupWhileConnected = 1,
    kPopupWhileTraffic = 2,
    kPopupAlways = 3,
};

// Which total counts against the limit (AppState::LimitTrafficType); any
// other value counts none.
enum LimitTrafficValue : uint8_t {
    kLimitTrafficAll = 0,
    kLimitTrafficIn = 1,
    kLimitTrafficOut = 2,
};

struct AppState {
    int64_t TotalAll;          // bytes of both directions since the last history reset
    int64_t TotalIn;           // incoming bytes
    int64_t TotalOut;          // outgoing bytes
    uint8_t DoubleClickToggle; // 1: a double click on the tray icon shows/hides the popup
    uint8_t PopupMode;         // a PopupModeValue
    uint8_t Opacity;           // popup alpha, 255 = opaque
    uint8_t AutoRun;           // 1: start with Windows
    uint8_t LimitEnabled;      // 1: the traffic limit is watched
    int32_t LimitMB;           // the limit, MB of 1,048,576 bytes
    uint8_t LimitTrafficType;  // a LimitTrafficValue
    int32_t LimitMessageCount; // 0 none, 1 nearly used up shown, >= 2 next excess mark in MB
    uint8_t ShowDelay;         // ticks before the popup shows itself
    uint8_t HideDelay;         // ticks before the popup hides itself
    uint8_t PeriodDay;         // day of the month a billing period starts, 0 = off
    int32_t ResetDate;         // YYYYMMDD of the last reset of the counters by hand, 0 = none
    FreeHours Free;            // the tariff's free hours, "FreeHours"
    uint8_t PaceWarning;       // 1: a balloon when the pace would use the limit up early
    uint8_t LimitWarnShare;    // % of the limit left when it is nearly used up, 1..50
    uint8_t TrayIconBar;       // 1: the tray icon shows the share of the limit used
};

// The warning share a stored value stands for: 1 to 50 %, anything else the
// default tenth.
constexpr uint8_t kDefaultWarnShare = 10;
constexpr uint8_t kMaxWarnShare = 50;
constexpr uint8_t WarnShareOf(uint8_t share) {
    return share >= 1 && share <= kMaxWarnShare ? share : kDefaultWarnShare;
}

// A request to fade a window in or out; the fade thread works on a copy.
struct FadeRequest {
    uint8_t Hide;   // 0 fade in, otherwise fade out
    uint8_t Alpha;  // the window's full opacity
    int32_t Window; // window number, always the popup
};

// The shared variables: every one is g_ and its name in PascalCase (the
// design's name where it gives one), every constant k and its name.
extern AppState g_AppState;
extern FadeRequest g_FadeRequest;

// 1 while the popup is hidden or being hidden. Main thread only.
extern uint8_t g_PopupHidden;
// 1 while a fade thread runs; written only by the fade thread.
extern std::atomic<int32_t> g_FadeBusy;

// A field of the record as a number, by its offset and its bytes: 1
// (unsigned), 4 or 8 (signed); and a number into it, its low bytes.
int64_t StateField(const AppState& state, uint16_t field, uint8_t width);
void SetStateField(AppState& state, uint16_t field, uint8_t width, int64_t value);

// The user's temporary directory with a trailing backslash; the data files
// live there. Room for the longest path the system gives, its NUL included.
constexpr uint32_t kTempDirRoom = 260;
extern char g_TempDirPath[kTempDirRoom];
// The registry key of the settings.
extern const char kSettingsKeyPath[];
