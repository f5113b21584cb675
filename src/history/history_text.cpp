#include "history/history_text.h"

#include "base/number_format.h"
#include "base/text_span.h"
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

// A count without its terminating zero; a correction (`signedCount`) with a
// "-" before it when negative, any other negative count as 0.
size_t PutCount(int64_t value, bool signedCount, char* out) {
    if (value < 0 && !signedCount)
        value = 0;
    if (value == INT64_MIN)
        value = -INT64_MAX; // as the largest figure a "-" goes with
    return static_cast<size_t>(PutDecimalAt(out, value) - out);
}

// A count, or with `signedCount` a correction: a count with a "-" before it
// when negative.
bool ParseField(const char* text, size_t length, bool signedCount, int64_t* value) {
    const bool negative = signedCount && length > 0 && text[0] == '-';
    int64_t v = 0;
    if (!ParseCount(text + (negative ? 1 : 0), length - (negative ? 1 : 0), &v))
        return false;
    *value = negative ? -v : v;
    return true;
}

// The correction, the last of a day's counts, is the one with a sign.
constexpr int kCorrectionCount = 4;

bool IsWide(const DayTraffic& d) {
    return d.FreeIn != 0 || d.FreeOut != 0 || d.Correction != 0;
}

} // namespace

bool ParseHistoryCount(const char* text, size_t length, int64_t* value) {
    return ParseCount(text, length, value);
}

bool ParseHistoryDate(const char* text, size_t length, int32_t* day) {
    if (length != 10)
        return false;
    for (const DateLayout& layout : kDateLayouts) {
        int32_t parts[3] = {};
        bool ok = true;
        for (int part = 0; part < 3 && ok; ++part) {
            const int at = layout.At[part];
            const int width = DatePartWidth(part);
            // The mark follows every part but the last.
            ok = ParseDigits(text + at, static_cast<size_t>(width), &parts[part]) &&
                 (at + width == 10 || text[at + width] == layout.Mark);
        }
        const CivilDate date{parts[0], parts[1], parts[2]};
        if (ok && IsHistoryDate(date)) {
            *day = DayNumber(date);
            return true;
        }
    }
    return false;
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// One field of a line: spaces around it and a pair of quotes round it left
// out.
void TrimField(const char** begin, const char** end) {
    TrimBlanks(begin, end);
    if (*end - *begin >= 2 && **begin == '"' && (*end)[-1] == '"') {
        ++*begin;
        --*end;
        TrimField(begin, end);
    }
}

} // namespace

bool ParseHistoryLine(const char* line, size_t length, DayTraffic* day) {
    // A date, the bytes in, the bytes out (and those of the free hours and a
    // correction); between them "," or ";" (what a spreadsheet writes where
    // the decimal mark is a comma, so a line with a ";" has no "," between
    // its fields: "7,5" there is a figure, no two fields).
    const char* stop = line + length;
    bool quoted = false;
    char separator = ',';
    for (const char* c = line; c < stop; ++c) {
        if (*c == '"')
            quoted = !quoted;
        else if (!quoted && *c == ';')
            separator = ';';
    }
    const char* begin[6];
    const char* end[6];
    int fields = 0;
    quoted = false;
    const char* start = line;
    for (const char* c = line; c <= stop; ++c) {
        if (c < stop && *c == '"')
            quoted = !quoted;
        if (c == stop || (!quoted && *c == separator)) {
            if (fields == 6)
                return false;
            begin[fields] = start;
            end[fields] = c;
            TrimField(&begin[fields], &end[fields]);
            ++fields;
            start = c + 1;
        }
    }
    if (fields != 3 && fields != 5 && fields != 6)
        return false;
    // Read in place: what a line that is no day leaves there says nothing.
    *day = DayTraffic{};
    if (!ParseHistoryDate(begin[0], static_cast<size_t>(end[0] - begin[0]), &day->Day))
        return false;
    for (int f = 1; f < fields; ++f)
        if (!ParseField(begin[f], static_cast<size_t>(end[f] - begin[f]), f - 1 == kCorrectionCount,
                        &(day->*kDayCounts[f - 1])))
            return false;
    return true;
}

size_t FormatHistoryLine(const DayTraffic& day, char* out) {
    const DateText date = FormatDayIso(day.Day);
    std::memcpy(out, date.Text, 10);
    size_t n = 10;
    const int counts = IsWide(day) ? 5 : 2;
    for (int c = 0; c < counts; ++c) {
        out[n++] = ',';
        n += PutCount(day.*kDayCounts[c], c == kCorrectionCount, out + n);
    }
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}

const char* HistoryHeaderFor(const DayHistory& days) {
    for (int32_t i = 0; i < days.Count; ++i)
        if (IsWide(days.Days[i]))
            return kHistoryHeaderWide;
    return kHistoryHeader;
}

void HistoryReader::TakeLine() {
    const bool first = Lines++ == 0;
    if (Overlong) {
        ++Skipped;
        return;
    }
    const char* line = Line;
    size_t length = Length;
    if (first && length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
        line += 3; // the byte order mark an editor may put first
        length -= 3;
    }
    size_t blank = 0;
    while (blank < length && IsSpace(line[blank]))
        ++blank;
    if (blank == length)
        return; // a blank line, as a spreadsheet may leave at the end
    DayTraffic& day = Parsed;
    day = DayTraffic{};
    DayHistory* into = &Days;
    if (Added != nullptr && line[blank] == '+') {
        into = Added;
        line += blank + 1;
        length -= blank + 1;
    }
    if (ParseHistoryLine(line, length, &day)) {
        if (into == &Days) {
            if (day.Day != Run.Day) {
                Run = day;
            } else {
                if (day.Day >= SplitBefore.Day)
                    SplitBefore = Run;
                MergeDay(Run, day);
            }
        }
        if (!AppendDay(*into, day))
            ++Skipped;
        else if (into->Count >= kMaxUnmergedDays)
            SortDayHistory(*into);
        return;
    }
    // A first line without a digit is the header, whatever its words and
    // separators.
    bool digit = false;
    for (size_t i = 0; i < length && !digit; ++i)
        digit = line[i] >= '0' && line[i] <= '9';
    if (first && !digit)
        return;
    ++Skipped;
}

void HistoryReader::EndLine() {
    TakeLine();
    Length = 0;
    Overlong = false;
}

void HistoryReader::Feed(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // A line ends in CR LF, LF or CR alone.
        const bool afterCr = AfterCr;
        AfterCr = c == '\r';
        if (c == '\r') {
            EndLine();
        } else if (c == '\n') {
            if (!afterCr)
                EndLine();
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
    AfterCr = false;
    SortDayHistory(Days);
    if (Added != nullptr)
        SortDayHistory(*Added);
}
