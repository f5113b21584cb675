#include "history/traffic_history.h"

#include "base/held.h"
#include "base/number_format.h"
#include "base/saturating.h"
#include "base/starts_as.h"
#include "history/calendar.h"
#include "history/history_file.h"
#include "history/history_text.h"
#include "history/limit_rule.h"
#include "history/periods.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "store/app_state_store.h"

#include <cstring>

DayHistory g_History;

namespace {

// A day, or -1 for none.
using DayOrNone = StartsAs<int32_t, -1>;

char g_HistoryPath[300];
DayOrNone g_TickDay;          // the local date of the running tick
DayOrNone g_SeenStart;        // the first day of the period the totals belong to
bool g_SeenStartKept = false; // ... as period.txt kept it
// history.csv was read, or there was none: a save may replace it. A file
// that could not be read (held by another program) is read again, and the
// days counted meanwhile added to it, before it is replaced.
bool g_FileRead = false;

using BesidePath = char[sizeof g_HistoryPath + 40];
// A file beside history.csv: its folder and `name`; false (and `path`
// empty) without a history folder.
bool BesideHistory(const char* name, BesidePath& path) {
    path[0] = '\0';
    const char* slash = std::strrchr(g_HistoryPath, '\\');
    const size_t length = std::strlen(name);
    if (slash == nullptr || length >= sizeof path - sizeof g_HistoryPath)
        return false;
    const size_t folder = static_cast<size_t>(slash + 1 - g_HistoryPath);
    std::memcpy(path, g_HistoryPath, folder);
    std::memcpy(path + folder, name, length + 1);
    return true;
}

// The last new period, kept until the next one so that it can be taken back
// when the clock turns out to have been ahead: the clock later reads a day
// before its start. Stored with the saves, so a restart keeps it.
struct PeriodUndo {
    bool Active;           // without it the other fields say nothing
    int32_t Start;         // the first day of the period that began
    int32_t PreviousStart; // the first day of the period it ended
    PeriodTotals Ended;    // the totals and the warning state it reset
};
PeriodUndo g_Undo{};

// Where in its day the counters were last reset by hand: the day and what
// it had counted before the reset (all 0 when not known). history.csv
// keeps it as that day's two lines; it counts while ResetDate names its day.
DayTraffic g_ResetBefore{};

// period.txt beside history.csv: the first day of the totals' period, and
// the last new period while it may be taken back, in one line:
// "YYYY-MM-DD" or "YYYY-MM-DD,start,previous start,all,in,out,warning state".
constexpr char kPeriodFileName[] = "period.txt";
char g_PeriodText[128]; // as last written or read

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

constexpr int64_t PeriodTotals::*kPeriodTotals[3] = {&PeriodTotals::All, &PeriodTotals::In,
                                                     &PeriodTotals::Out};

// period.txt's fields: three days, then the ended period's three totals
// and its warning state.
constexpr int kPeriodFields = 7;
constexpr int kPeriodDays = 3;

void ReadPeriodState() {
    g_Undo.Active = false;
    g_SeenStart = -1;
    g_SeenStartKept = false;
    g_PeriodText[0] = '\0';
    BesidePath path;
    const bool pathOk = BesideHistory(kPeriodFileName, path);
    const platform::FileHandle file =
        !pathOk ? platform::kNoFile
                : platform::FileOpen(path, platform::kFileRead,
                                     platform::kShareRead | platform::kShareWrite,
                                     platform::kOpenExisting);
    if (file == platform::kNoFile)
        return;
    char text[128];
    uint32_t got = 0;
    const bool read = platform::FileRead(file, text, sizeof text - 1, &got);
    platform::FileClose(file);
    if (!read)
        return;
    text[got] = '\0';
    text[std::strcspn(text, "\r\n")] = '\0';
    const size_t used = std::strlen(text);
    if (used + 3 > sizeof g_PeriodText)
        return;
    std::memcpy(g_PeriodText, text, used);
    std::memcpy(g_PeriodText + used, "\r\n", 3);
    // Seven fields between commas, or the first alone, read into the undo
    // record, which counts only once all of them are read.
    int32_t start = -1;
    int32_t* const days[kPeriodDays] = {&start, &g_Undo.Start, &g_Undo.PreviousStart};
    int64_t count = 0;
    bool ok = true;
    int fields = 0;
    for (const char* at = text;; ++fields) {
        const char* comma = std::strchr(at, ',');
        const size_t length = comma != nullptr ? static_cast<size_t>(comma - at) : std::strlen(at);
        if (fields < kPeriodDays)
            ok = ok && ParseHistoryDate(at, length, days[fields]);
        else if (fields < kPeriodFields)
            ok = ok && ParseHistoryCount(at, length,
                                         fields < kPeriodFields - 1
                                             ? &(g_Undo.Ended.*kPeriodTotals[fields - kPeriodDays])
                                             : &count);
        if (fields == 0 && !ok)
            return;
        if (comma == nullptr)
            break;
        at = comma + 1;
    }
    g_SeenStart = start;
    g_SeenStartKept = true;
    g_Undo.Active = ok && fields == kPeriodFields - 1 && count <= INT32_MAX;
    g_Undo.Ended.MessageCount = static_cast<int32_t>(count);
}

// Written when it changed.
void SavePeriodState() {
    if (g_SeenStart < 0)
        return;
    char text[sizeof g_PeriodText];
    std::memcpy(text, FormatDayIso(g_SeenStart).Text, 10);
    char* end = text + 10;
    if (g_Undo.Active) {
        const PeriodTotals& ended = g_Undo.Ended;
        for (int f = 1; f < kPeriodFields; ++f) {
            *end++ = ',';
            if (f < kPeriodDays) {
                std::memcpy(end, FormatDayIso(f == 1 ? g_Undo.Start : g_Undo.PreviousStart).Text,
                            10);
                end += 10;
            } else {
                end = PutDecimalAt(end, f == 6 ? ended.MessageCount
                                               : ended.*kPeriodTotals[f - kPeriodDays]);
            }
        }
    }
    std::memcpy(end, "\r\n", 3);
    if (std::strcmp(text, g_PeriodText) == 0)
        return;
    BesidePath path;
    const bool pathOk = BesideHistory(kPeriodFileName, path);
    if (pathOk && WriteSmallFile(path, text))
        std::memcpy(g_PeriodText, text, sizeof text);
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

// Each tick and the start: the period of the totals follows the clock. The
// clock reads a day before the start of the last new period: it was ahead
// when that period began, which is taken back, and the ended period goes on.
// Then a new period may begin; the totals it resets are kept so that it can
// be taken back in its turn.
// What the clock did last, as FollowClock found it.
PeriodChange g_Change;

const PeriodChange& FollowClock(int32_t today) {
    const AppState& s = g_AppState;
    PeriodChange& change = Held(g_Change);
    PeriodUndo& undo = Held(g_Undo);
    change = PeriodChange{};
    // The totals as they stand, or restored; what a new period resets.
    PeriodTotals& totals = change.Restored;
    totals = PeriodTotals{s.TotalAll, s.TotalIn, s.TotalOut, s.LimitMessageCount};
    if (undo.Active && g_SeenStart == undo.Start && today < undo.Start) {
        for (int64_t PeriodTotals::*total : kPeriodTotals)
            totals.*total = AddSaturated(totals.*total, undo.Ended.*total);
        totals.MessageCount = undo.Ended.MessageCount;
        g_SeenStart = undo.PreviousStart;
        undo.Active = false;
        // The period's own record before the totals are saved: a save cut
        // short between them leaves the totals without the ended period's
        // bytes rather than with them twice.
        SavePeriodState();
        change.TakenBack = true;
    }
    if (NewPeriodBegan(g_SeenStart, today, s.PeriodDay)) {
        // Kept in memory only: the save that follows the reset writes the
        // totals first and the period after them, so one cut short between
        // them starts the same period again, on totals already 0.
        undo = PeriodUndo{true, PeriodStartOf(today, s.PeriodDay), g_SeenStart, totals};
        g_SeenStart = undo.Start;
        change.Began = true;
    }
    return change;
}

// What waits for the tray to tell the user; the oldest first.
HistoryNotice g_Notices[4];
int32_t g_NoticeCount = 0;
int32_t g_NoticesTaken = 0; // of them, taken; all are forgotten once all are

// history.csv is written whole only now and then (the first save of each
// day, the exit, the statistics window); every other save replaces only
// history.unsaved.csv beside it, which holds each day that changed since
// history.csv was last written, with the day's bytes as they stand, so that
// taking it in again after a kill changes nothing. Days counted while
// history.csv could not be read (held by another program since the start)
// have no known bytes to stand on: they are kept as additions, marked "+",
// until it can be read.
DayHistory g_Journal;        // days since history.csv was written, as they stand
DayHistory g_Added;          // bytes counted on days history.csv may hold, unread
bool g_JournalThere = false; // history.unsaved.csv is there
bool g_JournalAdds = false;  // ... and holds lines marked "+"
bool g_JournalDue = false;   // g_Journal changed since it was last written
DayOrNone g_WholeDay;        // the day history.csv was last written whole
// history.csv held lines that are not days: a copy is kept beside before
// it is first replaced.
bool g_KeepCopy = false;
bool g_ToldUnsaved = false;

constexpr char kJournalName[] = "history.unsaved.csv";

// Cut to the notice's room; one beyond the room waiting is left off.
void TellHistory(const char* title, const char* text) {
    if (g_NoticeCount >= static_cast<int32_t>(sizeof g_Notices / sizeof g_Notices[0]))
        return;
    HistoryNotice& n = g_Notices[g_NoticeCount++];
    JoinText(n.Title, title, "", "");
    JoinText(n.Text, text, "", "");
}

// A day's bytes as they now stand go into the journal.
void JournalDay(int32_t day) {
    const DayTraffic* d = FindDay(g_History, day);
    if (d != nullptr && PutDayTraffic(g_Journal, *d))
        g_JournalDue = true;
}

// Whether bytes added to `day` go to the journal with the day as it then
// stands: not while history.csv is unread and the journal lacks the day.
bool Journaled(int32_t day) {
    return g_FileRead || FindDay(g_Journal, day) != nullptr;
}

// Bytes counted on a day, added to the history, and to the journal or its
// additions.
void AddToHistory(const DayTraffic& add) {
    AddDayBytes(g_History, add);
    if (Journaled(add.Day))
        JournalDay(add.Day);
    else
        AddDayBytes(g_Added, add);
}

// Reads history.csv under the days known since start-up: the journal's days
// take the place of its own, the additions go on top of them.
void TakeHistoryFile() {
    if (g_HistoryPath[0] == '\0')
        return;
    DayHistory stored;
    int32_t skipped = 0;
    // A reset place read from a file: the newest one known stands.
    if (ReadHistoryFile(g_HistoryPath, stored, &skipped, nullptr, &g_ResetBefore)) {
        for (int32_t i = 0; i < g_Journal.Count; ++i)
            PutDayTraffic(stored, g_Journal.Days[i]);
        MoveDayHistory(stored, g_History);
        // The additions go on top, now into the journal as their days stand.
        g_FileRead = true;
        for (int32_t i = 0; i < g_Added.Count; ++i)
            AddToHistory(g_Added.Days[i]);
        ClearDayHistory(g_Added);
        g_KeepCopy = skipped > 0;
        return;
    }
    uint64_t size = 0;
    g_FileRead = platform::QueryPath(g_HistoryPath, &size) == platform::PathKind::Missing;
}

// The journal of an earlier run taken in: its days as they stood, its
// additions on top of what is known.
void TakeJournal() {
    BesidePath path;
    DayHistory days, added;
    if (!BesideHistory(kJournalName, path) ||
        !ReadHistoryFile(path, days, nullptr, &added, &g_ResetBefore))
        return;
    g_JournalThere = true;
    g_JournalAdds = added.Count > 0;
    for (int32_t i = 0; i < days.Count; ++i) {
        PutDayTraffic(g_History, days.Days[i]);
        PutDayTraffic(g_Journal, days.Days[i]);
    }
    for (int32_t i = 0; i < added.Count; ++i)
        AddToHistory(added.Days[i]);
    g_JournalDue = g_JournalAdds && g_FileRead;
    ClearDayHistory(days);
    ClearDayHistory(added);
}

// Before history.csv with lines that are not days is replaced, it is kept
// as history.unreadable-YYYYMMDD.csv (a number added when that is taken).
bool KeepCopyOfFile() {
    const NumberText digits = FormatDecimal(YmdOfDay(LocalDay())); // YYYYMMDD
    char tail[] = "-1.csv";
    for (; tail[1] <= '9'; ++tail[1]) {
        char name[48];
        JoinText(name, "history.unreadable-", digits.Text, tail[1] == '1' ? tail + 2 : tail);
        BesidePath copy;
        uint64_t size = 0;
        if (!BesideHistory(name, copy))
            return false;
        if (platform::QueryPath(copy, &size) != platform::PathKind::Missing)
            continue;
        if (!CopyHistoryFile(g_HistoryPath, copy))
            return false;
        char text[200];
        JoinText(text, "Не все строки history.csv удалось прочитать. Файл сохранён как ", name,
                 ", статистика продолжена в новом history.csv.");
        TellHistory("Файл статистики не прочитан", text);
        return true;
    }
    return false;
}

// The journal replaced with the days not yet in history.csv (removed when
// there are none); false when it could not be.
bool WriteJournal() {
    BesidePath path;
    if (!BesideHistory(kJournalName, path))
        return false;
    if (g_Journal.Count == 0 && g_Added.Count == 0) {
        uint64_t size = 0;
        if (g_JournalThere && !platform::DeleteFileAt(path) &&
            platform::QueryPath(path, &size) != platform::PathKind::Missing)
            return false;
        g_JournalThere = g_JournalAdds = g_JournalDue = false;
        return true;
    }
    if (WriteHistoryFile(path, g_Journal, HistoryLayout::Plain, &g_Added, ResetPlace()) !=
        HistoryWrite::Written)
        return false;
    g_JournalThere = true;
    g_JournalAdds = g_Added.Count > 0;
    g_JournalDue = false;
    return true;
}

// history.csv could not be written whole: the user is told once why.
void TellUnsaved(bool held) {
    if (g_ToldUnsaved)
        return;
    g_ToldUnsaved = true;
    TellHistory("Статистика не сохранена",
                held ? "Файл history.csv занят другой программой. Статистика будет сохранена, "
                       "когда он освободится."
                     : "В папку статистики не удаётся записать. Статистика будет сохранена, "
                       "когда запись станет возможна.");
}

// history.csv written whole with every day, then the journal removed. The
// journal is first made to hold what history.csv is about to hold for its
// days (the bytes as they now stand, no additions), so that a kill between
// the two steps leaves nothing older to take in, nor anything to add twice.
// When history.csv cannot be written the journal keeps the days.
void WriteWholeHistory() {
    if (!g_FileRead)
        TakeHistoryFile();
    HistoryWrite result = HistoryWrite::NotReplaced; // held: it could not even be read
    if (g_FileRead) {
        if (g_KeepCopy && KeepCopyOfFile())
            g_KeepCopy = false;
        const bool journalAsItWillBe =
            !g_JournalThere || !(g_JournalDue || g_JournalAdds) || WriteJournal();
        result = !g_KeepCopy && journalAsItWillBe
                     ? WriteHistoryFile(g_HistoryPath, g_History, HistoryLayout::Plain, nullptr,
                                        ResetPlace())
                     : HistoryWrite::NotMade;
    }
    if (result == HistoryWrite::Written) {
        ClearDayHistory(g_Journal);
        g_WholeDay = g_TickDay;
        WriteJournal(); // removed
        return;
    }
    WriteJournal();
    if (g_Journal.Count > 0 || g_Added.Count > 0)
        TellUnsaved(result == HistoryWrite::NotReplaced);
}

void WriteHistory(HistoryFold fold) {
    if (g_HistoryPath[0] == '\0')
        return;
    const bool unsaved = g_Journal.Count > 0 || g_Added.Count > 0;
    if (fold == HistoryFold::Now || (unsaved && (g_WholeDay != g_TickDay || !g_FileRead)))
        WriteWholeHistory();
    else if (g_JournalDue)
        WriteJournal();
}

// The newest day with traffic from `from` to today, where bytes counted on
// no known day go; today when there is none.
int32_t MendDay(int32_t from) {
    const int32_t upToToday = LowerBoundDay(g_History, g_TickDay + 1) - 1;
    return upToToday >= 0 && g_History.Days[upToToday].Day >= from ? g_History.Days[upToToday].Day
                                                                   : g_TickDay;
}

int64_t Above(int64_t a, int64_t b) {
    return a > b ? a - b : 0; // both at least 0
}

bool RaiseTo(int64_t& total, int64_t counted) {
    const bool lower = total < counted;
    if (lower)
        total = counted;
    return lower;
}

// The totals in the order the history counts them: in, out, both.
constexpr int64_t AppState::*kTotals[3] = {&AppState::TotalIn, &AppState::TotalOut,
                                           &AppState::TotalAll};

// What the days since the totals began (the period's start, or the reset in
// it) count for each total (in kTotals' order): a correction in the
// direction the limit counts and in the total of both.
void CountedSince(int64_t (&counted)[3]) {
    const uint8_t kind = g_AppState.LimitTrafficType;
    const TrafficSum e = SumSince(g_History, g_SeenStart, INT32_MAX, ResetPlace());
    counted[0] = AddSaturated(e.In, kind == kLimitTrafficIn ? e.Correction : 0);
    counted[1] = AddSaturated(e.Out, kind == kLimitTrafficOut ? e.Correction : 0);
    counted[2] = BilledOf(e);
}

bool HistoryComplete() {
    return g_HistoryPath[0] != '\0' && g_FileRead && g_Added.Count == 0 && g_SeenStart >= 0;
}

// The totals and the history's days since the totals began agree to the
// byte: a start after a save cut short, or after an older program's, finds
// one ahead of the other, and the one behind is brought up to it, so nothing
// counted is lost. With periods off the totals may hold bytes from before
// any day kept: only the totals are brought up. Nothing happens while
// history.csv could not be read.
void MendTotals() {
    AppState& s = Held(g_AppState);
    const bool periods = EffectivePeriodDay(s.PeriodDay) != 0;
    if (!HistoryComplete() || (!periods && !g_SeenStartKept))
        return;
    // A reset in the period whose day has traffic but no place kept (an
    // older program's): what the totals count from is not known.
    const int32_t resetDay = DayOfYmd(s.ResetDate);
    if (resetDay >= g_SeenStart && ResetPlace() == nullptr && FindDay(g_History, resetDay))
        return;
    int64_t counted[3];
    CountedSince(counted);
    DayTraffic add{};
    add.Day = MendDay(g_SeenStart);
    if (periods) {
        // Bytes the totals hold and the days lack go to the newest day; a
        // surplus of the total of both alone is a correction.
        for (int d = 0; d < 2; ++d)
            add.*kDayCounts[d] = Above(s.*kTotals[d], counted[d]);
        counted[2] = AddSaturated(counted[2], add.In + add.Out);
        if (s.LimitTrafficType != kLimitTrafficIn && s.LimitTrafficType != kLimitTrafficOut)
            add.Correction = Above(s.TotalAll, counted[2]);
        counted[2] += add.Correction;
    }
    bool changed = (add.In | add.Out | add.Correction) != 0;
    if (changed)
        AddToHistory(add); // history.csv was read: the day goes to the journal
    for (int t = 0; t < 3; ++t)
        changed = RaiseTo(s.*kTotals[t], counted[t]) || changed;
    if (changed)
        SaveCountsAndHistory();
}

} // namespace

const DayTraffic* ResetPlace() {
    return g_ResetBefore.Day == DayOfYmd(g_AppState.ResetDate) ? &g_ResetBefore : nullptr;
}

const char* HistoryFilePath() {
    return g_HistoryPath;
}

const PeriodChange& LoadTrafficHistory() {
    FindHistoryPath();
    g_NoticeCount = g_NoticesTaken = 0;
    ClearDayHistory(g_History);
    ClearDayHistory(g_Journal);
    ClearDayHistory(g_Added);
    g_ResetBefore = DayTraffic{};
    g_FileRead = false;
    g_KeepCopy = false;
    g_JournalThere = g_JournalAdds = g_JournalDue = false;
    g_ToldUnsaved = false;
    g_WholeDay = -1;
    g_TickDay = -1;
    g_TickDay = LocalDay();
    TakeHistoryFile();
    TakeJournal();
    if (g_JournalThere) // into history.csv at once, so the journal goes
        WriteHistory(HistoryFold::Now);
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
    MendTotals();
    return FollowClock(g_TickDay);
}

void SaveTrafficHistory(HistoryFold fold) {
    WriteHistory(fold);
    SavePeriodState();
}

// The days first, then the three copies of the totals one right after the
// other, then the period they belong to. A save cut short leaves the days
// ahead of the totals, or the totals of a new period with the period
// before it on record: either way the start brings the totals up to the
// days (MendTotals), and a new period begins again, with its undo.
void SaveCountsAndHistory(HistoryFold fold) {
    WriteHistory(fold);
    SaveAppState(g_AppState);
    SavePeriodState();
}

const PeriodChange& BeginHistoryTick() {
    g_TickDay = LocalDay();
    if (g_SeenStart < 0)
        g_SeenStart = PeriodStartOf(g_TickDay, g_AppState.PeriodDay);
    return FollowClock(g_TickDay);
}

namespace {

// `add`'s bytes to the tick's day, which becomes its date.
void RecordToday(DayTraffic& add) {
    if (g_TickDay < 0)
        g_TickDay = LocalDay();
    add.Day = g_TickDay;
    AddToHistory(add);
}

} // namespace

void RecordTickTraffic(int64_t in, int64_t out, bool free) {
    if ((in | out) == 0)
        return;
    DayTraffic d{};
    (free ? d.FreeIn : d.In) = in;
    (free ? d.FreeOut : d.Out) = out;
    RecordToday(d);
}

void RecordCorrection(int64_t bytes) {
    if (bytes != 0) {
        DayTraffic d{};
        d.Correction = bytes;
        RecordToday(d);
    }
}

Forecast CurrentForecast() {
    const AppState& s = g_AppState;
    const int32_t today = HistoryToday();
    const int32_t start = PeriodStartOf(today, s.PeriodDay);
    const int32_t end = NextPeriodStart(start, s.PeriodDay) - 1;
    const int32_t first = AverageFirstDay(g_History, start, DayOfYmd(s.ResetDate), today);
    return ForecastPeriod(CountedTotal(s), first, end, today, s.LimitEnabled, s.LimitMB);
}

int64_t PeriodCorrection() {
    const int32_t today = HistoryToday();
    const int32_t start = PeriodStartOf(today, g_AppState.PeriodDay);
    return SumDays(g_History, start, today).Correction;
}

int32_t HistoryToday() {
    return LocalDay();
}

void ForgetNewPeriod() {
    g_Undo.Active = false;
}

bool ChangePeriodDay(uint8_t periodDay) {
    const uint8_t day = EffectivePeriodDay(periodDay);
    AppState& s = g_AppState;
    if (day == s.PeriodDay)
        return false;
    s.PeriodDay = day;
    AcceptSetting(kPeriodDayName);
    // Turned off, the totals go on from where they began.
    if (day != 0 || g_SeenStart < 0)
        g_SeenStart = PeriodStartOf(HistoryToday(), day);
    g_Undo.Active = false;
    const bool recount = day != 0 && HistoryComplete();
    if (recount) {
        int64_t counted[3];
        CountedSince(counted);
        for (int t = 0; t < 3; ++t)
            s.*kTotals[t] = counted[t];
    }
    SaveCountsAndHistory();
    return recount;
}

const HistoryNotice* TakeHistoryNotice() {
    if (g_NoticesTaken == g_NoticeCount) {
        g_NoticeCount = g_NoticesTaken = 0;
        return nullptr;
    }
    return &g_Notices[g_NoticesTaken++];
}

void NoteCountersReset() {
    const int32_t today = HistoryToday();
    g_AppState.ResetDate = YmdOfDay(today);
    AcceptSetting(kResetDateName);
    const DayTraffic* line = FindDay(g_History, today);
    g_ResetBefore = DayTraffic{};
    g_ResetBefore.Day = today;
    if (line != nullptr)
        g_ResetBefore = *line;
    if (line != nullptr && Journaled(today))
        JournalDay(today); // its two lines, with the next save
}
