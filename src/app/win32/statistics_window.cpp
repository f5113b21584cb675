#include "app/win32/statistics_window.h"

#include "base/held.h"
#include "base/number_format.h"
#include "history/calendar.h"
#include "history/forecast.h"
#include "history/history_file.h"
#include "history/limit_rule.h"
#include "history/periods.h"
#include "history/statistics_text.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/system_library.h"
#include "store/app_state.h"
#include "traffic/operator_figure.h"
#include "ui/win32/loop_events.h"
#include "ui/win32/control_table.h"
#include "ui/win32/window_messages.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstddef>
#include <cstring>

const char kStatisticsWindowClass[] = "PelmoraStatisticsWindow";
const char kOperatorFigureTooLarge[] = "Не больше 2 147 483 647 Мб: столько покажет окно.";
const char kOperatorFigureNoFigure[] = "Нужно число Мб, например 1 500,5";

namespace {

// Twenty years of monthly periods.
constexpr int32_t kMaxListedPeriods = 240;

// What the chart shows; compared whole, so it has no gaps between its fields.
struct ChartShown {
    PeriodSummary Period;
    int32_t Today;
    int32_t Limit;
    int32_t LimitOn;
    int32_t Drawn; // 0 until the chart is painted for the window as it opens
};

// The small fields first: reached through one register, each is a byte
// away from it.
struct StatisticsState {
    int32_t PeriodCount;
    // The list as it was last shown: the list asks for the texts of the
    // rows it paints, and a refresh repaints only the rows that changed.
    int32_t ListedCount;
    int32_t ListedReset;
    int32_t Shown; // index of the period in the chart
    int32_t ShownStart;
    bool Built;       // the controls are made (when first opened, until closed)
    bool Filling;     // the window changes its own controls: no notification acts
    ChartShown Chart; // what the chart last showed
    PeriodSummary Periods[kMaxListedPeriods];
    PeriodSummary Listed[kMaxListedPeriods];
    ChartShown Next; // what the chart shows now, made at a refresh
};

StatisticsState g_Stats;

using GetSaveFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEA);
GetSaveFileNameFn g_GetSaveFileName = nullptr;

// The labels and figures: text as it stands, an "&" included.
constexpr DWORD kTextLine = SS_LEFT | SS_NOPREFIX;

const ControlSpec kControls[] = {
    Plain(kCtlStatPeriodsLabel, "Static", kTextLine, 0, 10, 262, 320, 16, "Расчётные периоды"),
    Plain(kCtlStatPeriods, WC_LISTVIEWA,
          LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_OWNERDATA |
              WS_TABSTOP | WS_GROUP,
          WS_EX_CLIENTEDGE, 10, 280, 320, 180, ""),
    Plain(kCtlStatCurrentLabel, "Static", kTextLine, 0, 345, 262, 325, 16, "Текущий период"),
    // Here the summary's five lines (SummaryLine).
    Plain(kCtlStatPeriodDayLabel, "Static", kTextLine, 0, 345, 403, 260, 30,
          "День начала периода (0 — периоды выключены):"),
    // The up-down takes its width off the right of its buddy: two digits
    // and the margins stay in the rest, and a typed digit scrolls rather
    // than being refused.
    Plain(kCtlStatPeriodDay, "Edit", ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
          WS_EX_CLIENTEDGE, 614, 405, 56, 22, "0"),
    Plain(kCtlStatPeriodDaySpin, UPDOWN_CLASSA,
          UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT, 0, 654, 405, 16, 22,
          ""),
    // Over the chart's top left corner, on the chart's white.
    Plain(kCtlStatPeriodTitle, "Static", kTextLine, 0, 18, 14, 220, 16, ""),
    Plain(kCtlStatExport, "Button", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 550, 436, 120, 24,
          "Экспорт…"),
    Plain(kCtlStatToday, "Static", kTextLine, 0, 345, 384, 325, 16, ""),
    Plain(kCtlStatOperatorLabel, "Static", kTextLine, 0, 10, 476, 172, 16,
          "По данным оператора, Мб:"),
    Plain(kCtlStatOperatorFigure, "Edit", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
          WS_EX_CLIENTEDGE, 184, 472, 68, 22, ""),
    Plain(kCtlStatRefine, "Button", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 258, 471, 80, 24,
          "Уточнить"),
    Plain(kCtlStatFree, "Static", kTextLine, 0, 345, 476, 325, 16, ""),
    // Why a figure typed above was not taken.
    Plain(kCtlStatOperatorNote, "Static", kTextLine, 0, 10, 498, 328, 16, ""),
};

