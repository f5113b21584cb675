// The stores linked with the real Win32 side, under Wine: the registry
// primitives on Wine's registry, data files with real share modes, and the
// settings and totals store in the test's own prefix.

#include "store/app_state_store.h"
#include "store/autorun.h"
#include "store/data_file.h"
#include "store/registry.h"
#include "store/registry_store.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "child_test.h"

#include <string>

namespace {

using std::string;
using namespace std::string_literals;

// Drives the store's registry, autorun, data-file and settings functions against the live system,
// then checks the result by a second route: small helpers call Win32 directly, so a fault shared
// by the store's writer and reader can't hide. The registry tests share keys that outlive a single
// test, while the file and store tests work on files in the temp directory, whose path must be
// taken first. The store tests follow a program's life: wipe the stored state, start, save, damage
// one copy, start again and compare. Two globals, the temp path and the popup flag, carry state
// between the store and the tests.
constexpr char kLocal[] = ".";
// The same key in two spellings: the store's functions take the root inside the path, direct Win32
// calls take it as a separate handle. Change both together, or the direct checks look at another
// key.
constexpr char kTestKey[] = "HKEY_CURRENT_USER\\Software\\PelmoraStoreTest\\";
constexpr char kTestSub[] = "Software\\PelmoraStoreTest";
// Relative to HKEY_LOCAL_MACHINE. It has to name the same key as the store's kSettingsKeyPath,
// which the FlagInit test below checks.
constexpr char kSettingsSub[] = "SOFTWARE\\Dravenko_tz";

// Direct Win32 access, to set up and check what the store cannot.
void SetRaw(HKEY root, const char* sub, const char* name, DWORD type, const string& data) {
    // An ASSERT in a void helper returns from the helper alone; the test that called it goes on,
    // marked as failed.
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(root, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size passed is exactly data.size(), so a terminator is counted only if the caller put
    // one in data. That lets tests write strings and numbers of unusual lengths.
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The value's type and bytes; false when it is missing.
bool GetRaw(HKEY root, const char* sub, const char* name, DWORD* type, string* data) {
    HKEY key;
    if (RegOpenKeyExA(root, sub, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // A value over 2048 bytes makes the query fail with ERROR_MORE_DATA, and GetRaw then returns
    // false just as for a missing one.
    char buffer[2048];
    DWORD size = sizeof buffer;
    const LONG rc =
        RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return false;
    // Assigned by length, so zero bytes and a string's terminator are kept: a stored "OK" comes
    // back as three bytes.
    data->assign(buffer, size);
    return true;
}

// A key that can't be opened counts as 0, the same as a key without values.
size_t ValueCount(HKEY root, const char* sub) {
    HKEY key;
    if (RegOpenKeyExA(root, sub, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD values = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return values;
}

string ReadFileBytes(const string& path) {
    // Sharing must include writing, or this open would fail while another handle has the file open
    // for writing, as happens when a test reads a file still held.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // Any failed open gives this text, not just a missing file, so that it can't be taken for an
    // empty file.
    if (f == INVALID_HANDLE_VALUE)
        return "<missing>";
    // Reads at most 65536 bytes in one call; a longer file would be cut there without notice.
    string bytes(65536, '\0');
    DWORD got = 0;
    ReadFile(f, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(f);
    bytes.resize(got);
    return bytes;
}

void WriteFileBytes(const string& path, const string& bytes) {
    // Shares nothing, so the open fails if the file is still open elsewhere; close a DataFile
    // before calling this. CREATE_ALWAYS drops the old content.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

// ---- Registry primitives on Wine's registry -------------------------------

TEST(Win32Registry, ValuesOfEveryTypeAndSize) {
    ASSERT_TRUE(RegKeyCreate(kTestKey, kLocal));
    EXPECT_TRUE(RegValueWrite(kTestKey, "Sz", "OK", REG_SZ, kLocal));
    EXPECT_TRUE(RegValueWrite(kTestKey, "Expand", "%TEMP%", REG_EXPAND_SZ, kLocal));
    EXPECT_TRUE(RegValueWrite(kTestKey, "Dword", "450", REG_DWORD, kLocal));
    // Five hex digits on purpose: whole pairs become bytes 0A and 0B, and the odd last digit is
    // dropped. Reading back gives upper case, "0A0B".
    EXPECT_TRUE(RegValueWrite(kTestKey, "Bin", "0a0B1", REG_BINARY, kLocal));
    // This type is refused, and the direct read below confirms that no value was left behind.
    EXPECT_FALSE(RegValueWrite(kTestKey, "Multi", "x", REG_MULTI_SZ, kLocal));

    DWORD type = 0;
    string data;
    ASSERT_TRUE(GetRaw(HKEY_CURRENT_USER, kTestSub, "Sz", &type, &data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data, "OK\0"s);
    ASSERT_TRUE(GetRaw(HKEY_CURRENT_USER, kTestSub, "Dword", &type, &data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // 450 is 0x1C2, stored low byte first as C2 01 00 00. The s suffix keeps the zero bytes in the
    // string.
    EXPECT_EQ(data, "\xC2\x01\0\0"s);
    ASSERT_TRUE(GetRaw(HKEY_CURRENT_USER, kTestSub, "Bin", &type, &data));
    EXPECT_EQ(data, "\x0A\x0B"s);
    EXPECT_FALSE(GetRaw(HKEY_CURRENT_USER, kTestSub, "Multi", &type, &data));

    EXPECT_STREQ(RegValueRead(kTestKey, "Sz", kLocal), "OK");
    EXPECT_STREQ(RegValueRead(kTestKey, "Expand", kLocal), "%TEMP%"); // not expanded
    EXPECT_STREQ(RegValueRead(kTestKey, "Dword", kLocal), "450");
    EXPECT_STREQ(RegValueRead(kTestKey, "Bin", kLocal), "0A0B");

    // Values written by others, of any type and size.
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Empty0", REG_SZ, "");
    SetRaw(HKEY_CURRENT_USER, kTestSub, "NoNul", REG_SZ, "abc");
    // 254 letters and the terminator take 255 bytes; "Long" takes 256. Both must read back whole,
    // so neither side of that length may be cut.
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Fits", REG_SZ, string(254, 'a') + '\0');
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Long", REG_SZ, string(255, 'a') + '\0');
    SetRaw(HKEY_CURRENT_USER, kTestSub, "LongBin", REG_BINARY, string(300, '\x10'));
    // At the room and one byte over it, in the code page's own letters,
    // which the registry keeps in twice as many bytes.
    const string roomText(kRegValueRoom - 1, '\xC6');
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Room", REG_SZ, roomText + '\0');
    SetRaw(HKEY_CURRENT_USER, kTestSub, "OverRoom", REG_SZ, roomText + "\xC6\0"s);
    SetRaw(HKEY_CURRENT_USER, kTestSub, "OddBin", REG_BINARY, "\x01\x02\xFF");
    // A DWORD reads as a signed number, so four FF bytes give "-1".
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Neg", REG_DWORD, "\xFF\xFF\xFF\xFF");
    // Without the s suffix the string ends at its first zero byte, so a single byte is stored; a
    // DWORD that short still reads as 7.
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Short", REG_DWORD, "\x07\x00");
    SetRaw(HKEY_CURRENT_USER, kTestSub, "Qword", REG_QWORD, "\x01\0\0\0\0\0\0\0"s);
    // An empty text has several causes here: an empty value, an unsupported type, a missing value
    // or one that is too long. Code that must tell them apart needs RegValueQuery or
    // RegValueExists.
    const std::pair<const char*, const char*> reads[] = {
        {"Empty0", ""}, {"NoNul", "abc"}, {"OddBin", "0102FF"}, {"Neg", "-1"},
        {"Short", "7"}, {"Qword", ""},    {"Missing", ""},      {"OverRoom", ""},
    };
    for (const auto& [name, text] : reads)
        EXPECT_STREQ(RegValueRead(kTestKey, name, kLocal), text) << name;
    EXPECT_EQ(RegValueRead(kTestKey, "Fits", kLocal), string(254, 'a'));
    EXPECT_EQ(RegValueRead(kTestKey, "Long", kLocal), string(255, 'a'));
    string longBinText;
    // Each byte 0x10 reads as the two digits "10", so 300 bytes give 600 characters.
    for (int i = 0; i < 300; ++i)
        longBinText += "10";
    EXPECT_EQ(RegValueRead(kTestKey, "LongBin", kLocal), longBinText);
    EXPECT_EQ(RegValueRead(kTestKey, "Room", kLocal), roomText);
    EXPECT_EQ(RegValueQuery(kTestKey, "Room", kLocal).What, RegValueFound::Read);
    // Too long is reported apart from missing, and the type is still filled in.
    EXPECT_EQ(RegValueQuery(kTestKey, "OverRoom", kLocal).What, RegValueFound::TooLong);
    EXPECT_EQ(RegValueQuery(kTestKey, "OverRoom", kLocal).Type, static_cast<uint32_t>(REG_SZ));
    EXPECT_TRUE(RegValueExists(kTestKey, "Fits", kLocal));
    EXPECT_TRUE(RegValueExists(kTestKey, "Long", kLocal));
    EXPECT_TRUE(RegValueExists(kTestKey, "OverRoom", kLocal));
    EXPECT_FALSE(RegValueExists(kTestKey, "Missing", kLocal));
    EXPECT_TRUE(RegValueExists(kTestKey, "Empty0", kLocal));

    EXPECT_TRUE(RegValueDelete(kTestKey, "Sz", kLocal));
    // Deleting a value that is already gone reports failure, not success.
    EXPECT_FALSE(RegValueDelete(kTestKey, "Sz", kLocal));
    EXPECT_FALSE(RegValueExists(kTestKey, "Sz", kLocal));
}

TEST(Win32Registry, PathsRootsAndMachines) {
    // Neither the key nor its parent was made beforehand: RegValueCreate makes the path as well as
    // the value.
    ASSERT_TRUE(RegValueCreate("HKEY_CURRENT_USER\\Software\\PelmoraPaths\\Deep\\", "V", "1",
                               REG_SZ, kLocal));
    // Key and value names match in any letter case, and the trailing backslash is optional.
    EXPECT_STREQ(RegValueRead("hkey_current_user\\software\\pelmorapaths\\deep", "v", kLocal), "1");
    // Two backslashes after the root are accepted as one; the three tried below are not. The short
    // root name HKCU isn't recognised either and reads as empty.
    EXPECT_STREQ(RegValueRead("HKEY_CURRENT_USER\\\\Software\\PelmoraPaths\\Deep", "V", kLocal),
                 "1");
    EXPECT_STREQ(RegValueRead("HKCU\\Software\\PelmoraPaths\\Deep", "V", kLocal), "");
    EXPECT_FALSE(
        RegValueExists("HKEY_CURRENT_USER\\\\\\Software\\PelmoraPaths\\Deep", "V", kLocal));
    // Every root a path names is the system's own root key.
    const std::pair<platform::RegRoot, HKEY> roots[] = {
        {platform::RegRoot::ClassesRoot, HKEY_CLASSES_ROOT},
        {platform::RegRoot::CurrentUser, HKEY_CURRENT_USER},
        {platform::RegRoot::LocalMachine, HKEY_LOCAL_MACHINE},
        {platform::RegRoot::Users, HKEY_USERS},
        {platform::RegRoot::CurrentConfig, HKEY_CURRENT_CONFIG},
    };
    for (const auto& [root, system] : roots)
        EXPECT_EQ(reinterpret_cast<HKEY>(platform::RegistryRootKey(root)), system);

    // Another machine name goes through RegConnectRegistryA: Wine connects
    // to its own computer name and to nothing else.
    char computer[MAX_COMPUTERNAME_LENGTH + 1];
    // On input this is the buffer's size in characters with room for the terminator; sizeof serves
    // because a char is one byte.
    DWORD length = sizeof computer;
    ASSERT_TRUE(GetComputerNameA(computer, &length));
    const string self = string("\\\\") + computer;
    EXPECT_STREQ(RegValueRead("HKEY_CURRENT_USER\\Software\\PelmoraPaths\\Deep", "V", self.c_str()),
                 "1");
    // Written through the connected machine name and read back through the local one, which shows
    // that both reach the same registry.
    EXPECT_TRUE(RegValueWrite("HKEY_CURRENT_USER\\Software\\PelmoraPaths\\Deep", "W", "2", REG_SZ,
                              self.c_str()));
    EXPECT_STREQ(RegValueRead("HKEY_CURRENT_USER\\Software\\PelmoraPaths\\Deep", "W", kLocal), "2");
    EXPECT_FALSE(RegValueExists("HKEY_CURRENT_USER\\Software\\PelmoraPaths\\Deep", "V",
                                "\\\\NO-SUCH-MACHINE"));
}

TEST(Win32Registry, FlagInitOnTheSettingsKey) {
    ASSERT_TRUE(FlagInit(kSettingsKeyPath));
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsSub, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // FlagInit tries the key by writing a value of this name, which must be gone once it returns.
    EXPECT_FALSE(FlagExists(FlagTestValueName().Text));
    EXPECT_TRUE(FlagWrite("Probe", ""));
    // An empty flag still exists. FlagRead gives "" for it, so presence has to be asked with
    // FlagMissing or FlagExists.
    EXPECT_FALSE(FlagMissing("Probe"));
    EXPECT_STREQ(FlagRead("Probe"), "");
    EXPECT_TRUE(FlagDelete("Probe"));
}

// FlagInit on the settings key over and over; every one must find it writable.
void TestTheSettingsKey(int times, HANDLE untilEnds) {
    int failed = 0, done = 0;
    while (done < times ||
           (untilEnds != nullptr && WaitForSingleObject(untilEnds, 0) == WAIT_TIMEOUT)) {
        failed += FlagInit(kSettingsKeyPath) ? 0 : 1;
        ++done;
    }
    EXPECT_EQ(failed, 0) << "of " << done;
}

TEST(Win32FlagInitChild, TestsTheSettingsKeyManyTimes) {
    // In an ordinary run this test skips itself; it does its work only in the process that the
    // next test starts with a filter on its name.
    if (!testwin::IsChildTest())
        GTEST_SKIP() << "the second process of the test below";
    TestTheSettingsKey(400, nullptr);
}

TEST(Win32Registry, TwoProcessesTestingTheSettingsKeyAtOnceBothSucceed) {
    // Run once before counting, so that the key exists and the count is a baseline for the check
    // at the end.
    ASSERT_TRUE(FlagInit(kSettingsKeyPath));
    const size_t values = ValueCount(HKEY_LOCAL_MACHINE, kSettingsSub);
    HANDLE child = testwin::StartChildTest("Win32FlagInitChild.*");
    ASSERT_NE(child, nullptr);
    TestTheSettingsKey(1, child); // as long as the child tests it
    // A gtest process exits with 0 only when none of its tests failed, so this brings the child's
    // own checks into this test.
    EXPECT_EQ(testwin::ChildExitCode(child), 0);
    // Comparing counts finds a leftover test value from either process, whatever its name.
    EXPECT_EQ(ValueCount(HKEY_LOCAL_MACHINE, kSettingsSub), values) << "a test value was left";
}

TEST(Win32Registry, TheCurrentUsersRunValue) {
    const char* runSub = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName), "");
    // The quotes are part of the stored text: the path contains a space, and without them Windows
    // could take the command to end there.
    RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName,
                  "\"C:\\Program Files\\Pelmora\\pelmora.exe\"");
    DWORD type = 0;
    string data;
    ASSERT_TRUE(GetRaw(HKEY_CURRENT_USER, runSub, "Pelmora", &type, &data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data, "\"C:\\Program Files\\Pelmora\\pelmora.exe\"\0"s);
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName),
                 "\"C:\\Program Files\\Pelmora\\pelmora.exe\"");
    // Writing an empty text keeps the value in place, and it then reads as "Empty". A missing
    // value reads as "", as the checks before the write and after the delete show.
    RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName, "");
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName), "Empty");
    RunValueDelete(kRunCurrentUser, kRunEveryStart, kRunValueName);
    EXPECT_FALSE(GetRaw(HKEY_CURRENT_USER, runSub, "Pelmora", &type, &data));
    EXPECT_STREQ(RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName), "");
}

// ---- Data files with real share modes ---------------------------------------

class Win32DataFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fills g_TempDirPath, so it has to come before the path is built. The delete clears a
        // file left by a run that was cut short.
        TakeTempDirPath();
        path = string(g_TempDirPath) + "pelmora_data_test.kdl";
        DeleteFileA(path.c_str());
    }
    void TearDown() override {
        // DeleteFileA refuses a read-only file, so the attributes are reset first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    string path;
};

TEST_F(Win32DataFile, TheTempDirectoryIsALongPathWithABackslash) {
    const string temp = g_TempDirPath;
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    const DWORD attributes = GetFileAttributesA(g_TempDirPath);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A tilde would point to a short 8.3 name such as PROGRA~1 in the path.
    EXPECT_EQ(temp.find('~'), string::npos);
}

TEST_F(Win32DataFile, ANewFileAndAWriteBack) {
    DataFile f;
    ASSERT_TRUE(f.Create(path.c_str()));
    f.WriteNumber("AllTrafic", 0);
    f.WriteNumber("All_InTrafic", 0);
    f.WriteNumber("All_OutTrafic", 0);
    f.Close();
    // Read after Close, which writes the file back. Lines stand in the order the names were
    // written.
    EXPECT_EQ(ReadFileBytes(path), "AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n");

    // Written as a person might edit it: a byte order mark, two blank lines, a comment without a
    // space, a lower-case name without spaces round the sign, and a group. The number needs more
    // than 32 bits.
    const string edited = "\xEF\xBB\xBF\r\n\r\n;c\r\nalltrafic=123456789012\r\n[g]\r\nx = 1\r\n";
    WriteFileBytes(path, edited);
    ASSERT_TRUE(f.Open(path.c_str()));
    EXPECT_EQ(f.ReadNumber("AllTrafic", -1), 123456789012);
    f.Close();
    EXPECT_EQ(ReadFileBytes(path), edited); // only read: left byte for byte

    ASSERT_TRUE(f.Open(path.c_str()));
    f.WriteNumber("AllTrafic", 5);
    f.Close();
    // One changed number rewrites the whole file in the store's own layout: two blank lines become
    // one, ";c" becomes "; c", and the name takes the caller's letter case. The mark and the group
    // survive.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF\r\n; c\r\nAllTrafic = 5\r\n[g]\r\nx = 1\r\n");
}

TEST_F(Win32DataFile, WhileHeldOpenASecondWriterIsRefusedAndAReaderLetIn) {
    WriteFileBytes(path, "AllTrafic = 1\r\n");
    DataFile holder;
    ASSERT_TRUE(holder.Open(path.c_str()));

    // This open itself shares both reading and writing, so the refusal can come only from the
    // share mode the holder chose.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    EXPECT_EQ(ReadFileBytes(path), "AllTrafic = 1\r\n"); // a reader is let in

    holder.WriteNumber("AllTrafic", 2);
    holder.Close();
    EXPECT_EQ(ReadFileBytes(path), "AllTrafic = 2\r\n");
    // The same request now succeeds because Close released the file. Sharing only reading keeps
    // other writers out for the next part.
    writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);

    // While another program holds it so, a DataFile falls back to reading
    // only, and its write-back fails without a word.
    DataFile second;
    ASSERT_TRUE(second.Open(path.c_str()));
    EXPECT_EQ(second.ReadNumber("AllTrafic", 0), 2);
    second.WriteNumber("AllTrafic", 99);
    second.Close();
    CloseHandle(writer);
    EXPECT_EQ(ReadFileBytes(path), "AllTrafic = 2\r\n");
}

TEST_F(Win32DataFile, OpenFailsForAMissingFileOrADirectory) {
    DataFile f;
    EXPECT_FALSE(f.Open((string(g_TempDirPath) + "no_such_file.kdl").c_str()));
    EXPECT_FALSE(f.Open(g_TempDirPath));
    EXPECT_FALSE(f.Create(g_TempDirPath));
    // Open must not create the file it failed to find.
    EXPECT_EQ(GetFileAttributesA((string(g_TempDirPath) + "no_such_file.kdl").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

// ---- The settings and totals store in this prefix -------------------------

class Win32Store : public ::testing::Test {
  protected:
    void SetUp() override {
        TakeTempDirPath();
        file1 = string(g_TempDirPath) + kDataFile1;
        file2 = string(g_TempDirPath) + kDataFile2;
    }
    // Puts the prefix back to before a first start. Results are ignored, since the files or the
    // key may not exist yet. It needs g_TempDirPath, which SetUp has filled.
    static void Forget() {
        DeleteFileA((string(g_TempDirPath) + kDataFile1).c_str());
        DeleteFileA((string(g_TempDirPath) + kDataFile2).c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSettingsSub);
    }
    // Defaults come first, then the load, as in a program start. Creating defaults must leave
    // saved values alone, or the round trips below would load defaults.
    static AppState Start() {
        CreateDefaults();
        AppState s{};
        LoadAppState(s);
        return s;
    }
    static string Setting(const char* name) {
        DWORD type = 0;
        string data;
        if (!GetRaw(HKEY_LOCAL_MACHINE, kSettingsSub, name, &type, &data) || type != REG_SZ)
            return "<missing>";
        // Drops the stored terminator, so "450" and its zero byte become "450".
        return data.substr(0, data.size() - 1);
    }
    string file1, file2;
};

TEST_F(Win32Store, AFirstStartMakesTheFilesAndTheSixteenValues) {
    Forget();
    // Set to the opposite of the default, so that the 0 expected at the end can only come from the
    // start.
    g_PopupHidden = 1;
    const AppState s = Start();
    const string created = "AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n";
    EXPECT_EQ(ReadFileBytes(file1), created);
    EXPECT_EQ(ReadFileBytes(file2), created);
    // 15 + 18 + 19 bytes for the three lines, each with its two-byte line end.
    EXPECT_EQ(ReadFileBytes(file1).size(), 52u);
    // The count catches a value too many, and the loop a missing or wrong one. Numbers are kept as
    // decimal text.
    EXPECT_EQ(ValueCount(HKEY_LOCAL_MACHINE, kSettingsSub), 16u);
    for (const StoredValue& v : kStoredValues)
        EXPECT_EQ(Setting(v.Name), std::to_string(v.Default)) << v.Name;
    EXPECT_EQ(s.TotalAll, 0);
    EXPECT_EQ(s.Opacity, 230);
    EXPECT_EQ(s.PopupMode, 2);
    EXPECT_EQ(s.LimitMB, 450);
    EXPECT_EQ(s.HideDelay, 2);
    EXPECT_EQ(g_PopupHidden, 0);
}

TEST_F(Win32Store, SavedTotalsComeBackWhicheverSingleCopyIsLost) {
    // "nothing" is the control round, with all copies intact; every other round harms one.
    const char* lose[] = {"nothing", "file1", "file2", "registry value", "file damaged"};
    for (const char* what : lose) {
        SCOPED_TRACE(what);
        Forget();
        Start();
        AppState s{};
        // Above 4294967295, so a copy cut to 32 bits anywhere on the way would show.
        s.TotalAll = 6000000000;
        s.TotalIn = 4000000000;
        s.TotalOut = 2000000000;
        s.Opacity = 120;
        s.LimitMB = 9000;
        g_PopupHidden = 1;
        SaveAppState(s);
        EXPECT_EQ(ReadFileBytes(file1), "AllTrafic = 6000000000\r\nAll_InTrafic = 4000000000\r\n"
                                        "All_OutTrafic = 2000000000\r\n");
        EXPECT_EQ(Setting("AllTrafic_1"), "6000000000");
        EXPECT_EQ(Setting("VspOknoCheck"), "1");

        const string w = what;
        if (w == "file1")
            DeleteFileA(file1.c_str());
        if (w == "file2")
            DeleteFileA(file2.c_str());
        if (w == "registry value") {
            HKEY key;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsSub, 0, KEY_ALL_ACCESS, &key),
                      ERROR_SUCCESS);
            // Only one of the totals is lost here, so it has to be restored from the files while
            // the rest of the registry copy stays.
            RegDeleteValueA(key, "All_InTrafic");
            RegCloseKey(key);
        }
        // A worse case than a lost file: one total is too small, one is absent and one isn't a
        // number. None of these may replace the good copies.
        if (w == "file damaged")
            WriteFileBytes(file2, "AllTrafic = 1\r\nAll_OutTrafic = x\r\n");

        // Cleared so that only the load can bring back the saved 1.
        g_PopupHidden = 0;
        const AppState loaded = Start();
        EXPECT_EQ(loaded.TotalAll, 6000000000);
        EXPECT_EQ(loaded.TotalIn, 4000000000);
        EXPECT_EQ(loaded.TotalOut, 2000000000);
        EXPECT_EQ(loaded.Opacity, 120);
        EXPECT_EQ(loaded.LimitMB, 9000);
        EXPECT_EQ(g_PopupHidden, 1);
    }
}

TEST_F(Win32Store, ASaveWhileAFileIsHeldElsewhereWritesTheOthers) {
    Forget();
    Start();
    // Shares reading only, so the save can't open file1 for writing.
    HANDLE other = CreateFileA(file1.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    AppState s{};
    s.TotalAll = 77;
    SaveAppState(s);
    CloseHandle(other);
    // file1 keeps its old zeros, while file2 and the registry take the new total; one blocked copy
    // doesn't stop the others.
    EXPECT_EQ(ReadFileBytes(file1), "AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n");
    EXPECT_EQ(ReadFileBytes(file2), "AllTrafic = 77\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n");
    EXPECT_EQ(Setting("AllTrafic_1"), "77");
    // The next start has 0 in file1 against 77 in the other two copies, and the stale file must
    // not win.
    EXPECT_EQ(Start().TotalAll, 77);
}

} // namespace
