/*
 * Turns period sums and a forecast into the texts the statistics window shows, written into
 * fixed-size arrays. The byte figures are cut down to megabytes, never rounded up in the tenths,
 * and FormatMBFigure chooses between tenths and whole megabytes for the notes and summary lines.
 * Nothing is kept between calls.
 */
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
    // The remainder is less than one megabyte, so the digit stays within 0 to 9: half a megabyte
    // gives 5, one byte short of a whole one gives 9.
    text[n + 1] = static_cast<char>('0' + (bytes % kBytesPerMB) * 10 / kBytesPerMB);
    text[n + 2] = '\0';
}

void FormatMBFigure(int64_t bytes, char (&text)[24]) {
    // Tenths are truncated, so one byte below 100 MB still reads "99,9".
    if (bytes < 100 * kBytesPerMB)
        FormatMBTenths(bytes, text);
    else
        std::strcpy(text, FormatMB(bytes).Text);
}

PeriodColumns PeriodLineColumns(const PeriodSummary& p, int32_t resetDay) {
    PeriodColumns c{};
    if (resetDay >= p.Start && resetDay <= p.End) {
        char dayMonth[12];
        std::strcpy(dayMonth, FormatDayDotted(resetDay).Text);
        dayMonth[5] = '\0'; // DD.MM
        JoinText(c.Note, "сброс ", dayMonth, "");
    }
    std::strcpy(c.Start, FormatDayDotted(p.Start).Text);
    std::strcpy(c.In, FormatMB(p.In).Text);
    std::strcpy(c.Out, FormatMB(p.Out).Text);
    // The correction is handed on for the total only; the In and Out columns show their sums
    // without it.
    std::strcpy(c.Total, FormatMB(BilledOf(TrafficSum{p.In, p.Out, 0, 0, p.Correction})).Text);
    if (p.Correction != 0) {
        char figure[24];
        // The sign is written apart, as FormatMBTenths turns a negative count into 0: a correction
        // of minus one and a half megabytes reads "попр. -1,5". INT64_MIN has no positive
        // counterpart, so INT64_MAX stands in for it.
        FormatMBFigure(p.Correction >= 0           ? p.Correction
                       : p.Correction == INT64_MIN ? INT64_MAX
                                                   : -p.Correction,
                       figure);
        // With a reset in the same period the note reads "сброс 17.03, попр. -1,5".
        if (c.Note[0] != '\0')
            std::strcat(c.Note, ", ");
        std::strcat(c.Note, p.Correction < 0 ? "попр. -" : "попр. +");
        std::strcat(c.Note, figure);
    }
    return c;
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
    JoinText(t.Used, "Использовано: ", FormatMB(f.Used).Text, " Мб");
    char figure[24];
    if (f.Kind == ForecastKind::NoLimit) {
        JoinText(t.Left, "Осталось: ", "—", "");
    } else if (f.Kind == ForecastKind::Exhausted) {
        JoinText(t.Left, "Сверх лимита: ",
                 FormatDecimal(f.OverMB < kMaxShownMB ? f.OverMB : kMaxShownMB).Text, " Мб");
    } else {
        FormatMBFigure(f.Left, figure);
        JoinText(t.Left, "Осталось: ", figure, " Мб");
    }
    JoinText(t.DaysLeft, "Дней до конца периода: ", FormatDecimal(f.DaysLeft).Text, "");
    char counted[40];
    JoinText(counted, "В среднем за день (", FormatDecimal(f.CountedDays).Text, " дн.): ");
    // `figure` can be used again here because t.Left already holds its own text. The average keeps
    // its decimal above 100 MB too.
    FormatMBTenths(f.PerDay, figure);
    JoinText(t.PerDay, counted, figure, " Мб");
    ForecastText(f, t.Forecast);
    return t;
}

void ChartTitle(const PeriodSummary& p, char (&text)[64]) {
    JoinText(text, "Период ", FormatDayDotted(p.Start).Text, " – ");
    // The bound is the room left after the first part, less one for the terminating zero that
    // strncat adds.
    std::strncat(text, FormatDayDotted(p.End).Text, sizeof text - 1 - std::strlen(text));
}