// The summary's line `n`, each one line at its longest (the largest
// figures, the longest forecast), each 20 lower than the one before, with
// the next number, after the row they follow. Made whole for each line: a
// copy of one row changed in place would put the row, addresses and all,
// into the exe's initialised data.
constexpr ControlSpec SummaryLine(int16_t n) {
    return Plain(static_cast<int16_t>(kCtlStatUsed + n), kStaticClass, kTextLine, 0, 345,
                 static_cast<int16_t>(284 + 20 * n), 325, 16, "");
}
constexpr int32_t kSummaryAfter = 2; // the row of kCtlStatCurrentLabel
static_assert(kCtlStatForecast - kCtlStatUsed == 4);

const ListColumn kColumns[] = {{"Начало", 70}, {"Вх.", 56}, {"Исх.", 58}, {"Всего", 68}, {"", 62}};

} // namespace

RECT StatisticsChartRect() {
    return RECT{win32::Scaled(10), win32::Scaled(10), win32::Scaled(670), win32::Scaled(250)};
}

namespace {

HWND StatsHwnd() {
    return win32::WindowHandle(platform::kStatisticsWindow);
}

HWND Item(int32_t id) {
    return win32::ControlHandle(platform::kStatisticsWindow, id);
}

void SetText(int32_t id, const char* text) {
    HWND c = Item(id);
    char now[128];
    // Only a changed text is set: the refresh runs every two seconds.
    if (c == nullptr)
        return;
    GetWindowTextA(c, now, sizeof now);
    if (std::strcmp(now, text) != 0)
        SetWindowTextA(c, text);
}

} // namespace

bool ExportHistoryTo(const char* path, HistoryLayout layout) {
    return WriteHistoryFile(path, g_History, layout, nullptr, ResetPlace()) ==
           HistoryWrite::Written;
}

namespace {

// Painted into a bitmap first and copied whole: the chart never flickers.
// `r`: the chart's place in the window.
void PaintChartArea(HDC dc, const RECT& r) {
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        const RECT inside{0, 0, width, height};
        if (g_Stats.PeriodCount > 0) {
            const PeriodSummary& p = g_Stats.Periods[g_Stats.Shown];
            const int32_t today = HistoryToday();
            PaintHistoryChart(
                memory, inside, g_History, p.Start, p.End, today < p.End ? today : p.End,
                LimitBytesOf(g_AppState.LimitEnabled, g_AppState.LimitMB), ResetPlace());
        }
        BitBlt(dc, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    // Either may be missing: deleting nothing does nothing.
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc != nullptr) {
        RECT overlap;
        const RECT chart = StatisticsChartRect();
        if (IntersectRect(&overlap, &ps.rcPaint, &chart))
            PaintChartArea(dc, chart);
    }
    EndPaint(window, &ps);
}

// The background everywhere but under the chart, which paints itself whole.
void OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const int saved = SaveDC(dc);
    const RECT chart = StatisticsChartRect();
    ExcludeClipRect(dc, chart.left, chart.top, chart.right, chart.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
}

void InvalidateChart() {
    HWND w = StatsHwnd();
    win32::UseWindowDpi(w);
    const RECT chart = StatisticsChartRect();
    if (w != nullptr)
        InvalidateRect(w, &chart, FALSE);
}

// ---- The list and the summary ------------------------------------------------

// A period's fields leave no gaps: two are the same when their bytes are.
static_assert(sizeof(PeriodSummary) == 2 * sizeof(int32_t) + 4 * sizeof(int64_t));
bool SamePeriod(const PeriodSummary& a, const PeriodSummary& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The list holds no text of its own: its rows are the periods, and it asks
// for the texts of those it paints, so that opening costs the same after
// thirty years as after one.
void FillPeriodList() {
    HWND list = Item(kCtlStatPeriods);
    if (list == nullptr)
        return;
    const int32_t resetDay = DayOfYmd(g_AppState.ResetDate);
    if (g_Stats.ListedCount != g_Stats.PeriodCount || g_Stats.ListedReset != resetDay) {
        SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(g_Stats.PeriodCount),
                     LVSICF_NOSCROLL);
        InvalidateRect(list, nullptr, FALSE);
    } else {
        for (int32_t i = 0; i < g_Stats.PeriodCount; ++i)
            if (!SamePeriod(g_Stats.Periods[i], g_Stats.Listed[i]))
                SendMessageA(list, LVM_REDRAWITEMS, static_cast<WPARAM>(i), i);
    }
    std::memcpy(g_Stats.Listed, g_Stats.Periods,
                static_cast<size_t>(g_Stats.PeriodCount) * sizeof g_Stats.Periods[0]);
    g_Stats.ListedCount = g_Stats.PeriodCount;
    g_Stats.ListedReset = resetDay;
    const int32_t selected = static_cast<int32_t>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (selected == g_Stats.Shown)
        return;
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(g_Stats.Shown),
                 reinterpret_cast<LPARAM>(&state));
}

