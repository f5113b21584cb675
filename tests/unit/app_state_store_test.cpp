/*
 * Runs the start-up, load and save of the program's state against an in-memory file system and
 * registry, then compares file bytes, registry texts and state fields. A start is CreateDefaults
 * followed by LoadAppState, and SaveAppState closes the round. The three traffic totals are kept
 * in two data files and the registry and settled by a vote at load, while the settings are kept in
 * the registry alone. The fakes, g_AppState and g_PopupHidden are globals shared by the tests, so
 * they have to be reset before each one. Further tests count the writes made by the monitor's
 * ticks and follow the added settings, whose unusable values stay stored and are refused until
 * replaced.
 */
#include "store/app_state_store.h"

#include "app/settings_rules.h"
#include "history/traffic_history.h"
#include "store/connections_setting.h"
#include "store/registry_store.h"
#include "traffic/interface_sampler.h"
#include "traffic/monitor_tick.h"

#include "fakes/fake_files.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_program.h"
#include "fakes/fake_registry.h"
#include "tick_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::RegRoot;
using std::string;
using namespace std::string_literals;

// The path below the root, as the fake's functions take it beside RegRoot::LocalMachine. The
// program's own FlagInit is given kSettingsKeyPath instead.
constexpr char kSettingsSub[] = "SOFTWARE\\Dravenko_tz";
// The same bytes as TotalsFile(0, 0, 0): line order, spacing and CR LF all count, since the tests
// compare whole files.
const string kNewFile = "AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n";

// Built at each call rather than kept as a constant, because a test may change fake::fs.TempDir.
// Nothing is put between the two parts, so TempDir has to bring its own trailing separator.
string File1() {
    return fake::fs.TempDir + "Dravenko_1.kdl";
}
string File2() {
    return fake::fs.TempDir + "Dravenko_2.kdl";
}

// The exact bytes of a data file that holds nothing but the program's three lines. A file with
// lines of the user's own is compared with a literal instead.
string TotalsFile(int64_t all, int64_t in, int64_t out) {
    return "AllTrafic = " + std::to_string(all) + "\r\nAll_InTrafic = " + std::to_string(in) +
           "\r\nAll_OutTrafic = " + std::to_string(out) + "\r\n";
}

// A value that is not there comes back as "<missing>", so comparing it with an expected text fails
// the check without a pointer to test.
string Setting(const char* name) {
    return fake::ValueText(RegRoot::LocalMachine, kSettingsSub, name);
}
// The result becomes a string of its own before `room` goes out of scope, so callers may keep it.
string Text(const AddedSetting& row, const AppState& s) {
    AddedText room;
    return AddedSettingText(row, s, &room);
}
// Writes straight into the fake's tree, not through the program's store, to set up what an earlier
// run, a user or another program left behind.
void PutSetting(const char* name, const string& text) {
    fake::PutText(RegRoot::LocalMachine, kSettingsSub, name, text);
}

// The fixture for everything but the save rhythm. Its helpers are static because they work on the
// global fakes and keep nothing in the fixture itself.
class StoreTest : public ::testing::Test {
  protected:
    // The fakes are reset first, as TakeTempDirPath reads the temp directory from them. The two
    // globals outlive a test and would otherwise carry its values into the next.
    void SetUp() override {
        fake::Reset();
        g_AppState = AppState{};
        g_PopupHidden = 0;
        TakeTempDirPath();
    }
    // Runs after each test, so each one also proves that the program closed the files and keys it
    // opened. A test that opens a file itself must close it before it ends.
    void TearDown() override {
        EXPECT_TRUE(fake::fs.Open.empty());
        EXPECT_EQ(fake::OpenKeyCount(), 0u);
    }
    // The load fills a zeroed state, so a field that the load leaves alone reads 0 here and can be
    // told from one given its default. The result is not g_AppState: a test of code that works on
    // the global has to assign it. g_PopupHidden is set by the load as a side effect.
    static AppState Start() {
        CreateDefaults();
        AppState s{};
        LoadAppState(s);
        return s;
    }
    // Everything but the totals is 0 in this state, and the settings are saved from it too. After
    // this call only the totals are worth checking.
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
    // Set to 1 beforehand so that the 0 expected at the end can only come from the load.
    g_PopupHidden = 1;
    const AppState s = Start();
    EXPECT_EQ(fake::FileBytes(File1()), kNewFile);
    EXPECT_EQ(fake::FileBytes(File2()), kNewFile);

