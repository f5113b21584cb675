#include "store/app_state_store.h"

#include "store/registry_store.h"

#include "fakes/fake_files.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_program.h"
#include "fakes/fake_registry.h"
#include "tick_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::RegRoot;
using std::string;

constexpr char kSettingsSub[] = "SOFTWARE\\Dravenko_tz";
const string kNewFile = "AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n";

string File1() {
    return fake::fs.TempDir + "Dravenko_1.kdl";
}
string File2() {
    return fake::fs.TempDir + "Dravenko_2.kdl";
}

string TotalsFile(int64_t all, int64_t in, int64_t out) {
    return "AllTrafic = " + std::to_string(all) + "\r\nAll_InTrafic = " + std::to_string(in) +
           "\r\nAll_OutTrafic = " + std::to_string(out) + "\r\n";
}

string Setting(const char* name) {
    return fake::ValueText(RegRoot::LocalMachine, kSettingsSub, name);
}
void PutSetting(const char* name, const string& text) {
    fake::PutText(RegRoot::LocalMachine, kSettingsSub, name, text);
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        g_AppState = AppState{};
        g_PopupHidden = 0;
        TakeTempDirPath();
    }
    void TearDown() override {
        EXPECT_TRUE(fake::fs.Open.empty());
        EXPECT_EQ(fake::OpenKeyCount(), 0u);
    }
    static AppState Start() {
        CreateDefaults();
        AppState s{};
        LoadAppState(s);
        return s;
    }
    static void SaveTotals(int64_t all, int64_t in, int64_t out) {
        AppState s{};
        s.TotalAll = all;
        s.TotalIn = in;
        s.TotalOut = out;
        SaveAppState(s);
    }
};

TEST_F(StoreTest, TheTempDirectoryComesFromTheSystem) {
    EXPECT_EQ(g_TempDirPath, fake::fs.TempDir);
}

TEST_F(StoreTest, AFirstStartOnACleanMachineMakesEveryStoreWithItsDefaults) {
    g_PopupHidden = 1;
    const AppState s = Start();
    EXPECT_EQ(fake::FileBytes(File1()), kNewFile);
    EXPECT_EQ(fake::FileBytes(File2()), kNewFile);

    const fake::RegNode* key = fake::FindKey(RegRoot::LocalMachine, kSettingsSub);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Values.size(), 16u); // and no test value left behind
    for (const StoredValue& v : kStoredValues) {
        EXPECT_EQ(Setting(v.Name), v.Default) << v.Name;
        EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, v.Name)->Type,
                  platform::kRegSz);
    }

    EXPECT_EQ(s.TotalAll, 0);
    EXPECT_EQ(s.TotalIn, 0);
    EXPECT_EQ(s.TotalOut, 0);
    EXPECT_EQ(s.DoubleClickToggle, 1);
    EXPECT_EQ(s.PopupMode, 2);
    EXPECT_EQ(s.Opacity, 230);
    EXPECT_EQ(s.AutoRun, 0);
    EXPECT_EQ(s.LimitEnabled, 1);
    EXPECT_EQ(s.LimitMB, 450);
    EXPECT_EQ(s.LimitTrafficType, 0);
    EXPECT_EQ(s.LimitMessageCount, 0);
    EXPECT_EQ(s.ShowDelay, 1);
    EXPECT_EQ(s.HideDelay, 2);
    EXPECT_EQ(s.PeriodDay, 0);
    EXPECT_EQ(g_PopupHidden, 0);
}

TEST_F(StoreTest, WhatIsThereIsLeftAloneAndWhatIsMissingComesBack) {
    fake::PutFile(File1(), "");            // empty: stays empty
    fake::PutFile(File2(), "garbage\r\n"); // damaged: stays damaged
    PutSetting("PrOkno", "100");
    PutSetting("Limit", "");
    CreateDefaults();
    EXPECT_EQ(fake::FileBytes(File1()), "");
    EXPECT_EQ(fake::FileBytes(File2()), "garbage\r\n");
    EXPECT_EQ(Setting("PrOkno"), "100");
    EXPECT_EQ(Setting("Limit"), "");
    EXPECT_EQ(Setting("VspOknoType"), "2");

    // A value the user deleted is back with its default at the next start.
    ASSERT_TRUE(FlagInit(kSettingsKeyPath));
    ASSERT_TRUE(FlagDelete("VspTime2"));
    AppState s = Start();
    EXPECT_EQ(Setting("VspTime2"), "2");
    EXPECT_EQ(s.HideDelay, 2);
    EXPECT_EQ(s.Opacity, 100);
    EXPECT_EQ(s.LimitMB, 0); // empty text loads as 0
}