// The text of one cell the list is about to paint.
void GivePeriodCell(NMLVDISPINFOA* info) {
    LVITEMA& item = info->item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || item.iItem >= g_Stats.PeriodCount ||
        item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    // The list copies the text into its own buffer at once.
    const PeriodColumns cells = PeriodLineColumns(g_Stats.Periods[item.iItem], g_Stats.ListedReset,
                                                  g_AppState.LimitTrafficType);
    static constexpr uint8_t kColumnAt[] = {
        offsetof(PeriodColumns, Start), offsetof(PeriodColumns, In), offsetof(PeriodColumns, Out),
        offsetof(PeriodColumns, Total), offsetof(PeriodColumns, Note)};
    const char* text = item.iSubItem >= 0 && item.iSubItem < 5
                           ? reinterpret_cast<const char*>(&cells) + kColumnAt[item.iSubItem]
                           : "";
    JoinText(item.pszText, static_cast<size_t>(item.cchTextMax), text, "", "");
}

// `current`: the index of today's period.
void FillSummary(int32_t current) {
    if (g_Stats.PeriodCount == 0)
        return;
    const Forecast f = CurrentForecast();
    const SummaryText t = ForecastSummary(f);
    static constexpr uint16_t kLineAt[] = {
        offsetof(SummaryText, Used), offsetof(SummaryText, Left), offsetof(SummaryText, DaysLeft),
        offsetof(SummaryText, PerDay), offsetof(SummaryText, Forecast)};
    for (int32_t i = 0; i < 5; ++i)
        SetText(kCtlStatUsed + i, reinterpret_cast<const char*>(&t) + kLineAt[i]);
    char line[64];
    TodayAllowanceText(f, line);
    SetText(kCtlStatToday, line);
    FreeTrafficText(g_Stats.Periods[current].Free, line);
    SetText(kCtlStatFree, line);
}

// "Уточнить": the typed figure becomes the period's counted total; a text
// that is no figure of megabytes changes nothing, and the line under the
// field says why. Read in UTF-16, so that a thin space from an operator's
// page is seen as one.
void TakeOperatorField() {
    wchar_t wide[32] = {};
    GetWindowTextW(Item(kCtlStatOperatorFigure), wide, 32);
    // Digits, the decimal marks and the end stay, the spaces a figure may be
    // grouped by become spaces, and anything else a mark no figure holds.
    static constexpr wchar_t kGaps[] = {0x20, 0xA0, 0x2007, 0x2009, 0x202F};
    char text[32];
    for (int i = 0; i < 31; ++i) {
        const wchar_t c = wide[i];
        char kept = '?';
        if ((c >= L'0' && c <= L'9') || c == L',' || c == L'.' || c == L'\0')
            kept = static_cast<char>(c);
        for (const wchar_t gap : kGaps)
            if (c == gap)
                kept = ' ';
        text[i] = kept;
    }
    text[31] = '\0';
    int64_t bytes = 0;
    const MegabytesRead read = ParseMegabytes(text, &bytes);
    SetText(kCtlStatOperatorNote, read == MegabytesRead::Figure     ? ""
                                  : read == MegabytesRead::TooLarge ? kOperatorFigureTooLarge
                                                                    : kOperatorFigureNoFigure);
    if (read != MegabytesRead::Figure) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    TakeOperatorFigure(bytes);
    RefreshStatistics();
}

void ShowPeriodDay() {
    SetText(kCtlStatPeriodDay, FormatDecimal(EffectivePeriodDay(g_AppState.PeriodDay)).Text);
}

