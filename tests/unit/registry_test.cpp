/*
 * Checks path splitting, conversion between stored bytes and text, reads and writes by full path,
 * the flag store and the autorun values, with a fake registry in place of the Windows one. Values
 * are often planted or inspected through the fake's own calls, so that the program's reading and
 * writing are checked apart from each other. The tests on RegistryTest share the fake's global
 * state, which SetUp resets; the path and conversion tests touch no registry. Flag calls need a
 * FlagInit first, and the tests of the program's end run in a child process.
 */
#include "store/autorun.h"
#include "store/registry.h"
#include "store/registry_store.h"

#include "fakes/fake_platform.h"
#include "fakes/fake_program.h"
#include "fakes/fake_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::RegRoot;
using std::string;
using namespace std::string_literals;

// One key in two spellings: kKey is what the program's functions take, with the root's name and a
// trailing backslash, and kSub is what the fake takes, with the root passed apart as a RegRoot.
// The trailing backslash must make no difference to which key is opened.
constexpr char kKey[] = "HKEY_CURRENT_USER\\Software\\Test\\";
constexpr char kSub[] = "Software\\Test";
constexpr char kLocal[] = ".";

// Tests on this fixture start from a reset fake and end by counting its open keys, so a function
// that returns early without closing its key fails the test even when its result was right.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { fake::Reset(); }
    void TearDown() override { EXPECT_EQ(fake::OpenKeyCount(), 0u) << "a key was left open"; }
};

// RegRootFromPath compares the text before the first backslash with the full root names, in any
// letter case. RegSubKeyFromPath takes what follows that backslash, known root or not, and drops
// one more backslash if it comes next: three in a row after HKEY_CURRENT_USER leave one in front
// of Software. A path that ends at its root gives an empty subkey.
TEST(RegistryPath, RootTableAndSubkeyRules) {
    struct Case {
        const char* Path;
        bool HasRoot;
        RegRoot Root;
        const char* SubKey;
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravenko_tz\\", true, RegRoot::LocalMachine,
         "SOFTWARE\\Dravenko_tz\\"},
        {"HKEY_CLASSES_ROOT\\.txt", true, RegRoot::ClassesRoot, ".txt"},
        {"HKEY_CURRENT_USER\\Software", true, RegRoot::CurrentUser, "Software"},
        {"HKEY_USERS\\.DEFAULT", true, RegRoot::Users, ".DEFAULT"},
        {"HKEY_CURRENT_CONFIG\\System", true, RegRoot::CurrentConfig, "System"},
        {"hkey_current_user\\Software", true, RegRoot::CurrentUser, "Software"},
        {"HKey_Local_Machine\\x", true, RegRoot::LocalMachine, "x"},
        {"HKEY_CURRENT_USER\\\\Software", true, RegRoot::CurrentUser, "Software"}, // one dropped
        {"HKEY_CURRENT_USER\\\\\\Software", true, RegRoot::CurrentUser, "\\Software"},
        {"HKEY_CURRENT_USER", true, RegRoot::CurrentUser, ""},
        {"HKEY_CURRENT_USER\\", true, RegRoot::CurrentUser, ""},
        {"HKLM\\SOFTWARE", false, RegRoot::LocalMachine, "SOFTWARE"}, // no short forms
        {"HKCU\\Software", false, RegRoot::CurrentUser, "Software"},
        {"HKEY_LOCAL_MACHINEX\\a", false, RegRoot::LocalMachine, "a"},
        {" HKEY_CURRENT_USER\\a", false, RegRoot::CurrentUser, "a"},
        {"HKEY_PERFORMANCE_DATA\\a", false, RegRoot::CurrentUser, "a"},
        {"", false, RegRoot::CurrentUser, ""},
        {"\\Software", false, RegRoot::CurrentUser, "Software"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        RegRoot root{};
        const bool hasRoot = RegRootFromPath(c.Path, &root);
        EXPECT_EQ(hasRoot, c.HasRoot);
        // Rows that expect no root carry a Root just to fill the struct, so roots are compared
        // only where one was both expected and found.
        if (hasRoot && c.HasRoot) {
            EXPECT_EQ(root, c.Root);
        }
        EXPECT_STREQ(RegSubKeyFromPath(c.Path), c.SubKey);
    }
}