TEST_F(StoreTest, RegistryTextLoadsAsTheLowBitsOfItsNumber) {
    CreateDefaults();
    struct Case {
        const char* Name;
        const char* Text;
        int64_t (*Field)(const AppState&);
        int64_t Expected;
    };
    const Case cases[] = {
        {"PrOkno", "300", [](const AppState& s) -> int64_t { return s.Opacity; }, 44},
        {"VspOknoType", "-1", [](const AppState& s) -> int64_t { return s.PopupMode; }, 255},
        {"VspTime1", " 7 seconds", [](const AppState& s) -> int64_t { return s.ShowDelay; }, 7},
        {"LimitState", "abc", [](const AppState& s) -> int64_t { return s.LimitEnabled; }, 0},
        {"Limit", "4294967746", [](const AppState& s) -> int64_t { return s.LimitMB; }, 450},
        {"Limit", "-20", [](const AppState& s) -> int64_t { return s.LimitMB; }, -20},
        {"LimitCountMessage", "2147483648",
         [](const AppState& s) -> int64_t { return s.LimitMessageCount; }, INT32_MIN},
        {"VspOknoCheck", "257", [](const AppState&) -> int64_t { return g_PopupHidden; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string(c.Name) + " = " + c.Text);
        PutSetting(c.Name, c.Text);
        AppState s{};
        LoadAppState(s);
        EXPECT_EQ(c.Field(s), c.Expected);
        PutSetting(c.Name, "0");
    }
}

// How a copy of the totals stands at start-up, for the vote table.
constexpr char kGone[] = "<gone>";         // missing: made anew by CreateDefaults
constexpr char kLocked[] = "<locked>";     // a data file held by another, unreadable
constexpr char kEmptyFile[] = "<empty>";   // a data file of 0 bytes
constexpr char kUnusable[] = "<unusable>"; // no settings key, and none can be made
constexpr char kReadOnly[] = "ro:";        // prefix: a settings key that may only be read

TEST_F(StoreTest, TheVoteCountsOnlyTheCopiesThatWereRead) {
    struct Case {
        const char* File1;
        const char* File2;
        const char* Registry;
        int64_t Expected;
    };
    const Case cases[] = {
        {"5", "5", "9", 5},
        {"5", "7", "7", 7},
        {"5", "7", "5", 5},
        {"5", "5", "5", 5},
        {"5", "7", "9", 7}, // all differ: the middle one
        {"9", "5", "7", 7},
        {"7", "9", "5", 7},
        {"-3", "x", "4", 0}, // text that is no number reads 0, the middle of -3, 0, 4
        {kGone, "8", "8", 8},
        {"8", kGone, kUnusable, 8}, // the one copy read
        {kGone, kGone, "8", 8},     // both files made anew: the registry's
        {kLocked, kGone, "8", 8},
        {kGone, kGone, kGone, 0}, // nothing read
        {kGone, kLocked, kUnusable, 0},
        {"5", "7", kUnusable, 7}, // two that differ: the larger
        {"7", "5", kGone, 7},
        {"6", "6", kUnusable, 6},
        {kGone, "3", "8", 8},
        {kEmptyFile, "5", kGone, 5}, // an empty file holds no total
        {kEmptyFile, kEmptyFile, "4", 4},
        {"9", "9", "ro:4", 9}, // a key that may only be read still has its say
        {kGone, "3", "ro:8", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File1 << " " << c.File2 << " " << c.Registry);
        fake::Reset();
        const string files[2] = {File1(), File2()};
        const char* copies[2] = {c.File1, c.File2};
        platform::FileHandle locked = platform::kNoFile;
        for (int f = 0; f < 2; ++f) {
            const string copy = copies[f];
            if (copy == kEmptyFile)
                fake::PutFile(files[f], "");
            else if (copy == kLocked) {
                fake::PutFile(files[f], TotalsFile(1, 1, 1));
                locked = platform::FileOpen(files[f].c_str(), platform::kFileRead, 0,
                                            platform::kOpenExisting);
            } else if (copy != kGone) // only the one key: no copy of the other totals
                fake::PutFile(files[f], "AllTrafic = " + copy + "\r\n");
        }
        const string registry = c.Registry;
        const bool readOnly = registry.rfind(kReadOnly, 0) == 0;
        const bool registryHolds = registry != kUnusable && registry != kGone;
        if (registry == kUnusable)
            fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE").RefuseWrite = true;
        if (registryHolds) {
            PutSetting("AllTrafic_1", readOnly ? registry.substr(3) : registry);
            PutSetting("All_InTrafic", "1");
            fake::MakeKey(RegRoot::LocalMachine, kSettingsSub).RefuseWrite = readOnly;
        }
        const AppState s = Start();
        if (locked != platform::kNoFile)
            platform::FileClose(locked);
        EXPECT_EQ(s.TotalAll, c.Expected);
        EXPECT_EQ(s.TotalIn, registryHolds ? 1 : 0); // the files hold no such key
    }
    EXPECT_EQ(VoteTotal(INT64_MIN, INT64_MAX, 0), 0);
    EXPECT_EQ(VoteTotal(INT64_MAX, INT64_MIN, INT64_MAX - 1), INT64_MAX - 1);
    EXPECT_EQ(VoteTotal(std::nullopt, INT64_MIN, INT64_MAX), INT64_MAX);
}

TEST_F(StoreTest, AFolderEmptiedBetweenRunsKeepsTheTotalsInEveryCopy) {
    Start();
    SaveTotals(3000000000, 2000000000, 1000000000);
    fake::RemoveFile(File1());
    fake::RemoveFile(File2());

    const AppState loaded = Start();
    EXPECT_EQ(loaded.TotalAll, 3000000000);
    EXPECT_EQ(loaded.TotalIn, 2000000000);
    EXPECT_EQ(loaded.TotalOut, 1000000000);
    SaveAppState(loaded); // the files made anew carry the totals from their first save
    const string saved = TotalsFile(3000000000, 2000000000, 1000000000);
    EXPECT_EQ(fake::FileBytes(File1()), saved);
    EXPECT_EQ(fake::FileBytes(File2()), saved);
    EXPECT_EQ(Setting("AllTrafic_1"), "3000000000");

    // A full disk at the first start leaves two empty files; they say nothing.
    fake::PutFile(File1(), "");
    fake::PutFile(File2(), "");
    EXPECT_EQ(Start().TotalOut, 1000000000);
}

TEST_F(StoreTest, AKeyThatMayOnlyBeReadStillGivesTheSettings) {
    Start();
    PutSetting("PrOkno", "120");
    PutSetting("Limit", "9000");
    PutSetting("VspOknoType", "3");
    PutSetting("AllTrafic_1", "77");
    fake::FindKey(RegRoot::LocalMachine, kSettingsSub)->Values.erase("vsptime2");
    fake::MakeKey(RegRoot::LocalMachine, kSettingsSub).RefuseWrite = true;
    fake::RemoveFile(File1());
    fake::RemoveFile(File2());

    g_AppState.HideDelay = 5;
    const uint32_t writes = fake::reg.SetCalls;
    CreateDefaults();
    LoadAppState(g_AppState);
    const AppState& s = g_AppState;
    EXPECT_EQ(s.Opacity, 120);
    EXPECT_EQ(s.LimitMB, 9000);
    EXPECT_EQ(s.PopupMode, 3);
    EXPECT_EQ(s.LimitEnabled, 1);
    EXPECT_EQ(s.HideDelay, 5); // missing, and not made: left as it was
    EXPECT_EQ(s.TotalAll, 77); // the registry's: the files were just made

    AppState changed = s;
    changed.Opacity = 60;
    SaveAppState(changed); // the files are written, the key is not
    EXPECT_EQ(fake::reg.SetCalls, writes);
    EXPECT_EQ(Setting("PrOkno"), "120");
    EXPECT_EQ(fake::FileBytes(File1()), TotalsFile(77, 0, 0));
    EXPECT_TRUE(fake::program.Messages.empty());
}

TEST_F(StoreTest, WithoutATempDirectoryNoFileIsTouched) {
    fake::fs.TempDir = "";
    TakeTempDirPath();
    ASSERT_EQ(g_TempDirPath, "");
    PutSetting("AllTrafic_1", "500");
    const AppState s = Start();
    EXPECT_EQ(s.TotalAll, 500);
    AppState t = s;
    t.TotalAll = 600;
    SaveAppState(t);
    EXPECT_TRUE(fake::fs.Items.empty());
    EXPECT_EQ(Setting("AllTrafic_1"), "600");
}

TEST_F(StoreTest, AMissingValueIsMadeWithItsDefaultInOneWrite) {
    // One write each, besides FlagInit's test: no "OK" step that an end of
    // the process could leave behind.
    CreateDefaults();
    EXPECT_EQ(fake::reg.SetCalls, 1u + kStoredValueCount);
    ASSERT_TRUE(FlagInit(kSettingsKeyPath));
    ASSERT_TRUE(FlagDelete("Limit"));
    const uint32_t before = fake::reg.SetCalls;
    CreateDefaults();
    EXPECT_EQ(fake::reg.SetCalls, before + 2);
    EXPECT_EQ(Setting("Limit"), "450");
}

TEST_F(StoreTest, TotalsSavedByOneRunAreLoadedByTheNextWhicheverCopyIsLost) {
    const string lose[] = {"file1", "file2", "registry", "file1 damaged", "registry damaged"};
    for (const string& what : lose) {
        SCOPED_TRACE(what);
        fake::Reset();
        TakeTempDirPath();
        Start();
        SaveTotals(5000000000, 3000000000, 2000000000);
        if (what == "file1")
            fake::RemoveFile(File1());
        if (what == "file2")
            fake::RemoveFile(File2());
        if (what == "registry")
            fake::FindKey(RegRoot::LocalMachine, "SOFTWARE")->Subkeys.clear();
        if (what == "file1 damaged")
            fake::PutFile(File1(), "AllTrafic = 12\r\nAll_InTrafic = oops\r\n");
        if (what == "registry damaged")
            PutSetting("All_OutTrafic", "1");
        const AppState loaded = Start();
        EXPECT_EQ(loaded.TotalAll, 5000000000);
        EXPECT_EQ(loaded.TotalIn, 3000000000);
        EXPECT_EQ(loaded.TotalOut, 2000000000);
    }
}

TEST_F(StoreTest, SaveWritesEveryStoreThatIsThereAndMakesNone) {
    Start();
    fake::PutFile(File1(), "; mine\r\nAllTrafic = 1\r\nextra = 3\r\n[g]\r\nAll_InTrafic = 4\r\n");
    fake::RemoveFile(File2());
    ASSERT_TRUE(FlagInit(kSettingsKeyPath));
    ASSERT_TRUE(FlagDelete("LimitCountMessage"));

    AppState s{};
    s.TotalAll = 30;
    s.TotalIn = 20;
    s.TotalOut = 10;
    s.Opacity = 200;
    s.PopupMode = 3;
    s.LimitMB = -1;
    s.LimitMessageCount = 77;
    s.TrayIconBar = 1; // as loaded without a value of its own
    g_PopupHidden = 1;
    SaveAppState(s);

    // An edited file gets the running totals back in its own lines.
    EXPECT_EQ(fake::FileBytes(File1()),
              "; mine\r\nAllTrafic = 30\r\nextra = 3\r\nAll_InTrafic = 20\r\n"
              "All_OutTrafic = 10\r\n[g]\r\nAll_InTrafic = 4\r\n");
    EXPECT_FALSE(fake::FileExists(File2())); // a save does not make a missing file
    EXPECT_EQ(Setting("AllTrafic_1"), "30");
    EXPECT_EQ(Setting("All_InTrafic"), "20");
    EXPECT_EQ(Setting("All_OutTrafic"), "10");
    EXPECT_EQ(Setting("PrOkno"), "200");
    EXPECT_EQ(Setting("VspOknoType"), "3");
    EXPECT_EQ(Setting("VspOknoCheck"), "1");
    EXPECT_EQ(Setting("Limit"), "-1");
    EXPECT_EQ(Setting("LimitCountMessage"), "<missing>");
    EXPECT_EQ(fake::FindKey(RegRoot::LocalMachine, kSettingsSub)->Values.size(),
              kStoredValueCount - 1u);

    // The totals survive in the two copies left.
    const AppState loaded = Start();
    EXPECT_EQ(loaded.TotalAll, 30);
    EXPECT_EQ(loaded.TotalOut, 10);
}

TEST_F(StoreTest, WithoutAUsableRegistryOnlyTheFilesAreUsed) {
    fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE").RefuseWrite = true;
    const AppState s = Start();
    EXPECT_EQ(fake::FileBytes(File1()), kNewFile);
    EXPECT_EQ(fake::FindKey(RegRoot::LocalMachine, kSettingsSub), nullptr);
    EXPECT_EQ(s.Opacity, 0); // every setting stays as it was
    EXPECT_EQ(s.PopupMode, 0);
    AppState t{};
    t.TotalAll = 9;
    SaveAppState(t);
    EXPECT_EQ(fake::FileBytes(File2()), TotalsFile(9, 0, 0));
    EXPECT_TRUE(fake::program.Messages.empty());
}

// ---- The save rhythm of the tick -----------------------------------------

class SaveRhythm : public TickTest {
  protected:
    void SetUp() override {
        TickTest::SetUp();
        TakeTempDirPath();
        CreateDefaults();
    }
    static string SavedIn() { return Setting("All_InTrafic"); }
    static uint32_t FileWrites() { return fake::FindFile(File1())->WriteCalls; }
};

TEST_F(SaveRhythm, EverySixtyConnectedTicksAndOnceWhenTheConnectionEnds) {
    const uint32_t created = FileWrites();
    StartConnected(1000, 1000); // the baseline tick is connected tick 1
    uint32_t in = 1000;
    for (int tick = 2; tick < 60; ++tick)
        Tick(in += 1000, 1000);
    EXPECT_EQ(FileWrites(), created);
    EXPECT_EQ(SavedIn(), "0");

    Tick(in += 1000, 1000); // connected tick 60
    EXPECT_EQ(FileWrites(), created + 1);
    EXPECT_EQ(SavedIn(), "59000");
    EXPECT_EQ(fake::FileBytes(File2()), TotalsFile(59000, 59000, 0));

    for (int tick = 1; tick < 60; ++tick)
        Tick(in += 1000, 1000);
    EXPECT_EQ(FileWrites(), created + 1);
    Tick(in += 1000, 1000);
    EXPECT_EQ(FileWrites(), created + 2);
    EXPECT_EQ(SavedIn(), "119000");

    Tick(in += 1000, 1000);
    Tick(in += 1000, 1000);
    TickOffline(); // the connection ends: one save
    EXPECT_EQ(FileWrites(), created + 3);
    EXPECT_EQ(SavedIn(), "121000");
    TickOffline(); // skipped by the disconnected tick's arming
    TickOffline();
    TickOffline();
    EXPECT_EQ(FileWrites(), created + 3);
}

TEST_F(SaveRhythm, AConnectionThatEndsRightAfterASaveIsNotSavedAgain) {
    const uint32_t created = FileWrites();
    StartConnected(1000, 1000);
    for (int tick = 2; tick <= 60; ++tick)
        Tick(1000, 1000);
    EXPECT_EQ(FileWrites(), created + 1);
    TickOffline();
    EXPECT_EQ(FileWrites(), created + 1);
}

} // namespace

