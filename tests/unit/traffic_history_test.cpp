// The history as the program keeps it: the day each tick's traffic goes to,
// history.csv beside the totals' saves, and the billing period that resets
// the totals by itself.

#include "tick_fixture.h"

#include "fakes/fake_files.h"
#include "history/calendar.h"
#include "history/export_text.h"
#include "history/history_file.h"
#include "history/history_text.h"
#include "history/limit_rule.h"
#include "history/chart_geometry.h"
#include "history/statistics_text.h"
#include "history/periods.h"
#include "history/traffic_history.h"
#include "store/free_hours.h"
#include "traffic/limit.h"
#include "traffic/operator_figure.h"
#include "traffic/tray_icon.h"
#include "store/app_state_store.h"
#include "store/registry_store.h"
#include "ui/popup_fields.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace {

// A binary megabyte. Amounts in the tests are multiples of it, so that 3 * MB in and 1 * MB out
// read as 4 in a balloon that gives megabytes.
constexpr int64_t MB = 1048576;

// The tests put files here and read them back through the fake file system, so this must be the
// folder the history code itself works out. period.txt and history.unsaved.csv are looked for in
// the same folder.
const std::string kFolder = "C:\\Users\\User\\AppData\\Roaming\\Pelmora";
const std::string kPath = kFolder + "\\history.csv";

// Returns a std::string so that the text outlives the temporary FormatDayIso gives back.
std::string Iso(int32_t day) {
    return FormatDayIso(day).Text;
}

// The history as "date in out" lines.
std::vector<std::string> Days() {
    // The lines keep the order of g_History.Days, so a comparison with Days() checks the order of
    // the days as well as their bytes. Free bytes and corrections are left out; a test that needs
    // them builds its own lines.
    std::vector<std::string> days;
    for (int32_t i = 0; i < g_History.Count; ++i) {
        const DayTraffic& d = g_History.Days[i];
        days.push_back(Iso(d.Day) + " " + std::to_string(d.In) + " " + std::to_string(d.Out));
    }
    return days;
}

// The lines of a text, without their CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The fixture gives each test a connection with running byte counters, a clock set by hand and the
// balloons raised so far. A test drives it by setting the clock, calling Start() once and then
// Count(); a restart of the program is played by resetting g_Monitor and loading the history
// again.
class HistoryTest : public TickTest {
  protected:
    // The clock is set before the history is loaded, since the load and the period both depend on
    // today's date, and the defaults are created before LoadAppState reads the settings. The limit
    // is off so that its warnings do not mix with the balloons a test counts, and the tray calls
    // made on the way are dropped at the end. Two tests call this again inside a loop to begin
    // each round afresh.
    void SetUp() override {
        TickTest::SetUp();
        fake::g.Now = {2027, 1, 5, 12, 0, 0};
        TakeTempDirPath();
        CreateDefaults();
        LoadAppState(g_AppState);
        g_AppState.LimitEnabled = 0;
        FollowPeriod(LoadTrafficHistory());
        fake::g.TrayCalls.clear();
    }
    void At(uint16_t y, uint16_t m, uint16_t d, uint16_t hh, uint16_t mm, uint16_t ss) {
        fake::g.Now = {y, m, d, hh, mm, ss};
    }
    // Ticks that count `in` and `out` bytes more than the last.
    void Count(int64_t in, int64_t out) {
        // Tick takes running 32-bit counters, not differences, so the amount is added to what the
        // last tick was given. The cast keeps the low 32 bits: one call must stay below 4 GiB, or
        // the bytes counted would be fewer than asked for.
        in_ += static_cast<uint32_t>(in);
        out_ += static_cast<uint32_t>(out);
        Tick(in_, out_);
    }
    // The counters as they stand become the starting point, so bytes passed to earlier runs are
    // not counted again. It is needed after g_Monitor is reset and after TickOffline, before the
    // next Count().
    void Start() { StartConnected(in_, out_); }
    std::vector<std::string> Balloons() const {
        // Collects "title / text" in the order the balloons were raised. Tray calls without the
        // info flag carry no balloon and are skipped. The list runs on until fake::g.TrayCalls is
        // cleared, so tests clear it just before the step whose balloons they check.
        std::vector<std::string> b;
        for (const fake::TrayCall& c : fake::g.TrayCalls)
            if (c.Data.Flags & platform::kNifInfo)
                b.push_back(std::string(c.Data.InfoTitle) + " / " + c.Data.Info);
        return b;
    }
    // Adds up the billed bytes of the whole history. It holds while the history and the totals
    // started together from zero and neither a reset nor an operator's figure has come between;
    // free bytes belong to neither side.
    static void ExpectDaysSumToTheTotals() {
        int64_t in = 0, out = 0;
        for (int32_t i = 0; i < g_History.Count; ++i) {
            in += g_History.Days[i].In;
            out += g_History.Days[i].Out;
        }
        EXPECT_EQ(in, S().TotalIn);
        EXPECT_EQ(out, S().TotalOut);
    }
    // Without period.txt the next load has no stored first day to go by and must settle the period
    // from the days and the clock.
    static void ForgetStoredPeriod() { fake::RemoveFile(kFolder + "\\period.txt"); }
    // These start above zero, so a run that wrongly counted the counters' starting value would
    // show 100000 bytes too many. SetUp leaves them alone and they go on growing through a test.
    uint32_t in_ = 100000, out_ = 100000;
};

// One run goes through all the steps without a restart, so a day that was left earlier has to be
// found again and added to, and a date between two known days has to be put in its place.
TEST_F(HistoryTest, TrafficGoesToTheDayOfTheTickThatCountedIt) {
    struct Step {
        const char* Name;
        platform::LocalTime Now;
        int64_t In, Out;
    };
    // Midnight, a clock set back and forward, and both daylight-saving changes
    // (the local time repeats an hour or skips one; the date alone decides).
    const Step steps[] = {
        {"before midnight", {2027, 1, 5, 23, 59, 59}, 1000, 200},
        {"after midnight", {2027, 1, 6, 0, 0, 0}, 3000, 400},
        {"the clock set back a day", {2027, 1, 5, 0, 0, 1}, 500, 500},
        {"the clock set forward", {2027, 1, 9, 10, 0, 0}, 700, 0},
        {"back to the right day", {2027, 1, 6, 0, 0, 3}, 101, 101},
        {"summer time begins", {2027, 3, 28, 1, 59, 59}, 1000, 1000},
        {"the hour skipped", {2027, 3, 28, 3, 0, 0}, 2000, 2000},
        {"winter time: the hour again", {2027, 10, 31, 2, 59, 59}, 4000, 0},
        {"the hour repeated", {2027, 10, 31, 2, 0, 0}, 8000, 0},
    };
    Start();
    for (const Step& s : steps) {
        fake::g.Now = s.Now;
        Count(s.In, s.Out);
        // Checked after each step and not just at the end, so that bytes lost on one date cannot
        // be hidden by bytes doubled on another.
        ExpectDaysSumToTheTotals();
        SCOPED_TRACE(s.Name);
    }
    // The steps of one date add up wherever they stand in the table: 2027-01-05 gets 1000 + 500 in
    // and 200 + 500 out, from before midnight and from the clock set back; 2027-01-06 gets 3000 +
    // 101 in and 400 + 101 out. The repeated hour in October gives 4000 + 8000.
    EXPECT_EQ(Days(), (std::vector<std::string>{
                          "2027-01-05 1500 700",
                          "2027-01-06 3101 501",
                          "2027-01-09 700 0",
                          "2027-03-28 3000 3000",
                          "2027-10-31 12000 0",
                      }));
}

