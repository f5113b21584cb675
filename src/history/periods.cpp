#include "history/periods.h"

#include "base/saturating.h"
#include "history/calendar.h"

uint8_t EffectivePeriodDay(uint8_t periodDay) {
    return periodDay <= 31 ? periodDay : 0;
}

int32_t PeriodStartOf(int32_t day, uint8_t periodDay) {
    const uint8_t startDay = EffectivePeriodDay(periodDay);
    if (startDay == 0)
        return AddMonthsClamped(day, 0, 1);
    const int32_t thisMonth = AddMonthsClamped(day, 0, startDay);
    // With start day 31, 15 March lies before 31 March, so its period began on the last day of
    // February.
    return day >= thisMonth ? thisMonth : AddMonthsClamped(day, -1, startDay);
}

int32_t NextPeriodStart(int32_t start, uint8_t periodDay) {
    const uint8_t startDay = EffectivePeriodDay(periodDay);
    // The start day is passed anew, not read from `start`: with 31, a period begun on 28 February
    // is followed by one on 31 March, not 28 March.
    return AddMonthsClamped(start, 1, startDay == 0 ? 1 : startDay);
}

bool NewPeriodBegan(int32_t seenStart, int32_t today, uint8_t periodDay) {
    if (EffectivePeriodDay(periodDay) == 0)
        return false;
    return PeriodStartOf(today, periodDay) > seenStart;
}

int32_t ListPeriods(const DayHistory& history, int32_t today, uint8_t periodDay, PeriodSummary* out,
                    int32_t capacity, const DayTraffic* reset) {
    int32_t count = 0;
    int32_t newest = today;
    if (history.Count > 0 && history.Days[history.Count - 1].Day > newest)
        newest = history.Days[history.Count - 1].Day;
    // Today's period is listed even without traffic, also when days dated
    // later (written on a clock set ahead) or only older ones stand around it.
    const int32_t todayStart = PeriodStartOf(today, periodDay);
    bool todayListed = false;
    int32_t start = PeriodStartOf(newest, periodDay);
    int32_t i = history.Count - 1;
    while (count < capacity) {
        const int32_t end = NextPeriodStart(start, periodDay) - 1;
        for (; i >= 0 && history.Days[i].Day >= start; --i) {
        }
        // A reset of the counters inside the period: it counts from there.
        const TrafficSum t = SumSince(history, start, end, reset);
        const PeriodSummary p{start,       end, t.In, t.Out, AddSaturated(t.FreeIn, t.FreeOut),
                              t.Correction};
        out[count++] = p;
        todayListed = todayListed || start == todayStart;
        // Straight to the period of the next older day: months without
        // traffic are not listed, today's excepted.
        const int32_t older = i >= 0 ? PeriodStartOf(history.Days[i].Day, periodDay) : INT32_MIN;
        if (!todayListed && todayStart < start && todayStart > older)
            start = todayStart;
        else if (i >= 0)
            start = older;
        else
            break;
    }
    return count;
}

int32_t CurrentPeriodIndex(const PeriodSummary* periods, int32_t count, int32_t today) {
    for (int32_t i = 0; i < count; ++i)
        if (periods[i].Start <= today && today <= periods[i].End)
            return i;
    return 0;
}
