/*
 * Formats one day as a semicolon-separated line, with amounts as megabytes to two decimals. The
 * functions write straight into the caller's buffer without a terminating zero and return the
 * length, which FormatSpreadsheetLine uses to advance.
 */
#include "history/export_text.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/calendar.h"

#include <cstring>

size_t PutMBHundredths(int64_t bytes, char* out) {
    // Unsigned from here: the divisions by a megabyte are shifts and masks.
    const uint64_t counted = bytes < 0 ? 0 : static_cast<uint64_t>(bytes);
    uint64_t whole = counted / kBytesPerMB;
    // What is left of a megabyte, times a hundred: 32 bits hold it.
    constexpr uint32_t kMB = static_cast<uint32_t>(kBytesPerMB);
    const uint32_t part = static_cast<uint32_t>(counted % kMB);
    // Adding half a megabyte rounds: 1572864 bytes leave 524288, giving 50 and "1,50".
    uint32_t hundredths = (part * 100 + kMB / 2) / kMB;
    // Rounding can reach a full megabyte: 1048575 bytes become "1,00", not "0,100".
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    const NumberText digits = FormatDecimal(static_cast<int64_t>(whole));
    size_t n = std::strlen(digits.Text);
    std::memcpy(out, digits.Text, n);
    out[n++] = ',';
    out[n++] = static_cast<char>('0' + hundredths / 10);
    out[n++] = static_cast<char>('0' + hundredths % 10);
    return n;
}

size_t FormatSpreadsheetLine(const DayTraffic& day, char* out) {
    std::memcpy(out, FormatDayDotted(day.Day).Text, 10);
    size_t n = 10;
    out[n++] = ';';
    n += PutMBHundredths(day.In, out + n);
    out[n++] = ';';
    n += PutMBHundredths(day.Out, out + n);
    out[n++] = ';';
    // The correction appears only in this total, so it may differ from the two columns' sum.
    n += PutMBHundredths(BilledOf(TrafficSum{day.In, day.Out, 0, 0, day.Correction}), out + n);
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}