TEST_F(HistoryTest, ASaveWritesTheDaysItChangedBesideAndHistoryCsvWholeOnceADay) {
    const std::string journal = kFolder + "\\history.unsaved.csv";
    Start();
    Count(4096, 1024);
    SaveCountsAndHistory(); // the day's first: history.csv whole
    EXPECT_TRUE(fake::FindFile(kFolder)->Directory);
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-05,4096,1024\r\n");
    // history.csv and, beside it, the first day of the totals' period.
    EXPECT_EQ(fake::fs.Replaces, 2u);
    EXPECT_EQ(fake::FileBytes(kFolder + "\\period.txt"), "2027-01-01\r\n");
    EXPECT_FALSE(fake::FileExists(journal));
    SaveCountsAndHistory();
    EXPECT_EQ(fake::fs.Replaces, 2u); // nothing changed: nothing written
    EXPECT_FALSE(fake::FileExists(kPath + ".new"));

    // The day's later saves: the day as it stands beside history.csv.
    Count(1000, 1000);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-05,4096,1024\r\n");
    EXPECT_EQ(fake::FileBytes(journal), "date,in_bytes,out_bytes\r\n2027-01-05,5096,2024\r\n");
    Count(1000, 1000);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(journal), "date,in_bytes,out_bytes\r\n2027-01-05,6096,3024\r\n");

    // The next day's first save writes history.csv whole and removes it.
    At(2027, 1, 6, 8, 0, 0);
    Count(1000, 1000);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-05,6096,3024\r\n2027-01-06,1000,1000\r\n");
    EXPECT_FALSE(fake::FileExists(journal));

    // A file that cannot be replaced (held open by someone) stays as it was,
    // and the data files are saved all the same; the exit's save writes it.
    Count(1000, 1000);
    const platform::FileHandle holder =
        platform::FileOpen(kPath.c_str(), platform::kFileRead, 0, platform::kOpenExisting);
    SaveCountsAndHistory(HistoryFold::Now);
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-05,6096,3024\r\n2027-01-06,1000,1000\r\n");
    EXPECT_FALSE(fake::FileExists(kPath + ".new"));
    EXPECT_NE(fake::FileBytes(std::string(g_TempDirPath) + kDataFile1).find("All_InTrafic = 8096"),
              std::string::npos);
    platform::FileClose(holder);
    SaveCountsAndHistory(HistoryFold::Now);
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-05,6096,3024\r\n2027-01-06,2000,2000\r\n");
    EXPECT_FALSE(fake::FileExists(journal));
}

TEST_F(HistoryTest, ASaveAtThirtyYearsWritesAsManyBytesAsOneWithNoHistory) {
    // The bytes a day's later save writes, with `years` of days in history.csv.
    auto savedBytes = [&](int years) {
        std::string text = "date,in_bytes,out_bytes\r\n";
        // Days of months before the totals' own, which count for no total.
        for (int32_t d = DayNumber({2027, 1, 1}) - years * 365; d < DayNumber({2027, 1, 1}); ++d)
            text += Iso(d) + ",123456789,23456789\r\n";
        fake::PutFile(kPath, text);
        FollowPeriod(LoadTrafficHistory());
        Start();
        Count(5000, 5000);
        SaveCountsAndHistory(); // the day's first
        Count(5000, 5000);
        const uint64_t before = fake::fs.BytesWritten;
        SaveCountsAndHistory();
        const uint64_t saved = fake::fs.BytesWritten - before;
        SaveCountsAndHistory(HistoryFold::Now); // as at exit: history.csv whole
        EXPECT_EQ(fake::FileBytes(kPath), text + "2027-01-05,10000,10000\r\n") << years;
        g_Monitor = MonitorState{};
        return saved;
    };
    const uint64_t none = savedBytes(0);
    EXPECT_EQ(savedBytes(30), none);
    EXPECT_LT(none, 1000u); // the data files, the registry's file, a line of history
}

// Two states can be left behind: a day kept as its full figure, or, where history.csv was not
// readable at the start, as bytes to be added to a figure still unknown. The second is the harder
// one, because adding it twice would count it twice.
TEST_F(HistoryTest, AKillBeforeTheDaysBesideAreRemovedLeavesNothingCountedTwiceOrLost) {
    // The days beside cannot be removed: what stays is what a kill right
    // after history.csv was replaced leaves.
    const std::string journal = kFolder + "\\history.unsaved.csv";
    // Put once, before the loop: the second case goes on from the file the first one left. The 100
    // bytes already there show whether the old figure is kept under the new counts.
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05,100,100\r\n");
    struct Case {
        const char* Name;
        bool HeldAtStart; // history.csv unreadable at start: the day's bytes kept as additions
    };
    for (const Case c : {Case{"read at start", false}, Case{"held at start", true}}) {
        SCOPED_TRACE(c.Name);
        platform::FileHandle file = platform::kNoFile;
        if (c.HeldAtStart)
            file =
                platform::FileOpen(kPath.c_str(), platform::kFileRead, 0, platform::kOpenExisting);
        FollowPeriod(LoadTrafficHistory());
        Start();
        Count(1000, 0);
        SaveCountsAndHistory();
        Count(1000, 0);
        SaveCountsAndHistory();
        if (c.HeldAtStart) {
            // The plus sign marks an addition. While history.csv is held the day's earlier figure
            // is not known, so 2000 is what was counted in this run and not what the day holds.
            EXPECT_EQ(fake::FileBytes(journal),
                      "date,in_bytes,out_bytes\r\n+2027-01-05,2000,0\r\n");
            platform::FileClose(file);
        }
        Count(1000, 0);
        // Replacing history.csv still works while deletes are refused, so the new file and the old
        // days beside it are both there afterwards, as after a kill between the two steps.
        fake::fs.RefuseDelete = true;
        SaveCountsAndHistory(HistoryFold::Now);
        fake::fs.RefuseDelete = false;
        // The figure is taken from memory because it differs by case: 100 + 3000 = 3100 in the
        // first, 3100 + 3000 = 6100 in the second. The outgoing bytes stay at 100, as the test
        // counts none.
        const std::string expected =
            "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05," +
            std::to_string(FindDay(g_History, DayNumber({2027, 1, 5}))->In) + ",100\r\n";
        EXPECT_EQ(fake::FileBytes(kPath), expected);
        EXPECT_TRUE(fake::FileExists(journal));
        // The next start takes it in again: every byte once.
        g_Monitor = MonitorState{};
        // The days beside are still there when this load runs. It has to recognise them as already
        // contained in history.csv, leave the file's figures as they are and then remove them.
        FollowPeriod(LoadTrafficHistory());
        EXPECT_EQ(fake::FileBytes(kPath), expected);
        EXPECT_FALSE(fake::FileExists(journal));
    }
    // Six counts of 1000 over the two cases on top of the first 100. Had the two saved additions
    // of the held case been taken in again, this would be 8100.
    EXPECT_EQ(FindDay(g_History, DayNumber({2027, 1, 5}))->In, 6100);
}

// The totals live in the settings and data files, the history in its own. Whatever state the
// history is in, loading it must neither correct the totals from its days nor raise a balloon.
TEST_F(HistoryTest, ADamagedLockedOrMissingFileNeverTouchesTheTotals) {
    g_AppState.TotalAll = 7 * MB;
    g_AppState.TotalIn = 5 * MB;
    g_AppState.TotalOut = 2 * MB;
    const AppState before = g_AppState;

    // The bad line is passed over and reading goes on after it; the last line counts although it
    // has no line end.
    fake::PutFile(kPath,
                  "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n\x01\x02garbage\r\n2027-01-04,7,8");
    FollowPeriod(LoadTrafficHistory());
    EXPECT_EQ(Days(), (std::vector<std::string>{"2027-01-03 5 6", "2027-01-04 7 8"}));

    const platform::FileHandle holder = platform::FileOpen(
        kPath.c_str(), platform::kFileRead | platform::kFileWrite, 0, platform::kOpenExisting);
    FollowPeriod(LoadTrafficHistory()); // locked: an empty history
    EXPECT_TRUE(Days().empty());
    platform::FileClose(holder);

    fake::RemoveFile(kPath);
    FollowPeriod(LoadTrafficHistory());
    EXPECT_TRUE(Days().empty());

    // Without the folder the history's path is empty, and a save still has to go through for the
    // totals' sake.
    fake::fs.AppDataDir.clear(); // no application data folder at all
    FollowPeriod(LoadTrafficHistory());
    SaveCountsAndHistory();
    EXPECT_STREQ(HistoryFilePath(), "");
    EXPECT_EQ(g_AppState.TotalAll, before.TotalAll);
    EXPECT_EQ(g_AppState.TotalIn, before.TotalIn);
    EXPECT_EQ(g_AppState.TotalOut, before.TotalOut);
    EXPECT_TRUE(Balloons().empty());
}