TEST(RegistryConvert, EachTypeReadsAsText) {
    struct Case {
        uint32_t Type;
        // Raw bytes, not C text: the s suffix in the rows keeps inner NULs, so OK and its NUL make
        // three bytes here.
        string Data;
        string Text;
    };
    // A DWORD is read low byte first as a signed number: C2 01 00 00 is 0x1C2, or 450, and FF four
    // times is -1. Missing bytes count as zero, so a lone 05 is 5. Binary data gives two capital
    // hex digits a byte, and a type with no text form gives empty text.
    const Case cases[] = {
        {platform::kRegSz, "OK\0"s, "OK"},
        {platform::kRegSz, "450\0"s, "450"},
        {platform::kRegSz, ""s, ""},                           // size 0
        {platform::kRegSz, "\0"s, ""},                         // empty text
        {platform::kRegSz, "abc"s, "abc"},                     // no NUL: never past the data
        {platform::kRegSz, "a\0bc\0"s, "a"},                   // text ends at its NUL
        {platform::kRegExpandSz, "%TEMP%\\x\0"s, "%TEMP%\\x"}, // not expanded
        {platform::kRegDword, "\xC2\x01\0\0"s, "450"},
        {platform::kRegDword, "\xFF\xFF\xFF\xFF"s, "-1"},
        {platform::kRegDword, "\0\0\0\x80"s, "-2147483648"},
        {platform::kRegDword, "\x05"s, "5"}, // short data
        {platform::kRegDword, ""s, "0"},
        {platform::kRegBinary, "\x0A"s, "0A"},
        {platform::kRegBinary, "\x00\xFF\x10\xab\x7"s, "00FF10AB07"}, // odd length
        {platform::kRegBinary, ""s, ""},
        {7 /* REG_MULTI_SZ */, "a\0b\0\0"s, ""},
        {11 /* REG_QWORD */, "\1\0\0\0\0\0\0\0"s, ""},
        {0 /* REG_NONE */, "x"s, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Data));
        // The question marks show a missing terminator: without a NUL written by RegDataToText,
        // c_str() would run on into them and the comparison would fail. The length returned leaves
        // the NUL out.
        string text(RegTextRoom(c.Data.size()), '?');
        const size_t length = RegDataToText(c.Type, reinterpret_cast<const uint8_t*>(c.Data.data()),
                                            c.Data.size(), &text[0]);
        EXPECT_EQ(text.c_str(), c.Text);
        EXPECT_EQ(length, c.Text.size());
    }
}

