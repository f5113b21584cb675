#include "history/statistics_text.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/calendar.h"

#include <cstring>

void FormatMBTenths(int64_t bytes, char (&text)[24]) {
    if (bytes < 0)
        bytes = 0;
    if (bytes / kBytesPerMB > kMaxShownMB) {
        // More than the field shows: the largest figure it shows.
        std::strcpy(text, FormatDecimal(kMaxShownMB).Text);
        std::strcat(text, ",9");
        return;
    }
    const NumberText whole = FormatDecimal(bytes / kBytesPerMB);
    std::strcpy(text, whole.Text);
    const size_t n = std::strlen(text);
    text[n] = ',';
    text[n + 1] = static_cast<char>('0' + (bytes % kBytesPerMB) * 10 / kBytesPerMB);
    text[n + 2] = '\0';
}

PeriodColumns PeriodLineColumns(const PeriodSummary& p) {
    PeriodColumns c{};
    std::strcpy(c.Start, FormatDayDotted(p.Start).Text);
    std::strcpy(c.In, FormatMB(p.In).Text);
    std::strcpy(c.Out, FormatMB(p.Out).Text);
    std::strcpy(c.Total, FormatMB(AddSaturated(p.In, p.Out)).Text);
    return c;
}

SummaryText ForecastSummary(const Forecast& f) {
    SummaryText t{};
    JoinText(t.Used, "Использовано: ", FormatMB(f.Used).Text, " Мб");
    if (f.Kind == ForecastKind::NoLimit)
        JoinText(t.Left, "Осталось: ", "—", "");
    else
        JoinText(t.Left, "Осталось: ", FormatMB(f.Left).Text, " Мб");
    JoinText(t.DaysLeft, "Дней до конца периода: ", FormatDecimal(f.DaysLeft).Text, "");
    char perDay[24];
    FormatMBTenths(f.PerDay, perDay);
    JoinText(t.PerDay, "В среднем за день: ", perDay, " Мб");
    ForecastText(f, t.Forecast);
    return t;
}

void ChartTitle(const PeriodSummary& p, char (&text)[64]) {
    JoinText(text, "Период ", FormatDayDotted(p.Start).Text, " – ");
    std::strncat(text, FormatDayDotted(p.End).Text, sizeof text - 1 - std::strlen(text));
}