    const fake::RegNode* key = fake::FindKey(RegRoot::LocalMachine, kSettingsSub);
    // An ASSERT, not an EXPECT, because the key is dereferenced right after.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Values.size(), 16u); // the fourteen, the start day and the reset's date
    for (const StoredValue& v : kStoredValues) {
        EXPECT_EQ(Setting(v.Name), std::to_string(v.Default)) << v.Name;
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

// CreateDefaults goes by whether a store or value exists, not by what it holds: an empty file, a
// damaged one and an empty text count as there. Only the missing VspOknoType gets its default of
// 2.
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
    // FlagDelete is given only a name, so FlagInit has to choose the key first.
    ASSERT_TRUE(FlagDelete("VspTime2"));
    AppState s = Start();
    EXPECT_EQ(Setting("VspTime2"), "2");
    EXPECT_EQ(s.HideDelay, 2);
    EXPECT_EQ(s.Opacity, 100);
    EXPECT_EQ(s.LimitMB, 0); // empty text loads as 0
}

// The older settings have no range check: the number at the start of the text is cut to the width
// of its field. The added settings further down are refused in such cases instead.
TEST_F(StoreTest, RegistryTextLoadsAsTheLowBitsOfItsNumber) {
    CreateDefaults();
    struct Case {
        const char* Name;
        string Text;
        // Widens each field to 64 bits, so byte and 32-bit fields share one table. The lambdas
        // capture nothing, which lets them convert to plain function pointers; the VspOknoCheck
        // row ignores the state and reads the global.
        int64_t (*Field)(const AppState&);
        int64_t Expected;
    };
    // In a byte field 300 leaves 300 - 256 = 44, -1 leaves 255 and 257 leaves 1. In a 32-bit field
    // 4294967746 is 2^32 + 450 and leaves 450, while 2147483648 turns into INT32_MIN. Reading
    // passes over leading blanks and stops at the first character that is no digit, so " 7
    // seconds" gives 7 and "abc" gives 0.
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
        {"PrOkno", string(kRegValueRoom, '7'), // too long to read: the default
         [](const AppState& s) -> int64_t { return s.Opacity; }, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string(c.Name) + " = " + c.Text.substr(0, 20));
        PutSetting(c.Name, c.Text);
        // A fresh zeroed state for each row: the 230 expected for the text that is too long must
        // then come from the load and not from a row before it.
        AppState s{};
        LoadAppState(s);
        EXPECT_EQ(c.Field(s), c.Expected);
        // Puts a short, readable text back, so that the next row differs from a plain store in its
        // own value only.
        PutSetting(c.Name, "0");
    }
}

// How a copy of the totals stands at start-up, for the vote table.
constexpr char kGone[] = "<gone>";         // missing: made anew by CreateDefaults
constexpr char kLocked[] = "<locked>";     // a data file held by another, unreadable
constexpr char kEmptyFile[] = "<empty>";   // a data file of 0 bytes
constexpr char kUnusable[] = "<unusable>"; // no settings key, and none can be made
constexpr char kReadOnly[] = "ro:";        // prefix: a settings key that may only be read

