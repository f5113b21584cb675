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
// `resetDay` is the day of the last reset by hand, -1 for none.
PeriodColumns PeriodLineColumns(const PeriodSummary& period, int32_t resetDay);

struct SummaryText {
    char Used[64];
    char Left[64];
    char DaysLeft[64];
    char PerDay[64];
    char Forecast[96];
};
SummaryText ForecastSummary(const Forecast& forecast);

// Megabytes with one decimal after a comma ("12,3"), truncated.
void FormatMBTenths(int64_t bytes, char (&text)[24]);
// A figure of the summary: with one decimal below 100 MB, whole above.
void FormatMBFigure(int64_t bytes, char (&text)[24]);

// "Бесплатно за период: N Мб", the free hours' bytes of the current
// period; empty when there are none.
void FreeTrafficText(int64_t bytes, char (&text)[64]);

// "Период DD.MM.YYYY – DD.MM.YYYY" above the chart.
void ChartTitle(const PeriodSummary& period, char (&text)[64]);
