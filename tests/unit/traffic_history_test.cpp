// The history as the program keeps it: the day each tick's traffic goes to,
// history.csv beside the totals' saves, and the billing period that resets
// the totals by itself.

#include "tick_fixture.h"

#include "fakes/fake_files.h"
#include "history/calendar.h"
#include "history/history_file.h"
#include "history/history_text.h"
#include "history/traffic_history.h"
#include "store/app_state_store.h"
#include "store/registry_store.h"
#include "ui/popup_fields.h"

#include <string>
#include <vector>

namespace {

constexpr int64_t MB = 1048576;

const std::string kFolder = "C:\\Users\\User\\AppData\\Roaming\\Pelmora";
const std::string kPath = kFolder + "\\history.csv";

std::string Iso(int32_t day) {
    return FormatDayIso(day).Text;
}

// The history as "date in out" lines.
std::vector<std::string> Days() {
    std::vector<std::string> days;
    for (int32_t i = 0; i < g_History.Count; ++i) {
        const DayTraffic& d = g_History.Days[i];
        days.push_back(Iso(d.Day) + " " + std::to_string(d.In) + " " + std::to_string(d.Out));
    }
    return days;
}

class HistoryTest : public TickTest {
  protected:
    void SetUp() override {
        TickTest::SetUp();
        fake::g.Now = {2027, 1, 5, 12, 0, 0};
        TakeTempDirPath();
        CreateDefaults();
        LoadAppState(g_AppState);
        g_AppState.LimitEnabled = 0;
        LoadTrafficHistory();
        fake::g.TrayCalls.clear();
    }
    void At(uint16_t y, uint16_t m, uint16_t d, uint16_t hh, uint16_t mm, uint16_t ss) {
        fake::g.Now = {y, m, d, hh, mm, ss};
    }
    // Ticks that count `in` and `out` bytes more than the last.
    void Count(int64_t in, int64_t out) {
        in_ += static_cast<uint32_t>(in);
        out_ += static_cast<uint32_t>(out);
        Tick(in_, out_);
    }
    void Start() { StartConnected(in_, out_); }
    std::vector<std::string> Balloons() const {
        std::vector<std::string> b;
        for (const fake::TrayCall& c : fake::g.TrayCalls)
            if (c.Data.Flags & platform::kNifInfo)
                b.push_back(std::string(c.Data.InfoTitle) + " / " + c.Data.Info);
        return b;
    }
    static void ExpectDaysSumToTheTotals() {
        int64_t in = 0, out = 0;
        for (int32_t i = 0; i < g_History.Count; ++i) {
            in += g_History.Days[i].In;
            out += g_History.Days[i].Out;
        }
        EXPECT_EQ(in, S().TotalIn);
        EXPECT_EQ(out, S().TotalOut);
    }
    uint32_t in_ = 100000, out_ = 100000;
};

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
        ExpectDaysSumToTheTotals();
        SCOPED_TRACE(s.Name);
    }
    EXPECT_EQ(Days(), (std::vector<std::string>{
                          "2027-01-05 1000 200",
                          "2027-01-06 3500 900",
                          "2027-01-09 801 101",
                          "2027-03-28 3000 3000",
                          "2027-10-31 12000 0",
                      }));
}

TEST_F(HistoryTest, EverySaveOfTheTotalsReplacesHistoryCsvWhole) {
    Start();
    Count(4096, 1024);
    SaveCountsAndHistory();
    EXPECT_TRUE(fake::FindFile(kFolder)->Directory);
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-05,4096,1024\r\n");
    EXPECT_EQ(fake::fs.Replaces, 1u);
    EXPECT_FALSE(fake::FileExists(kPath + ".new"));

    // A file that cannot be replaced (held open by someone) stays as it was,
    // and the data files are saved all the same.
    At(2027, 1, 6, 8, 0, 0);
    Count(1000, 1000);
    const platform::FileHandle holder =
        platform::FileOpen(kPath.c_str(), platform::kFileRead, 0, platform::kOpenExisting);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(kPath), "date,in_bytes,out_bytes\r\n2027-01-05,4096,1024\r\n");
    EXPECT_FALSE(fake::FileExists(kPath + ".new"));
    EXPECT_NE(fake::FileBytes(g_TempDirPath + kDataFile1).find("All_InTrafic = 5096"),
              std::string::npos);
    platform::FileClose(holder);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-05,4096,1024\r\n2027-01-06,1000,1000\r\n");
}