TEST(RegistryConvert, TextIsWrittenAsEachType) {
    struct Case {
        uint32_t Type;
        const char* Text;
        bool Written;
        string Data;
    };
    // Text types store their NUL too, so OK takes three bytes and empty text one. A DWORD accepts
    // a leading blank and a sign and keeps the low 32 bits: 4294967297 is 2^32 + 1 and stores 1,
    // while text without digits stores 0. Binary text is read in pairs of hex digits of either
    // case.
    const Case cases[] = {
        {platform::kRegSz, "OK", true, "OK\0"s},
        {platform::kRegSz, "", true, "\0"s},
        {platform::kRegExpandSz, "%x%", true, "%x%\0"s},
        {platform::kRegDword, "450", true, "\xC2\x01\0\0"s},
        {platform::kRegDword, " -1", true, "\xFF\xFF\xFF\xFF"s},
        {platform::kRegDword, "4294967297", true, "\x01\0\0\0"s}, // the low 32 bits
        {platform::kRegDword, "abc", true, "\0\0\0\0"s},
        {platform::kRegBinary, "0aFF10", true, "\x0A\xFF\x10"s},
        {platform::kRegBinary, "ABC", true, "\xAB"s}, // a lone last digit is left out
        {platform::kRegBinary, "", true, ""s},
        {platform::kRegBinary, "1G", true, "\x01"s}, // a pair ends at a non-digit
        {7, "a", false, ""s},
        {0, "a", false, ""s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        uint8_t data[16];
        // 99 cannot pass for a right size: refused types and empty binary text must set it to 0,
        // or the string built from data and size below would not be empty.
        uint32_t size = 99;
        EXPECT_EQ(RegTextToData(c.Type, c.Text, data, sizeof data, &size), c.Written);
        EXPECT_EQ(string(reinterpret_cast<const char*>(data), size), c.Data);
        // Data beyond the room is not made at all.
        if (!c.Data.empty()) {
            // One byte less than the row needs. Rows with no data are skipped because 0 - 1 would
            // wrap to an enormous room.
            EXPECT_FALSE(RegTextToData(c.Type, c.Text, data, c.Data.size() - 1, &size));
        }
    }
    EXPECT_EQ(HexToNumber("ff"), 255u);
    EXPECT_EQ(HexToNumber("1aZ9"), 0x1Au);
    EXPECT_EQ(HexToNumber(""), 0u);
    EXPECT_EQ(HexToNumber("123456789"), 0x23456789u); // wraps in 32 bits
}

// The values are planted as raw bytes, so only reading is tested. An empty text, a type with no
// text form and a missing value all read as empty; RegValueExists is what tells the first two from
// the third.
TEST_F(RegistryTest, ValuesOfEveryTypeReadBackAsText) {
    fake::PutValue(RegRoot::CurrentUser, kSub, "Sz", platform::kRegSz, "450\0"s);
    fake::PutValue(RegRoot::CurrentUser, kSub, "Dword", platform::kRegDword, "\xC2\x01\0\0"s);
    fake::PutValue(RegRoot::CurrentUser, kSub, "Bin", platform::kRegBinary, "\x0A\x01"s);
    fake::PutValue(RegRoot::CurrentUser, kSub, "Empty", platform::kRegSz, "\0"s);
    fake::PutValue(RegRoot::CurrentUser, kSub, "Multi", 7, "a\0\0"s);
    const std::pair<const char*, const char*> cases[] = {
        {"Sz", "450"}, {"Dword", "450"}, {"Bin", "0A01"},
        {"Empty", ""}, {"Multi", ""},    {"None", ""},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_STREQ(RegValueRead(kKey, name, kLocal), text) << name;
        EXPECT_EQ(RegValueExists(kKey, name, kLocal), string(name) != "None") << name;
    }
    // The root may be spelled in small letters.
    EXPECT_STREQ(RegValueRead("hkey_current_user\\software\\TEST", "sz", kLocal), "450");
    EXPECT_FALSE(RegValueExists("HKCU\\Software\\Test", "Sz", kLocal));
    EXPECT_STREQ(RegValueRead("HKCU\\Software\\Test", "Sz", kLocal), "");
}

TEST_F(RegistryTest, AValueIsReadWholeUpToTheRoomAndNotAtAllBeyondIt) {
    // kRegValueRoom bytes hold a text of one character less and its NUL.
    const string fits(kRegValueRoom - 1, 'a');
    struct Case {
        const char* Name;
        uint32_t Type;
        string Data;
        RegValueFound::State What;
        size_t TextLength; // of RegValueRead
    };
    // The limit is on the stored bytes, NUL included, not on the text. A full room of text without
    // a NUL reads one character longer than one with it, and a full room of binary data reads as
    // twice as many characters, which the text buffer has to hold. One byte more in either form is
    // TooLong and reads as empty, not as a cut text.
    const Case cases[] = {
        {"Short", platform::kRegSz, "450\0"s, RegValueFound::Read, 3},
        {"OldRoom", platform::kRegSz, string(255, 'b') + '\0', RegValueFound::Read, 255},
        {"Fits", platform::kRegSz, fits + '\0', RegValueFound::Read, fits.size()},
        {"FitsNoNul", platform::kRegSz, fits + 'a', RegValueFound::Read, fits.size() + 1},
        {"OneOver", platform::kRegSz, fits + "a\0"s, RegValueFound::TooLong, 0},
        {"Bin", platform::kRegBinary, string(kRegValueRoom, '\1'), RegValueFound::Read,
         2 * kRegValueRoom},
        {"BinOver", platform::kRegBinary, string(kRegValueRoom + 1, '\1'), RegValueFound::TooLong,
         0},
        {"Huge", platform::kRegSz, string(3 * kRegValueRoom, 'c') + '\0', RegValueFound::TooLong,
         0},
    };
    for (const Case& c : cases)
        fake::PutValue(RegRoot::CurrentUser, kSub, c.Name, c.Type, c.Data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const RegValueFound found = RegValueQuery(kKey, c.Name, kLocal);
        EXPECT_EQ(found.What, c.What);
        // A value that is too long still reports its type, but Size must be 0, so that no part of
        // its data is handed out.
        EXPECT_EQ(found.Type, c.Type);
        EXPECT_EQ(string(reinterpret_cast<const char*>(found.Data), found.Size),
                  c.What == RegValueFound::Read ? c.Data : string());
        EXPECT_TRUE(RegValueExists(kKey, c.Name, kLocal)); // there, whatever its length
        EXPECT_EQ(std::strlen(RegValueRead(kKey, c.Name, kLocal)), c.TextLength);
    }
    EXPECT_EQ(RegValueQuery(kKey, "None", kLocal).What, RegValueFound::Missing);
    EXPECT_EQ(RegValueQuery("HKEY_CURRENT_USER\\Nowhere", "Short", kLocal).What,
              RegValueFound::Missing);
}

// The steps build on each other in one key, so their order matters: V exists only from the create
// to the first delete, and the later writes need the key which that create made.
TEST_F(RegistryTest, WriteCreateAndDelete) {
    // No key yet: a write fails, a create makes the key and writes.
    EXPECT_FALSE(RegValueWrite(kKey, "V", "1", platform::kRegSz, kLocal));
    EXPECT_EQ(fake::FindKey(RegRoot::CurrentUser, kSub), nullptr);
    EXPECT_TRUE(RegValueCreate(kKey, "V", "1", platform::kRegSz, kLocal));
    EXPECT_EQ(fake::ValueText(RegRoot::CurrentUser, kSub, "V"), "1");

    EXPECT_TRUE(RegValueWrite(kKey, "D", "450", platform::kRegDword, kLocal));
    // The type is checked in the fake because 450 stored as a string would read back the same.
    EXPECT_EQ(fake::FindValue(RegRoot::CurrentUser, kSub, "D")->Type, platform::kRegDword);
    EXPECT_STREQ(RegValueRead(kKey, "D", kLocal), "450");
    EXPECT_TRUE(RegValueWrite(kKey, "B", "0a0b", platform::kRegBinary, kLocal));
    EXPECT_STREQ(RegValueRead(kKey, "B", kLocal), "0A0B");
    // Counting the set calls shows that the type is turned down before the registry is asked to
    // store something.
    const uint32_t setsBefore = fake::reg.SetCalls;
    EXPECT_FALSE(RegValueWrite(kKey, "M", "x", 7, kLocal)); // another type writes nothing
    EXPECT_EQ(fake::reg.SetCalls, setsBefore);
    EXPECT_FALSE(RegValueExists(kKey, "M", kLocal));

    EXPECT_TRUE(RegValueDelete(kKey, "V", kLocal));
    EXPECT_FALSE(RegValueDelete(kKey, "V", kLocal));
    EXPECT_FALSE(RegValueExists(kKey, "V", kLocal));
    EXPECT_FALSE(RegValueDelete("HKEY_CURRENT_USER\\Nowhere", "V", kLocal));
    EXPECT_FALSE(RegValueWrite("NOROOT\\Software\\Test", "V", "1", platform::kRegSz, kLocal));
    EXPECT_FALSE(RegKeyCreate("NOROOT\\Software\\Test", kLocal));
    EXPECT_TRUE(RegKeyCreate(kKey, kLocal)); // there already
}

TEST_F(RegistryTest, AKeyThatRefusesWritesIsStillRead) {
    fake::PutText(RegRoot::LocalMachine, "SOFTWARE\\Locked", "V", "old");
    // MakeKey gives back the key that PutText made, value included; RefuseWrite then makes opening
    // it for writing fail. Reads must therefore open with read access alone.
    fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE\\Locked").RefuseWrite = true;
    const char* path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked";
    EXPECT_TRUE(RegValueExists(path, "V", kLocal));
    EXPECT_STREQ(RegValueRead(path, "V", kLocal), "old");
    EXPECT_FALSE(RegValueWrite(path, "V", "new", platform::kRegSz, kLocal));
    EXPECT_FALSE(RegValueCreate(path, "V", "new", platform::kRegSz, kLocal));
    EXPECT_FALSE(RegValueDelete(path, "V", kLocal));
    EXPECT_FALSE(RegKeyCreate("HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked\\Below", kLocal));
    EXPECT_EQ(fake::ValueText(RegRoot::LocalMachine, "SOFTWARE\\Locked", "V"), "old");
}

TEST_F(RegistryTest, AWriteTheRegistryRefusesIsReportedAsFailed) {
    // Unlike RefuseWrite, this fails only the setting of a value, so the result has to come from
    // that call and not from the open.
    fake::MakeKey(RegRoot::CurrentUser, kSub).RefuseSet = true; // opens for all access
    EXPECT_FALSE(RegValueWrite(kKey, "V", "1", platform::kRegSz, kLocal));
    EXPECT_FALSE(RegValueCreate(kKey, "V", "1", platform::kRegSz, kLocal));
    EXPECT_FALSE(RegValueExists(kKey, "V", kLocal));
}

// Both machines hold the same key and value name with different text, so a call that went to the
// wrong one shows at once.
TEST_F(RegistryTest, AnotherMachineIsReachedThroughItsConnectedRoot) {
    fake::PutText(RegRoot::CurrentUser, kSub, "V", "remote", "\\\\BOX");
    fake::PutText(RegRoot::CurrentUser, kSub, "V", "local");
    EXPECT_STREQ(RegValueRead(kKey, "V", "\\\\BOX"), "remote");
    EXPECT_STREQ(RegValueRead(kKey, "V", kLocal), "local");
    EXPECT_TRUE(RegValueWrite(kKey, "W", "2", platform::kRegSz, "\\\\BOX"));
    EXPECT_NE(fake::FindValue(RegRoot::CurrentUser, kSub, "W", "\\\\BOX"), nullptr);
    EXPECT_EQ(fake::FindValue(RegRoot::CurrentUser, kSub, "W"), nullptr);
    // One connection for the read and one for the write on BOX; the local read made none.
    EXPECT_EQ(fake::reg.Connects, 2u);
    EXPECT_FALSE(RegValueExists(kKey, "V", "\\\\NOSUCHBOX"));
    EXPECT_STREQ(RegValueRead(kKey, "V", "\\\\NOSUCHBOX"), "");
}

// ---- RegistryStore -----------------------------------------------------

constexpr char kStoreKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravenko_tz\\";
constexpr char kStoreSub[] = "SOFTWARE\\Dravenko_tz";

// FlagInit creates the missing key and proves that it can write by setting a test value, which
// must be gone again afterwards: the key is there but empty.
TEST_F(RegistryTest, FlagInitMakesTheKeyAndLeavesNoTestValue) {
    ASSERT_TRUE(FlagInit(kStoreKey));
    const fake::RegNode* key = fake::FindKey(RegRoot::LocalMachine, kStoreSub);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->Values.empty());
    EXPECT_FALSE(FlagExists(FlagTestValueName().Text));

    EXPECT_TRUE(FlagSet("A"));
    EXPECT_STREQ(FlagRead("A"), "OK");
    EXPECT_TRUE(FlagWrite("B", ""));
    EXPECT_TRUE(FlagExists("B"));
    EXPECT_FALSE(FlagMissing("B")); // there with empty text
    EXPECT_STREQ(FlagRead("B"), "");
    EXPECT_TRUE(FlagMissing("C"));
    EXPECT_TRUE(FlagDelete("A"));
    EXPECT_FALSE(FlagDelete("A"));

    // The test value is this process's own: another's, there at the same
    // time, is left to it.
    fake::g.ProcessId = 77;
    EXPECT_STREQ(FlagTestValueName().Text, "Just a test to know if writing is possible 77");
    const std::string other = "Just a test to know if writing is possible 78";
    fake::PutText(RegRoot::LocalMachine, kStoreSub, other, "OK");
    EXPECT_TRUE(FlagInit(kStoreKey));
    EXPECT_EQ(fake::ValueText(RegRoot::LocalMachine, kStoreSub, other), "OK");
}

