#include "history/traffic_history.h"

#include "history/calendar.h"
#include "history/history_file.h"
#include "history/periods.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "store/app_state_store.h"

#include <cstring>

DayHistory g_History;

namespace {

char g_HistoryPath[300];
int32_t g_TickDay = -1;   // the local date of the running tick
int32_t g_SeenStart = -1; // the first day of the period the totals belong to
// history.csv was read, or there was none: a save may replace it. A file
// that could not be read (held by another program) is read again, and the
// days counted meanwhile added to it, before it is replaced.
bool g_FileRead = false;

int32_t LocalDay() {
    const platform::LocalTime t = platform::GetLocalDateTime();
    const CivilDate date{t.Year, t.Month, t.Day};
    if (IsHistoryDate(date))
        return DayNumber(date);
    // A clock outside the history's years: the newest day, or 1970-01-01.
    return g_History.Count > 0 ? g_History.Days[g_History.Count - 1].Day : 0;
}

void FindHistoryPath() {
    g_HistoryPath[0] = '\0';
    char folder[260];
    platform::GetAppDataDirectory(folder, sizeof folder);
    const size_t length = std::strlen(folder);
    static const char kFolder[] = "Pelmora";
    static const char kFile[] = "\\history.csv";
    if (length == 0 || length + sizeof kFolder + sizeof kFile > sizeof g_HistoryPath)
        return;
    std::memcpy(g_HistoryPath, folder, length);
    std::memcpy(g_HistoryPath + length, kFolder, sizeof kFolder);
    platform::MakeDirectory(g_HistoryPath);
    std::strcat(g_HistoryPath, kFile);
}

// Whether a new billing period has begun by `today`; if so, the totals
// belong to it from now on.
bool NewPeriodBy(int32_t today) {
    if (!NewPeriodBegan(g_SeenStart, today, g_AppState.PeriodDay))
        return false;
    g_SeenStart = PeriodStartOf(today, g_AppState.PeriodDay);
    return true;
}

// Reads history.csv, keeping the days counted since start-up on top of it.
void TakeHistoryFile() {
    if (g_HistoryPath[0] == '\0')
        return;
    DayHistory stored;
    if (ReadHistoryFile(g_HistoryPath, stored)) {
        for (int32_t i = 0; i < g_History.Count; ++i)
            AppendDay(stored, g_History.Days[i]);
        SortDayHistory(stored);
        MoveDayHistory(stored, g_History);
        g_FileRead = true;
        return;
    }
    uint64_t size = 0;
    g_FileRead = platform::QueryPath(g_HistoryPath, &size) == platform::PathKind::Missing;
}

} // namespace

const char* HistoryFilePath() {
    return g_HistoryPath;
}

bool LoadTrafficHistory() {
    FindHistoryPath();
    ClearDayHistory(g_History);
    g_FileRead = false;
    TakeHistoryFile();
    g_TickDay = LocalDay();
    const AppState& s = g_AppState;
    // The totals belong to the period of the newest day that was counted;
    // without totals there is nothing a new period would reset.
    const bool counted = s.TotalAll != 0 || s.TotalIn != 0 || s.TotalOut != 0;
    const int32_t newest =
        counted && g_History.Count > 0 ? g_History.Days[g_History.Count - 1].Day : g_TickDay;
    g_SeenStart = PeriodStartOf(newest, s.PeriodDay);
    return NewPeriodBy(g_TickDay);
}

void SaveTrafficHistory() {
    if (!g_FileRead)
        TakeHistoryFile();
    if (g_FileRead)
        WriteHistoryFile(g_HistoryPath, g_History);
}

// The history last: the three copies of the totals are written one right
// after the other, so that a save cut short leaves as few of them behind as
// it can.
void SaveCountsAndHistory() {
    SaveAppState(g_AppState);
    SaveTrafficHistory();
}

bool BeginHistoryTick() {
    g_TickDay = LocalDay();
    if (g_SeenStart < 0)
        g_SeenStart = PeriodStartOf(g_TickDay, g_AppState.PeriodDay);
    return NewPeriodBy(g_TickDay);
}

void RecordTickTraffic(int64_t in, int64_t out) {
    if (in <= 0 && out <= 0)
        return;
    if (g_TickDay < 0)
        g_TickDay = LocalDay();
    AddDayTraffic(g_History, g_TickDay, in > 0 ? in : 0, out > 0 ? out : 0);
}

int32_t HistoryToday() {
    const int32_t today = LocalDay();
    if (g_History.Count > 0 && g_History.Days[g_History.Count - 1].Day > today)
        return g_History.Days[g_History.Count - 1].Day;
    return today;
}

void ChangePeriodDay(uint8_t periodDay) {
    const uint8_t day = EffectivePeriodDay(periodDay);
    if (day == g_AppState.PeriodDay)
        return;
    g_AppState.PeriodDay = day;
    g_SeenStart = PeriodStartOf(HistoryToday(), day);
    SaveCountsAndHistory();
}

void NoteCountersReset() {
    g_AppState.ResetDate = YmdOfDay(HistoryToday());
}
