#include "app/win32/statistics_chart.h"

#include "base/number_format.h"
#include "history/calendar.h"
#include "history/chart_geometry.h"
#include "history/periods.h"
#include "history/statistics_text.h"
#include "platform/win32/screen_scale.h"

#include <cstddef>
#include <cstring>

const char kChartDayScaleCaption[] = "Мб в день";
const char kChartPeriodScaleCaption[] = "Мб с начала периода";

namespace {

// The chart's margins, marks and gaps are the design's at the screen's scale.
int32_t S(int32_t length) {
    return win32::Scaled(length);
}

// The device context the chart is painting into, for its helpers.
HDC g_ChartDc;

HFONT ChartFont() {
    return win32::ControlFont();
}

void FillBox(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour) {
    if (right <= left || bottom <= top)
        return;
    RECT r{left, top, right, bottom};
    SetBkColor(g_ChartDc, colour);
    ExtTextOutA(g_ChartDc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// The chart's texts stand on what is painted under them: the device context
// draws them transparent.
void TextAt(int32_t x, int32_t y, const char* text, UINT align, COLORREF colour) {
    SetTextColor(g_ChartDc, colour);
    SetTextAlign(g_ChartDc, align);
    ExtTextOutA(g_ChartDc, x, y, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
}

int32_t TextWidth(const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(g_ChartDc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

// The legend, ending at `right`; the free hours' entry only for a period
// that has their bytes.
void PaintLegend(int32_t right, int32_t y, bool withFree) {
    struct Entry {
        COLORREF Colour;
        const char* Text;
    };
    static constexpr Entry kEntries[] = {{kChartIncoming, "Входящий"},
                                         {kChartOutgoing, "Исходящий"},
                                         {kChartRunning, "Нарастающий итог"},
                                         {kChartLimit, "Лимит"},
                                         {kChartFree, "Бесплатно"}};
    const int32_t box = S(10), gap = S(14), boxTop = y + S(3);
    // From the last entry leftwards: each takes its box, its gap and its text.
    int32_t x = right + box;
    for (int32_t i = withFree ? 4 : 3; i >= 0; --i) {
        const Entry& e = kEntries[i];
        x -= gap + TextWidth(e.Text) + box;
        FillBox(x, boxTop, x + box, boxTop + box, e.Colour);
        TextAt(x + gap, y, e.Text, TA_LEFT | TA_TOP, RGB(0, 0, 0));
    }
}

// A line one pixel high across the plot.
void PaintRule(const ChartGeometry& g, int32_t y, COLORREF colour) {
    FillBox(g.Left, y, g.Right, y + 1, colour);
}

// The line's points are handed to GDI as they are laid out.
static_assert(sizeof(ChartPoint) == sizeof(POINT) && offsetof(ChartPoint, Y) == offsetof(POINT, y));

void PaintPlot(const ChartGeometry& g, int32_t periodStart) {
    const int32_t height = g.Bottom - g.Top;
    for (int32_t i = 1; i < kChartGridSteps; ++i)
        PaintRule(g, g.Top + height * i / kChartGridSteps, kChartGrid);
    for (int32_t d = 0; d < g.DayCount; ++d) {
        const ChartBar& b = g.Bars[d];
        FillBox(b.Left, b.InTop, b.Right, g.Bottom, kChartIncoming);
        FillBox(b.Left, b.OutTop, b.Right, b.InTop, kChartOutgoing);
        FillBox(b.Left, b.FreeTop, b.Right, b.OutTop, kChartFree);
        // Every other day's number under its bar, and the first.
        if (d % 2 == 0) {
            const CivilDate date = DateOfDay(periodStart + d);
            TextAt((b.Left + b.Right) / 2, g.Bottom + S(2), FormatDecimal(date.Day).Text,
                   TA_CENTER | TA_TOP, RGB(90, 90, 90));
        }
    }
    PaintRule(g, g.Bottom, RGB(120, 120, 120));
    if (g.HasLimit)
        PaintRule(g, g.LimitY, kChartLimit);
    if (g.PointCount > 1) {
        HPEN pen = CreatePen(PS_SOLID, S(2), kChartRunning);
        HGDIOBJ old = SelectObject(g_ChartDc, pen);
        Polyline(g_ChartDc, reinterpret_cast<const POINT*>(g.Points), g.PointCount);
        SelectObject(g_ChartDc, old);
        DeleteObject(pen);
    }
    // Each gridline's value on both scales: the days' on the left, the
    // running total's on the right, each in its series' colour.
    char text[24];
    const int32_t gap = S(4), lift = S(6);
    for (int32_t i = 0; i <= kChartGridSteps; ++i) {
        const int32_t y = g.Bottom - height * i / kChartGridSteps - lift;
        ChartGridLabel(g.DayScale, i, text);
        TextAt(g.Left - gap, y, text, TA_RIGHT | TA_TOP, kChartIncoming);
        ChartGridLabel(g.PeriodScale, i, text);
        TextAt(g.Right + gap, y, text, TA_LEFT | TA_TOP, kChartRunning);
    }
    // The limit's value at its line's right end, above it where there is
    // room, else below.
    if (g.HasLimit) {
        char limit[48];
        JoinText(limit, "Лимит ", FormatMB(g.LimitBytes).Text, " Мб");
        const int32_t above = g.LimitY - S(14);
        const int32_t y = above >= g.Top ? above : g.LimitY + S(2);
        TextAt(g.Right - S(4), y, limit, TA_RIGHT | TA_TOP, kChartLimit);
    }
}

// What each scale measures, above it.
void PaintScaleCaptions(const RECT& area, const ChartGeometry& g) {
    const int32_t y = g.Top - S(20);
    TextAt(area.left + S(8), y, kChartDayScaleCaption, TA_LEFT | TA_TOP, kChartIncoming);
    TextAt(area.right - S(8), y, kChartPeriodScaleCaption, TA_RIGHT | TA_TOP, kChartRunning);
}

} // namespace

void PaintHistoryChart(HDC dc, const RECT& area, const DayHistory& history, int32_t periodStart,
                       int32_t periodEnd, int32_t lastShownDay, int64_t limitBytes,
                       const DayTraffic* reset) {
    g_ChartDc = dc;
    HGDIOBJ oldFont = SelectObject(dc, ChartFont());
    SetBkMode(dc, TRANSPARENT);
    FillBox(area.left, area.top, area.right, area.bottom, kChartBack);
    const RECT plot = ChartPlotRect(area);
    const ChartGeometry g = LayOutChart(history, periodStart, periodEnd, lastShownDay, limitBytes,
                                        plot.left, plot.top, plot.right, plot.bottom, reset);
    PaintLegend(area.right - S(8), area.top + S(4), g.HasFree);
    PaintScaleCaptions(area, g);
    PaintPlot(g, periodStart);
    SelectObject(dc, oldFont);
}

RECT ChartPlotRect(const RECT& area) {
    return RECT{area.left + S(60), area.top + S(42), area.right - S(60), area.bottom - S(20)};
}
