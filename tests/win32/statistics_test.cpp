// The history on a real Win32: history.csv replaced whole however a save is
// cut short, the statistics window's chart painted into memory and read
// back, the export beside the program's own file, and the window's list and
// summary over a known history.

#include "app/commands.h"
#include "app/win32/program_windows.h"
#include "app/win32/statistics_window.h"
#include "history/calendar.h"
#include "history/chart_geometry.h"
#include "history/export_text.h"
#include "history/history_file.h"
#include "history/history_text.h"
#include "history/statistics_text.h"
#include "history/traffic_history.h"
#include "menuskin_pixels.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "store/app_state.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t MB = 1048576;

int32_t D(int32_t y, int32_t m, int32_t d) {
    return DayNumber(CivilDate{y, m, d});
}

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether `text` is the whole file of one of history_saver's saves.
bool IsOneWholeSave(const std::string& text) {
    const std::string header = "date,in_bytes,out_bytes\r\n";
    if (text.compare(0, header.size(), header) != 0)
        return false;
    HistoryReader reader;
    reader.Feed(text.data(), text.size());
    reader.Finish();
    if (reader.Skipped != 0 || reader.Days.Count == 0 || text.back() != '\n')
        return false;
    const int64_t n = reader.Days.Days[0].In;
    if (reader.Days.Count != n % 4000 + 1)
        return false;
    for (int32_t i = 0; i < reader.Days.Count; ++i)
        if (reader.Days.Days[i].Day != 20000 + i || reader.Days.Days[i].In != n ||
            reader.Days.Days[i].Out != n)
            return false;
    return true;
}

TEST(HistoryFile, AKillAtAnyInstantLeavesTheOldFileOrTheNewOneWhole) {
    const std::string path = TempPath("pelmora-kill-loop.csv");
    DeleteFileA(path.c_str());
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string saver = exe;
    saver = saver.substr(0, saver.find_last_of('\\') + 1) + "history_saver.exe";
    // Starting a process under a loaded Wine can take longer than any
    // fixed pause, so each round's kill is timed from the saver's first
    // save, not from its start.
    const std::string event = "pelmora-saver-" + std::to_string(GetCurrentProcessId());
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    ASSERT_NE(started, nullptr);
    for (int round = 0; round < 25; ++round) {
        ResetEvent(started);
        std::string command = "\"" + saver + "\" \"" + path + "\" " + event;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &pi));
        const DWORD waited = WaitForSingleObject(started, 60000);
        Sleep((round * 37) % 120);
        TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        ASSERT_EQ(waited, WAIT_OBJECT_0) << "round " << round << ": no first save in 60 s";
        const std::string text = ReadAll(path);
        EXPECT_TRUE(IsOneWholeSave(text)) << "round " << round << ", " << text.size() << " bytes";
    }
    CloseHandle(started);
    DeleteFileA(path.c_str());
    DeleteFileA((path + ".new").c_str());
}

TEST(HistoryFile, AReplaceRefusedLeavesTheOldFile) {
    const std::string path = TempPath("pelmora-refused.csv");
    DayHistory days;
    AddDayTraffic(days, D(2027, 1, 1), 1, 2);
    ASSERT_EQ(WriteHistoryFile(path.c_str(), days), HistoryWrite::Written);
    const std::string old = ReadAll(path);
    EXPECT_EQ(old, "date,in_bytes,out_bytes\r\n2027-01-01,1,2\r\n");
    // Held open without delete sharing, as an editor holds it.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    AddDayTraffic(days, D(2027, 1, 2), 3, 4);
    EXPECT_EQ(WriteHistoryFile(path.c_str(), days), HistoryWrite::NotReplaced);
    CloseHandle(holder);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(path.c_str());
    ClearDayHistory(days);
}

// ---- the chart ----------------------------------------------------------------

using menuskin_test::Canvas;

COLORREF At(const Canvas& c, int x, int y) {
    return static_cast<COLORREF>(c.At(x, y));
}

