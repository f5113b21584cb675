#include "history/statistics_text.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/calendar.h"
#include "history/limit_rule.h"
#include "store/app_state.h"

#include <cstring>

int64_t FigureTenths(int64_t bytes) {
    if (bytes <= 0)
        return 0;
    // Unsigned: the divisions by a megabyte are shifts.
    const uint64_t b = static_cast<uint64_t>(bytes);
    constexpr uint64_t kMB = kBytesPerMB;
    return static_cast<int64_t>(b < 100 * kMB ? b * 10 / kMB : b / kMB * 10);
}

void FormatTenths(int64_t tenths, char (&text)[24], bool decimal) {
    if (tenths < 0)
        tenths = 0;
    if (tenths / 10 > kMaxShownMB) {
        std::strcpy(text, FormatDecimal(kMaxShownMB).Text);
        return;
    }
    std::strcpy(text, FormatDecimal(tenths / 10).Text);
    if (!decimal)
        return;
    const size_t n = std::strlen(text);
    text[n] = ',';
    text[n + 1] = static_cast<char>('0' + tenths % 10);
    text[n + 2] = '\0';
}

void FormatMBFigure(int64_t bytes, char (&text)[24]) {
    const int64_t tenths = FigureTenths(bytes);
    FormatTenths(tenths, text, tenths < 1000);
}

PeriodColumns PeriodLineColumns(const PeriodSummary& p, int32_t resetDay, uint8_t kind) {
    PeriodColumns c{};
    if (resetDay >= p.Start && resetDay <= p.End) {
        char dayMonth[12];
        std::strcpy(dayMonth, FormatDayDotted(resetDay).Text);
        dayMonth[5] = '\0'; // DD.MM
        JoinText(c.Note, "сброс ", dayMonth, "");
    }
    std::strcpy(c.Start, FormatDayDotted(p.Start).Text);
    // The correction belongs to the direction the limit counts, as in the
    // totals, and always to the total of both.
    const int64_t in = kind == kLimitTrafficIn ? AddSaturated(p.In, p.Correction) : p.In;
    const int64_t out = kind == kLimitTrafficOut ? AddSaturated(p.Out, p.Correction) : p.Out;
    FormatMBFigure(in, c.In);
    FormatMBFigure(out, c.Out);
    FormatMBFigure(BilledOf(TrafficSum{p.In, p.Out, 0, 0, p.Correction}), c.Total);
    if (p.Correction != 0) {
        char figure[24];
        FormatMBFigure(p.Correction >= 0           ? p.Correction
                       : p.Correction == INT64_MIN ? INT64_MAX
                                                   : -p.Correction,
                       figure);
        if (c.Note[0] != '\0')
            std::strcat(c.Note, ", ");
        std::strcat(c.Note, p.Correction < 0 ? "попр. -" : "попр. +");
        std::strcat(c.Note, figure);
    }
    return c;
}

int64_t ShownLeftTenths(const Forecast& f) {
    return int64_t{f.LimitMB} * 10 - FigureTenths(f.Used);
}

void TodayAllowanceText(const Forecast& f, char (&text)[64]) {
    text[0] = '\0';
    if (f.Kind == ForecastKind::NoLimit)
        return;
    // In the step the used figure is shown in, so it adds up with it;
    // something left is never none for today.
    const int64_t step = FigureTenths(f.Used) < 1000 ? 1 : 10;
    const int64_t left = ShownLeftTenths(f);
    int64_t today = left > 0 ? left / (f.DaysLeft * step) * step : 0;
    if (left > 0 && today == 0)
        today = step;
    char figure[24];
    FormatTenths(today, figure, step == 1);
    JoinText(text, "Сегодня можно ещё: ", figure, " Мб");
}

void FreeTrafficText(int64_t bytes, char (&text)[64]) {
    text[0] = '\0';
    if (bytes <= 0)
        return;
    char figure[24];
    FormatMBFigure(bytes, figure);
    JoinText(text, "Бесплатно за период: ", figure, " Мб");
}

SummaryText ForecastSummary(const Forecast& f) {
    SummaryText t{};
    char figure[24];
    FormatMBFigure(f.Used, figure);
    JoinText(t.Used, "Использовано: ", figure, " Мб");
    if (f.Kind == ForecastKind::NoLimit) {
        JoinText(t.Left, "Осталось: ", "—", "");
    } else {
        // What is left is the limit less the used figure as shown, so the
        // two lines add up to the limit.
        const int64_t left = ShownLeftTenths(f);
        FormatTenths(left < 0 ? -left : left, figure, FigureTenths(f.Used) < 1000);
        JoinText(t.Left, left < 0 ? "Сверх лимита: " : "Осталось: ", figure, " Мб");
    }
    JoinText(t.DaysLeft, "Дней до конца периода: ", FormatDecimal(f.DaysLeft).Text, "");
    char counted[40];
    JoinText(counted, "В среднем за день (", FormatDecimal(f.CountedDays).Text, " дн.): ");
    FormatMBFigure(f.PerDay, figure);
    JoinText(t.PerDay, counted, figure, " Мб");
    ForecastText(f, t.Forecast);
    return t;
}

void ChartTitle(const PeriodSummary& p, char (&text)[64]) {
    JoinText(text, "Период ", FormatDayDotted(p.Start).Text, " – ");
    std::strncat(text, FormatDayDotted(p.End).Text, sizeof text - 1 - std::strlen(text));
}
