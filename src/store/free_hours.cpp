/*
 * Turns the window's text into minutes after midnight and back, and tests a moment of the day
 * against the result. Both parsers go through ReadClock, which reads one clock and reports where
 * it stopped, so each caller decides what may follow: a dash or the end of the text. Results are
 * returned by value and no state is kept.
 */
#include "store/free_hours.h"

#include <cstring>

namespace {

const char* SkipSpaces(const char* at) {
    while (*at == ' ' || *at == '\t')
        ++at;
    return at;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// "HH:MM" at `at`, spaces before it skipped; `*end` just after it.
bool ReadClock(const char* at, int16_t* minutes, const char** end) {
    at = SkipSpaces(at);
    // The tests stop at the first failure, so a short text is never read past its NUL. Both digits
    // are required: "1:00" fails.
    if (!Digit(at[0]) || !Digit(at[1]) || at[2] != ':' || !Digit(at[3]) || !Digit(at[4]))
        return false;
    const int hours = (at[0] - '0') * 10 + (at[1] - '0');
    const int mins = (at[3] - '0') * 10 + (at[4] - '0');
    if (hours > 23 || mins > 59)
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
    // From may already be filled when a later part fails, so failure returns a fresh FreeHours
    // instead of h.
    if (text == nullptr || !ReadClock(text, &h.From, &at) || *at != '-' ||
        !ReadClock(at + 1, &h.To, &at) || *at != '\0')
        return FreeHours{};
    h.On = true;
    return h;
}

ClockText FormatClock(int16_t minutes) {
    ClockText t{};
    const int m = minutes < 0 || minutes >= 24 * 60 ? 0 : minutes;
    // 754 gives "12:34": 754 / 600 is 1, 12 % 10 is 2, 34 / 10 is 3 and 754 % 10 is 4.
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
    // Five characters, the dash, five more and the NUL fill the 12 bytes of Text exactly.
    std::strcpy(t.Text, FormatClock(hours.From).Text);
    std::strcat(t.Text, "-");
    std::strcat(t.Text, FormatClock(hours.To).Text);
    return t;
}

bool InFreeHours(const FreeHours& hours, int32_t hour, int32_t minute) {
    if (!hours.On || hours.From == hours.To)
        return false;
    const int32_t now = hour * 60 + minute;
    if (hours.From < hours.To)
        return now >= hours.From && now < hours.To;
    // From 1380 (23:00) to 420 (07:00), 23:30 passes the first test and 06:59 the second; 07:00
    // passes neither.
    return now >= hours.From || now < hours.To; // across midnight
}
