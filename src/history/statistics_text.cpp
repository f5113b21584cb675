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
    uint32_t tenth = 0;
    uint64_t whole = DivideSmall(tenths < 0 ? 0 : static_cast<uint64_t>(tenths), 10, &tenth);
    if (whole > kMaxShownMB) {
        whole = kMaxShownMB;
        decimal = false;
    }
    char* end = PutDecimalAt(text, static_cast<int64_t>(whole));
    if (!decimal)
        return;
    end[0] = ',';
    end[1] = static_cast<char>('0' + tenth);
    end[2] = '\0';
}

void FormatMBFigure(int64_t bytes, char (&text)[24]) {
    const int64_t tenths = FigureTenths(bytes);
    FormatTenths(tenths, text, tenths < 1000);
}

namespace {
// No more than the largest figure a field shows, before it changes unit.
int64_t Shown(int64_t tenths) {
    return tenths > kMaxShownMB * 10 + 9 ? kMaxShownMB * 10 + 9 : tenths;
}
} // namespace

void FormatFigureWithUnit(int64_t tenths, bool decimal, char (&text)[24]) {
    if (tenths >= kAmountInGBFromMB * 10) {
        // Tenths of a gigabyte of 1024 MB, truncated.
        FormatTenths(Shown(tenths) / 1024, text, true);
        std::strcat(text, " Гб");
        return;
    }
    FormatTenths(tenths, text, decimal);
    std::strcat(text, " Мб");
}

void FormatAmountFigure(int64_t bytes, char (&text)[24]) {
    const int64_t tenths = FigureTenths(bytes);
    FormatFigureWithUnit(tenths, tenths < 1000, text);
}

PeriodColumns PeriodLineColumns(const PeriodSummary& p, int32_t resetDay, uint8_t kind) {
    PeriodColumns c{};
    if (resetDay >= p.Start && resetDay <= p.End) {
        DateText dayMonth = FormatDayDotted(resetDay);
        dayMonth.Text[5] = '\0'; // DD.MM
        JoinText(c.Note, "сброс ", dayMonth.Text, "");
    }
    static_assert(sizeof c.Start == sizeof(DateText), "the start is a whole date text");
    std::memcpy(c.Start, FormatDayDotted(p.Start).Text, sizeof c.Start);
    // The correction belongs to the direction the limit counts, as in the
    // totals, and always to the total of both.
    FormatAmountFigure(kind == kLimitTrafficIn ? AddSaturated(p.In, p.Correction) : p.In, c.In);
    FormatAmountFigure(kind == kLimitTrafficOut ? AddSaturated(p.Out, p.Correction) : p.Out, c.Out);
    FormatAmountFigure(BilledOf(TrafficSum{p.In, p.Out, 0, 0, p.Correction}), c.Total);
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

namespace {

// The summary speaks one unit, so that its figures add up: gigabytes once
// the limit or what is used reaches 10,000 MB.
bool SummaryInGB(const Forecast& f) {
    constexpr int64_t kFrom = kAmountInGBFromMB * 10;
    return (f.Kind != ForecastKind::NoLimit && int64_t{f.LimitMB} * 10 >= kFrom) ||
           FigureTenths(f.Used) >= kFrom;
}

// Tenths of a megabyte in the summary's unit: tenths of a gigabyte of
// 1024 MB, truncated, or themselves.
int64_t InUnit(int64_t tenths, bool gb) {
    return gb ? Shown(tenths) / 1024 : tenths;
}

void PutFigure(int64_t tenths, bool decimal, bool gb, char (&text)[24]) {
    FormatTenths(tenths, text, gb || decimal);
    std::strcat(text, gb ? " Гб" : " Мб");
}

} // namespace

int64_t ShownLeftTenths(const Forecast& f) {
    const bool gb = SummaryInGB(f);
    return InUnit(int64_t{f.LimitMB} * 10, gb) - InUnit(FigureTenths(f.Used), gb);
}

void TodayAllowanceText(const Forecast& f, char (&text)[64]) {
    text[0] = '\0';
    if (f.Kind == ForecastKind::NoLimit)
        return;
    // In the step the used figure is shown in, so it adds up with it;
    // something left is never none for today.
    const bool gb = SummaryInGB(f);
    const int64_t step = gb || FigureTenths(f.Used) < 1000 ? 1 : 10;
    const int64_t left = ShownLeftTenths(f);
    int64_t today = left > 0 ? left / (f.DaysLeft * step) * step : 0;
    if (left > 0 && today == 0)
        today = step;
    char figure[24];
    PutFigure(today, step == 1, gb, figure);
    JoinText(text, "Сегодня можно ещё: ", figure, "");
}

void FreeTrafficText(int64_t bytes, char (&text)[64]) {
    text[0] = '\0';
    if (bytes <= 0)
        return;
    char figure[24];
    FormatAmountFigure(bytes, figure);
    JoinText(text, "Бесплатно за период: ", figure, "");
}

void LimitLeftText(const Forecast& f, char (&text)[64], int32_t* leftPercent) {
    // What is left is the limit less the used figure as shown, so the two
    // lines add up to the limit.
    const bool gb = SummaryInGB(f);
    const int64_t left = ShownLeftTenths(f);
    char figure[24];
    PutFigure(left < 0 ? -left : left, FigureTenths(f.Used) < 1000, gb, figure);
    JoinText(text, left < 0 ? "Сверх лимита: " : "Осталось: ", figure, "");
    if (leftPercent != nullptr) {
        const int64_t limit = InUnit(int64_t{f.LimitMB} * 10, gb);
        *leftPercent = left > 0 && limit > 0 ? static_cast<int32_t>(left * 100 / limit) : 0;
    }
}

SummaryText ForecastSummary(const Forecast& f) {
    SummaryText t{};
    char figure[24];
    const bool gb = SummaryInGB(f);
    const bool decimal = FigureTenths(f.Used) < 1000;
    PutFigure(InUnit(FigureTenths(f.Used), gb), decimal, gb, figure);
    JoinText(t.Used, "Использовано: ", figure, "");
    if (f.Kind == ForecastKind::NoLimit)
        JoinText(t.Left, "Осталось: ", "—", "");
    else
        LimitLeftText(f, t.Left, nullptr);
    JoinText(t.DaysLeft, "Дней до конца периода: ", FormatDecimal(f.DaysLeft).Text, "");
    char counted[40];
    JoinText(counted, "В среднем за день (", FormatDecimal(f.CountedDays).Text, " дн.): ");
    FormatAmountFigure(f.PerDay, figure);
    JoinText(t.PerDay, counted, figure, "");
    ForecastText(f, t.Forecast);
    return t;
}

void ChartTitle(const PeriodSummary& p, char (&text)[64]) {
    JoinText(text, "Период ", FormatDayDotted(p.Start).Text, " – ");
    const size_t n = std::strlen(text);
    JoinText(text + n, sizeof text - n, FormatDayDotted(p.End).Text, "", "");
}
