#pragma once
// The texts of the statistics window: the columns of a period's line and the
// current period's summary.

#include "history/forecast.h"
#include "history/periods.h"

#include <cstdint>

struct PeriodColumns {
    char Start[12]; // DD.MM.YYYY
    char In[24];    // MB
    char Out[24];
    char Total[24];
};
PeriodColumns PeriodLineColumns(const PeriodSummary& period);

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

// "Период DD.MM.YYYY – DD.MM.YYYY" above the chart.
void ChartTitle(const PeriodSummary& period, char (&text)[64]);
