#pragma once
// The free hours of a tariff: a daily window of the local clock in which the
// operator bills no traffic, stored as the text "HH:MM-HH:MM" (empty: none).

#include <cstdint>

struct FreeHours {
    bool On;
    int16_t From; // minutes after midnight, 0..1439
    int16_t To;   // the window ends here; before From it runs across midnight
};

// "HH:MM-HH:MM" with hours 00..23 and minutes 00..59; spaces around the
// parts are allowed. Anything else (empty text too) is no free hours.
FreeHours ParseFreeHours(const char* text);
// "HH:MM" alone; false when it is not one.
bool ParseClockText(const char* text, int16_t* minutes);

// The stored text: "01:00-07:00", or "" when off.
struct FreeHoursText {
    char Text[12];
};
FreeHoursText FormatFreeHours(const FreeHours& hours);
// "HH:MM" of `minutes` after midnight.
struct ClockText {
    char Text[6];
};
ClockText FormatClock(int16_t minutes);

// Whether a moment of the local clock lies inside the window: from its
// first minute on, up to (not including) its end. A window of no length is
// no free time at all.
bool InFreeHours(const FreeHours& hours, int32_t hour, int32_t minute);