// A file that could not be read at the start must not be mistaken for an empty one, or the first
// save after it is free would wipe out its days.
TEST_F(HistoryTest, AFileHeldAtStartUpIsReadAgainBeforeItIsReplaced) {
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05,1,1\r\n");
    const platform::FileHandle holder = platform::FileOpen(
        kPath.c_str(), platform::kFileRead | platform::kFileWrite, 0, platform::kOpenExisting);
    FollowPeriod(LoadTrafficHistory());
    Start();
    Count(1000, 2000);
    SaveCountsAndHistory(); // still held: neither read nor replaced
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05,1,1\r\n");
    platform::FileClose(holder);
    Count(3000, 4000);
    // With the file free the save first reads it and adds what was counted meanwhile: 1 + 1000 +
    // 3000 = 4001 in and 1 + 2000 + 4000 = 6001 out. The 2027-01-03 line, not known until now, is
    // kept.
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05,4001,6001\r\n");
    SaveCountsAndHistory(); // read once: the days are not added twice
    EXPECT_EQ(Days(), (std::vector<std::string>{"2027-01-03 5 6", "2027-01-05 4001 6001"}));
}

TEST_F(HistoryTest, ANewPeriodResetsTheTotalsOnItsFirstTickAndKeepsTheHistory) {
    ChangePeriodDay(6);
    EXPECT_STREQ(FlagRead("PeriodDay"), "6");
    g_AppState.LimitEnabled = 1;
    g_AppState.LimitMB = 1;
    At(2027, 1, 5, 23, 59, 58);
    Start();
    Count(3 * MB, MB);
    At(2027, 1, 5, 23, 59, 59);
    Count(1000, 1000);
    EXPECT_NE(S().LimitMessageCount, 0); // warned: the limit is used up
    EXPECT_FALSE(Balloons().empty());

    fake::g.TrayCalls.clear();
    At(2027, 1, 6, 0, 0, 0);
    Count(2000, 3000); // counted in the new period
    EXPECT_EQ(S().TotalIn, 2000);
    EXPECT_EQ(S().TotalOut, 3000);
    EXPECT_EQ(S().TotalAll, 5000);
    EXPECT_EQ(S().LimitMessageCount, 0);
    EXPECT_EQ(Field(kFieldOverLimit), "0");
    EXPECT_EQ(Balloons(), (std::vector<std::string>{std::string(kNewPeriodTitle) +
                                                    " / Трафик за прошедший период: 4,0 Мб"}));
    EXPECT_STREQ(FlagRead("AllTrafic_1"), "0"); // saved at once, before the tick counted
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-05,3146728,1049576\r\n");
    EXPECT_EQ(Days(),
              (std::vector<std::string>{"2027-01-05 3146728 1049576", "2027-01-06 2000 3000"}));

    fake::g.TrayCalls.clear();
    At(2027, 2, 5, 23, 0, 0);
    Count(500, 500);
    EXPECT_TRUE(Balloons().empty()); // the same period to its last day
    At(2027, 2, 6, 0, 0, 1);
    TickOffline(); // any tick, a disconnected one too
    EXPECT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(S().TotalAll, 0);
}

