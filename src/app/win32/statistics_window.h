#pragma once
// The statistics window ("Статистика", window 3): the chart of a period's
// days, the list of periods, the current period's forecast, the period
// start day and the export of the history. It shows the history the
// program keeps in memory.

#include "app/win32/statistics_chart.h"
#include "history/history_file.h"

#include <windows.h>

#include <cstdint>

extern const char kStatisticsWindowClass[];
// Why the operator's figure typed was not taken, under its field.
extern const char kOperatorFigureTooLarge[];
extern const char kOperatorFigureNoFigure[];

LRESULT CALLBACK StatisticsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Builds the controls of the statistics window once it exists (when it is
// first opened; nothing when they are there).
void BuildStatisticsWindow();
// The tray menu's statistics command: built if it is not, refreshed, shown
// and brought forward.
void OpenStatistics();
// A close request: hidden, and its controls destroyed, so that what they
// hold goes back until it is opened again.
void CloseStatistics();
// Refills the list, the summary and the start day from the history and
// AppState; the chart is painted again. The chosen period stays chosen.
void RefreshStatistics();

// The event loop hands every control notification of the window here,
// after dispatch: `control` is the control number, `code` its notification.
void HandleStatisticsNotification(int control, int code);

// The per-day statistics written to `path` in one step: a Russian
// spreadsheet's layout, or history.csv's own.
bool ExportHistoryTo(const char* path, HistoryLayout layout);

// Control numbers.
constexpr int32_t kCtlStatPeriodsLabel = 201;
constexpr int32_t kCtlStatPeriods = 202; // list view of the periods
constexpr int32_t kCtlStatCurrentLabel = 203;
constexpr int32_t kCtlStatUsed = 204;
constexpr int32_t kCtlStatLeft = 205;
constexpr int32_t kCtlStatDaysLeft = 206;
constexpr int32_t kCtlStatPerDay = 207;
constexpr int32_t kCtlStatForecast = 208;
constexpr int32_t kCtlStatPeriodDayLabel = 209;
constexpr int32_t kCtlStatPeriodDay = 210; // edit field of the start day
constexpr int32_t kCtlStatPeriodDaySpin = 211;
constexpr int32_t kCtlStatExport = 212;
constexpr int32_t kCtlStatPeriodTitle = 213; // "Период DD.MM.YYYY – DD.MM.YYYY" of the chart
// The bill as the operator counts it: its figure typed in, taken by the
// button; today's allowance and the free hours' bytes of the period.
constexpr int32_t kCtlStatOperatorLabel = 220;
constexpr int32_t kCtlStatOperatorFigure = 221;
constexpr int32_t kCtlStatRefine = 222;
constexpr int32_t kCtlStatToday = 223;
constexpr int32_t kCtlStatFree = 224;
constexpr int32_t kCtlStatOperatorNote = 225; // why a typed figure was not taken

// Where the chart is painted, in the window's client area, at the screen's
// scale.
RECT StatisticsChartRect();