// Votes on TotalAll from the two files and the registry's AllTrafic_1. Of three copies read the
// middle one wins, which is also the value two of them agree on; of two the larger; a single copy
// stands as it is; with none the total is 0. A copy that CreateDefaults has just made must not
// vote: for a missing file, 3 and 8 the result is 8, whereas counting the new file's 0 would make
// 3 the middle.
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
        // Each row needs a clean store, as the files and keys of the row before would vote too.
        // The temp path taken in SetUp stays in use.
        fake::Reset();
        const string files[2] = {File1(), File2()};
        const char* copies[2] = {c.File1, c.File2};
        platform::FileHandle locked = platform::kNoFile;
        for (int f = 0; f < 2; ++f) {
            // A std::string, so that the comparisons below are of the text; two char pointers
            // would be compared by address.
            const string copy = copies[f];
            if (copy == kEmptyFile)
                fake::PutFile(files[f], "");
            else if (copy == kLocked) {
                // Holds a readable total of 1 on purpose. In the row where the registry is
                // unusable as well, a result of 1 instead of 0 would show that the locked file had
                // been counted.
                fake::PutFile(files[f], TotalsFile(1, 1, 1));
                // The handle stays open across Start, which is what keeps the program from reading
                // the file.
                locked = platform::FileOpen(files[f].c_str(), platform::kFileRead, 0,
                                            platform::kOpenExisting);
            } else if (copy != kGone) // only the one key: no copy of the other totals
                fake::PutFile(files[f], "AllTrafic = " + copy + "\r\n");
        }
        const string registry = c.Registry;
        // rfind with position 0 matches at the very start only, so this asks whether the text
        // begins with "ro:".
        const bool readOnly = registry.rfind(kReadOnly, 0) == 0;
        const bool registryHolds = registry != kUnusable && registry != kGone;
        if (registry == kUnusable)
            fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE").RefuseWrite = true;
        if (registryHolds) {
            // substr(3) drops the "ro:" prefix, leaving the number.
            PutSetting("AllTrafic_1", readOnly ? registry.substr(3) : registry);
            // The sole copy of this total that can be read: files written by a row have no such
            // line, and one made anew does not vote. TotalIn thus shows whether the registry was
            // read, apart from the vote on TotalAll.
            PutSetting("All_InTrafic", "1");
            // MakeKey returns the key that is already there. For a row without the prefix this
            // assigns false and the key stays writable.
            fake::MakeKey(RegRoot::LocalMachine, kSettingsSub).RefuseWrite = readOnly;
        }
        const AppState s = Start();
        // Closed before the next row resets the fakes, and before TearDown looks for open files.
        if (locked != platform::kNoFile)
            platform::FileClose(locked);
        EXPECT_EQ(s.TotalAll, c.Expected);
        EXPECT_EQ(s.TotalIn, registryHolds ? 1 : 0); // the files hold no such key
    }
    // Asks the vote directly, a null pointer standing for a copy that was not read. The extremes
    // matter because the middle has to be found by comparing: a difference such as INT64_MIN -
    // INT64_MAX does not fit in 64 bits.
    const int64_t least = INT64_MIN, most = INT64_MAX, zero = 0, belowMost = INT64_MAX - 1;
    EXPECT_EQ(VoteTotal(&least, &most, &zero), 0);
    EXPECT_EQ(VoteTotal(&most, &least, &belowMost), INT64_MAX - 1);
    EXPECT_EQ(VoteTotal(nullptr, &least, &most), INT64_MAX);
    EXPECT_EQ(VoteTotal(&least, nullptr, nullptr), INT64_MIN); // one copy, whatever it holds
    EXPECT_EQ(VoteTotal(nullptr, nullptr, &most), INT64_MAX);
    EXPECT_EQ(VoteTotal(&least, nullptr, &least), INT64_MIN);
    EXPECT_EQ(VoteTotal(&zero, &most, &zero), 0);
}

TEST_F(StoreTest, AFolderEmptiedBetweenRunsKeepsTheTotalsInEveryCopy) {
    Start();
    // 3000000000 is above INT32_MAX, so a total that passed through a signed 32-bit number on its
    // way would not come back.
    SaveTotals(3000000000, 2000000000, 1000000000);
    fake::RemoveFile(File1());
    fake::RemoveFile(File2());

    // The files are made anew with zeros and only the registry still has the totals. Were the new
    // files to vote, the middle of 0, 0 and 3000000000 would be 0 and the totals would be lost.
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
    // The empty files exist, so CreateDefaults leaves them empty, and the registry is again the
    // one copy read.
    EXPECT_EQ(Start().TotalOut, 1000000000);
}

TEST_F(StoreTest, AKeyThatMayOnlyBeReadStillGivesTheSettings) {
    Start();
    PutSetting("PrOkno", "120");
    PutSetting("Limit", "9000");
    PutSetting("VspOknoType", "3");
    PutSetting("AllTrafic_1", "77");
    // Taken out of the fake's map directly, which is keyed by lower-cased names; "VspTime2" would
    // erase nothing.
    fake::FindKey(RegRoot::LocalMachine, kSettingsSub)->Values.erase("vsptime2");
    // Set last, once the key and its values are in place: from here on it can be read but not
    // opened for all access.
    fake::MakeKey(RegRoot::LocalMachine, kSettingsSub).RefuseWrite = true;
    fake::RemoveFile(File1());
    fake::RemoveFile(File2());

    // Neither 0 nor the default of 2, so that a field left alone can be told from one that was
    // cleared or given its default.
    g_AppState.HideDelay = 5;
    // Taken before CreateDefaults, so the comparison below covers the start, the load and the save
    // together.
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
    // SetUp has already taken the usual path, so the changed one must be taken again.
    TakeTempDirPath();
    ASSERT_STREQ(g_TempDirPath, "");
    PutSetting("AllTrafic_1", "500");
    const AppState s = Start();
    EXPECT_EQ(s.TotalAll, 500);
    AppState t = s;
    t.TotalAll = 600;
    SaveAppState(t);
    // An empty directory would make File1() a bare file name, so a file made in the current
    // directory would show up here.
    EXPECT_TRUE(fake::fs.Items.empty());
    EXPECT_EQ(Setting("AllTrafic_1"), "600");
}

