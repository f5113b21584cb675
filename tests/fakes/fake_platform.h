#pragma once
// The in-memory side of the seam. Tests script the interface table and the
// connection, and read back what the core wrote into controls and the tray.

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

// The popup, the settings window, the tray host and the statistics window.
constexpr int kWindows = platform::kConnectionsWindow + 1;
constexpr int kControls = 64;

struct Control {
    bool Exists;
    char Text[256];
    uint32_t TextColor;
    bool HasTextColor;
    uint32_t TextWrites; // how often the text was set
};

struct TrayCall {
    uint32_t Message;
    platform::TrayIconData Data;
};

struct State {
    // Interface table: both tables give Rows as they stand (a row's
    // CounterBits is what a test gives it); a row read finds its row by index.
    std::vector<platform::InterfaceRow> Rows;
    // Not 0: returned instead of the rows (or the row) by either table, and
    // by the newer one alone.
    uint32_t TableResult = platform::kNoError;
    uint32_t Table2Result = platform::kNoError;
    uint32_t TableCalls = 0;  // whole reads of either table
    uint32_t Table2Calls = 0; // of the newer one
    uint32_t RowCalls = 0;    // rows read on their own
    bool CountFails = false;  // the number of interfaces cannot be had
    uint32_t CountCalls = 0;  // the number of interfaces asked
    // Added to the number of interfaces the system gives (a removed
    // interface whose row the system keeps, say).
    int32_t InterfacesBeyondRows = 0;
    // The system's millisecond clock: each read gives it and moves it on by
    // MillisecondsPerRead (one tick's second unless a test says otherwise).
    uint32_t Milliseconds = 1000000;
    uint32_t MillisecondsPerRead = 1000;

    Control Controls[kWindows][kControls];

    // Tray: the shell knows the icon while IconPresent; a modify fails without it.
    bool IconPresent = false;
    bool ShellRefuses = false;
    bool RecordTrayCalls = true;
    std::vector<TrayCall> TrayCalls;
    int32_t IconImage = 0;
    std::string IconTip;
    // The tray icon drawn at run time: the size the system gives, and each
    // drawing asked for.
    int32_t SmallIconSize = 16;
    struct Drawing {
        int32_t Base, Size;
        platform::TrayBar Bar;
    };
    std::vector<Drawing> Drawings;

    uint32_t ProcessId = 4242;

    bool VersionOk = true;
    platform::OsVersion Version{2, 10, 0};

    // The local clock; it moves only when a test sets it.
    platform::LocalTime Now{2026, 12, 24, 12, 0, 0};
    uint32_t ClockReads = 0;
};

extern State g;

// Back to an empty machine: no rows, the popup's value fields
// existing and empty; no files, an empty registry.
void Reset();

const char* ControlText(int32_t window, int32_t control);

platform::InterfaceRow PppRow(uint32_t index, uint32_t in, uint32_t out);
platform::InterfaceRow LanRow(uint32_t index, uint32_t in, uint32_t out);
// A row of any type and name, with counters of the given width (32 or 64).
platform::InterfaceRow NamedRow(uint32_t index, uint32_t type, const char* name, uint64_t in,
                                uint64_t out, uint8_t bits = 64);

} // namespace fake

namespace fake {

// Top-level windows and threads.
struct Window {
    bool Exists;
    bool Visible;
    int32_t Width, Height; // client size
    int32_t X, Y;
    uint8_t Alpha;
};

struct WindowEvent {
    enum Kind { Alpha, Show, Hide, Move, Sleep } What;
    int32_t Value; // alpha, x, or milliseconds
};

struct Windows {
    Window Items[kWindows];
    int32_t ScreenWidth = 1024, ScreenHeight = 768;
    bool HaveTray = true;
    platform::Rect TrayNotify{900, 738, 1020, 766};
    bool HaveTaskbar = true;
    platform::Rect Taskbar{0, 738, 1024, 768};
    bool HaveWorkArea = true;
    platform::Rect WorkArea{0, 0, 1024, 738};
    std::vector<WindowEvent> Events; // alpha changes, shows, hides, moves, sleeps in order
    // Called after each event is recorded, for tests that look at other state meanwhile.
    void (*OnEvent)(const WindowEvent&) = nullptr;
    // Threads run at once on the caller's thread unless refused, or, with
    // SteppedThreads, wait to be stepped (StepThread).
    bool RefuseThreads = false;
    bool SteppedThreads = false;
    uint32_t ThreadsStarted = 0;
};

extern Windows w;
// Runs what stepped threads are left to their ends first.
void ResetWindows();

// Stepped threads run on threads of their own, one at a time, each only
// while the test lets it: StepThread(k) lets thread k (numbered from 0 in
// the order started) run up to its next sleep or its end, and returns
// whether it is still there to be stepped. The test waits meanwhile.
bool StepThread(uint32_t k);
// Steps thread k to its end.
void FinishThread(uint32_t k);

} // namespace fake