// FlagInit is stopped at three successive steps: making the key, opening it for writing, and
// setting the test value. It has to return false at each one and leave no new key or value behind.
TEST_F(RegistryTest, FlagInitFailsWhereWritingIsRefused) {
    // A standard user: the machine's SOFTWARE key may be read, not written.
    fake::MakeKey(RegRoot::LocalMachine, "SOFTWARE").RefuseWrite = true;
    EXPECT_FALSE(FlagInit(kStoreKey));
    EXPECT_EQ(fake::FindKey(RegRoot::LocalMachine, kStoreSub), nullptr);

    // The key is there but refuses writes.
    fake::MakeKey(RegRoot::LocalMachine, kStoreSub).RefuseWrite = true;
    EXPECT_FALSE(FlagInit(kStoreKey));
    EXPECT_TRUE(fake::FindKey(RegRoot::LocalMachine, kStoreSub)->Values.empty());

    // It opens for writing but every write is refused.
    fake::Reset();
    fake::MakeKey(RegRoot::LocalMachine, kStoreSub).RefuseSet = true;
    EXPECT_FALSE(FlagInit(kStoreKey));
    EXPECT_FALSE(FlagExists(FlagTestValueName().Text)); // still initialised: no message
}

// The message and the end are printed by the fakes and matched as a regular expression, hence the
// escaped brackets. The exit code is 0, so only the text tells this end from an ordinary one.
// GoogleTest runs suites whose names end in DeathTest first, so the ordinary tests have not called
// FlagInit yet.
TEST(RegistryStoreDeathTest, UseBeforeFlagInitShowsTheMessageAndEnds) {
    // The store is initialised by FlagInit only; a fresh process has not.
    EXPECT_EXIT(
        {
            fake::Reset();
            FlagExists("x");
        },
        testing::ExitedWithCode(0),
        "ShowMessage \\[Flag Library not initialised\\] \\[Launch FlagInit Fist\\] 16\n"
        "EndProgram");
}

