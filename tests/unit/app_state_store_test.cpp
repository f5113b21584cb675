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
        PopupHidden = 0;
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
};

TEST_F(StoreTest, TheTempDirectoryComesFromTheSystem) {
    EXPECT_EQ(TempDirPath, fake::fs.TempDir);
}

TEST_F(StoreTest, AFirstStartOnACleanMachineMakesEveryStoreWithItsDefaults) {
    PopupHidden = 1;
    const AppState s = Start();
    EXPECT_EQ(fake::FileBytes(File1()), kNewFile);
    EXPECT_EQ(fake::FileBytes(File2()), kNewFile);

    const fake::RegNode* key = fake::FindKey(RegRoot::LocalMachine, kSettingsSub);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Values.size(), 15u); // and no test value left behind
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
    EXPECT_EQ(PopupHidden, 0);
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
    ASSERT_TRUE(FlagInit(SettingsKeyPath));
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
        {"VspOknoCheck", "257", [](const AppState&) -> int64_t { return PopupHidden; }, 1},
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

TEST_F(StoreTest, TheVoteDecidesEachTotalByItself) {
    struct Case {
        const char* File1; // nullptr: the file is gone
        const char* File2;
        const char* Registry; // nullptr: the registry cannot be written
        int64_t Expected;
    };
    const Case cases[] = {
        {"5", "5", "9", 5},         {"5", "7", "7", 7},
        {"5", "7", "5", 5},         {"5", "5", "5", 5},
        {"5", "7", "9", 7}, // all differ: the middle one
        {"9", "5", "7", 7},         {"7", "9", "5", 7},
        {"-3", "x", "4", 0},    // text that is no number reads 0, the middle of -3, 0, 4
        {nullptr, "8", "8", 8}, // a deleted file comes back as 0
        {"8", nullptr, nullptr, 0}, {"8", "8", nullptr, 8},
        {"8", "6", nullptr, 6}, // 8, 6 and 0: the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.File1 ? c.File1 : "gone") << " " << (c.File2 ? c.File2 : "gone") << " "
                     << (c.Registry ? c.Registry : "unusable"));
        fake::Reset();
        if (c.File1)
            fake::PutFile(File1(), string("AllTrafic = ") + c.File1 + "\r\nAll_InTrafic = 1\r\n");
        if (c.File2)
            fake::PutFile(File2(), string("AllTrafic = ") + c.File2 + "\r\nAll_InTrafic = 1\r\n");
        if (c.Registry) {
            PutSetting("AllTrafic_1", c.Registry);
            PutSetting("All_InTrafic", "1");
        } else {
            fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE").RefuseWrite = true;
        }
        const AppState s = Start();
        EXPECT_EQ(s.TotalAll, c.Expected);
        EXPECT_EQ(s.TotalIn, (c.File1 && c.File2) || c.Registry ? 1 : 0);
    }
    EXPECT_EQ(VoteTotal(INT64_MIN, INT64_MAX, 0), 0);
    EXPECT_EQ(VoteTotal(INT64_MAX, INT64_MIN, INT64_MAX - 1), INT64_MAX - 1);
}

TEST_F(StoreTest, TotalsSavedByOneRunAreLoadedByTheNextWhicheverCopyIsLost) {
    const string lose[] = {"file1", "file2", "registry", "file1 damaged", "registry damaged"};
    for (const string& what : lose) {
        SCOPED_TRACE(what);
        fake::Reset();
        TakeTempDirPath();
        Start();
        AppState s{};
        s.TotalAll = 5000000000;
        s.TotalIn = 3000000000;
        s.TotalOut = 2000000000;
        SaveAppState(s);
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
    ASSERT_TRUE(FlagInit(SettingsKeyPath));
    ASSERT_TRUE(FlagDelete("LimitCountMessage"));

    AppState s{};
    s.TotalAll = 30;
    s.TotalIn = 20;
    s.TotalOut = 10;
    s.Opacity = 200;
    s.PopupMode = 3;
    s.LimitMB = -1;
    s.LimitMessageCount = 77;
    PopupHidden = 1;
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
    EXPECT_EQ(fake::FindKey(RegRoot::LocalMachine, kSettingsSub)->Values.size(), 14u);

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