TEST_F(HistoryTest, AtStartUpAPeriodThatBeganWhileTheProgramWasOffResetsOnce) {
    struct Case {
        const char* Name;
        uint8_t StartDay;
        platform::LocalTime Today;
        int64_t TotalAll;
        bool Reset;
    };
    const Case cases[] = {
        {"the same period", 15, {2026, 12, 14, 9, 0, 0}, 9 * MB, false},
        {"off across one boundary", 15, {2026, 12, 15, 0, 0, 1}, 9 * MB, true},
        {"off across three boundaries", 15, {2027, 2, 20, 9, 0, 0}, 9 * MB, true},
        {"nothing counted since the last reset", 15, {2027, 2, 20, 9, 0, 0}, 0, false},
        {"periods off", 0, {2027, 2, 20, 9, 0, 0}, 9 * MB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fake::g.TrayCalls.clear();
        ForgetStoredPeriod();
        fake::RemoveFile(kFolder + "\\history.unsaved.csv");
        fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2026-11-20,5,0\r\n");
        g_AppState.PeriodDay = c.StartDay;
        g_AppState.TotalAll = c.TotalAll;
        g_AppState.TotalIn = c.TotalAll;
        fake::g.Now = c.Today;
        FollowPeriod(LoadTrafficHistory());
        EXPECT_EQ(S().TotalAll, c.Reset ? 0 : c.TotalAll);
        EXPECT_EQ(Balloons().size(), c.Reset ? 1u : 0u);
        // The totals' period gets the bytes its days lacked, and the period
        // ended keeps them; with periods off the totals' first day is not
        // known, and the days stay.
        const bool mended = c.TotalAll != 0 && c.StartDay != 0;
        EXPECT_EQ(Days(), (std::vector<std::string>{
                              "2026-11-20 " + std::to_string(mended ? c.TotalAll : 5) + " 0"}));
        // The next ticks of the same day start nothing more.
        TickOffline();
        TickOffline();
        EXPECT_EQ(Balloons().size(), c.Reset ? 1u : 0u);
    }
}

TEST_F(HistoryTest, AStartDayChangedMidPeriodResetsAtItsOwnNextBoundary) {
    struct Case {
        const char* Name;
        uint8_t From, To;
        platform::LocalTime Change, Before, Boundary;
    };
    const Case cases[] = {
        {"later in the month",
         1,
         20,
         {2027, 1, 15, 9, 0, 0},
         {2027, 1, 19, 23, 0, 0},
         {2027, 1, 20, 0, 0, 0}},
        {"earlier in the month",
         20,
         10,
         {2027, 1, 15, 9, 0, 0},
         {2027, 2, 9, 23, 0, 0},
         {2027, 2, 10, 0, 0, 0}},
        {"turned on",
         0,
         16,
         {2027, 1, 15, 9, 0, 0},
         {2027, 1, 15, 23, 0, 0},
         {2027, 1, 16, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fake::g.TrayCalls.clear();
        ForgetStoredPeriod(); // each case a machine of its own, not a clock set back
        fake::RemoveFile(kPath);
        fake::RemoveFile(kFolder + "\\history.unsaved.csv");
        g_AppState.TotalAll = g_AppState.TotalIn = g_AppState.TotalOut = 0;
        g_AppState.PeriodDay = c.From;
        fake::g.Now = c.Change;
        FollowPeriod(LoadTrafficHistory());
        Start();
        Count(MB, MB);
        ChangePeriodDay(c.To);
        EXPECT_EQ(FlagRead("PeriodDay"), std::to_string(c.To));
        TickOffline();
        fake::g.Now = c.Before;
        TickOffline();
        TickOffline();
        EXPECT_EQ(S().TotalIn, MB);
        fake::g.Now = c.Boundary;
        TickOffline();
        EXPECT_EQ(S().TotalIn, 0);
        EXPECT_EQ(Balloons().size(), 1u);
        g_Monitor = MonitorState{};
    }
}

// The totals that a reset put to 0 have to be recoverable, since the date it relied on may turn
// out wrong. That must work within one run and also when what is known of the reset comes from the
// files.
TEST_F(HistoryTest, AResetOnAClockAheadIsTakenBackWhenTheClockIsCorrected) {
    // Start day 26, the real date the 25th; the clock one day ahead for a
    // while, then right again; the program restarted at one of three points.
    enum Restart { kNone, kWhileAhead, kAfterCorrection };
    for (Restart restart : {kNone, kWhileAhead, kAfterCorrection}) {
        SCOPED_TRACE(restart);
        SetUp();
        At(2026, 12, 25, 10, 0, 0);
        ChangePeriodDay(26);
        // Saves first, then empties the settings and the monitor in memory, so that what the
        // program knows afterwards can come from the files alone. The totals have to survive
        // CreateDefaults being called over them.
        auto restartNow = [&] {
            SaveCountsAndHistory();
            g_AppState = AppState{};
            g_Monitor = MonitorState{};
            CreateDefaults();
            LoadAppState(g_AppState);
            FollowPeriod(LoadTrafficHistory());
            Start();
        };
        Start();
        Count(105 * MB, 0);
        At(2026, 12, 26, 10, 0, 0); // ahead: a new period, the totals to 0
        TickOffline();
        EXPECT_EQ(S().TotalIn, 0);
        // TickOffline ended the connection, so a new one is needed before bytes count again.
        Start();
        Count(MB + MB / 5, 0); // 1.2 MB "on the 26th"
        if (restart == kWhileAhead)
            restartNow();
        // The mistaken reset told of a new period. That balloon is dropped here, as the check
        // below is that the correction itself says nothing.
        fake::g.TrayCalls.clear();
        At(2026, 12, 25, 10, 30, 0); // corrected
        if (restart == kAfterCorrection)
            restartNow();
        else
            TickOffline();
        // The total from before the mistaken reset and the bytes counted after it are joined: 105
        // + 1.2 MB. Putting back the old total alone would lose the 1.2 MB.
        EXPECT_EQ(S().TotalIn, 106 * MB + MB / 5);
        EXPECT_EQ(S().TotalAll, 106 * MB + MB / 5);
        EXPECT_TRUE(Balloons().empty());
        Start();
        Count(2 * MB, 0); // the real 25th's traffic
        // The days are not moved by the correction: the 1.2 MB stay under the 26th, where the
        // clock put them, while the later 2 MB go to the 25th.
        EXPECT_EQ(Days(), (std::vector<std::string>{"2026-12-25 112197632 0", // 105 + 2 MB
                                                    "2026-12-26 1258291 0"}));
        At(2026, 12, 26, 0, 0, 1); // the real start: the period resets, once
        TickOffline();
        EXPECT_EQ(S().TotalIn, 0);
        // 105 + 1.2 + 2 MB, shown as 108. The 1.2 MB dated the 26th are told with this period, and
        // the new one starts from 0 without them, so no byte is billed twice.
        EXPECT_EQ(Balloons(), (std::vector<std::string>{std::string(kNewPeriodTitle) +
                                                        " / Трафик за прошедший период: 108 Мб"}));
        Start();
        Count(3 * MB, 0);
        EXPECT_EQ(S().TotalIn, 3 * MB);
        g_Monitor = MonitorState{};
    }
}

// A clock once set ahead leaves a line in the future. If the latest line stood for the last day in
// use, March 1 would hide the reset due today; the line that counts is 2026-12-20, in the period
// that ended on January 4.
TEST_F(HistoryTest, ALineDatedLaterDecidesNothingAndIsKept) {
    // The start day is today's: the program was off since the last period.
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2026-12-20,5,6\r\n2027-03-01,1000,1000\r\n");
    g_AppState.PeriodDay = 5;
    g_AppState.TotalAll = 11;
    g_AppState.TotalIn = 5;
    g_AppState.TotalOut = 6;
    ForgetStoredPeriod(); // a store from before the period was kept
    FollowPeriod(LoadTrafficHistory());
    EXPECT_EQ(S().TotalAll, 0);
    EXPECT_EQ(Balloons().size(), 1u);
    // Today comes from the clock and is not pushed forward by the later line.
    EXPECT_EQ(Iso(HistoryToday()), "2027-01-05");
    Start();
    Count(700, 300);
    SaveCountsAndHistory();
    // Today's line goes between the two, in order of date, and the future line keeps its bytes.
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2026-12-20,5,6\r\n"
                                      "2027-01-05,700,300\r\n2027-03-01,1000,1000\r\n");
    // The period 2027-03-05 is no nearer for that line: no reset until 02-05.
    At(2027, 2, 4, 23, 0, 0);
    TickOffline();
    EXPECT_EQ(S().TotalAll, 1000);
    At(2027, 2, 5, 0, 0, 0);
    TickOffline();
    EXPECT_EQ(S().TotalAll, 0);
}

// Each wrong clock counts some traffic and is then set right. A date the history cannot hold is
// brought to the nearest it can, so the bytes get a day and no real day is changed.
TEST_F(HistoryTest, AClockSetBackByYearsNeitherResetsNorReDatesALine) {
    // A line read from the file and one counted in this run; both must come through all three
    // clocks unchanged.
    const std::vector<std::string> kept = {"2026-12-30 5 6", "2027-01-05 1000 1000"};
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2026-12-30,5,6\r\n");
    g_AppState.PeriodDay = 1;
    FollowPeriod(LoadTrafficHistory());
    Start();
    Count(1000, 1000);
    const struct {
        const char* Name;
        platform::LocalTime Now;
        const char* Day;
    } clocks[] = {
        {"a dead battery's year 2000", {2000, 1, 1, 0, 5, 0}, "2000-01-01"},
        {"before the history's first year", {1601, 1, 1, 0, 0, 0}, "1970-01-01"},
        {"past its last", {2300, 6, 1, 0, 0, 0}, "2199-12-31"},
    };
    // The running total of both directions, beginning with the 1000 + 1000 above and growing by
    // 3000 a clock: 5000, 8000, 11000.
    int64_t counted = 2000;
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.Name);
        fake::g.TrayCalls.clear();
        fake::g.Now = c.Now;
        Count(1000, 2000);
        counted += 3000;
        EXPECT_EQ(Iso(HistoryToday()), c.Day);
        // The totals are compared once the clock is right again. The year 2300 lies ahead, where a
        // period may begin and be taken back afterwards; what counts is that all the bytes are
        // there in the end.
        At(2027, 1, 5, 13, 0, 0); // right again
        TickOffline();
        EXPECT_EQ(S().TotalAll, counted);
        std::vector<std::string> days = Days();
        EXPECT_NE(std::find(days.begin(), days.end(), std::string(c.Day) + " 1000 2000"),
                  days.end());
        for (const std::string& line : kept)
            EXPECT_NE(std::find(days.begin(), days.end(), line), days.end())
                << line << " in " << ::testing::PrintToString(days);
        Start();
    }
}

// Three ways for a write to fail, each lasting three saves. The bytes have to pile up in memory
// and in the side file, the user is told once, and the first save that can writes them.
TEST_F(HistoryTest, DaysThatCannotBeWrittenAreKeptUntilASaveCan) {
    const std::string side = kFolder + "\\history.unsaved.csv";
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n");
    FollowPeriod(LoadTrafficHistory());
    Start();
    struct Refusal {
        const char* Name;
        // Begin sets up the obstacle and End takes it away. The functions capture the handle below
        // by reference, so End closes what Begin opened, and the variable has to outlive the
        // table.
        std::function<void()> Begin, End;
        const char* Told;
    };
    platform::FileHandle holder = platform::kNoFile;
    // The first lets others read but not replace, the second blocks the new file before it exists,
    // the third blocks reading too. The message must tell a busy file from a folder that cannot be
    // written.
    const Refusal refusals[] = {
        {"held open as a spreadsheet holds it: the replace refused",
         [&] {
             holder = platform::FileOpen(kPath.c_str(), platform::kFileRead, platform::kShareRead,
                                         platform::kOpenExisting);
         },
         [&] { platform::FileClose(holder); }, "Файл history.csv занят другой программой"},
        {"history.csv.new a folder", [] { fake::PutDirectory(kPath + ".new"); },
         [] { fake::RemoveFile(kPath + ".new"); }, "В папку статистики не удаётся записать"},
        {"held without any sharing",
         [&] {
             holder =
                 platform::FileOpen(kPath.c_str(), platform::kFileRead, 0, platform::kOpenExisting);
         },
         [&] { platform::FileClose(holder); }, "Файл history.csv занят другой программой"},
    };
    // The incoming bytes of the whole file: the 5 of 2027-01-03 and all that is counted later.
    // That is why today's figure is checked as in - 5, first 3000 and then 4000 once the obstacle
    // is gone.
    int64_t in = 5;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.Name);
        FollowPeriod(LoadTrafficHistory()); // each case a run of its own
        fake::g.TrayCalls.clear();
        const std::string before = fake::FileBytes(kPath);
        // The obstacle comes after the load, so the day's earlier figure is known even in the case
        // without sharing, and the side file can hold full figures without a plus sign.
        r.Begin();
        for (int save = 0; save < 3; ++save) { // refused three times
            Count(1000, 0);
            in += 1000;
            SaveCountsAndHistory();
            EXPECT_EQ(fake::FileBytes(kPath), before);
        }
        // The days not yet written stand beside it, as they stand, for the
        // next start.
        EXPECT_NE(fake::FileBytes(side).find("2027-01-05," + std::to_string(in - 5) + ",0\r\n"),
                  std::string::npos)
            << fake::FileBytes(side);
        // Told once in all; the second and third refusals said nothing more.
        const std::vector<std::string> told = Balloons();
        // An ASSERT, because the next line reads the first element.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(r.Told), std::string::npos) << told[0];
        r.End();
        Count(1000, 0);
        in += 1000;
        SaveCountsAndHistory(); // allowed: every day, each byte once
        EXPECT_EQ(fake::FileBytes(kPath),
                  "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05," +
                      std::to_string(in - 5) + ",0\r\n");
        EXPECT_FALSE(fake::FileExists(side));
    }
}