// ---- Autorun -------------------------------------------------------------

constexpr char kRunSub[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(Autorun, RunKeyPaths) {
    EXPECT_STREQ(RunKeyPath(kRunCurrentUser, kRunEveryStart),
                 "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    // Values cast from 2 and 5 fall back to the current user's every-start key.
    EXPECT_STREQ(RunKeyPath(static_cast<RunScope>(2), static_cast<RunPermanence>(5)),
                 RunKeyPath(kRunCurrentUser, kRunEveryStart));
    EXPECT_STREQ(RunKeyPath(kRunMachine, kRunEveryStart),
                 "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_EQ(RunKeyPath(kRunMachine, kRunOnce),
              string(RunKeyPath(kRunMachine, kRunEveryStart)) + "Once");
    EXPECT_EQ(RunKeyPath(kRunCurrentUser, kRunOnce),
              string(RunKeyPath(kRunCurrentUser, kRunEveryStart)) + "Once");
}

TEST_F(RegistryTest, RunValueReadWriteAndDelete) {
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName),
                 ""); // neither value nor key
    RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName,
                  "\"C:\\Program Files\\Pelmora\\pelmora.exe\"");
    EXPECT_EQ(fake::ValueText(RegRoot::CurrentUser, kRunSub, "Pelmora"),
              "\"C:\\Program Files\\Pelmora\\pelmora.exe\"");
    EXPECT_EQ(fake::FindValue(RegRoot::CurrentUser, kRunSub, "Pelmora")->Type, platform::kRegSz);
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName),
                 "\"C:\\Program Files\\Pelmora\\pelmora.exe\"");
    RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName, "");
    // A value that is there with empty text reads as the word Empty, which keeps it apart from a
    // missing value or key, read as empty text.
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName), "Empty");
    RunValueDelete(kRunCurrentUser, kRunEveryStart, kRunValueName);
    EXPECT_EQ(fake::FindValue(RegRoot::CurrentUser, kRunSub, "Pelmora"), nullptr);
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName), "");
    EXPECT_EQ(fake::FindKey(RegRoot::CurrentUser, string(kRunSub) + "Once"), nullptr);
}

