#include "history/chart_geometry.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/statistics_text.h"

namespace {

// The row of `value` in the plot of `g`, on the period's scale or the days'.
// In doubles: years of traffic in bytes times a few hundred rows would leave
// 64 bits. A share of 1 or more is the top: at most a rounding above what
// the value itself would give, and the row of 1 is the top anyway.
int32_t RowOf(const ChartGeometry& g, const int64_t& value, bool onPeriodScale) {
    const double share = static_cast<double>(value) /
                         static_cast<double>(onPeriodScale ? g.PeriodScale : g.DayScale);
    if (share <= 0)
        return g.Bottom;
    if (share >= 1)
        return g.Top;
    return g.Bottom - static_cast<int32_t>(share * (g.Bottom - g.Top) + 0.5);
}

} // namespace

int64_t ChartScale(int64_t largest) {
    // 1, 2 and 5 MB, then ten times each in turn; past five times a power of
    // ten above a hundredth of the range, the top of the range.
    int64_t scale = kBytesPerMB;
    for (int32_t step = 0; largest > scale; ++step) {
        if (step % 3 == 2 && scale > INT64_MAX / 100 * 5)
            return INT64_MAX;
        scale = step % 3 == 1 ? scale / 2 * 5 : scale * 2;
    }
    return scale;
}

void ChartGridLabel(int64_t scale, int32_t line, char (&text)[24]) {
    // In tenths of a megabyte the steps are whole: the scale is whole
    // megabytes. A tenth is written where the step has one.
    static_assert(10 % kChartGridSteps == 0);
    const int64_t step =
        static_cast<int64_t>(static_cast<uint64_t>(scale) / kBytesPerMB * (10 / kChartGridSteps));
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
    int32_t count = periodEnd - periodStart + 1;
    if (count < 1)
        count = 1;
    if (count > kMaxChartDays)
        count = kMaxChartDays;
    g.DayCount = count;
    const int32_t lastShown = lastShownDay - periodStart; // the line's last day, from 0

    // Each day's bar by the tops of its parts, and what the operator bills
    // for it: the free bytes out, the corrections in. That becomes the
    // period's total at the end of the day.
    // Packed as ChartGeometry is: no frame of its own to align.
#pragma pack(push, 4)
    struct Stack {
        int64_t In, Sent, All;
        int64_t Billed;
    };
#pragma pack(pop)
    Stack days[kMaxChartDays] = {};
    int64_t largestDay = 0;
    for (int32_t i = LowerBoundDay(history, periodStart); i < history.Count; ++i) {
        const DayTraffic& t = history.Days[i];
        const int32_t d = t.Day - periodStart;
        if (d >= count)
            break;
        Stack& s = days[d];
        const int64_t free = AddSaturated(t.FreeIn, t.FreeOut);
        if (free > 0)
            g.HasFree = true;
        s.In = t.In;
        s.Sent = AddSaturated(t.In, t.Out);
        s.All = AddSaturated(s.Sent, free);
        s.Billed = AddSaturated(s.Sent, t.Correction);
        if (s.All > largestDay)
            largestDay = s.All;
    }
    // From a reset inside the period the line counts what the counters do.
    int32_t resetAt = -1;
    int64_t resetBilled = 0;
    if (reset != nullptr && reset->Day >= periodStart && reset->Day <= periodEnd) {
        resetAt = reset->Day - periodStart;
        resetBilled = reset->In + reset->Out + reset->Correction;
    }
    int64_t running = 0;
    for (int32_t d = 0; d < count; ++d) {
        int64_t billed = d < resetAt ? 0 : days[d].Billed;
        if (d == resetAt)
            billed -= resetBilled;
        running = AddSaturated(running, billed);
        if (running < 0)
            running = 0;
        days[d].Billed = running;
        if (d <= lastShown)
            g.RunningTotal = running;
    }
    g.DayScale = ChartScale(largestDay);
    g.HasLimit = limitBytes > 0;
    g.LimitBytes = limitBytes;
    g.PeriodScale = ChartScale(g.RunningTotal > limitBytes ? g.RunningTotal : limitBytes);
    if (g.HasLimit)
        g.LimitY = RowOf(g, limitBytes, true);

    const int32_t width = right - left;
    g.Points[0] = ChartPoint{left, bottom};
    g.PointCount = 1;
    int32_t slotLeft = left;
    for (int32_t d = 0; d < count; ++d) {
        ChartBar& b = g.Bars[d];
        const Stack& s = days[d];
        const int32_t slotRight = left + width * (d + 1) / count;
        // A gap of a fifth of the slot between bars, at least one pixel.
        const int32_t gap = (slotRight - slotLeft) / 5 > 0 ? (slotRight - slotLeft) / 5 : 1;
        b.Left = slotLeft + gap / 2 + gap % 2;
        b.Right = slotRight - gap / 2;
        if (b.Right <= b.Left)
            b.Right = b.Left + 1;
        b.InTop = RowOf(g, s.In, false);
        b.OutTop = RowOf(g, s.Sent, false);
        b.FreeTop = RowOf(g, s.All, false);
        if (d <= lastShown)
            g.Points[g.PointCount++] = ChartPoint{slotRight, RowOf(g, s.Billed, true)};
        slotLeft = slotRight;
    }
    return g;
}
