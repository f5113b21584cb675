#include "history/history_text.h"

#include "base/number_format.h"
#include "history/calendar.h"

#include <cstring>

namespace {

// The days of the history's years, with room for as many again of lines not
// yet merged before the list is ordered and merged.
constexpr int32_t kMaxUnmergedDays = 2 * 84000;

// A byte count: one or more digits, no sign, no more than INT64_MAX.
bool ParseCount(const char* text, size_t length, int64_t* value) {
    if (length == 0 || length > 19)
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    if (v > static_cast<uint64_t>(INT64_MAX))
        return false;
    *value = static_cast<int64_t>(v);
    return true;
}

// A date's fixed-width part: exactly `length` digits.
bool ParseDigits(const char* text, size_t length, int32_t* value) {
    int64_t v = 0;
    if (!ParseCount(text, length, &v))
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// Without its terminating zero; a negative count is written as 0.
size_t PutCount(int64_t value, char* out) {
    const NumberText text = FormatDecimal(value < 0 ? 0 : value);
    const size_t n = std::strlen(text.Text);
    std::memcpy(out, text.Text, n);
    return n;
}

} // namespace

bool ParseHistoryLine(const char* line, size_t length, DayTraffic* day) {
    // YYYY-MM-DD,N,N
    if (length < 14 || line[4] != '-' || line[7] != '-' || line[10] != ',')
        return false;
    CivilDate date{};
    if (!ParseDigits(line, 4, &date.Year) || !ParseDigits(line + 5, 2, &date.Month) ||
        !ParseDigits(line + 8, 2, &date.Day) || !IsHistoryDate(date))
        return false;
    const char* in = line + 11;
    const char* end = line + length;
    const char* comma =
        static_cast<const char*>(std::memchr(in, ',', static_cast<size_t>(end - in)));
    if (comma == nullptr)
        return false;
    DayTraffic d{DayNumber(date), 0, 0};
    if (!ParseCount(in, static_cast<size_t>(comma - in), &d.In) ||
        !ParseCount(comma + 1, static_cast<size_t>(end - comma - 1), &d.Out))
        return false;
    *day = d;
    return true;
}

size_t FormatHistoryLine(const DayTraffic& day, char* out) {
    const DateText date = FormatDayIso(day.Day);
    std::memcpy(out, date.Text, 10);
    size_t n = 10;
    out[n++] = ',';
    n += PutCount(day.In, out + n);
    out[n++] = ',';
    n += PutCount(day.Out, out + n);
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}

void HistoryReader::TakeLine() {
    const bool first = Lines++ == 0;
    if (Overlong) {
        ++Skipped;
        return;
    }
    size_t length = Length;
    if (length > 0 && Line[length - 1] == '\r')
        --length;
    if (first && length == sizeof kHistoryHeader - 1 &&
        std::memcmp(Line, kHistoryHeader, length) == 0)
        return;
    if (length == 0)
        return; // a blank line, as a spreadsheet may leave at the end
    DayTraffic day{};
    if (!ParseHistoryLine(Line, length, &day) || !AppendDay(Days, day)) {
        ++Skipped;
        return;
    }
    if (Days.Count >= kMaxUnmergedDays)
        SortDayHistory(Days);
}

void HistoryReader::Feed(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            TakeLine();
            Length = 0;
            Overlong = false;
        } else if (Length < sizeof Line) {
            Line[Length++] = c;
        } else {
            Overlong = true;
        }
    }
}

void HistoryReader::Finish() {
    if (Length > 0 || Overlong)
        TakeLine();
    Length = 0;
    Overlong = false;
    SortDayHistory(Days);
}