// Pixels of colour `colour` in [left, right) x [top, bottom).
int Count(const Canvas& c, COLORREF colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += At(c, x, y) == colour;
    return n;
}

class Chart : public ::testing::Test {
  protected:
    void SetUp() override {
        // April: 30 days. Day 3 incoming only, day 10 both ways, day 30 the
        // period's last.
        AddDayTraffic(history, D(2027, 3, 31), 99 * MB, 99 * MB); // the period before
        AddDayTraffic(history, D(2027, 4, 3), 40 * MB, 0);
        AddDayTraffic(history, D(2027, 4, 10), 10 * MB, 30 * MB);
        AddDayTraffic(history, D(2027, 4, 30), 1 * MB, 1 * MB);
        AddDayTraffic(history, D(2027, 5, 1), 99 * MB, 99 * MB); // the period after
    }
    void TearDown() override { ClearDayHistory(history); }
    DayHistory history;
    const RECT area{0, 0, 560, 240};
    // The plot inside the chart, as PaintHistoryChart lays it out.
    ChartGeometry Layout(int32_t lastShown, int64_t limit) const {
        const RECT plot = ChartPlotRect(area);
        return LayOutChart(history, D(2027, 4, 1), D(2027, 4, 30), lastShown, limit, plot.left,
                           plot.top, plot.right, plot.bottom);
    }
};

TEST_F(Chart, EachDayIsAStackedBarOfItsOwnBytes) {
    Canvas c(560, 240);
    // No line (shown to before the period) and no limit: only the bars.
    PaintHistoryChart(c.Dc, area, history, D(2027, 4, 1), D(2027, 4, 30), D(2027, 3, 31), 0);
    const ChartGeometry g = Layout(D(2027, 3, 31), 0);
    ASSERT_EQ(g.DayCount, 30);
    EXPECT_EQ(g.DayScale, 50 * MB); // the largest day, 40 MB, on a scale of 50
    const int plotHeight = g.Bottom - g.Top;

    const ChartBar& third = g.Bars[2];
    const ChartBar& tenth = g.Bars[9];
    const ChartBar& last = g.Bars[29];
    EXPECT_EQ(g.Bottom - third.InTop, (plotHeight * 4 + 2) / 5); // 40 of 50 MB
    EXPECT_EQ(third.OutTop, third.InTop);
    EXPECT_EQ(g.Bottom - tenth.InTop, (plotHeight + 2) / 5);      // 10 of 50
    EXPECT_EQ(g.Bottom - tenth.OutTop, (plotHeight * 4 + 2) / 5); // 10 + 30 of 50

    const int width = third.Right - third.Left;
    EXPECT_GE(width, 10);
    const int inPixels = width * (g.Bottom - third.InTop) + width * (g.Bottom - tenth.InTop) +
                         width * (g.Bottom - last.InTop);
    const int outPixels = width * (tenth.InTop - tenth.OutTop) + width * (last.InTop - last.OutTop);
    EXPECT_EQ(Count(c, kChartIncoming, g.Left, g.Top, g.Right, g.Bottom), inPixels);
    EXPECT_EQ(Count(c, kChartOutgoing, g.Left, g.Top, g.Right, g.Bottom), outPixels);
    // Between the bars and on days without traffic: the background.
    EXPECT_EQ(At(c, third.Left - 1, g.Bottom - 2), kChartBack);
    EXPECT_EQ(At(c, (g.Bars[4].Left + g.Bars[4].Right) / 2, g.Bottom - 2), kChartBack);
    EXPECT_EQ(At(c, third.Left, g.Bottom - 1), kChartIncoming);
    // Above the bar: the background, or the gridline of 40 MB that runs there.
    const COLORREF above = At(c, third.Left, third.InTop - 1);
    EXPECT_TRUE(above == kChartBack || above == kChartGrid) << above;
    EXPECT_EQ(At(c, tenth.Right - 1, tenth.OutTop), kChartOutgoing);
    EXPECT_EQ(At(c, tenth.Right - 1, tenth.InTop), kChartIncoming);
}

