#include "history/forecast.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/calendar.h"
#include "history/limit_rule.h"

#include <cstring>

const char kForecastNotInPeriod[] = "До конца периода лимит не будет исчерпан";

namespace {

// A traffic type outside the three counts both directions here. The
// operator's corrections are of the counted total, whichever it is.
int64_t CountedBytes(const TrafficSum& sum, uint8_t trafficType) {
    const int64_t all = AddSaturated(sum.In, sum.Out);
    const int64_t counted =
        AddSaturated(CountedOf(trafficType, all, sum.In, sum.Out, all), sum.Correction);
    return counted < 0 ? 0 : counted;
}

} // namespace

int64_t LimitBytesOf(uint8_t limitEnabled, int32_t limitMB) {
    return limitEnabled == 1 && limitMB > 0 ? int64_t{limitMB} * kBytesPerMB : 0;
}

Forecast ForecastPeriod(const DayHistory& history, int32_t periodStart, int32_t periodEnd,
                        int32_t today, uint8_t trafficType, uint8_t limitEnabled, int32_t limitMB) {
    if (today < periodStart)
        today = periodStart;
    if (today > periodEnd)
        today = periodEnd;
    Forecast f{};
    f.Used = CountedBytes(SumDays(history, periodStart, periodEnd), trafficType);
    f.DaysLeft = periodEnd - today + 1;
    f.PerDay = f.Used / (today - periodStart + 1);
    const int64_t limit = LimitBytesOf(limitEnabled, limitMB);
    if (limit == 0) {
        f.Kind = ForecastKind::NoLimit;
        return f;
    }
    if (LimitUsedUp(f.Used, limitMB)) {
        f.Kind = ForecastKind::Exhausted;
        return f;
    }
    // Up to a whole megabyte over the limit's bytes is not yet used up.
    f.Left = f.Used < limit ? limit - f.Used : 0;
    if (f.PerDay <= 0) {
        f.Kind = ForecastKind::NotInPeriod;
        return f;
    }
    // The day whose end the average brings to the limit, counted from the
    // period's first day.
    const int64_t daysToLimit = (limit + f.PerDay - 1) / f.PerDay;
    const int64_t day = int64_t{periodStart} + daysToLimit - 1;
    if (day > periodEnd) {
        f.Kind = ForecastKind::NotInPeriod;
        return f;
    }
    f.Kind = ForecastKind::WithinPeriod;
    f.Day = static_cast<int32_t>(day < today ? today : day);
    return f;
}

int64_t TodayAllowance(const Forecast& f) {
    if (f.Kind == ForecastKind::NoLimit)
        return -1;
    return f.DaysLeft > 0 ? f.Left / f.DaysLeft : 0;
}

void TodayAllowanceText(const Forecast& f, char (&text)[64]) {
    text[0] = '\0';
    const int64_t allowance = TodayAllowance(f);
    if (allowance >= 0)
        JoinText(text, "Сегодня можно ещё: ", FormatMB(allowance).Text, " Мб");
}

bool PaceOverLimit(const Forecast& f) {
    return f.Kind == ForecastKind::WithinPeriod;
}

void ForecastText(const Forecast& f, char (&text)[96]) {
    text[0] = '\0';
    switch (f.Kind) {
    case ForecastKind::NoLimit:
        std::strcpy(text, "Лимит трафика не задан");
        break;
    case ForecastKind::Exhausted:
        std::strcpy(text, "Лимит уже исчерпан");
        break;
    case ForecastKind::NotInPeriod:
        std::strcpy(text, kForecastNotInPeriod);
        break;
    case ForecastKind::WithinPeriod:
        JoinText(text, "Лимит будет исчерпан примерно ", FormatDayDotted(f.Day).Text, "");
        break;
    }
}
