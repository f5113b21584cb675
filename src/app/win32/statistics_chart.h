#pragma once
// The statistics window's chart: a period's days as bars, the period's
// running total as a line, the limit, the scales and the legend, painted
// with GDI into any device context.

#include "history/day_history.h"

#include <windows.h>

#include <cstdint>

// The chart of the days [periodStart, periodEnd] into `area` of `dc`; the
// running total's line ends with `lastShownDay`; no limit line when
// `limitBytes` is 0.
void PaintHistoryChart(HDC dc, const RECT& area, const DayHistory& history, int32_t periodStart,
                       int32_t periodEnd, int32_t lastShownDay, int64_t limitBytes,
                       const DayTraffic* reset = nullptr);

// Where the plot lies in the chart's `area`: the scales' values beside it,
// the legend and the scales' captions above it, the days' numbers below.
RECT ChartPlotRect(const RECT& area);

extern const char kChartDayScaleCaption[];
extern const char kChartPeriodScaleCaption[];

// Colours of the chart.
constexpr COLORREF kChartIncoming = RGB(45, 110, 220);
constexpr COLORREF kChartOutgoing = RGB(70, 175, 80);
constexpr COLORREF kChartFree = RGB(160, 160, 175); // the free hours' bytes
constexpr COLORREF kChartRunning = RGB(210, 30, 30);
constexpr COLORREF kChartLimit = RGB(240, 140, 0);
constexpr COLORREF kChartBack = RGB(255, 255, 255);
constexpr COLORREF kChartGrid = RGB(225, 225, 225);