TEST_F(StoreTest, AMissingValueIsMadeWithItsDefaultInOneWrite) {
    // One write each, besides FlagInit's test: no "OK" step that an end of
    // the process could leave behind.
    CreateDefaults();
    // The single extra call is the test value FlagInit writes to find out whether the key can be
    // written.
    EXPECT_EQ(fake::reg.SetCalls, 1u + 16u); // the test value, then each of the sixteen
    ASSERT_TRUE(FlagInit(kSettingsKeyPath));
    ASSERT_TRUE(FlagDelete("Limit"));
    // Read after the FlagInit above, whose own test write must not count. The two calls that
    // follow are the test value and Limit.
    const uint32_t before = fake::reg.SetCalls;
    CreateDefaults();
    EXPECT_EQ(fake::reg.SetCalls, before + 2);
    EXPECT_EQ(Setting("Limit"), "450");
}

// Three copies outlast the loss of one. With file1 damaged the votes are 12, 5000000000,
// 5000000000 for all traffic and 0, 3000000000, 3000000000 for incoming, as "oops" reads 0;
// outgoing has no line there and is settled by the two copies left. In each case the middle or the
// agreeing pair is the saved total.
TEST_F(StoreTest, TotalsSavedByOneRunAreLoadedByTheNextWhicheverCopyIsLost) {
    const string lose[] = {"file1", "file2", "registry", "file1 damaged", "registry damaged"};
    for (const string& what : lose) {
        SCOPED_TRACE(what);
        fake::Reset();
        TakeTempDirPath();
        Start();
        // 5000000000 is above 2^32, so a total cut to 32 bits would come back as 705032704.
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
    // The program's lines end where the first section begins. All_InTrafic under [g] is the user's
    // and has to stay 4, and the two totals missing above it are added before [g], not at the end
    // of the file.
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
    // At these values a save adds nothing to a store that lacks them, which the count of values
    // below depends on.
    s.TrayIconBar = 1; // the new values as loaded without values of their own
    s.LimitWarnShare = 10;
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
    EXPECT_EQ(fake::FindKey(RegRoot::LocalMachine, kSettingsSub)->Values.size(), 16u - 1u);

    // The totals survive in the two copies left.
    const AppState loaded = Start();
    EXPECT_EQ(loaded.TotalAll, 30);
    EXPECT_EQ(loaded.TotalOut, 10);
}

TEST_F(StoreTest, WithoutAUsableRegistryOnlyTheFilesAreUsed) {
    // The refusal sits on the parent: the settings key does not exist yet and cannot be made below
    // it.
    fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE").RefuseWrite = true;
    const AppState s = Start();
    EXPECT_EQ(fake::FileBytes(File1()), kNewFile);
    EXPECT_EQ(fake::FindKey(RegRoot::LocalMachine, kSettingsSub), nullptr);
    // Defaults come in through the registry key. Without one the load does not touch the settings,
    // and 0 is merely what Start put there.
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
    // The stores must exist before the first tick, because a save writes only to those that are
    // there. The base SetUp comes first so that the path and the defaults are taken from its fresh
    // state.
    void SetUp() override {
        TickTest::SetUp();
        TakeTempDirPath();
        CreateDefaults();
    }
    static string SavedIn() { return Setting("All_InTrafic"); }
    // Counts the writes to the first file since it was made, the one that created it among them,
    // so tests compare with a count taken at their start. The file must exist, as the result of
    // FindFile is dereferenced.
    static uint32_t FileWrites() { return fake::FindFile(File1())->WriteCalls; }
};

TEST_F(SaveRhythm, EverySixtyConnectedTicksAndOnceWhenTheConnectionEnds) {
    const uint32_t created = FileWrites();
    StartConnected(1000, 1000); // the baseline tick is connected tick 1
    // Tick is given the interface's counters as they stand, not the traffic since the last tick,
    // so `in` keeps growing.
    uint32_t in = 1000;
    for (int tick = 2; tick < 60; ++tick)
        Tick(in += 1000, 1000);
    EXPECT_EQ(FileWrites(), created);
    EXPECT_EQ(SavedIn(), "0");

    // The counter has gone from 1000 to 60000. The baseline tick adds no traffic of its own, hence
    // 59 steps of 1000 and a saved total of 59000.
    Tick(in += 1000, 1000); // connected tick 60
    EXPECT_EQ(FileWrites(), created + 1);
    EXPECT_EQ(SavedIn(), "59000");
    EXPECT_EQ(fake::FileBytes(File2()), TotalsFile(59000, 59000, 0));

    // The count starts over after a save: 59 more ticks write nothing and the 60th does, at 59000
    // + 60 * 1000 = 119000.
    for (int tick = 1; tick < 60; ++tick)
        Tick(in += 1000, 1000);
    EXPECT_EQ(FileWrites(), created + 1);
    Tick(in += 1000, 1000);
    EXPECT_EQ(FileWrites(), created + 2);
    EXPECT_EQ(SavedIn(), "119000");

    Tick(in += 1000, 1000);
    Tick(in += 1000, 1000);
    // Only two ticks have passed since the last save, yet their 2000 bytes are saved: 119000 +
    // 2000 = 121000.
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
    // The counters stand still here, so the save at tick 60 goes by the number of ticks and not by
    // traffic. With no connected tick after it, going offline has nothing new to save.
    for (int tick = 2; tick <= 60; ++tick)
        Tick(1000, 1000);
    EXPECT_EQ(FileWrites(), created + 1);
    TickOffline();
    EXPECT_EQ(FileWrites(), created + 1);
}

} // namespace

