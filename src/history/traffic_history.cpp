#include "history/traffic_history.h"

#include "app/settings_rules.h"
#include "history/calendar.h"
#include "history/history_file.h"
#include "history/history_text.h"
#include "history/periods.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "store/app_state_store.h"
#include "store/data_text.h"
#include "store/registry_store.h"
#include "traffic/number_format.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"

#include <cstring>
#include <string>

DayHistory g_History;

const char kNewPeriodTitle[] = "Начался новый расчётный период";

namespace {

constexpr uint32_t kNewPeriodBalloonTimeout = 30000;

char g_HistoryPath[300];
int32_t g_TickDay = -1;   // the local date of the running tick
int32_t g_SeenStart = -1; // the first day of the period the totals belong to
// history.csv was read, or there was none: a save may replace it. A file
// that could not be read (held by another program) is read again, and the
// days counted meanwhile added to it, before it is replaced.
bool g_FileRead = false;

// The last new period, kept until the next one so that it can be taken back
// when the clock turns out to have been ahead: the clock later reads a day
// before its start. Stored with the saves, so a restart keeps it.
struct PeriodUndo {
    bool Active;
    int32_t Start;         // the first day of the period that began
    int32_t PreviousStart; // the first day of the period it ended
    int64_t All, In, Out;  // the totals it reset
    int32_t MessageCount;  // and the warning state
};
PeriodUndo g_Undo{};

// Registry values beside the settings: the first day of the totals' period
// and the last new period, as "YYYY-MM-DD" and
// "start,previous start,all,in,out,warning state" (empty for none).
constexpr char kPeriodStartValue[] = "PeriodStart";
constexpr char kPeriodUndoValue[] = "PeriodUndo";

// Today by the clock. A clock outside the history's years stands at the
// nearest of its ends, so no line is ever re-dated by it.
int32_t LocalDay() {
    const platform::LocalTime t = platform::GetLocalDateTime();
    const CivilDate date{t.Year, t.Month, t.Day};
    if (IsHistoryDate(date))
        return DayNumber(date);
    if (t.Year > kLastHistoryYear)
        return DayNumber(CivilDate{kLastHistoryYear, 12, 31});
    if (t.Year < kFirstHistoryYear)
        return 0;
    return g_TickDay >= 0 ? g_TickDay : 0;
}

bool ReadDayText(const char* text, size_t length, int32_t* day) {
    return ParseHistoryDate(text, length, day);
}

void ReadPeriodState() {
    g_Undo = PeriodUndo{};
    const std::string start = FlagRead(kPeriodStartValue);
    if (!FlagExists(kPeriodStartValue) || !ReadDayText(start.data(), start.size(), &g_SeenStart))
        g_SeenStart = -1;
    // Six fields between commas.
    const std::string undo = FlagRead(kPeriodUndoValue);
    const char* at = undo.c_str();
    const char* field[6] = {};
    size_t length[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (at == nullptr)
            return;
        const char* comma = std::strchr(at, ',');
        field[i] = at;
        length[i] = comma != nullptr ? static_cast<size_t>(comma - at) : std::strlen(at);
        at = comma != nullptr ? comma + 1 : nullptr;
    }
    PeriodUndo u{};
    u.Active = at == nullptr;
    u.All = ParseNumber(field[2], length[2]);
    u.In = ParseNumber(field[3], length[3]);
    u.Out = ParseNumber(field[4], length[4]);
    u.MessageCount = static_cast<int32_t>(ParseNumber(field[5], length[5]));
    if (u.Active && ReadDayText(field[0], length[0], &u.Start) &&
        ReadDayText(field[1], length[1], &u.PreviousStart) && u.All >= 0 && u.In >= 0 && u.Out >= 0)
        g_Undo = u;
}

void SavePeriodState() {
    if (g_SeenStart < 0 || !FlagInit(kSettingsKeyPath))
        return;
    FlagWrite(kPeriodStartValue, FormatDayIso(g_SeenStart).Text);
    std::string undo;
    if (g_Undo.Active)
        undo = std::string(FormatDayIso(g_Undo.Start).Text) + "," +
               FormatDayIso(g_Undo.PreviousStart).Text + "," + FormatDecimal(g_Undo.All).Text +
               "," + FormatDecimal(g_Undo.In).Text + "," + FormatDecimal(g_Undo.Out).Text + "," +
               FormatDecimal(g_Undo.MessageCount).Text;
    FlagWrite(kPeriodUndoValue, undo.c_str());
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

// The totals, the excess and the warnings back to 0 as the settings window's
// history reset does, saved at once; the balloon tells the finished period's
// total.
void StartNewPeriod(int32_t today) {
    AppState& s = g_AppState;
    const PeriodUndo undo{true,
                          PeriodStartOf(today, s.PeriodDay),
                          g_SeenStart,
                          s.TotalAll,
                          s.TotalIn,
                          s.TotalOut,
                          s.LimitMessageCount};
    ClearTrafficHistory(s);
    g_Undo = undo;
    g_SeenStart = undo.Start;
    // The totals first, the period after them: a save cut short between
    // them starts the same period again, on totals already 0.
    SaveAppState(s);
    char text[96];
    JoinText(text, "Трафик за прошедший период: ", FormatMB(undo.All).Text, " Мб");
    ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, kNewPeriodTitle, text,
                    kNewPeriodBalloonTimeout, platform::kNiifInfo);
}

// The clock reads a day before the start of the last new period: it was
// ahead when that period began. The totals are again the ended period's with
// what was counted since on top, and that period goes on.
void TakeBackNewPeriod() {
    AppState& s = g_AppState;
    const PeriodUndo undo = g_Undo;
    g_Undo = PeriodUndo{};
    g_SeenStart = undo.PreviousStart;
    // The period's own record first: a save cut short after it leaves the
    // totals without the ended period's bytes rather than with them twice.
    SavePeriodState();
    s.TotalAll = AddSaturated(s.TotalAll, undo.All);
    s.TotalIn = AddSaturated(s.TotalIn, undo.In);
    s.TotalOut = AddSaturated(s.TotalOut, undo.Out);
    s.LimitMessageCount = undo.MessageCount;
    SetPopupFieldText(kFieldTotalIn, FormatMB(s.TotalIn).Text);
    SetPopupFieldText(kFieldTotalOut, FormatMB(s.TotalOut).Text);
    SetPopupFieldText(kFieldTotalAll, FormatMB(s.TotalAll).Text);
    SaveAppState(s);
}

// Each tick and the start: the period of the totals follows the clock.
void FollowClock(int32_t today) {
    if (g_Undo.Active && g_SeenStart == g_Undo.Start && today < g_Undo.Start)
        TakeBackNewPeriod();
    if (NewPeriodBegan(g_SeenStart, today, g_AppState.PeriodDay))
        StartNewPeriod(today);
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

void LoadTrafficHistory() {
    FindHistoryPath();
    ClearDayHistory(g_History);
    g_FileRead = false;
    g_TickDay = -1;
    TakeHistoryFile();
    g_TickDay = LocalDay();
    ReadPeriodState();
    const AppState& s = g_AppState;
    if (g_SeenStart < 0) {
        // A store from before the period was kept: the totals belong to the
        // period of the newest day counted up to today (a line dated later
        // was written on a wrong clock and decides nothing); without totals
        // there is nothing a new period would reset.
        const bool counted = s.TotalAll != 0 || s.TotalIn != 0 || s.TotalOut != 0;
        const int32_t upToToday = LowerBoundDay(g_History, g_TickDay + 1) - 1;
        const int32_t newest =
            counted && upToToday >= 0 ? g_History.Days[upToToday].Day : g_TickDay;
        g_SeenStart = PeriodStartOf(newest, s.PeriodDay);
    }
    FollowClock(g_TickDay);
}

void SaveTrafficHistory() {
    if (!g_FileRead)
        TakeHistoryFile();
    if (g_FileRead)
        WriteHistoryFile(g_HistoryPath, g_History);
    SavePeriodState();
}

void BeginHistoryTick() {
    g_TickDay = LocalDay();
    if (g_SeenStart < 0)
        g_SeenStart = PeriodStartOf(g_TickDay, g_AppState.PeriodDay);
    FollowClock(g_TickDay);
}

void RecordTickTraffic(int64_t in, int64_t out) {
    if (in <= 0 && out <= 0)
        return;
    if (g_TickDay < 0)
        g_TickDay = LocalDay();
    AddDayTraffic(g_History, g_TickDay, in > 0 ? in : 0, out > 0 ? out : 0);
}

int32_t HistoryToday() {
    return LocalDay();
}

void ForgetNewPeriod() {
    g_Undo = PeriodUndo{};
}

void ChangePeriodDay(uint8_t periodDay) {
    const uint8_t day = EffectivePeriodDay(periodDay);
    if (day == g_AppState.PeriodDay)
        return;
    g_AppState.PeriodDay = day;
    g_SeenStart = PeriodStartOf(HistoryToday(), day);
    g_Undo = PeriodUndo{};
    SaveAppState(g_AppState);
}
