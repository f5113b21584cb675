/*
 * Turns a day's counts into one spreadsheet line in a buffer the caller provides.
 * FormatSpreadsheetLine walks a table of columns and has PutMBHundredths write each figure
 * straight into the line, advancing by the length it returns.
 */
#include "history/export_text.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/calendar.h"

#include <cstring>

size_t PutMBHundredths(int64_t bytes, char* out) {
    size_t n = 0;
    if (bytes < 0)
        out[n++] = '-';
    // Unsigned from here: the divisions by a megabyte are shifts and masks.
    const uint64_t counted =
        bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
    uint64_t whole = counted / kBytesPerMB;
    // What is left of a megabyte, times a hundred: 32 bits hold it.
    constexpr uint32_t kMB = static_cast<uint32_t>(kBytesPerMB);
    const uint32_t part = static_cast<uint32_t>(counted % kMB);
    // Adding half a megabyte before dividing rounds to nearest: half a megabyte left over gives
    // exactly 50.
    uint32_t hundredths = (part * 100 + kMB / 2) / kMB;
    // Rounding can reach a full megabyte: 1.996 MB has to become 2,00, and two digits could not
    // show 100.
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    n = static_cast<size_t>(PutDecimalAt(out + n, static_cast<int64_t>(whole)) - out);
    out[n++] = ',';
    out[n++] = static_cast<char>('0' + hundredths / 10);
    out[n++] = static_cast<char>('0' + hundredths % 10);
    return n;
}

size_t FormatSpreadsheetLine(const DayTraffic& day, char* out, SpreadsheetNote note) {
    std::memcpy(out, FormatDayDotted(day.Day).Text, 10);
    size_t n = 10;
    // The day's columns; the third, "Всего", is both directions together.
    static constexpr int64_t DayTraffic::*kColumns[6] = {
        &DayTraffic::In,     &DayTraffic::Out,     nullptr,
        &DayTraffic::FreeIn, &DayTraffic::FreeOut, &DayTraffic::Correction};
    for (int64_t DayTraffic::*column : kColumns) {
        out[n++] = ';';
        n += PutMBHundredths(column != nullptr ? day.*column : AddSaturated(day.In, day.Out),
                             out + n);
    }
    // Written even when there is no note, so that each line has the header's eight fields.
    out[n++] = ';';
    if (note != SpreadsheetNote::None) {
        const char* text =
            note == SpreadsheetNote::BeforeReset ? "до сброса счётчиков" : "после сброса счётчиков";
        const size_t length = std::strlen(text);
        std::memcpy(out + n, text, length);
        n += length;
    }
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}