TEST_F(Chart, TheRunningTotalClimbsToTheLastShownDayAndTheLimitIsALevelLine) {
    Canvas c(560, 240);
    PaintHistoryChart(c.Dc, area, history, D(2027, 4, 1), D(2027, 4, 30), D(2027, 4, 20), 200 * MB);
    const ChartGeometry g = Layout(D(2027, 4, 20), 200 * MB);
    EXPECT_EQ(g.PeriodScale, 200 * MB); // the limit is above the 80 MB counted
    ASSERT_TRUE(g.HasLimit);
    EXPECT_EQ(g.LimitY, g.Top);
    EXPECT_EQ(g.PointCount, 21); // the start and the end of each of 20 days
    // The limit's row is its colour wherever no bar or line crosses it.
    EXPECT_GT(Count(c, kChartLimit, g.Left, g.LimitY, g.Right, g.LimitY + 1),
              (g.Right - g.Left) * 9 / 10);
    // The line: red at the end of day 20 at 80 of 200 MB; none after it.
    const ChartPoint end = g.Points[20];
    EXPECT_EQ(g.Bottom - end.Y, ((g.Bottom - g.Top) * 2 + 2) / 5);
    EXPECT_GT(Count(c, kChartRunning, end.X - 2, end.Y - 2, end.X + 2, end.Y + 2), 0);
    EXPECT_EQ(Count(c, kChartRunning, end.X + 3, g.Top, g.Right, g.Bottom), 0);
    EXPECT_GT(Count(c, kChartRunning, g.Left, g.Top, end.X, g.Bottom), 100);
}

// ---- the window and the export -----------------------------------------------------

