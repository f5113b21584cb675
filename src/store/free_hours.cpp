/*
 * Converts a daily span between "HH:MM-HH:MM" text and minutes since midnight, and tells whether a
 * time of day falls within it. Both parsers go through ReadClock, which hands back where it
 * stopped so that the caller can insist on what comes next. Text that does not fit gives a span
 * that is off, which formats as empty text and matches no time.
 */
#include "store/free_hours.h"

#include <cstring>

namespace {

const char* SkipSpaces(const char* at) {
    while (*at == ' ' || *at == '\t')
        ++at;
    return at;
}

// Two decimal digits as a number; -1 when they are not two digits.
int TwoDigits(const char* at) {
    // As unsigned, a character below "0" wraps to a huge number, so one comparison refuses both
    // sides of the digit range.
    const unsigned tens = static_cast<unsigned char>(at[0]) - '0';
    if (tens > 9)
        return -1; // the second is not read past the text's end
    const unsigned ones = static_cast<unsigned char>(at[1]) - '0';
    return ones <= 9 ? static_cast<int>(tens * 10 + ones) : -1;
}

// "HH:MM" at `at`, spaces before it skipped; `*end` just after it.
bool ReadClock(const char* at, int16_t* minutes, const char** end) {
    at = SkipSpaces(at);
    const int hours = TwoDigits(at);
    // Two digits were found, so at[2] is at worst the NUL; "24:00" is refused here.
    if (hours < 0 || hours > 23 || at[2] != ':')
        return false;
    const int mins = TwoDigits(at + 3);
    if (mins < 0 || mins > 59)
        return false;
    *minutes = static_cast<int16_t>(hours * 60 + mins);
    *end = SkipSpaces(at + 5);
    return true;
}

} // namespace

bool ParseClockText(const char* text, int16_t* minutes) {
    const char* end = nullptr;
    int16_t m = 0;
    if (text == nullptr || !ReadClock(text, &m, &end) || *end != '\0')
        return false;
    *minutes = m;
    return true;
}

FreeHours ParseFreeHours(const char* text) {
    FreeHours h{};
    const char* at = nullptr;
    if (text == nullptr || !ReadClock(text, &h.From, &at) || *at != '-' ||
        !ReadClock(at + 1, &h.To, &at) || *at != '\0')
        return FreeHours{};
    // Set only once both clocks and the end of the text are accepted; a failure returns a fresh
    // record, not a half-filled one.
    h.On = true;
    return h;
}

ClockText FormatClock(int16_t minutes) {
    ClockText t{};
    // A number outside the day is shown as 00:00, which keeps each digit below a single character:
    // 1439 gives 2, 3, 5 and 9, "23:59".
    const int m = minutes < 0 || minutes >= 24 * 60 ? 0 : minutes;
    t.Text[0] = static_cast<char>('0' + m / 600);
    t.Text[1] = static_cast<char>('0' + m / 60 % 10);
    t.Text[2] = ':';
    t.Text[3] = static_cast<char>('0' + m % 60 / 10);
    t.Text[4] = static_cast<char>('0' + m % 10);
    return t;
}

FreeHoursText FormatFreeHours(const FreeHours& hours) {
    FreeHoursText t{};
    if (!hours.On)
        return t;
    std::strcpy(t.Text, FormatClock(hours.From).Text);
    std::strcat(t.Text, "-");
    std::strcat(t.Text, FormatClock(hours.To).Text);
    return t;
}

bool InFreeHours(const FreeHours& hours, int32_t hour, int32_t minute) {
    // Equal ends make an empty span, not a whole day.
    if (!hours.On || hours.From == hours.To)
        return false;
    const int32_t now = hour * 60 + minute;
    if (hours.From < hours.To)
        return now >= hours.From && now < hours.To;
    // For 22:00-06:00, From is 1320 and To is 360: 23:30 (1410) passes the first test, 05:59 (359)
    // the second, and 06:00 neither.
    return now >= hours.From || now < hours.To; // across midnight
}
