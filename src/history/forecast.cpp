/*
 * Projects the period's use from the average per counted day and words the result. AverageFirstDay
 * gives the day to count from, ForecastPeriod fills a Forecast from it, and the remaining
 * functions read that Forecast. ForecastPeriod tests its cases in order, and each early return
 * leaves the fields not yet set at zero.
 */
#include "history/forecast.h"

#include "base/number_format.h"
#include "history/calendar.h"
#include "history/limit_rule.h"

#include <cstring>

const char kForecastNotInPeriod[] = "До конца периода лимит не будет исчерпан";
const char kForecastTooEarly[] = "Прогноз будет после первого полного дня";

int64_t LimitBytesOf(uint8_t limitEnabled, int32_t limitMB) {
    return limitEnabled == 1 && limitMB > 0 ? int64_t{limitMB} * kBytesPerMB : 0;
}

int32_t AverageFirstDay(const DayHistory& history, int32_t periodStart, int32_t resetDay,
                        int32_t today) {
    if (history.Count == 0)
        return today;
    int32_t first = periodStart;
    if (history.Days[0].Day > first)
        first = history.Days[0].Day;
    if (resetDay > first)
        first = resetDay;
    return first < today ? first : today;
}

Forecast ForecastPeriod(int64_t used, int32_t firstDay, int32_t periodEnd, int32_t today,
                        uint8_t limitEnabled, int32_t limitMB) {
    // These two clamps keep firstDay <= today <= periodEnd, so DaysLeft and CountedDays are at
    // least 1 and the division below is sound.
    if (today > periodEnd)
        today = periodEnd;
    if (firstDay > today)
        firstDay = today;
    Forecast f{};
    f.Used = used > 0 ? used : 0;
    f.DaysLeft = periodEnd - today + 1;
    f.CountedDays = today - firstDay + 1;
    f.PerDay = f.Used / f.CountedDays;
    const int64_t limit = LimitBytesOf(limitEnabled, limitMB);
    f.LimitMB = limit != 0 ? limitMB : 0;
    if (limit == 0) {
        f.Kind = ForecastKind::NoLimit;
        return f;
    }
    if (LimitUsedUp(f.Used, limitMB)) {
        f.Kind = ForecastKind::Exhausted;
        f.OverMB = WholeMB(f.Used) - limitMB;
        return f;
    }
    // Up to a whole megabyte over the limit's bytes is not yet used up.
    f.Left = f.Used < limit ? limit - f.Used : 0;
    if (f.CountedDays < 2) {
        f.Kind = ForecastKind::TooEarly;
        return f;
    }
    // Fewer bytes than counted days average to 0, which must not reach the division below.
    if (f.PerDay <= 0) {
        f.Kind = ForecastKind::NotInPeriod;
        return f;
    }
    // The day whose end the average brings to the limit, counted from the
    // first counted day.
    const int64_t daysToLimit = (limit + f.PerDay - 1) / f.PerDay;
    // Compared in 64 bits before narrowing, as a tiny average gives a huge count. With a limit of
    // 1000 and 100 a day from day 10, daysToLimit is 10 and the day is 19.
    if (daysToLimit > periodEnd - firstDay + 1) {
        f.Kind = ForecastKind::NotInPeriod;
        return f;
    }
    // Within the period, so 32 bits hold it.
    const int32_t day = firstDay + static_cast<int32_t>(daysToLimit) - 1;
    f.Kind = ForecastKind::WithinPeriod;
    // A total just past the limit but not yet used up can give a past day: 10.9 MB over 20 days
    // against 10 MB reaches it on the 19th, yesterday, so today is named.
    f.Day = day < today ? today : day;
    return f;
}

void ForecastText(const Forecast& f, char (&text)[96]) {
    // By kind, in ForecastKind's order; the day's text is made below.
    static const char* const kTexts[5] = {"Лимит трафика не задан", nullptr, kForecastNotInPeriod,
                                          "Лимит уже исчерпан", kForecastTooEarly};
    // WithinPeriod has a null entry in the table, so it must be handled before the lookup.
    if (f.Kind == ForecastKind::WithinPeriod)
        JoinText(text, "Лимит будет исчерпан примерно ", FormatDayDotted(f.Day).Text, "");
    else
        JoinText(text, kTexts[static_cast<int>(f.Kind)], "", "");
}

int64_t TodayAllowance(const Forecast& f) {
    if (f.Kind == ForecastKind::NoLimit)
        return -1;
    // Left is still 0 for an exhausted limit, because ForecastPeriod returns before setting it.
    return f.DaysLeft > 0 ? f.Left / f.DaysLeft : 0;
}

bool PaceOverLimit(const Forecast& f) {
    return f.Kind == ForecastKind::WithinPeriod;
}