// Save's Run value: written with the program's quoted path when autorun is
// on and there is none, deleted when it is off, and a value that is there
// kept whatever it holds.
TEST_F(RegistryTest, SyncRunValueMakesTheRunValueFollowAutorun) {
    struct Case {
        const char* Name;
        uint8_t AutoRun;
        const char* Before; // nullptr: no value
        const char* After;  // nullptr: no value
    };
    // The rows keep pointers into this string, so it has to outlive them.
    const std::string quoted = "\"" + fake::program.ImagePath + "\"";
    const Case cases[] = {
        {"on, none there: written", 1, nullptr, quoted.c_str()},
        {"on, another path there: kept", 1, "D:\\old\\pelmora.exe", "D:\\old\\pelmora.exe"},
        {"off, one there: deleted", 0, quoted.c_str(), nullptr},
        {"off, none there: nothing", 0, nullptr, nullptr},
        {"a strange autorun value counts as off", 7, "x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rows share one fake registry, and the one before may have left a value; it is
        // cleared first so that Before alone sets the start.
        RunValueDelete(kRunCurrentUser, kRunEveryStart, kRunValueName);
        if (c.Before != nullptr)
            RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName, c.Before);
        SyncRunValue(c.AutoRun);
        const fake::RegValue* v = fake::FindValue(RegRoot::CurrentUser, kRunSub, "Pelmora");
        if (c.After == nullptr) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(fake::ValueText(RegRoot::CurrentUser, kRunSub, "Pelmora"), c.After);
        }
    }
    EXPECT_EQ(fake::FindKey(RegRoot::CurrentUser, string(kRunSub) + "Once"), nullptr);
}

TEST_F(RegistryTest, ProcessImagePathAsksAboutTheWindowGiven) {
    EXPECT_EQ(ProcessImagePath(platform::kTrayHostWindow).Text, fake::program.ImagePath);
    EXPECT_EQ(fake::program.ImageWindow, platform::kTrayHostWindow);
}

// The anchors make EndProgram the whole of the child's error output, so a message shown before it
// fails the test. HavePsapi is cleared inside the child and so does not carry over to later tests.
TEST(AutorunDeathTest, WithoutPsapiTheProgramEndsWithoutAMessage) {
    EXPECT_EXIT(
        {
            fake::Reset();
            fake::program.HavePsapi = false;
            ProcessImagePath(platform::kTrayHostWindow);
        },
        testing::ExitedWithCode(0), "^EndProgram\n$");
}

} // namespace