// The other half of the promise above: what a run could not save is brought into history.csv by
// the next start and not by its first save.
TEST_F(HistoryTest, TheSideFileOfARunThatCouldNotSaveIsTakenInAtTheNextStart) {
    const std::string side = kFolder + "\\history.unsaved.csv";
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-04,1,1\r\n");
    FollowPeriod(LoadTrafficHistory());
    Start();
    // A folder under the name of the temporary file makes the replace fail while other files in
    // the same folder can still be written.
    fake::PutDirectory(kPath + ".new");
    Count(2000, 3000);
    SaveCountsAndHistory(); // the exit save: refused
    EXPECT_EQ(fake::FileBytes(side), "date,in_bytes,out_bytes\r\n2027-01-05,2000,3000\r\n");
    fake::RemoveFile(kPath + ".new");
    // A later run that the folder allows: the side file is merged at once.
    At(2027, 1, 6, 9, 0, 0);
    g_Monitor = MonitorState{};
    FollowPeriod(LoadTrafficHistory());
    // Checked before anything is counted or saved, so the load alone has merged the day and
    // removed the side file.
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n"
                                      "2027-01-04,1,1\r\n2027-01-05,2000,3000\r\n");
    EXPECT_FALSE(fake::FileExists(side));
    Start();
    Count(7000, 0);
    SaveCountsAndHistory();
    SaveCountsAndHistory(HistoryFold::Now);
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n"
                                      "2027-01-04,1,1\r\n2027-01-05,2000,3000\r\n"
                                      "2027-01-06,7000,0\r\n");
}

// Rewriting history.csv keeps what was understood and would destroy the rest. If even one line was
// not understood, the file is first set aside unchanged under a name with today's date.
TEST_F(HistoryTest, AFileWithLinesThatAreNoDaysIsKeptBesideBeforeItIsReplaced) {
    const std::string copy = kFolder + "\\history.unreadable-20270105.csv";
    struct Case {
        const char* Name;
        std::string Text;
        const char* Kept; // the days of the new file, after today's
        bool Copied;
    };
    // The third case differs from the program's own layout in separator, quotes, line end and date
    // order, yet each line can be read; a copy is made for loss, not for an unusual form. A header
    // alone loses nothing either.
    const Case cases[] = {
        {"no readable line", "date|in|out\r\n2027/01/03|5|6\r\n2027/01/04|7|8\r\n", "", true},
        {"one damaged line", "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-04,x,8\r\n",
         "2027-01-03,5,6\r\n", true},
        {"read whole (\";\", quotes, CR)", "\"date\";\"in\";\"out\"\r\"03.01.2027\";\"5\";\"6\"\r",
         "2027-01-03,5,6\r\n", false},
        {"a header alone", "date,in_bytes,out_bytes\r\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the files left by the last case, so the copy found afterwards is this case's own.
        // The icon and the clock are set again after it.
        fake::Reset();
        g_Monitor = MonitorState{};
        fake::g.IconPresent = true;
        At(2027, 1, 5, 12, 0, 0);
        fake::PutFile(kPath, c.Text);
        FollowPeriod(LoadTrafficHistory());
        Start();
        Count(1000, 1000);
        SaveCountsAndHistory();
        // A second save, to show that neither the copy nor the day's bytes are made twice.
        SaveCountsAndHistory();
        EXPECT_EQ(fake::FileBytes(kPath),
                  "date,in_bytes,out_bytes\r\n" + std::string(c.Kept) + "2027-01-05,1000,1000\r\n");
        EXPECT_EQ(fake::FileExists(copy), c.Copied);
        TickOffline(); // the tick says what the history has to tell
        const std::vector<std::string> told = Balloons();
        ASSERT_EQ(told.size(), c.Copied ? 1u : 0u);
        if (c.Copied) {
            EXPECT_EQ(fake::FileBytes(copy), c.Text);
            EXPECT_NE(told[0].find("history.unreadable-20270105.csv"), std::string::npos);
        }
    }
    // A second unreadable file the same day does not take the first one's place.
    fake::PutFile(kPath, cases[1].Text);
    FollowPeriod(LoadTrafficHistory());
    Start();
    Count(1000, 1000);
    SaveCountsAndHistory();
    fake::PutFile(kPath, "05/01/2027 1 2\r\n");
    FollowPeriod(LoadTrafficHistory());
    Count(1000, 1000);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(copy), cases[1].Text);
    EXPECT_EQ(fake::FileBytes(kFolder + "\\history.unreadable-20270105-2.csv"),
              "05/01/2027 1 2\r\n");
}

// The moment of the tick decides for all its bytes; they are not split at the boundary. The window
// includes its first second and ends before its last minute mark: with 01:00-07:00, 06:59:59 is
// free and 07:00:00 is not.
TEST_F(HistoryTest, BytesOfATickThatEndsInTheFreeHoursAreCountedApartFromTheTotals) {
    struct Step {
        const char* Name;
        const char* Free; // the setting as stored
        platform::LocalTime Now;
        bool IsFree;
    };
    // A start later than the end means a window over midnight, and its bytes go to the date of the
    // tick: 01:59 is booked on the 6th. Equal start and end mean no free time at all. For the
    // clock changes the local time shown is compared as it stands, so both passes of a repeated
    // hour would be free.
    const Step steps[] = {
        {"a second before the start", "01:00-07:00", {2027, 1, 5, 0, 59, 59}, false},
        {"a tick over the start: its side", "01:00-07:00", {2027, 1, 5, 1, 0, 0}, true},
        {"the last second", "01:00-07:00", {2027, 1, 5, 6, 59, 59}, true},
        {"a tick over the end: its side", "01:00-07:00", {2027, 1, 5, 7, 0, 0}, false},
        {"across midnight, before it", "23:00-02:00", {2027, 1, 5, 23, 30, 0}, true},
        {"across midnight, after it: the next day's", "23:00-02:00", {2027, 1, 6, 1, 59, 0}, true},
        {"across midnight, outside", "23:00-02:00", {2027, 1, 6, 12, 0, 0}, false},
        {"a window of no length", "05:00-05:00", {2027, 1, 6, 5, 0, 0}, false},
        {"summer time: a window in the skipped hour", "02:00-03:00", {2027, 3, 28, 3, 0, 0}, false},
        {"summer time: before the skip", "01:00-03:00", {2027, 3, 28, 1, 59, 59}, true},
        {"winter time: the repeated hour", "02:00-03:00", {2027, 10, 31, 2, 30, 0}, true},
        {"winter time: after it", "02:00-03:00", {2027, 10, 31, 3, 0, 0}, false},
        {"off", "", {2027, 10, 31, 3, 30, 0}, false},
    };
    Start();
    // Free bytes that would use a limit up many times over warn of nothing.
    g_AppState.LimitEnabled = 1;
    g_AppState.LimitMB = 2;
    // The clock still stands at noon, inside this window. Two ticks of 4 MB against a limit of 2
    // MB would each have raised a warning had they been billed.
    g_AppState.Free = ParseFreeHours("11:00-13:00");
    Count(3 * MB, MB);
    Count(3 * MB, MB);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(S().LimitMessageCount, 0);
    EXPECT_EQ(S().TotalAll, 0);
    EXPECT_EQ(Field(kFieldTotalAll), ""); // never written
    EXPECT_EQ(g_History.Days[0].FreeIn, 6 * MB);
    // Drops the 6 MB in and 2 MB out of this first part, so that the days can be compared with
    // what the table alone gives.
    ClearDayHistory(g_History);
    // Keyed by the ISO date, whose text order is the order of time, so walking the map gives the
    // days as the history keeps them. A date not met before starts with four zeros.
    std::map<std::string, std::array<int64_t, 4>> want; // billed in, out, free in, out
    int64_t billedAll = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.Name);
        g_AppState.Free = ParseFreeHours(st.Free);
        fake::g.Now = st.Now;
        Count(MB, MB / 2);
        std::array<int64_t, 4>& d = want[Iso(DayNumber({st.Now.Year, st.Now.Month, st.Now.Day}))];
        d[st.IsFree ? 2 : 0] += MB;
        d[st.IsFree ? 3 : 1] += MB / 2;
        billedAll += st.IsFree ? 0 : MB + MB / 2;
        EXPECT_EQ(S().TotalAll, billedAll);
        EXPECT_EQ(Field(kFieldTotalAll), FormatMB(billedAll).Text);
        ExpectDaysSumToTheTotals(); // the billed bytes only
    }
    std::vector<std::string> days;
    // Its own listing, because Days() shows the billed bytes alone and would not notice free ones
    // booked on the wrong day.
    for (int32_t i = 0; i < g_History.Count; ++i) {
        const DayTraffic& d = g_History.Days[i];
        days.push_back(Iso(d.Day) + " " + std::to_string(d.In) + " " + std::to_string(d.Out) + " " +
                       std::to_string(d.FreeIn) + " " + std::to_string(d.FreeOut));
    }
    std::vector<std::string> expected;
    for (const auto& [day, d] : want)
        expected.push_back(day + " " + std::to_string(d[0]) + " " + std::to_string(d[1]) + " " +
                           std::to_string(d[2]) + " " + std::to_string(d[3]));
    EXPECT_EQ(days, expected);
    SaveCountsAndHistory();
    // The wider header appears once there are free bytes to keep. On the 5th two ticks were
    // billed, 2 MB in and 1 MB out, and three were free, 3 MB in and 1.5 MB out; the last column
    // is the correction, 0 here.
    EXPECT_NE(fake::FileBytes(kPath).find(
                  "date,in_bytes,out_bytes,free_in_bytes,free_out_bytes,correction_bytes\r\n"
                  "2027-01-05,2097152,1048576,3145728,1572864,0\r\n"),
              std::string::npos)
        << fake::FileBytes(kPath);
}