void FillPeriodDay() {
    HWND edit = Item(kCtlStatPeriodDay);
    if (edit != nullptr && GetFocus() != edit) // the user's typing is not overwritten
        ShowPeriodDay();
}

void TakePeriodDay() {
    HWND edit = Item(kCtlStatPeriodDay);
    if (edit == nullptr)
        return;
    char text[8] = {};
    GetWindowTextA(edit, text, sizeof text);
    int32_t day = 0;
    size_t n = 0;
    for (; n < 3 && text[n] >= '0' && text[n] <= '9'; ++n)
        day = day * 10 + (text[n] - '0');
    if (n == 0)
        return; // an empty field while the user types
    if (text[n] != '\0' || day > 31) {
        ShowPeriodDay(); // no such day: the one in use comes back
        return;
    }
    const int64_t counted = CountedTotal(g_AppState);
    if (ChangePeriodDay(static_cast<uint8_t>(day)))
        ShowChangedTotals(counted);
    RefreshStatistics();
}

void ShowPeriodTitle() {
    char title[64];
    title[0] = '\0';
    if (g_Stats.PeriodCount > 0)
        ChartTitle(g_Stats.Periods[g_Stats.Shown], title);
    SetText(kCtlStatPeriodTitle, title);
}

void ChooseShownPeriod() {
    HWND list = Item(kCtlStatPeriods);
    if (list == nullptr)
        return;
    const int32_t selected = static_cast<int32_t>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (selected < 0 || selected >= g_Stats.PeriodCount || selected == g_Stats.Shown)
        return;
    g_Stats.Shown = selected;
    g_Stats.ShownStart = g_Stats.Periods[selected].Start;
    ShowPeriodTitle();
    InvalidateChart();
}

// The save dialog's first choice of name: "pelmora-FIRST-LAST.csv", the
// first and the last day the export holds (every day of the history).
void SuggestedExportName(char (&path)[MAX_PATH]) {
    const int32_t today = HistoryToday();
    const int32_t count = g_History.Count;
    const int32_t first = count > 0 ? g_History.Days[0].Day : today;
    const int32_t last = count > 0 ? g_History.Days[count - 1].Day : today;
    char name[40];
    JoinText(name, "pelmora-", FormatDayIso(first).Text, "-");
    JoinText(path, name, FormatDayIso(last).Text, ".csv");
}

void ExportHistory() {
    char path[MAX_PATH];
    SuggestedExportName(path);
    // The user's documents, where a spreadsheet looks first.
    char documents[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
        documents[0] = '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = StatsHwnd();
    // The spreadsheet's layout first; history.csv's own second.
    ofn.lpstrFilter = "Таблица для Excel, с разделителем \";\" (*.csv)\0*.csv\0"
                      "Как history.csv, с разделителем \",\" (*.csv)\0*.csv\0"
                      "Все файлы (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = documents[0] != '\0' ? documents : nullptr;
    ofn.lpstrDefExt = "csv";
    ofn.lpstrTitle = "Экспорт статистики по дням";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // The common dialogs are loaded when first asked for: most runs never
    // export, and the library brings the printing ones with it.
    const GetSaveFileNameFn getSaveFileName =
        win32::SystemFunction(&g_GetSaveFileName, "COMDLG32.DLL", "GetSaveFileNameA");
    if (getSaveFileName == nullptr)
        return;
    const win32::CommonControls themed;
    if (!getSaveFileName(&ofn))
        return;
    // history.csv brought up to date as well, while the user deals in files.
    SaveTrafficHistory(HistoryFold::Now);
    const HistoryLayout layout =
        ofn.nFilterIndex == 2 ? HistoryLayout::Plain : HistoryLayout::Spreadsheet;
    const bool written = ExportHistoryTo(path, layout);
    char saved[MAX_PATH + 64];
    JoinText(saved, "Статистика по дням сохранена в файл\n", path, "");
    platform::ShowMessage("Статистика",
                          written ? saved : "Не удалось сохранить статистику в этот файл.",
                          written ? MB_OK | MB_ICONINFORMATION : MB_OK | MB_ICONWARNING);
}

} // namespace

