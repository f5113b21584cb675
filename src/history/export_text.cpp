#include "history/export_text.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/calendar.h"

#include <cstring>

size_t PutMBHundredths(int64_t bytes, char* out) {
    if (bytes < 0)
        bytes = 0;
    int64_t whole = bytes / kBytesPerMB;
    int64_t hundredths = ((bytes % kBytesPerMB) * 100 + kBytesPerMB / 2) / kBytesPerMB;
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    const NumberText digits = FormatDecimal(whole);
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
    n += PutMBHundredths(BilledOf(TrafficSum{day.In, day.Out, 0, 0, day.Correction}), out + n);
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}
