#pragma once
// The texts of the statistics window, all in one place: the columns of a
// period's line, the current period's summary lines and the chart's title.

#include "history/forecast.h"
#include "history/periods.h"

#include <cstdint>

struct PeriodColumns {
    char Start[12]; // DD.MM.YYYY
    char In[24];    // MB
    char Out[24];
    char Total[24];
    // "сброс DD.MM" when the counters were reset within the period, and
    // "попр. ±N" (MB) when the operator's figure corrected it.
    char Note[48];
};
// `resetDay` is the day of the last reset by hand, -1 for none; `kind` the
// LimitTrafficValue whose column takes the period's correction too.
PeriodColumns PeriodLineColumns(const PeriodSummary& period, int32_t resetDay, uint8_t kind = 0);

struct SummaryText {
    char Used[64];
    char Left[64];
    char DaysLeft[64];
    char PerDay[64];
    char Forecast[96];
};
SummaryText ForecastSummary(const Forecast& forecast);

// The one rule every figure of the window is shown by: megabytes truncated
// to a tenth below 100 Мб ("12,3"), to a whole one from there ("123"); more
// than a field shows as the largest it shows. FigureTenths gives the figure
// as shown, in tenths; FormatTenths writes such a figure, with its tenth
// or whole, as the figure it goes with is written.
void FormatMBFigure(int64_t bytes, char (&text)[24]);
// The same figure with its unit: " Мб", or from 10,000 MB on, tenths of a
// gigabyte of 1024 MB with " Гб". `tenths` are tenths of a megabyte.
void FormatFigureWithUnit(int64_t tenths, bool decimal, char (&text)[24]);
void FormatAmountFigure(int64_t bytes, char (&text)[24]);
int64_t FigureTenths(int64_t bytes);
void FormatTenths(int64_t tenths, char (&text)[24], bool decimal);

// The limit less the used figure as shown, in tenths (below 0 over the
// limit): "Осталось" and "Сверх лимита" add up with "Использовано". The
// summary's figures are tenths of a gigabyte of 1024 MB once the limit or
// what is used reaches 10,000 MB, else of a megabyte.
int64_t ShownLeftTenths(const Forecast& forecast);
// "Осталось: N Мб", or over the limit "Сверх лимита: N Мб", as the summary
// has it (with a limit); the share of the limit left, in whole percent
// truncated, into *leftPercent where it is given (0 over the limit).
void LimitLeftText(const Forecast& forecast, char (&text)[64], int32_t* leftPercent);
// "Сегодня можно ещё: N Мб": what is left spread over the days left, today
// included, by the same rule, and never none while something is left;
// empty without a limit.
void TodayAllowanceText(const Forecast& forecast, char (&text)[64]);

// "Бесплатно за период: N Мб", the free hours' bytes of the current
// period; empty when there are none.
void FreeTrafficText(int64_t bytes, char (&text)[64]);

// "Период DD.MM.YYYY – DD.MM.YYYY" above the chart.
void ChartTitle(const PeriodSummary& period, char (&text)[64]);