class Statistics : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        InitCommonControls();
        CreateProgramWindow(platform::kStatisticsWindow);
        BuildStatisticsWindow();
    }
    void SetUp() override {
        g_AppState = AppState{};
        g_AppState.LimitEnabled = 1;
        g_AppState.LimitMB = 1000;
        LoadTrafficHistory();
        ClearDayHistory(g_History);
    }
    static HWND Window() { return win32::WindowHandle(platform::kStatisticsWindow); }
    static std::string Text(int32_t id) {
        char text[256] = {};
        GetDlgItemTextA(Window(), id, text, sizeof text);
        return text;
    }
    static std::vector<std::string> Rows() {
        HWND list = GetDlgItem(Window(), kCtlStatPeriods);
        std::vector<std::string> rows;
        const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::string row;
            for (int column = 0; column < 4; ++column) {
                char cell[64] = {};
                LVITEMA item{};
                item.iSubItem = column;
                item.pszText = cell;
                item.cchTextMax = sizeof cell;
                SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(&item));
                row += (column > 0 ? " " : "") + std::string(cell);
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(Statistics, TheExportHoldsTheSameBytesAsTheProgramsOwnFile) {
    AddDayTraffic(g_History, D(2026, 12, 30), 123456789, 42);
    AddDayTraffic(g_History, D(2026, 12, 31), 0, 7);
    SaveTrafficHistory(HistoryFold::Now); // as an export does
    const std::string exported = TempPath("pelmora-export.csv");
    ASSERT_TRUE(ExportHistoryTo(exported.c_str(), HistoryLayout::Plain));
    const std::string own = ReadAll(HistoryFilePath());
    EXPECT_EQ(own, "date,in_bytes,out_bytes\r\n2026-12-30,123456789,42\r\n2026-12-31,0,7\r\n");
    EXPECT_EQ(ReadAll(exported), own);
    // The spreadsheet's layout, which the dialog offers first.
    ASSERT_TRUE(ExportHistoryTo(exported.c_str(), HistoryLayout::Spreadsheet));
    EXPECT_EQ(ReadAll(exported), std::string(kSpreadsheetHeader) +
                                     "\r\n30.12.2026;117,74;0,00;117,74;0,00;0,00;0,00;\r\n"
                                     "31.12.2026;0,00;0,00;0,00;0,00;0,00;0,00;\r\n");
    EXPECT_EQ(ReadAll(HistoryFilePath()), own);
    // history.csv lives in the application data folder, in "Pelmora".
    char appData[MAX_PATH];
    GetEnvironmentVariableA("APPDATA", appData, MAX_PATH);
    EXPECT_EQ(std::string(HistoryFilePath()), std::string(appData) + "\\Pelmora\\history.csv");
    DeleteFileA(exported.c_str());
}

// A figure as the window writes it.
// A figure with its unit, as the list and the summary write it.
std::string Figure(int64_t bytes) {
    char text[24];
    FormatAmountFigure(bytes, text);
    return text;
}

TEST_F(Statistics, ThePeriodsNewestFirstAndTheCurrentPeriodsForecast) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int32_t today = D(now.wYear, now.wMonth, now.wDay);
    const int32_t first = D(now.wYear, now.wMonth, 1);
    const int32_t older = first - 40; // a day of an older month
    AddDayTraffic(g_History, older, 5 * MB, 0);
    for (int32_t d = first; d <= today; ++d)
        AddDayTraffic(g_History, d, 30 * MB, 10 * MB);
    const int32_t days = today - first + 1;
    // The counters counted this period's days (a new period reset them).
    g_AppState.TotalAll = 40 * days * MB;
    g_AppState.TotalIn = 30 * days * MB;
    g_AppState.TotalOut = 10 * days * MB;

    OpenStatistics();
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::string(FormatDayDotted(first).Text) + " " + Figure(30 * days * MB) +
                           " " + Figure(10 * days * MB) + " " + Figure(40 * days * MB));
    const CivilDate o = DateOfDay(older);
    EXPECT_EQ(rows[1],
              std::string(FormatDayDotted(D(o.Year, o.Month, 1)).Text) + " 5,0 Мб 0,0 Мб 5,0 Мб");
    // The period's total and the one used are one figure.
    EXPECT_EQ(Text(kCtlStatUsed), "Использовано: " + Figure(40 * days * MB));
    EXPECT_EQ(Text(kCtlStatPerDay),
              "В среднем за день (" + std::to_string(days) + " дн.): 40,0 Мб");
    // 1000 MB at 40 a day: the 25th day, if the month has it; used up once
    // the whole megabytes are above the limit, as the popup and the balloons
    // have it (on the 25th itself, exactly 1000 MB, not yet).
    const int32_t monthDays = DaysInMonth(now.wYear, now.wMonth);
    if (40 * days > 1000) {
        EXPECT_EQ(Text(kCtlStatForecast), "Лимит уже исчерпан");
    } else if (days == 1) {
        EXPECT_EQ(Text(kCtlStatForecast), "Прогноз будет после первого полного дня");
    } else if (monthDays >= 25) {
        EXPECT_EQ(Text(kCtlStatForecast),
                  std::string("Лимит будет исчерпан примерно ") + FormatDayDotted(first + 24).Text);
    }
    EXPECT_EQ(Text(kCtlStatPeriodDay), "0");

    // The start day typed in: kept, and the periods counted from it.
    SetDlgItemTextA(Window(), kCtlStatPeriodDay, "20");
    HandleStatisticsNotification(kCtlStatPeriodDay, EN_CHANGE);
    EXPECT_EQ(g_AppState.PeriodDay, 20);
    EXPECT_EQ(Rows().size(), now.wDay >= 20 ? 3u : 2u);
    SetDlgItemTextA(Window(), kCtlStatPeriodDay, "45"); // no such day: put back
    HandleStatisticsNotification(kCtlStatPeriodDay, EN_CHANGE);
    EXPECT_EQ(g_AppState.PeriodDay, 20);
    EXPECT_EQ(Text(kCtlStatPeriodDay), "20");
    ShowWindow(Window(), SW_HIDE);
}