TEST_F(HistoryTest, TheOperatorsFigureBecomesTheCountedTotalUntilTheCountedOneIsEnteredAgain) {
    ChangePeriodDay(20); // the period 2026-12-20 to 2027-01-19
    g_AppState.LimitEnabled = 1;
    g_AppState.LimitMB = 100;
    Start();
    Count(30 * MB, 10 * MB);
    fake::g.TrayCalls.clear();
    struct Step {
        const char* Name;
        int64_t Figure;
        int64_t Correction;  // of the period, after it
        const char* Balloon; // the last one it raised; nullptr for none
        const char* Excess;  // field 48
    };
    const Step steps[] = {
        {"more than counted: nearly used up", 95 * MB, 55 * MB, kBalloonNearTitle, ""},
        {"over the limit", 120 * MB, 80 * MB, kBalloonUsedTitle, "20"},
        {"less than counted: the warnings start again", 35 * MB, -5 * MB, nullptr, "0"},
        {"the counted figure again: taken back", 40 * MB, 0, nullptr, "0"},
        {"a fraction of a megabyte", 40 * MB + MB / 2, MB / 2, nullptr, "0"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.Name);
        fake::g.TrayCalls.clear();
        TakeOperatorFigure(st.Figure);
        EXPECT_EQ(S().TotalAll, st.Figure);
        EXPECT_EQ(Field(kFieldTotalAll), FormatMB(st.Figure).Text); // at once
        EXPECT_EQ(PeriodCorrection(), st.Correction);
        EXPECT_EQ(CountedWithoutCorrection(), 40 * MB);
        const std::vector<std::string> told = Balloons();
        if (st.Balloon == nullptr)
            EXPECT_TRUE(told.empty()) << told.front();
        else
            EXPECT_EQ(told.back().substr(0, std::strlen(st.Balloon)), st.Balloon);
        EXPECT_EQ(Field(kFieldOverLimit), st.Excess);
        // The days add up to the period's billed total, and it was saved.
        EXPECT_EQ(BilledOf(SumDays(g_History, 0, HistoryToday())), S().TotalAll);
        EXPECT_EQ(FlagRead("AllTrafic_1"), std::to_string(st.Figure));
    }
    // The day's later saves keep it beside history.csv, as it stands.
    const std::string beside = kFolder + "\\history.unsaved.csv";
    EXPECT_NE(fake::FileBytes(beside).find("2027-01-05,31457280,10485760,0,0,524288\r\n"),
              std::string::npos)
        << fake::FileBytes(beside);

    // Free bytes stay out of it.
    g_AppState.Free = ParseFreeHours("12:00-13:00");
    Count(5 * MB, 0);
    EXPECT_EQ(S().TotalAll, 40 * MB + MB / 2);
    TakeOperatorFigure(50 * MB);
    EXPECT_EQ(S().TotalAll, 50 * MB);
    EXPECT_EQ(PeriodCorrection(), 10 * MB);
    g_AppState.Free = FreeHours{};

    // A new period: its figure starts at 0 without a correction, and the
    // ended one keeps its own in its days.
    fake::g.TrayCalls.clear();
    At(2027, 1, 20, 0, 0, 1);
    TickOffline();
    EXPECT_EQ(S().TotalAll, 0);
    EXPECT_EQ(Balloons(), (std::vector<std::string>{std::string(kNewPeriodTitle) +
                                                    " / Трафик за прошедший период: 50,0 Мб"}));
    EXPECT_EQ(PeriodCorrection(), 0);
    EXPECT_EQ(BilledOf(SumDays(g_History, 0, HistoryToday() - 1)), 50 * MB);
    Start();
    Count(MB, 0);
    TakeOperatorFigure(3 * MB);
    EXPECT_EQ(PeriodCorrection(), 2 * MB);
    EXPECT_EQ(CountedWithoutCorrection(), MB);
}

