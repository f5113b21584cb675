#pragma once
// Where the statistics window's chart puts things: one stacked bar per day
// of the shown period (incoming below, outgoing above it, the free hours'
// bytes on top, on the daily scale),
// the period's running total as a line and the limit as a level line (on
// the period's scale). Pixels, y growing downwards, as the window paints.

#include "history/day_history.h"

#include <cstdint>

constexpr int32_t kMaxChartDays = 31;

struct ChartBar {
    int32_t Left, Right; // columns [Left, Right)
    int32_t FreeTop;     // the free hours' bytes: rows [FreeTop, OutTop)
    int32_t OutTop;      // outgoing: rows [OutTop, InTop)
    int32_t InTop;       // incoming: rows [InTop, Bottom)
};

struct ChartPoint {
    int32_t X, Y;
};

// Its 64-bit fields are aligned to 4 bytes, as the i686 stack is: the
// function that holds one needs no frame aligned to 8 for it.
#pragma pack(push, 4)
struct ChartGeometry {
    int32_t Left, Top, Right, Bottom; // the plot area, [Left, Right) x [Top, Bottom)
    int32_t DayCount;
    ChartBar Bars[kMaxChartDays];
    bool HasFree;       // a day of the period has bytes of the free hours
    int32_t PointCount; // the billed total at the end of each day to the last shown
    ChartPoint Points[kMaxChartDays + 1];
    int64_t RunningTotal; // the billed total at the end of the last shown day
    bool HasLimit;
    int32_t LimitY;
    int64_t LimitBytes;
    int64_t DayScale;    // bytes at the top of the plot, for the bars
    int64_t PeriodScale; // bytes at the top of the plot, for the line and the limit
};
#pragma pack(pop)

// `lastShownDay` ends the line (today, for the current period); `limitBytes`
// 0 means no limit line. A reset of the counters inside the period (`reset`:
// its day and what that day counted before it; may be null) starts the
// running total again from 0, as the counters do; the bars keep the days.
ChartGeometry LayOutChart(const DayHistory& history, int32_t periodStart, int32_t periodEnd,
                          int32_t lastShownDay, int64_t limitBytes, int32_t left, int32_t top,
                          int32_t right, int32_t bottom, const DayTraffic* reset = nullptr);

// The scale for a largest value: 1, 2 or 5 times a power of ten megabytes,
// at least 1 MB.
int64_t ChartScale(int64_t largest);

// The gridlines divide each scale into this many steps: a fifth of 1, 2 or
// 5 times a power of ten is a round figure that its label shows exactly.
constexpr int32_t kChartGridSteps = 5;
// The value of gridline `line` (0 at the bottom) on a scale of `scale`
// bytes, as the window's figures are written.
void ChartGridLabel(int64_t scale, int32_t line, char (&text)[24]);