namespace {

TEST_F(StoreTest, PeriodDayIsADayOfTheMonthOrOffNeverItsLowByte) {
    struct Case {
        const char* Stored;
        uint8_t Loaded;
        const char* WrittenBack;
    } cases[] = {
        {"0", 0, "0"},          {"1", 1, "1"},   {"26", 26, "26"}, {"31", 31, "31"},
        {"32", 0, "0"},         {"257", 0, "0"}, {"281", 0, "0"},  {"-1", 0, "0"},
        {"4294967322", 0, "0"}, {"abc", 0, "0"}, {" 7", 7, "7"},
    };
    for (const Case& c : cases) {
        fake::Reset();
        TakeTempDirPath();
        PutSetting("PeriodDay", c.Stored);
        AppState s = Start();
        EXPECT_EQ(s.PeriodDay, c.Loaded) << c.Stored;
        SaveAppState(s);
        EXPECT_EQ(Setting("PeriodDay"), c.WrittenBack) << c.Stored;
    }
}

TEST_F(StoreTest, FreeHoursAndThePaceWarningAreReadWhenThereAndOffWhenNot) {
    struct Case {
        const char* FreeHours; // nullptr: no value, as in an older store
        const char* PaceWarning;
        bool On;
        int16_t From, To;
        uint8_t Pace;
    } cases[] = {
        {nullptr, nullptr, false, 0, 0, 0},           {"01:00-07:00", "1", true, 60, 420, 1},
        {" 23:30 - 06:00 ", "0", true, 1410, 360, 0}, {"", "2", false, 0, 0, 0},
        {"24:00-07:00", "x", false, 0, 0, 0},         {"01:00-07:60", nullptr, false, 0, 0, 0},
        {"1:00-7:00", nullptr, false, 0, 0, 0},       {"01:00-07:00x", nullptr, false, 0, 0, 0},
        {"05:00-05:00", nullptr, true, 300, 300, 0}, // kept; it frees no minute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FreeHours != nullptr ? c.FreeHours : "(none)");
        fake::Reset();
        TakeTempDirPath();
        if (c.FreeHours != nullptr)
            PutSetting("FreeHours", c.FreeHours);
        if (c.PaceWarning != nullptr)
            PutSetting("PaceWarning", c.PaceWarning);
        AppState s = Start();
        EXPECT_EQ(s.Free.On, c.On);
        if (c.On) {
            EXPECT_EQ(s.Free.From, c.From);
            EXPECT_EQ(s.Free.To, c.To);
        }
        EXPECT_EQ(s.PaceWarning, c.Pace);
        SaveAppState(s);
        // An older store stays without them; one that has them holds them
        // as the program writes them.
        EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, "FreeHours") != nullptr,
                  c.FreeHours != nullptr);
        if (c.FreeHours != nullptr) {
            EXPECT_EQ(Setting("FreeHours"), FormatFreeHours(s.Free).Text);
        }
    }
    AppState s = Start();
    s.Free = ParseFreeHours("22:00-02:30");
    s.PaceWarning = 1;
    SaveAppState(s);
    EXPECT_EQ(Setting("FreeHours"), "22:00-02:30");
    EXPECT_EQ(Setting("PaceWarning"), "1");
}