TEST_F(Statistics, ItsRefreshTimerRunsOnlyWhileItIsShown) {
    // KillTimer finds only a timer that runs (the refresh timer is number 1).
    OpenStatistics();
    ShowWindow(Window(), SW_HIDE);
    EXPECT_FALSE(KillTimer(Window(), 1)); // hidden: nothing wakes the program for it
    OpenStatistics();
    EXPECT_TRUE(KillTimer(Window(), 1));
    ShowWindow(Window(), SW_HIDE);
}

TEST_F(Statistics, ThirtyYearsListTheirPeriodsARefreshRepaintsOnlyWhatChangedAndACloseGivesBack) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int32_t today = D(now.wYear, now.wMonth, now.wDay);
    for (int32_t d = today - 30 * 365; d <= today; ++d)
        AddDayTraffic(g_History, d, MB, MB);
    OpenStatistics();
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 240u); // twenty years of months: as many as the list keeps
    const int32_t first = D(now.wYear, now.wMonth, 1);
    EXPECT_EQ(rows[0], std::string(FormatDayDotted(first).Text) + " " +
                           Figure((today - first + 1) * MB) + " " +
                           Figure((today - first + 1) * MB) + " " +
                           Figure(2 * (today - first + 1) * MB));

    HWND list = GetDlgItem(Window(), kCtlStatPeriods);
    UpdateWindow(Window());
    RefreshStatistics(); // nothing changed: nothing to paint again
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(list, &dirty, FALSE));
    EXPECT_FALSE(GetUpdateRect(Window(), &dirty, FALSE));
    AddDayTraffic(g_History, today, MB, 0);
    RefreshStatistics(); // today's bytes: the current period's row and the chart
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    ASSERT_TRUE(GetUpdateRect(list, &dirty, FALSE));
    EXPECT_EQ(dirty.top, row.top);
    EXPECT_EQ(dirty.bottom, row.bottom);
    EXPECT_TRUE(GetUpdateRect(Window(), &dirty, FALSE));
    EXPECT_EQ(Rows()[0].substr(0, 11), std::string(FormatDayDotted(first).Text) + " ");

    // Closed, its controls are gone; opened again, they are back.
    CloseStatistics();
    EXPECT_FALSE(IsWindowVisible(Window()));
    EXPECT_EQ(GetDlgItem(Window(), kCtlStatPeriods), nullptr);
    EXPECT_EQ(GetWindow(Window(), GW_CHILD), nullptr);
    OpenStatistics();
    EXPECT_EQ(Rows().size(), 240u);
    ShowWindow(Window(), SW_HIDE);
}

// Every text of the window at its longest fits its control, measured in the
// control's own font (the stock GUI font, whichever face Wine gives it): the
// largest figures, every forecast, every period's title, the start day's
// label in its two lines.
// "Уточнить" with the figure as an operator's page prints it: digit groups
// apart by a space of any kind, typed or pasted in UTF-16; a figure refused
// says why under the field and changes nothing.
TEST_F(Statistics, TheOperatorsFigureTakesDigitGroupsAndSaysWhyItRefusesOne) {
    OpenStatistics();
    const struct {
        const wchar_t* Typed;
        int64_t Total; // -1: refused, the total as it was
        const char* Note;
    } cases[] = {
        {L"1\u2009500,5", 1500 * MB + MB / 2, ""}, // a thin space
        {L"2\u00A0000.25", 2000 * MB + MB / 4, ""},
        {L"999999999999", -1, kOperatorFigureTooLarge},
        {L"1500\u041C", -1, kOperatorFigureNoFigure}, // a letter after the digits
        {L"1\u2009500", 1500 * MB, ""},
    };
    for (const auto& c : cases) {
        const int64_t before = g_AppState.TotalAll;
        SetWindowTextW(GetDlgItem(Window(), kCtlStatOperatorFigure), c.Typed);
        HandleStatisticsNotification(kCtlStatRefine, BN_CLICKED);
        EXPECT_EQ(g_AppState.TotalAll, c.Total < 0 ? before : c.Total) << c.Note;
        EXPECT_EQ(Text(kCtlStatOperatorNote), c.Note);
    }
    EXPECT_TRUE(KillTimer(Window(), 1));
    ShowWindow(Window(), SW_HIDE);
}