void BuildStatisticsWindow() {
    HWND window = StatsHwnd();
    if (window == nullptr || g_Stats.Built)
        return;
    g_Stats.Built = true;
    g_Stats.ListedCount = -1; // the list's rows are counted at the first refresh
    const win32::CommonControls themed;
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof kControls / sizeof kControls[0]); ++i) {
        CreatePlainControl(window, kControls[i]);
        if (i != kSummaryAfter)
            continue;
        for (int16_t n = 0; n <= kCtlStatForecast - kCtlStatUsed; ++n)
            CreatePlainControl(window, SummaryLine(n));
    }
    // A control not made takes no message.
    HWND spin = Item(kCtlStatPeriodDaySpin);
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(kCtlStatPeriodDay)), 0);
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(31, 0));
    if (HWND list = Item(kCtlStatPeriods))
        SetUpListView(list, LVS_EX_FULLROWSELECT, kColumns, 1);
}

void RefreshStatistics() {
    StatisticsState& st = Held(g_Stats);
    const int32_t today = HistoryToday();
    st.PeriodCount = ListPeriods(g_History, today, g_AppState.PeriodDay, st.Periods,
                                 kMaxListedPeriods, ResetPlace());
    // The chosen period by its first day; the current one when it is gone.
    const int32_t current = CurrentPeriodIndex(st.Periods, st.PeriodCount, today);
    st.Shown = current;
    for (int32_t i = 0; i < st.PeriodCount; ++i)
        if (st.Periods[i].Start == st.ShownStart)
            st.Shown = i;
    if (st.PeriodCount > 0)
        st.ShownStart = st.Periods[st.Shown].Start;
    st.Filling = true;
    FillPeriodList();
    FillSummary(current);
    FillPeriodDay();
    ShowPeriodTitle();
    st.Filling = false;
    // The chart again only when what it shows changed.
    ChartShown& shown = st.Next;
    shown = ChartShown{};
    if (st.PeriodCount > 0)
        shown.Period = st.Periods[st.Shown];
    shown.Today = today;
    shown.Limit = g_AppState.LimitMB;
    shown.LimitOn = g_AppState.LimitEnabled;
    shown.Drawn = 1;
    if (std::memcmp(&shown, &st.Chart, sizeof shown) != 0) {
        st.Chart = shown;
        InvalidateChart();
    }
}

void OpenStatistics() {
    HWND window = StatsHwnd();
    if (window == nullptr)
        return;
    BuildStatisticsWindow(); // when first opened, or again after it was closed
    g_Stats.ShownStart = -1; // opened on the current period
    g_Stats.Chart.Drawn = 0;
    RefreshStatistics();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

namespace {

BOOL CALLBACK DestroyControl(HWND control, LPARAM) {
    DestroyWindow(control);
    return TRUE;
}

} // namespace

void CloseStatistics() {
    HWND window = StatsHwnd();
    if (window == nullptr)
        return;
    ShowWindow(window, SW_HIDE);
    // Its controls go with what they hold; the next opening makes them again.
    EnumChildWindows(window, DestroyControl, 0);
    g_Stats.Built = false;
}

void HandleStatisticsNotification(int control, int code) {
    if (g_Stats.Filling)
        return;
    if (control == kCtlStatPeriods) {
        if (static_cast<WORD>(code) == static_cast<WORD>(LVN_ITEMCHANGED))
            ChooseShownPeriod();
    } else if (control == kCtlStatPeriodDay) {
        if (code == EN_CHANGE)
            TakePeriodDay();
    } else if (code == BN_CLICKED) { // the buttons act when clicked
        if (control == kCtlStatExport)
            ExportHistory();
        else if (control == kCtlStatRefine)
            TakeOperatorField();
    }
}

LRESULT CALLBACK StatisticsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The chart's title on the chart's white.
    if (message == WM_CTLCOLORSTATIC &&
        reinterpret_cast<HWND>(lParam) == Item(kCtlStatPeriodTitle)) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kChartBack);
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    LRESULT result = 0;
    if (HandleCommonMessage(window, message, wParam, lParam, &result))
        return result;
    if (RefreshWhileShown(window, message, wParam, RefreshStatistics))
        return 0;
    switch (message) {
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_COMMAND:
        if (lParam != 0 && !g_Stats.Filling) {
            PostControlNotification(window, LOWORD(wParam), HIWORD(wParam), 0);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr)
            return 0;
        if (header->code == LVN_GETDISPINFOA)
            GivePeriodCell(reinterpret_cast<NMLVDISPINFOA*>(lParam));
        if (header->code == LVN_ITEMCHANGED && !g_Stats.Filling) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
                PostControlNotification(window, static_cast<int32_t>(header->idFrom),
                                        static_cast<int32_t>(header->code), 0);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