// The figure is compared with the total the limit watches. For one direction the correction goes
// to that direction and from there into the sum; for both together it changes the sum and leaves
// in and out as counted.
TEST_F(HistoryTest, TheOperatorsFigureCorrectsTheTotalTheLimitCounts) {
    struct Case {
        uint8_t Type;
        int64_t In, Out, All; // after the figure 10 MB
        int32_t Field;        // the popup field that shows the figure
    };
    // 3 MB in and 1 MB out are counted, then 10 MB entered. As incoming it gives 10 + 1 = 11 in
    // all, as outgoing 3 + 10 = 13, as the sum 10.
    const Case cases[] = {
        {kLimitTrafficAll, 3 * MB, MB, 10 * MB, kFieldTotalAll},
        {kLimitTrafficIn, 10 * MB, MB, 11 * MB, kFieldTotalIn},
        {kLimitTrafficOut, 3 * MB, 10 * MB, 13 * MB, kFieldTotalOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        SetUp();
        g_AppState.LimitTrafficType = c.Type;
        Start();
        Count(3 * MB, MB);
        TakeOperatorFigure(10 * MB);
        EXPECT_EQ(S().TotalIn, c.In);
        EXPECT_EQ(S().TotalOut, c.Out);
        EXPECT_EQ(S().TotalAll, c.All);
        EXPECT_EQ(Field(c.Field), "10");
        EXPECT_EQ(Field(kFieldTotalAll), FormatMB(c.All).Text);
        // The days add up to the total of both directions.
        EXPECT_EQ(BilledOf(SumDays(g_History, 0, HistoryToday())), c.All);
        // Takes back the figure of whichever total is being limited, 3 MB for incoming and 1 MB
        // for outgoing, and in each case the sum returns to 4 MB.
        TakeOperatorFigure(CountedWithoutCorrection()); // taken back
        EXPECT_EQ(S().TotalAll, 4 * MB);
        EXPECT_EQ(PeriodCorrection(), 0);
        g_Monitor = MonitorState{};
    }
}

TEST_F(HistoryTest, ThePaceWarningComesOnceADayWhileThePaceUsesTheLimitUpEarly) {
    ChangePeriodDay(1); // January: 31 days
    g_AppState.LimitEnabled = 1;
    g_AppState.LimitMB = 3100; // 100 MB a day lasts the month
    Start();
    // Compares the beginning of each balloon with the title: rfind from position 0 can match at
    // the start alone. The tray calls are not cleared during the test, so the number is the sum of
    // all steps so far, and other warnings do not disturb it.
    const auto paceBalloons = [this] {
        int n = 0;
        for (const std::string& b : Balloons())
            n += b.rfind(kBalloonPaceTitle, 0) == 0;
        return n;
    };
    struct Step {
        const char* Name;
        uint8_t Setting;
        platform::LocalTime Now;
        int64_t CountMB;
        int Told; // pace balloons so far
    };
    // The megabytes add up over the steps to 600, 601, 602, 603 and 604. By January 6, 603 MB is
    // still above 100 MB a day, so the new date brings a second balloon; by January 12, 604 MB is
    // about 55 a day and nothing is said.
    const Step steps[] = {
        {"off by default", 0, {2027, 1, 2, 12, 0, 0}, 300, 0},
        {"off by default, 600 MB in 4 days", 0, {2027, 1, 5, 12, 0, 0}, 300, 0},
        {"on: told", 1, {2027, 1, 5, 12, 0, 1}, 1, 1},
        {"the same day: not again", 1, {2027, 1, 5, 20, 0, 0}, 1, 1},
        {"the next day, still too fast: again", 1, {2027, 1, 6, 0, 0, 1}, 1, 2},
        {"a day later, slowed down to the limit's pace", 1, {2027, 1, 12, 9, 0, 0}, 1, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.Name);
        g_AppState.PaceWarning = st.Setting;
        fake::g.Now = st.Now;
        Count(st.CountMB * MB, 0);
        EXPECT_EQ(paceBalloons(), st.Told);
    }
    // It says when: at 601 MB in four days, 150 MB a day, on the 21st day.
    const std::vector<std::string> told = Balloons();
    EXPECT_NE(
        std::find(told.begin(), told.end(),
                  std::string(kBalloonPaceTitle) + " / Лимит будет исчерпан примерно 22.01.2027"),
        told.end())
        << ::testing::PrintToString(told);
    // Without a limit there is no pace to keep.
    g_AppState.LimitEnabled = 0;
    At(2027, 1, 13, 9, 0, 0);
    Count(500 * MB, 0);
    EXPECT_EQ(paceBalloons(), 2);
}

// The export in the spreadsheet's layout: the header and a line for each
// day of a 31-day period; an empty history gives the header alone; the
// program's own history.csv stays in its layout.
TEST_F(HistoryTest, TheSpreadsheetExportHoldsEveryDayUnderItsHeader) {
    const std::string header = std::string(kSpreadsheetHeader) + "\r\n";
    const std::string path = "C:\\Users\\User\\Documents\\pelmora-2027-01.csv";
    ASSERT_EQ(WriteHistoryFile(path.c_str(), g_History, HistoryLayout::Spreadsheet),
              HistoryWrite::Written);
    EXPECT_EQ(fake::FileBytes(path), header);

    const int32_t first = DayNumber(CivilDate{2027, 1, 1});
    std::string expected = header;
    for (int32_t d = 0; d < 31; ++d) {
        AddDayTraffic(g_History, first + d, (d + 1) * MB / 2, MB / 10);
        const std::string day = (d < 9 ? "0" : "") + std::to_string(d + 1);
        const int32_t in = (d + 1) * 50; // hundredths
        const int32_t all = in + 10;
        auto mb = [](int32_t hundredths) {
            const std::string h = std::to_string(hundredths % 100);
            return std::to_string(hundredths / 100) + "," + (h.size() < 2 ? "0" : "") + h;
        };
        expected += day + ".01.2027;" + mb(in) + ";0,10;" + mb(all) + ";0,00;0,00;0,00;\r\n";
    }
    ASSERT_EQ(WriteHistoryFile(path.c_str(), g_History, HistoryLayout::Spreadsheet),
              HistoryWrite::Written);
    EXPECT_EQ(fake::FileBytes(path), expected);
    SaveTrafficHistory(HistoryFold::Now); // as the export does
    EXPECT_EQ(fake::FileBytes(kPath).substr(0, 36), "date,in_bytes,out_bytes\r\n2027-01-01,");
}

} // namespace

namespace {

// A machine whose stores agree, started again: the period of the 1st, four
// days counted, and a fresh run on its fifth.
class MachineTest : public HistoryTest {
  public:
    using HistoryTest::At;
    using HistoryTest::Count;
    using HistoryTest::Start;
    using TickTest::TickOffline;

  protected:
    void SetUp() override {
        HistoryTest::SetUp();
        g_AppState.PeriodDay = 1;
        At(2027, 1, 2, 12, 0, 0);
        Start();
        for (uint16_t d = 2; d <= 4; ++d) {
            At(2027, 1, d, 12, 0, 0);
            Count(2 * MB + d, MB + d);
            SaveCountsAndHistory();
        }
        SaveCountsAndHistory(HistoryFold::Now);
        At(2027, 1, 5, 12, 0, 0);
        Restart();
        Stored = S();
        Start();
    }