TEST_F(Statistics, EveryTextFitsItsControlAtItsLongest) {
    struct Longest {
        int32_t Id;
        std::vector<std::string> Texts;
    };
    std::vector<Longest> lines = {
        {kCtlStatUsed, {}},
        {kCtlStatLeft, {}},
        {kCtlStatDaysLeft, {}},
        {kCtlStatPerDay, {}},
        {kCtlStatForecast, {}},
        {kCtlStatPeriodTitle, {}},
        {kCtlStatToday, {}},
        {kCtlStatFree, {}},
        {kCtlStatOperatorLabel, {"По данным оператора, Мб:"}},
        {kCtlStatOperatorNote, {kOperatorFigureTooLarge, kOperatorFigureNoFigure}}};
    const int32_t first = D(2026, 1, 1);
    const int64_t used[] = {0, 99 * MB + MB - 1, 2147483647LL * MB, INT64_MAX};
    const int32_t limits[] = {1, 2147483647};
    for (int32_t start = first; start < first + 366; ++start) {
        const int32_t end = AddMonthsClamped(start, 1, 31) - 1;
        for (const int32_t today : {start, end})
            for (const int64_t u : used)
                for (const int32_t limit : limits)
                    for (const uint8_t enabled : {0, 1}) {
                        const Forecast f = ForecastPeriod(u, start, end, today, enabled, limit);
                        const SummaryText t = ForecastSummary(f);
                        char line[64];
                        TodayAllowanceText(f, line);
                        lines[6].Texts.push_back(line);
                        FreeTrafficText(u, line);
                        lines[7].Texts.push_back(line);
                        for (Longest& l : lines) {
                            const char* text = l.Id == kCtlStatUsed       ? t.Used
                                               : l.Id == kCtlStatLeft     ? t.Left
                                               : l.Id == kCtlStatDaysLeft ? t.DaysLeft
                                               : l.Id == kCtlStatPerDay   ? t.PerDay
                                               : l.Id == kCtlStatForecast ? t.Forecast
                                                                          : nullptr;
                            if (text != nullptr)
                                l.Texts.push_back(text);
                        }
                    }
        // Periods of every start day, the forecast's date of every day.
        Forecast within{};
        within.Kind = ForecastKind::WithinPeriod;
        within.Day = start;
        char forecast[96];
        ForecastText(within, forecast);
        lines[4].Texts.push_back(forecast);
        char title[64];
        ChartTitle(PeriodSummary{start, end, 0, 0, 0, 0}, title);
        lines[5].Texts.push_back(title);
    }
    for (const Longest& l : lines) {
        HWND control = GetDlgItem(Window(), l.Id);
        ASSERT_NE(control, nullptr) << l.Id;
        RECT client;
        GetClientRect(control, &client);
        HDC dc = GetDC(control);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        int32_t widest = 0;
        std::string longest;
        for (const std::string& text : l.Texts) {
            SIZE size{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            if (size.cx > widest) {
                widest = size.cx;
                longest = text;
            }
            EXPECT_LE(size.cy, client.bottom) << text;
        }
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_LE(widest, client.right) << "control " << l.Id << ": " << longest;
    }
    // The start day's label wraps into the lines its control has room for.
    HWND label = GetDlgItem(Window(), kCtlStatPeriodDayLabel);
    RECT client, needed;
    GetClientRect(label, &client);
    needed = client;
    char text[128];
    GetWindowTextA(label, text, sizeof text);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    EXPECT_LE(needed.bottom, client.bottom) << text;
    EXPECT_LE(needed.right, client.right) << text;
}

} // namespace
