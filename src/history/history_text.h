#pragma once
// The history's text, as history.csv and an export hold it: the header line
// "date,in_bytes,out_bytes", then one "YYYY-MM-DD,N,N" line per day, oldest
// first, each line ending in CR LF, so that a spreadsheet opens it as it is.
// The day the counters were last reset is written on two lines, one right
// after the other: what was counted that day before the reset, then after
// it; a reader that adds a day's lines up sees the day as it was.
// A day with free-hours bytes or a correction has three fields more, the
// bytes in and out of the free hours and the correction (signed), and the
// header then names them too; the first three stay as they were.

#include "history/day_history.h"

#include <cstddef>
#include <cstdint>

inline constexpr char kHistoryHeader[] = "date,in_bytes,out_bytes"; // without the line end
inline constexpr char kHistoryHeaderWide[] =
    "date,in_bytes,out_bytes,free_in_bytes,free_out_bytes,correction_bytes";
// The header for `days`: the wide one when any day needs its fields.
const char* HistoryHeaderFor(const DayHistory& days);

// Reads the text piece by piece, as a file gives it, also as a spreadsheet
// or an editor saves it: lines ending in CR LF, LF or CR, a byte order mark,
// "," or ";" between the fields, quotes and spaces round them, dates as
// YYYY-MM-DD or DD.MM.YYYY. A line that is not a day (damaged, out of range,
// too long, the header) is skipped and the rest kept; days listed twice or
// out of order are merged into one ordered list.
// Memory stays within the number of distinct days, however large the text.
struct HistoryReader {
    DayHistory Days;
    int32_t Skipped =
        0; // lines that were not days (a first line without digits, the header, not counted)
    // Where lines of days marked "+" in front go (bytes to be added to that
    // day rather than the day's own); without it such a line is no day.
    DayHistory* Added = nullptr;
    // A day written on lines one right after the other: the day of a reset
    // of the counters, whose first lines hold what was counted before it.
    // The newest such day and those bytes; Day -1 when there is none.
    DayTraffic SplitBefore{-1, 0, 0};

    void Feed(const char* text, size_t length);
    // Takes the last line, which may lack its line end, and orders the days.
    void Finish();

    HistoryReader() = default;
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;
    ~HistoryReader() { ClearDayHistory(Days); }

  private:
    void TakeLine();
    void EndLine();
    char Line[160] = {};
    uint32_t Length = 0;
    bool Overlong = false;
    int32_t Lines = 0;
    bool AfterCr = false;
    DayTraffic Run{-1, 0, 0}; // the last line's day, all its lines so far
    DayTraffic Parsed{};      // the line being taken
};

// A byte count: one or more digits, no sign, no more than INT64_MAX.
bool ParseHistoryCount(const char* text, size_t length, int64_t* value);
// A date as YYYY-MM-DD or DD.MM.YYYY within the history's years.
bool ParseHistoryDate(const char* text, size_t length, int32_t* day);
// Parses one line (without its line end) into a day: three fields, or five
// (with the free hours' bytes), or six (and the correction); false when it
// is none, and then `day` holds nothing of use.
bool ParseHistoryLine(const char* line, size_t length, DayTraffic* day);

// The longest line of a day, line end included.
constexpr size_t kMaxHistoryLineLength = 10 + 5 * 20 + 1 + 5 + 2;
// Writes a day's line with its CR LF into `out`; returns its length.
size_t FormatHistoryLine(const DayTraffic& day, char* out);
