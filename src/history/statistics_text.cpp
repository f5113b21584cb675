#include "history/statistics_text.h"

#include "history/calendar.h"
#include "traffic/number_format.h"

#include <cstring>

namespace {

template <size_t N> void Join(char (&out)[N], const char* a, const char* b, const char* c) {
    out[0] = '\0';
    std::strncat(out, a, N - 1);
    std::strncat(out, b, N - 1 - std::strlen(out));
    std::strncat(out, c, N - 1 - std::strlen(out));
}

} // namespace

void FormatMBTenths(int64_t bytes, char (&text)[24]) {
    if (bytes < 0)
        bytes = 0;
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
    Join(t.Used, "Использовано: ", FormatMB(f.Used).Text, " Мб");
    if (f.Kind == ForecastKind::NoLimit)
        Join(t.Left, "Осталось: ", "—", "");
    else
        Join(t.Left, "Осталось: ", FormatMB(f.Left).Text, " Мб");
    Join(t.DaysLeft, "Дней до конца периода: ", FormatDecimal(f.DaysLeft).Text, "");
    char perDay[24];
    FormatMBTenths(f.PerDay, perDay);
    Join(t.PerDay, "В среднем за день: ", perDay, " Мб");
    ForecastText(f, t.Forecast);
    return t;
}

void ChartTitle(const PeriodSummary& p, char (&text)[64]) {
    Join(text, "Период ", FormatDayDotted(p.Start).Text, " – ");
    std::strncat(text, FormatDayDotted(p.End).Text, sizeof text - 1 - std::strlen(text));
}