  public:
    AppState Stored{}; // the totals as the last whole save left them
    void Save() {
        SaveCountsAndHistory();
        Stored = S();
    }
    // What a start does with the stores as they are.
    void Restart() {
        g_Monitor = MonitorState{};
        g_AppState = AppState{};
        CreateDefaults();
        LoadAppState(g_AppState);
        FollowPeriod(LoadTrafficHistory());
    }
    // The current period's row of the statistics and the totals: one figure.
    static void ExpectTheStoresAgree() {
        PeriodSummary list[4];
        const int32_t n =
            ListPeriods(g_History, HistoryToday(), S().PeriodDay, list, 4, ResetPlace());
        const PeriodSummary& p = list[CurrentPeriodIndex(list, n, HistoryToday())];
        EXPECT_EQ(p.In, S().TotalIn);
        EXPECT_EQ(p.Out, S().TotalOut);
        EXPECT_EQ(BilledOf(TrafficSum{p.In, p.Out, 0, 0, p.Correction}), S().TotalAll);
    }
};

// Every step of every save stopped, the write it stops in half made, then a
// start: the totals and the days agree to the byte; what was saved before
// is in both; what the save was saving is in both or in neither; a new
// period's undo is kept.
TEST_F(MachineTest, AKillAtAnyStepOfAnySaveThenAStartLeavesTotalsAndDaysAgreeing) {
    struct Event {
        const char* Name;
        std::function<void(MachineTest&)> Before; // not stopped
        std::function<void(MachineTest&)> Saving; // stopped at each of its steps
    };
    const Event events[] = {
        {"the first save of a run (history.csv written whole)", [](MachineTest&) {},
         [](MachineTest&) { SaveCountsAndHistory(); }},
        {"a regular save (the days beside)",
         [](MachineTest& t) {
             t.Save();
             t.Count(3 * MB, 5);
         },
         [](MachineTest&) { SaveCountsAndHistory(); }},
        {"the exit's",
         [](MachineTest& t) {
             t.Save();
             t.Count(3 * MB, 5);
         },
         [](MachineTest&) { SaveCountsAndHistory(HistoryFold::Now); }},
        {"a start that takes in the days beside",
         [](MachineTest& t) {
             t.Save();
             t.Count(3 * MB, 5);
             t.Save();
         },
         [](MachineTest& t) { t.Restart(); }},
        {"\"Уточнить\" above the counted figure", [](MachineTest&) {},
         [](MachineTest&) { TakeOperatorFigure(S().TotalAll + 7 * MB); }},
        {"\"Уточнить\" below it", [](MachineTest&) {},
         [](MachineTest&) { TakeOperatorFigure(S().TotalAll - 4 * MB - 3); }},
        {"a reset by hand", [](MachineTest&) { ResetCountersByHand(); },
         [](MachineTest&) { SaveCountsAndHistory(); }},
        {"a new period", [](MachineTest& t) { t.At(2027, 2, 1, 0, 0, 1); },
         [](MachineTest& t) { t.TickOffline(); }},
    };
    for (const Event& e : events) {
        for (int64_t steps = 0;; ++steps) {
            SCOPED_TRACE(std::string(e.Name) + ", stopped after step " + std::to_string(steps));
            SetUp();
            Count(5 * MB + 1, 2 * MB + 3); // counted since the last save
            const AppState counted = S();
            e.Before(*this);
            const AppState saved = S(); // as the save that is stopped starts
            fake::fs.StepsLeft = steps;
            e.Saving(*this);
            const AppState saving = S();
            const bool whole = !fake::fs.Died;
            fake::fs.StepsLeft = -1;
            fake::fs.Died = false;
            Restart();
            ExpectTheStoresAgree();
            // Nothing saved before is lost, and what the save was saving is
            // there whole or not at all: the totals are ones the program
            // had, those last saved, those it was saving, or (a reset or an
            // operator's figure lost) those it counted before.
            EXPECT_TRUE(S().TotalAll == Stored.TotalAll || S().TotalAll == saving.TotalAll ||
                        S().TotalAll == counted.TotalAll)
                << S().TotalAll << ": stored " << Stored.TotalAll << ", saving " << saving.TotalAll;
            if (std::string(e.Name) == "a new period") {
                // The clock was ahead: set right, the period is taken back
                // with what it ended.
                At(2027, 1, 31, 23, 0, 0);
                TickOffline();
                EXPECT_TRUE(S().TotalAll == Stored.TotalAll || S().TotalAll == saved.TotalAll)
                    << S().TotalAll;
                ExpectTheStoresAgree();
            }
            TearDown();
            if (whole)
                break;
        }
    }
}

// A reset takes down the limit's balloon, which spoke of the totals it
// cleared; one that another balloon followed is gone already, and the other
// one stays. A new period's balloon takes its place itself.
TEST_F(MachineTest, AResetTakesDownTheLimitsBalloon) {
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another balloon after it" : "the limit's the last one");
        SetUp();
        g_AppState.LimitEnabled = 1;
        g_AppState.LimitMB = 10;
        g_AppState.LimitMessageCount = 0;
        Count(12 * MB, 0);
        Count(MB, 0); // the tick after the one that went over: the limit's balloon
        ASSERT_FALSE(Balloons().empty());
        if (another)
            ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, "Статистика не сохранена", "…",
                            30000, platform::kNiifWarning);
        fake::g.TrayCalls.clear();
        ResetCountersByHand();
        EXPECT_EQ(Balloons(), another ? std::vector<std::string>{}
                                      : std::vector<std::string>{" / "}); // no text: taken down
        EXPECT_EQ(S().TotalAll, 0);
    }
}

// Each event that changes the counted total, one after the other: the
// popup's total, "Использовано", the period's row, the chart's running
// total at today and the export's lines of the period are one figure, for
// each kind of traffic the limit can count, and again after a start.
TEST_F(MachineTest, EveryFigureOfUsedTrafficIsOneNumberAfterEachEvent) {
    struct Event {
        const char* Name;
        std::function<void(MachineTest&)> Do;
    };
    const Event events[] = {
        {"traffic", [](MachineTest& t) { t.Count(3 * MB, MB + 7); }},
        {"the operator's figure", [](MachineTest&) { TakeOperatorFigure(25 * MB + MB / 2); }},
        {"more traffic", [](MachineTest& t) { t.Count(MB / 3, 11); }},
        {"the counted figure again",
         [](MachineTest&) { TakeOperatorFigure(CountedWithoutCorrection()); }},
        {"a reset in the middle of the day",
         [](MachineTest& t) {
             ResetCountersByHand();
             t.Count(2 * MB + 5, 3);
         }},
        {"an operator's figure below the counted one",
         [](MachineTest&) { TakeOperatorFigure(MB); }},
        {"free hours",
         [](MachineTest& t) {
             g_AppState.Free = ParseFreeHours("11:00-13:00");
             t.Count(7 * MB, 7 * MB);
             g_AppState.Free = FreeHours{};
             t.Count(MB, 0);
         }},
        {"a start",
         [](MachineTest& t) {
             SaveCountsAndHistory(HistoryFold::Now);
             t.Restart();
             t.Start();
         }},
        {"a second reset the same day",
         [](MachineTest& t) {
             t.Count(MB, MB);
             ResetCountersByHand();
             t.Count(MB / 2, 0);
             SaveCountsAndHistory();
             t.Restart();
             t.Start();
         }},
        {"a new period",
         [](MachineTest& t) {
             t.At(2027, 2, 1, 0, 0, 1);
             t.Count(4 * MB, MB);
         }},
    };
    const std::string exported = kFolder + "\\export.csv";
    for (const uint8_t kind : {kLimitTrafficAll, kLimitTrafficIn, kLimitTrafficOut}) {
        SetUp();
        g_AppState.LimitTrafficType = kind;
        for (const Event& e : events) {
            SCOPED_TRACE(std::string(e.Name) + ", the limit counting " +
                         (kind == kLimitTrafficAll  ? "all"
                          : kind == kLimitTrafficIn ? "in"
                                                    : "out"));
            e.Do(*this);
            g_AppState.LimitTrafficType = kind;
            const int64_t used = CountedTotal(S());
            // The popup and the summary.
            const int32_t totalField = kind == kLimitTrafficIn    ? kFieldTotalIn
                                       : kind == kLimitTrafficOut ? kFieldTotalOut
                                                                  : kFieldTotalAll;
            EXPECT_EQ(Field(totalField), FormatMB(used).Text);
            const std::string usedText = ForecastSummary(CurrentForecast()).Used;
            char figure[24];
            FormatMBFigure(used, figure);
            EXPECT_EQ(usedText, std::string("Использовано: ") + figure + " Мб");
            // The period's row, in bytes and as written.
            PeriodSummary list[4];
            const int32_t today = HistoryToday();
            const int32_t n = ListPeriods(g_History, today, S().PeriodDay, list, 4, ResetPlace());
            const PeriodSummary& p = list[CurrentPeriodIndex(list, n, today)];
            const int64_t row = kind == kLimitTrafficIn ? p.In + p.Correction
                                : kind == kLimitTrafficOut
                                    ? p.Out + p.Correction
                                    : BilledOf(TrafficSum{p.In, p.Out, 0, 0, p.Correction});
            EXPECT_EQ(row, used);
            const PeriodColumns columns =
                PeriodLineColumns(p, DayOfYmd(S().ResetDate), S().LimitTrafficType);
            char amount[24]; // the row's figure with its unit
            FormatAmountFigure(used, amount);
            EXPECT_STREQ(kind == kLimitTrafficIn    ? columns.In
                         : kind == kLimitTrafficOut ? columns.Out
                                                    : columns.Total,
                         amount);
            // The chart's running total at today, and the export's lines of
            // the period from the reset's on.
            const ChartGeometry g =
                LayOutChart(g_History, p.Start, p.End, today, 0, 0, 0, 310, 100, ResetPlace());
            EXPECT_EQ(g.RunningTotal, BilledOf(TrafficSum{p.In, p.Out, 0, 0, p.Correction}));
            ASSERT_EQ(WriteHistoryFile(exported.c_str(), g_History, HistoryLayout::Plain, nullptr,
                                       ResetPlace()),
                      HistoryWrite::Written);
            int64_t in = 0, out = 0, correction = 0;
            std::string last;
            for (const std::string& line : Lines(fake::FileBytes(exported))) {
                DayTraffic d{};
                if (!ParseHistoryLine(line.data(), line.size(), &d) || d.Day < p.Start)
                    continue;
                if (Iso(d.Day) == last) // the day of the reset: what came after it
                    in = out = correction = 0;
                last = Iso(d.Day);
                in += d.In;
                out += d.Out;
                correction += d.Correction;
            }
            EXPECT_EQ(kind == kLimitTrafficIn    ? in + correction
                      : kind == kLimitTrafficOut ? out + correction
                                                 : in + out + correction,
                      used);
        }
        TearDown();
    }
}

} // namespace