TEST_F(StoreTest, TheWarningShareAndTheIconsBarAreReadWithinTheirRangeAndKeptAsTheyAre) {
    struct Case {
        const char* Share; // nullptr: no value, as in an older store
        const char* Bar;
        uint8_t LoadedShare, LoadedBar;
    } cases[] = {
        {nullptr, nullptr, 10, 1}, {"1", "0", 1, 0},    {"50", "1", 50, 1}, {"0", "2", 10, 1},
        {"51", "x", 10, 0},        {"-5", "", 10, 0},   // text that is no number reads as 0
        {"abc", " 0", 10, 0},      {"300", "0", 10, 0}, // not the low byte of 300 (44)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Share != nullptr ? c.Share : "(none)");
        fake::Reset();
        TakeTempDirPath();
        if (c.Share != nullptr)
            PutSetting("LimitWarnShare", c.Share);
        if (c.Bar != nullptr)
            PutSetting("TrayIconBar", c.Bar);
        AppState s = Start();
        EXPECT_EQ(s.LimitWarnShare, c.LoadedShare);
        EXPECT_EQ(s.TrayIconBar, c.LoadedBar);
        SaveAppState(s);
        // An older store stays without them.
        EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, "LimitWarnShare") != nullptr,
                  c.Share != nullptr);
        EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, "TrayIconBar") != nullptr,
                  c.Bar != nullptr);
    }
    AppState s = Start();
    s.LimitWarnShare = 25;
    s.TrayIconBar = 0;
    SaveAppState(s);
    EXPECT_EQ(Setting("LimitWarnShare"), "25");
    EXPECT_EQ(Setting("TrayIconBar"), "0");
}

} // namespace