TEST_F(HistoryTest, ADamagedLockedOrMissingFileNeverTouchesTheTotals) {
    g_AppState.TotalAll = 7 * MB;
    g_AppState.TotalIn = 5 * MB;
    g_AppState.TotalOut = 2 * MB;
    const AppState before = g_AppState;

    fake::PutFile(kPath,
                  "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n\x01\x02garbage\r\n2027-01-04,7,8");
    LoadTrafficHistory();
    EXPECT_EQ(Days(), (std::vector<std::string>{"2027-01-03 5 6", "2027-01-04 7 8"}));

    const platform::FileHandle holder = platform::FileOpen(
        kPath.c_str(), platform::kFileRead | platform::kFileWrite, 0, platform::kOpenExisting);
    LoadTrafficHistory(); // locked: an empty history
    EXPECT_TRUE(Days().empty());
    platform::FileClose(holder);

    fake::RemoveFile(kPath);
    LoadTrafficHistory();
    EXPECT_TRUE(Days().empty());

    fake::fs.AppDataDir.clear(); // no application data folder at all
    LoadTrafficHistory();
    SaveCountsAndHistory();
    EXPECT_STREQ(HistoryFilePath(), "");
    EXPECT_EQ(g_AppState.TotalAll, before.TotalAll);
    EXPECT_EQ(g_AppState.TotalIn, before.TotalIn);
    EXPECT_EQ(g_AppState.TotalOut, before.TotalOut);
    EXPECT_TRUE(Balloons().empty());
}

TEST_F(HistoryTest, AFileHeldAtStartUpIsReadAgainBeforeItIsReplaced) {
    fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05,1,1\r\n");
    const platform::FileHandle holder = platform::FileOpen(
        kPath.c_str(), platform::kFileRead | platform::kFileWrite, 0, platform::kOpenExisting);
    LoadTrafficHistory();
    Start();
    Count(1000, 2000);
    SaveCountsAndHistory(); // still held: neither read nor replaced
    EXPECT_EQ(fake::fs.Replaces, 0u);
    platform::FileClose(holder);
    Count(3000, 4000);
    SaveCountsAndHistory();
    EXPECT_EQ(fake::FileBytes(kPath),
              "date,in_bytes,out_bytes\r\n2027-01-03,5,6\r\n2027-01-05,4001,6001\r\n");
    SaveCountsAndHistory(); // read once: the days are not added twice
    EXPECT_EQ(Days(), (std::vector<std::string>{"2027-01-03 5 6", "2027-01-05 4001 6001"}));
}

TEST_F(HistoryTest, ANewPeriodResetsTheTotalsOnItsFirstTickAndKeepsTheHistory) {
    ChangePeriodDay(6);
    EXPECT_EQ(FlagRead("PeriodDay"), "6");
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
                                                    " / Трафик за прошедший период: 4 Мб"}));
    EXPECT_EQ(FlagRead("AllTrafic_1"), "0"); // saved at once, before the tick counted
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
        fake::PutFile(kPath, "date,in_bytes,out_bytes\r\n2026-11-20,5,6\r\n");
        g_AppState.PeriodDay = c.StartDay;
        g_AppState.TotalAll = c.TotalAll;
        g_AppState.TotalIn = c.TotalAll;
        fake::g.Now = c.Today;
        if (LoadTrafficHistory())
            StartNewPeriod();
        EXPECT_EQ(S().TotalAll, c.Reset ? 0 : c.TotalAll);
        EXPECT_EQ(Balloons().size(), c.Reset ? 1u : 0u);
        EXPECT_EQ(Days(), (std::vector<std::string>{"2026-11-20 5 6"}));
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
        g_AppState.PeriodDay = c.From;
        fake::g.Now = c.Change;
        LoadTrafficHistory();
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

// The export in the spreadsheet's layout: the header and a line for each
// day of a 31-day period; an empty history gives the header alone; the
// program's own history.csv stays in its layout.
TEST_F(HistoryTest, TheSpreadsheetExportHoldsEveryDayUnderItsHeader) {
    const std::string header = "Дата;Входящий, Мб;Исходящий, Мб;Всего, Мб\r\n";
    const std::string path = "C:\\Users\\User\\Documents\\pelmora-2027-01.csv";
    ASSERT_TRUE(WriteHistoryFile(path.c_str(), g_History, HistoryLayout::Spreadsheet));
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
        expected += day + ".01.2027;" + mb(in) + ";0,10;" + mb(all) + "\r\n";
    }
    ASSERT_TRUE(WriteHistoryFile(path.c_str(), g_History, HistoryLayout::Spreadsheet));
    EXPECT_EQ(fake::FileBytes(path), expected);
    SaveTrafficHistory();
    EXPECT_EQ(fake::FileBytes(kPath).substr(0, 36), "date,in_bytes,out_bytes\r\n2027-01-01,");
}

} // namespace
