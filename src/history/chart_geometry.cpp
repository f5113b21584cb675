#include "history/chart_geometry.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/statistics_text.h"

namespace {

// The row of `value` on a scale whose top is `scale` bytes.
int32_t RowOf(int64_t value, int64_t scale, int32_t top, int32_t bottom) {
    if (value <= 0)
        return bottom;
    if (value >= scale)
        return top;
    // In doubles: years of traffic in bytes times a few hundred rows would
    // leave 64 bits.
    const double share = static_cast<double>(value) / static_cast<double>(scale);
    return bottom - static_cast<int32_t>(share * (bottom - top) + 0.5);
}

} // namespace

int64_t ChartScale(int64_t largest) {
    int64_t power = kBytesPerMB;
    for (;;) {
        static constexpr int64_t kSteps[] = {1, 2, 5};
        for (int64_t step : kSteps) {
            if (largest <= step * power)
                return step * power;
        }
        if (power > INT64_MAX / 100)
            return INT64_MAX;
        power *= 10;
    }
}

void ChartGridLabel(int64_t scale, int32_t line, char (&text)[24]) {
    // In tenths of a megabyte the steps are whole: the scale is whole
    // megabytes. A tenth is written where the step has one.
    const int64_t step = scale / kBytesPerMB * 10 / kChartGridSteps;
    FormatTenths(step * line, text, step % 10 != 0);
}

ChartGeometry LayOutChart(const DayHistory& history, int32_t periodStart, int32_t periodEnd,
                          int32_t lastShownDay, int64_t limitBytes, int32_t left, int32_t top,
                          int32_t right, int32_t bottom, const DayTraffic* reset) {
    ChartGeometry g{};
    g.Left = left;
    g.Top = top;
    g.Right = right;
    g.Bottom = bottom;
    g.DayCount = periodEnd - periodStart + 1;
    if (g.DayCount < 1)
        g.DayCount = 1;
    if (g.DayCount > kMaxChartDays)
        g.DayCount = kMaxChartDays;

    int64_t in[kMaxChartDays] = {};
    int64_t out[kMaxChartDays] = {};
    int64_t free[kMaxChartDays] = {};
    int64_t correction[kMaxChartDays] = {};
    int64_t running[kMaxChartDays] = {}; // the period's total at the end of each day
    int64_t largestDay = 0;
    int64_t runningAtEnd = 0;
    for (int32_t i = LowerBoundDay(history, periodStart); i < history.Count; ++i) {
        const int32_t d = history.Days[i].Day - periodStart;
        if (d >= g.DayCount)
            break;
        const DayTraffic& t = history.Days[i];
        in[d] = t.In;
        out[d] = t.Out;
        free[d] = AddSaturated(t.FreeIn, t.FreeOut);
        correction[d] = t.Correction;
        g.HasFree = g.HasFree || free[d] > 0;
    }
    // From a reset inside the period the line counts what the counters do.
    const bool resetIn = reset != nullptr && reset->Day >= periodStart && reset->Day <= periodEnd;
    const int32_t resetAt = resetIn ? reset->Day - periodStart : -1;
    const int64_t resetBilled = resetIn ? reset->In + reset->Out + reset->Correction : 0;
    for (int32_t d = 0; d < g.DayCount; ++d) {
        const int64_t day = AddSaturated(in[d], out[d]);
        const int64_t bar = AddSaturated(day, free[d]);
        if (bar > largestDay)
            largestDay = bar;
        // What the operator bills: the free bytes out, the corrections in.
        int64_t billed = d < resetAt ? 0 : AddSaturated(day, correction[d]);
        if (d == resetAt)
            billed -= resetBilled;
        running[d] = AddSaturated(d > 0 ? running[d - 1] : 0, billed);
        if (running[d] < 0)
            running[d] = 0;
        if (periodStart + d <= lastShownDay)
            runningAtEnd = running[d];
    }
    g.RunningTotal = runningAtEnd;
    g.DayScale = ChartScale(largestDay);
    g.HasLimit = limitBytes > 0;
    g.LimitBytes = limitBytes;
    g.PeriodScale = ChartScale(runningAtEnd > limitBytes ? runningAtEnd : limitBytes);
    if (g.HasLimit)
        g.LimitY = RowOf(limitBytes, g.PeriodScale, top, bottom);

    const int32_t width = right - left;
    g.Points[0] = ChartPoint{left, bottom};
    g.PointCount = 1;
    for (int32_t d = 0; d < g.DayCount; ++d) {
        ChartBar& b = g.Bars[d];
        const int32_t slotLeft = left + width * d / g.DayCount;
        const int32_t slotRight = left + width * (d + 1) / g.DayCount;
        // A gap of a fifth of the slot between bars, at least one pixel.
        const int32_t gap = (slotRight - slotLeft) / 5 > 0 ? (slotRight - slotLeft) / 5 : 1;
        b.Left = slotLeft + gap / 2 + gap % 2;
        b.Right = slotRight - gap / 2;
        if (b.Right <= b.Left)
            b.Right = b.Left + 1;
        b.InTop = RowOf(in[d], g.DayScale, top, bottom);
        b.OutTop = RowOf(AddSaturated(in[d], out[d]), g.DayScale, top, bottom);
        b.FreeTop =
            RowOf(AddSaturated(AddSaturated(in[d], out[d]), free[d]), g.DayScale, top, bottom);
        if (periodStart + d <= lastShownDay)
            g.Points[g.PointCount++] =
                ChartPoint{slotRight, RowOf(running[d], g.PeriodScale, top, bottom)};
    }
    return g;
}