namespace {

// The values added since the first fourteen, each in every form a user or
// another program may leave: the ones the program can use are taken, every
// other one is left as it stands, its default used and said once.
TEST_F(StoreTest, AnAddedValueIsTakenWholeOrLeftAsItStandsAndSaidOnce) {
    const string sz = "\0"s; // the NUL a text value is stored with
    const string overRoom = string(kRegValueRoom, '1') + sz;
    // The longest list that is still taken: "*ppp" and kMaxChosenNames names. Each name is two
    // digits and kInterfaceNameRoom - 3 letters, one short of the room, which leaves space for the
    // NUL; the digits keep the names apart. One further name is refused.
    string sixteen = "*ppp";
    for (uint32_t i = 0; i < kMaxChosenNames; ++i)
        sixteen += "|" + std::to_string(10 + i) + string(platform::kInterfaceNameRoom - 3, 'n');
    struct Case {
        const char* Name;
        uint32_t Type;
        // Holds NUL bytes, which is why the binary literals carry the `s` suffix: built from a
        // plain literal, the string would end at its first NUL.
        string Data;       // as stored
        // May point into `sixteen`, which must stay unchanged for as long as the table is used.
        const char* Taken; // the setting's text then, as a save writes it; nullptr: refused
    };
    // Many refused rows would pass if their number were cut to its field: 257 would become day 1
    // and 4294967322, which is 2^32 + 26, day 26. The DWORD rows hold numbers in range, 7 and 10
    // for instance, and are refused for their type alone. Dates must exist in the calendar, so
    // 20240229 is taken and 20230229 is not.
    const Case cases[] = {
        {"PeriodDay", platform::kRegSz, "0" + sz, "0"},
        {"PeriodDay", platform::kRegSz, "31" + sz, "31"},
        {"PeriodDay", platform::kRegSz, " 07 " + sz, "7"},
        {"PeriodDay", platform::kRegSz, "32" + sz, nullptr},
        {"PeriodDay", platform::kRegSz, "257" + sz, nullptr},
        {"PeriodDay", platform::kRegSz, "-1" + sz, nullptr},
        {"PeriodDay", platform::kRegSz, "4294967322" + sz, nullptr},
        {"PeriodDay", platform::kRegSz, "abc" + sz, nullptr},
        {"PeriodDay", platform::kRegSz, "7 days" + sz, nullptr},
        {"PeriodDay", platform::kRegSz, sz, nullptr},
        {"PeriodDay", platform::kRegDword, "\x07\0\0\0"s, nullptr},
        {"PeriodDay", platform::kRegSz, overRoom, nullptr},
        {"ResetDate", platform::kRegSz, "0" + sz, "0"},
        {"ResetDate", platform::kRegSz, "20270103" + sz, "20270103"},
        {"ResetDate", platform::kRegSz, "20240229" + sz, "20240229"},
        {"ResetDate", platform::kRegSz, "99999999999999999999" + sz, nullptr},
        {"ResetDate", platform::kRegSz, "2147483648" + sz, nullptr},
        {"ResetDate", platform::kRegSz, "4294967296" + sz, nullptr},
        {"ResetDate", platform::kRegSz, "4315237399" + sz, nullptr}, // 2^32 + 20270103
        {"ResetDate", platform::kRegSz, "20230229" + sz, nullptr},
        {"ResetDate", platform::kRegSz, "20271301" + sz, nullptr},
        {"ResetDate", platform::kRegSz, "19691231" + sz, nullptr},
        {"ResetDate", platform::kRegSz, "-20270103" + sz, nullptr},
        {"ResetDate", platform::kRegBinary, "\x01\x02"s, nullptr},
        {"FreeHours", platform::kRegSz, sz, ""},
        {"FreeHours", platform::kRegSz, "01:00-07:00" + sz, "01:00-07:00"},
        {"FreeHours", platform::kRegSz, " 23:30 - 06:00 " + sz, "23:30-06:00"},
        {"FreeHours", platform::kRegSz, "05:00-05:00" + sz, "05:00-05:00"},
        {"FreeHours", platform::kRegSz, "25:00-07:00" + sz, nullptr},
        {"FreeHours", platform::kRegSz, "abc" + sz, nullptr},
        {"FreeHours", platform::kRegSz, "1:00-7:00" + sz, nullptr},
        {"FreeHours", platform::kRegSz, "01:00-07:00x" + sz, nullptr},
        {"FreeHours", platform::kRegExpandSz, "01:00-07:00" + sz, nullptr},
        {"PaceWarning", platform::kRegSz, "1" + sz, "1"},
        {"PaceWarning", platform::kRegSz, "0" + sz, "0"},
        {"PaceWarning", platform::kRegSz, "2" + sz, nullptr},
        {"PaceWarning", platform::kRegSz, "x" + sz, nullptr},
        {"PaceWarning", platform::kRegDword, "\x01\0\0\0"s, nullptr},
        {"LimitWarnShare", platform::kRegSz, "1" + sz, "1"},
        {"LimitWarnShare", platform::kRegSz, "50" + sz, "50"},
        {"LimitWarnShare", platform::kRegSz, "0" + sz, nullptr},
        {"LimitWarnShare", platform::kRegSz, "51" + sz, nullptr},
        {"LimitWarnShare", platform::kRegSz, "266" + sz, nullptr}, // not its low byte, 10
        {"LimitWarnShare", platform::kRegSz, "10 %" + sz, nullptr},
        {"LimitWarnShare", platform::kRegDword, "\x0A\0\0\0"s, nullptr},
        {"TrayIconBar", platform::kRegSz, "0" + sz, "0"},
        {"TrayIconBar", platform::kRegSz, "1" + sz, "1"},
        {"TrayIconBar", platform::kRegSz, "2" + sz, nullptr},
        {"TrayIconBar", platform::kRegSz, "on" + sz, nullptr},
        {"Connections", platform::kRegSz, "eth1|*mobile" + sz, "eth1|*mobile"},
        {"Connections", platform::kRegSz, sixteen + sz, sixteen.c_str()},
        {"Connections", platform::kRegSz, "eth1\r\neth2" + sz, nullptr},
        {"Connections", platform::kRegSz, "*wifi" + sz, nullptr},
        {"Connections", platform::kRegSz, sixteen + "|one more" + sz, nullptr},
        {"Connections", platform::kRegDword, "\x01\0\0\0"s, nullptr},
        {"Connections", platform::kRegBinary, "eth1"s, nullptr},
        {"Connections", platform::kRegSz, overRoom, nullptr},
        {"SnmpCommunity", platform::kRegSz, "s3cret community" + sz, "s3cret community"},
        {"SnmpCommunity", platform::kRegSz, sz, nullptr},
        {"SnmpCommunity", platform::kRegSz, "pub\tlic" + sz, nullptr},
        {"SnmpCommunity", platform::kRegSz, string(64, 'c') + sz, nullptr},
        {"SnmpCommunity", platform::kRegDword, "\x01\0\0\0"s, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string(c.Name) + " = " + c.Data.substr(0, 40));
        fake::Reset();
        TakeTempDirPath();
        // Stored before Start, so CreateDefaults finds the value there and keeps it, even when its
        // type is wrong.
        fake::PutValue(RegRoot::LocalMachine, kSettingsSub, c.Name, c.Type, c.Data);
        const AddedSetting* row = nullptr;
        for (const AddedSetting& r : kAddedSettings)
            if (string(r.Name) == c.Name)
                row = &r;
        ASSERT_NE(row, nullptr);
        AppState s = Start();
        SettingsNotice notice{};
        // Taking the notice also clears it, as the second call below shows. A row with
        // kNotInNotice is refused like the others but gives no notice.
        const bool told = TakeSettingsNotice(&notice);
        EXPECT_EQ(SettingRefused(c.Name), c.Taken == nullptr);
        EXPECT_EQ(told, c.Taken == nullptr && (row->Flags & kNotInNotice) == 0);
        EXPECT_FALSE(TakeSettingsNotice(&notice)) << "told once";
        // A refused value is replaced by the default in the state only; the store is looked at
        // after the save.
        EXPECT_EQ(Text(*row, s), c.Taken != nullptr ? string(c.Taken) : string(row->Default));
        if (told) {
            EXPECT_NE(string(notice.Text).find(row->Words), string::npos) << notice.Text;
            EXPECT_NE(string(notice.Text).find(row->Instead), string::npos) << notice.Text;
        }

        // A save leaves a refused value as it stands; one that was taken is
        // written as the program writes it.
        SaveAppState(s);
        const fake::RegValue* stored = fake::FindValue(RegRoot::LocalMachine, kSettingsSub, c.Name);
        ASSERT_NE(stored, nullptr);
        // SaveAppState does not write these settings at all. Even one that was taken keeps its
        // type and bytes as stored, until the function of its own window saves it.
        const bool ownWindow = (row->Flags & kWrittenByItsWindow) != 0;
        if (c.Taken == nullptr || ownWindow) {
            EXPECT_EQ(stored->Type, c.Type);
            EXPECT_EQ(stored->Data, c.Data);
        } else
            EXPECT_EQ(Setting(c.Name), c.Taken);

        // Until the user saves a new value from a window.
        if (ownWindow && string(c.Name) == "SnmpCommunity")
            SaveSnmpCommunity("eth2");
        else if (ownWindow)
            SaveConnectionsSetting("eth2");
        else
            AcceptSetting(c.Name);
        // AcceptSetting is given a name and no value: it ends the refusal, and this save then
        // writes what the state holds, which is the default for a row that was refused.
        SaveAppState(s);
        EXPECT_FALSE(SettingRefused(c.Name));
        EXPECT_EQ(Setting(c.Name), ownWindow ? string("eth2") : Text(*row, s));
    }
}

// The settings window's Save, free hours 02:00 to 06:00 ticked or not.
void SaveTheSettingsWindow(bool freeHours) {
    // Works on g_AppState, so the caller must have loaded it first. Inputs not set here keep their
    // initial values.
    SettingsInput in{};
    in.OptionChecked[kPopupWhileTraffic] = true;
    in.FreeFrom = "02:00";
    in.FreeTo = "06:00";
    in.FreeHoursChecked = freeHours;
    FadeRequest fade{};
    TakeSettings(in, g_AppState, fade);
}

TEST_F(StoreTest, TheWindowThatSetsAValueReplacesARefusedOne) {
    struct Case {
        const char* Name;
        const char* Stored;
        // The commands take no state: they stand for what a window does and act on g_AppState,
        // which is why the loop loads into the global.
        void (*Command)();
    };
    const Case cases[] = {
        {"PeriodDay", "32", [] { ChangePeriodDay(12); }},
        {"ResetDate", "20231301", [] { NoteCountersReset(); }},
        {"FreeHours", "25:00-07:00", [] { SaveTheSettingsWindow(true); }},
        {"PaceWarning", "yes", [] { SaveTheSettingsWindow(false); }},
        {"LimitWarnShare", "60", [] { SaveTheSettingsWindow(false); }},
        {"TrayIconBar", "-1", [] { SaveTheSettingsWindow(false); }},
        {"Connections", "*wifi",
         [] {
             ConnectionChoice choice{};
             choice.Mobile = true;
             SaveConnectionChoice(choice);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fake::Reset();
        TakeTempDirPath();
        PutSetting(c.Name, c.Stored);
        g_AppState = Start();
        // A save before the command has to leave the refused text alone; otherwise the change seen
        // afterwards could not be put down to the command.
        SaveAppState(g_AppState);
        EXPECT_EQ(Setting(c.Name), c.Stored);
        c.Command();
        SaveAppState(g_AppState);
        EXPECT_FALSE(SettingRefused(c.Name));
        EXPECT_NE(Setting(c.Name), c.Stored);
        // What was written is what the next start takes.
        const string written = Setting(c.Name);
        // A full round: the written text must be accepted by the next start and kept by it
        // unchanged.
        g_AppState = Start();
        EXPECT_FALSE(SettingRefused(c.Name));
        EXPECT_EQ(Setting(c.Name), written);
    }
}

TEST_F(StoreTest, EveryAddedValueHasAUsableDefaultAndAnOlderStoreStaysWithoutTheNewOnes) {
    for (const AddedSetting& row : kAddedSettings) {
        // These kinds are stored in the state through a field of the row's width, so a new row
        // must name one of the two widths handled.
        if (row.Kind == AddedKind::Number || row.Kind == AddedKind::Date)
            EXPECT_TRUE(row.Width == 1 || row.Width == 4)
                << row.Name << ": a field of a width read";
        AppState s{};
        // A default must pass the same check as a stored value and come back as the very same
        // text, since it is compared with what the program writes.
        EXPECT_TRUE(TakeAddedSetting(row, s, row.Default)) << row.Name;
        EXPECT_EQ(Text(row, s), row.Default) << row.Name;
    }
    AppState s = Start();
    SettingsNotice notice{};
    // A missing value is not a refused one, so an older store gives no notice.
    EXPECT_FALSE(TakeSettingsNotice(&notice));
    SaveAppState(s);
    // After a start and a save, just the rows flagged kMadeAtStart exist. The others stay absent
    // while they hold their defaults.
    for (const AddedSetting& row : kAddedSettings)
        EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, row.Name) != nullptr,
                  (row.Flags & kMadeAtStart) != 0)
            << row.Name;
    // Set from a window, they are written from then on.
    s.Free = ParseFreeHours("22:00-02:30");
    s.PaceWarning = 1;
    SaveAppState(s);
    EXPECT_EQ(Setting("FreeHours"), "22:00-02:30");
    EXPECT_EQ(Setting("PaceWarning"), "1");
}

TEST_F(StoreTest, EveryRefusedValueIsToldInOneBalloonAtTheFirstTick) {
    // A REG_DWORD is refused for each added setting whatever its number, so one loop makes all of
    // them unusable.
    for (const AddedSetting& row : kAddedSettings)
        fake::PutValue(RegRoot::LocalMachine, kSettingsSub, row.Name, platform::kRegDword,
                       "\x01\0\0\0"s);
    // MonitorTick takes no state and works on the global.
    g_AppState = Start();
    fake::g.IconPresent = true;
    // Drops earlier tray calls, so that the balloons counted below come from the three ticks. More
    // than one tick is run to show that the notice is not repeated.
    fake::g.TrayCalls.clear();
    for (int tick = 0; tick < 3; ++tick)
        MonitorTick();
    std::vector<string> texts;
    // The calls for the icon come in here too; kNifInfo marks those that carry a balloon.
    for (const fake::TrayCall& c : fake::g.TrayCalls)
        if (c.Data.Flags & platform::kNifInfo)
            texts.push_back(c.Data.Info);
    // An ASSERT, as texts[0] is read below.
    ASSERT_EQ(texts.size(), 1u);
    for (const AddedSetting& row : kAddedSettings) { // all of them within the balloon's room
        if ((row.Flags & kNotInNotice) != 0)
            continue;
        EXPECT_NE(texts[0].find(string("«") + row.Words + "»: " + row.Instead), string::npos)
            << texts[0];
    }
}

} // namespace
