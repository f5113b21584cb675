#include "store/data_file.h"

#include "fakes/fake_files.h"
#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using std::string;
using namespace std::string_literals; // "...\0..."s keeps its NUL bytes

const string kPath = "C:\\Temp\\Dravenko_1.kdl";

class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override { fake::Reset(); }
    void TearDown() override { EXPECT_TRUE(fake::fs.Open.empty()) << "a file was left open"; }
};

TEST_F(DataFileTest, ANewFileHoldsExactlyTheThreeLinesOf52Bytes) {
    DataFile f;
    ASSERT_TRUE(f.Create(kPath.c_str()));
    EXPECT_EQ(fake::FileBytes(kPath), ""); // nothing reaches the disk before Close
    f.WriteNumber("AllTrafic", 0);
    f.WriteNumber("All_InTrafic", 0);
    f.WriteNumber("All_OutTrafic", 0);
    f.Close();
    const string bytes = fake::FileBytes(kPath);
    EXPECT_EQ(bytes.size(), 52u);
    EXPECT_EQ(bytes, "AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n");
}

TEST_F(DataFileTest, CreateEmptiesAFileThatIsThere) {
    fake::PutFile(kPath, "AllTrafic = 5\r\n");
    DataFile f;
    ASSERT_TRUE(f.Create(kPath.c_str()));
    EXPECT_EQ(f.ReadNumber("AllTrafic", -1), -1);
    f.Close();
    EXPECT_EQ(fake::FileBytes(kPath), "");
}

// The default of -5 is no other case's result, so a key that is missing can be told from one that
// is there without digits, which gives 0.
struct ReadCase {
    string File;
    int64_t Expected; // ReadNumber("AllTrafic", -5)
};

TEST_F(DataFileTest, ReadingNumbersLeavesTheFileAsItWas) {
    const ReadCase cases[] = {
        {"AllTrafic = 123\r\n", 123},
        {"AllTrafic = \t  42\r\n", 42}, // blanks before the digits
        {"AllTrafic = 12 MB\r\n", 12},  // digits, then anything
        {"AllTrafic = -5000\r\n", -5000},
        {"AllTrafic = +9\r\n", 9},
        {"AllTrafic = abc\r\n", 0}, // no digits: 0, not the default
        {"AllTrafic =\r\n", 0},
        {"AllTrafic\r\n", 0}, // no "=" at all: an empty value
        {"AllTrafic = - 5\r\n", 0},
        {"AllTrafic = --5\r\n", 0},
        {"All_InTrafic = 3\r\n", -5}, // not there: the default
        {"", -5},
        {"ALLTRAFIC = 3\r\n", 3},                  // keys ignore ASCII case
        {"  \tAllTrafic \t= 8", 8},                // blanks round the key, no line end
        {"AllTrafic = 1\r\nAllTrafic = 2\r\n", 1}, // the first one wins
        {"[Totals]\r\nAllTrafic = 3\r\n", -5},     // keys under a group are not seen
        {"x = 1\r\n[g]\r\nAllTrafic = 3\r\n", -5},
        {"\xEF\xBB\xBF"
         "AllTrafic = 4\r\n",
         4},
        {"x = 1\rAllTrafic = 6\r", 6}, // lone CRs end lines too
        {"\r\n\n\r\r\nx = 1\n\n\nAllTrafic = 7\n\n", 7},
        {"AllTrafic = 18446744073709551617\r\n", 1}, // 20 digits wrap modulo 2^64
        {"AllTrafic = 99999999999999999999\r\n", 7766279631452241919},
        {"AllTrafic = 9223372036854775808\r\n", INT64_MIN},
        {"Al\0lTrafic = 1\r\nAllTrafic = 3\r\n"s, 3}, // a NUL is just a byte
        {"AllTrafic = 3\0"
         "4\r\n"s,
         3},
        {"; AllTrafic = 9\r\nAllTrafic = 2", 2},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.File));
        fake::PutFile(kPath, c.File);
        DataFile f;
        ASSERT_TRUE(f.Open(kPath.c_str()));
        EXPECT_EQ(f.ReadNumber("AllTrafic", -5), c.Expected);
        f.Close();
        EXPECT_EQ(fake::FileBytes(kPath), c.File);
        EXPECT_EQ(fake::FindFile(kPath)->WriteCalls, 0u);
    }
}

struct WriteCase {
    string Before;
    string After; // once "AllTrafic" = 7 has been written
};

TEST_F(DataFileTest, WritingAKeyRewritesTheWholeFileInItsOwnForm) {
    const WriteCase cases[] = {
        {"", "AllTrafic = 7\r\n"},
        {"AllTrafic = 1", "AllTrafic = 7\r\n"},
        {"ALLTRAFIC=1\r\n", "AllTrafic = 7\r\n"}, // the key takes the caller's spelling
        {";no space\r\nAllTrafic = 1\r\n", "; no space\r\nAllTrafic = 7\r\n"},
        {";  two spaces\r\n", ";  two spaces\r\nAllTrafic = 7\r\n"},
        {"  x = 1\r\n\r\n\r\n\t \r\nAllTrafic = 1\n", "x = 1\r\nAllTrafic = 7\r\n"},
        {"[g]\r\nAllTrafic = 1\r\n", "AllTrafic = 7\r\n[g]\r\nAllTrafic = 1\r\n"},
        {"a = 1\r\n[g]\r\nb = 2", "a = 1\r\nAllTrafic = 7\r\n[g]\r\nb = 2\r\n"},
        {"[g] tail\r\n[open\r\n", "AllTrafic = 7\r\n[g]\r\n[open]\r\n"},
        {"key only\r\n", "key only = \r\nAllTrafic = 7\r\n"},
        {"v =  1 \t\r\n", "v = 1 \t\r\nAllTrafic = 7\r\n"}, // trailing blanks stay in a value
        {"x = a=b\r\n", "x = a=b\r\nAllTrafic = 7\r\n"},
        {"AllTrafic = 1\r\nalltrafic = 2\r\n", "AllTrafic = 7\r\nalltrafic = 2\r\n"},
        {"\xEF\xBB\xBF"
         "AllTrafic = 1\r\n",
         "\xEF\xBB\xBF\r\nAllTrafic = 7\r\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF\r\nAllTrafic = 7\r\n"},
        {"\xEF\xBB", "\xEF\xBB = \r\nAllTrafic = 7\r\n"}, // too short for the mark
        {"k\0ey = 1\r"s, "k\0ey = 1\r\nAllTrafic = 7\r\n"s},
        // The new text is shorter: nothing of the old stays behind it.
        {"AllTrafic   =   123456789012345\r\n\r\n\r\n", "AllTrafic = 7\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Before));
        fake::PutFile(kPath, c.Before);
        DataFile f;
        ASSERT_TRUE(f.Open(kPath.c_str()));
        f.WriteNumber("AllTrafic", 7);
        f.Close();
        EXPECT_EQ(fake::FileBytes(kPath), c.After);

        // What was written reads back, and a second round changes nothing.
        ASSERT_TRUE(f.Open(kPath.c_str()));
        EXPECT_EQ(f.ReadNumber("AllTrafic", -1), 7);
        f.WriteNumber("AllTrafic", 7);
        f.Close();
        EXPECT_EQ(fake::FileBytes(kPath), c.After);
    }
}

TEST_F(DataFileTest, NumbersAreWrittenAsPlainSignedDecimals) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {-1, "-1"},
        {1048576, "1048576"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& [value, text] : cases) {
        DataFile f;
        ASSERT_TRUE(f.Create(kPath.c_str()));
        f.WriteNumber("All_InTrafic", value);
        f.Close();
        EXPECT_EQ(fake::FileBytes(kPath), string("All_InTrafic = ") + text + "\r\n");
        ASSERT_TRUE(f.Open(kPath.c_str()));
        EXPECT_EQ(f.ReadNumber("All_InTrafic", 1), value);
        f.Close();
    }
}

TEST_F(DataFileTest, AnyContentParsesWithoutTrouble) {
    const string cases[] = {
        string(900 * 1024, 'x'), // one huge line without a line end
        string(4096, '\r'),      // nothing but line ends
        string(10, '\0'),        // nothing but NULs
        "[" + string(5000, '=') + "\r\n;\r\n=\r\n[]\r\n",
        string(3000, ';') + "\n" + string(3000, '['),
    };
    for (const string& bytes : cases) {
        fake::PutFile(kPath, bytes);
        DataFile f;
        ASSERT_TRUE(f.Open(kPath.c_str()));
        EXPECT_EQ(f.ReadNumber("AllTrafic", 11), 11);
        f.WriteNumber("AllTrafic", 12);
        f.Close();
        ASSERT_TRUE(f.Open(kPath.c_str()));
        EXPECT_EQ(f.ReadNumber("AllTrafic", 11), 12);
        f.Close();
    }
}

TEST_F(DataFileTest, OpenFailsHoldingNothingWhenThereIsNoFileToRead) {
    fake::PutDirectory("C:\\Temp\\Dir.kdl");
    fake::PutFile("C:\\Temp\\Big.kdl", string(kMaxDataFileBytes + 1, 'a'));
    for (const char* path : {"C:\\Temp\\Missing.kdl", "C:\\Temp\\Dir.kdl", "C:\\Temp\\Big.kdl"}) {
        DataFile f;
        EXPECT_FALSE(f.Open(path)) << path;
        EXPECT_EQ(f.Handle, platform::kNoFile);
        f.WriteNumber("AllTrafic", 1); // the caller writes nothing, and nothing happens
        f.Close();
    }
    // WriteNumber and Close after a failed Open must not create the missing file, nor shorten the
    // one that was too large.
    EXPECT_FALSE(fake::FileExists("C:\\Temp\\Missing.kdl"));
    EXPECT_EQ(fake::FileBytes("C:\\Temp\\Big.kdl").size(), kMaxDataFileBytes + 1);
}

TEST_F(DataFileTest, TheOpenFileLetsOthersReadButNotWrite) {
    using namespace platform;
    fake::PutFile(kPath, "AllTrafic = 1\r\n");
    DataFile holder;
    ASSERT_TRUE(holder.Open(kPath.c_str()));

    EXPECT_EQ(FileOpen(kPath.c_str(), kFileWrite, kShareRead | kShareWrite, kOpenExisting),
              kNoFile);
    const FileHandle reader =
        FileOpen(kPath.c_str(), kFileRead, kShareRead | kShareWrite, kOpenExisting);
    EXPECT_NE(reader, kNoFile);
    FileClose(reader);
    // One data file is held at a time.
    DataFile other;
    EXPECT_FALSE(other.Open(kPath.c_str()));
    EXPECT_FALSE(other.Create("C:\\Temp\\Other.kdl"));

    holder.WriteNumber("AllTrafic", 2);
    holder.Close();
    EXPECT_EQ(fake::FileBytes(kPath), "AllTrafic = 2\r\n");

    // While another program holds it as the program does, a DataFile falls
    // back to reading: it reads, and its write-back fails without a word.
    const FileHandle writer =
        FileOpen(kPath.c_str(), kFileRead | kFileWrite, kShareRead, kOpenExisting);
    ASSERT_NE(writer, kNoFile);
    DataFile second;
    ASSERT_TRUE(second.Open(kPath.c_str()));
    EXPECT_EQ(second.ReadNumber("AllTrafic", 0), 2);
    second.WriteNumber("AllTrafic", 99);
    second.Close();
    FileClose(writer);
    EXPECT_EQ(fake::FileBytes(kPath), "AllTrafic = 2\r\n");
}

TEST_F(DataFileTest, AFileThatCannotBeWrittenKeepsWhatItHad) {
    fake::PutFile(kPath, "AllTrafic = 1\r\n");
    fake::FindFile(kPath)->ReadOnly = true;
    DataFile f;
    ASSERT_TRUE(f.Open(kPath.c_str())); // for reading only
    EXPECT_EQ(f.ReadNumber("AllTrafic", 0), 1);
    f.WriteNumber("AllTrafic", 5);
    f.Close();
    EXPECT_EQ(fake::FileBytes(kPath), "AllTrafic = 1\r\n");
    EXPECT_FALSE(f.Create(kPath.c_str()));

    fake::FindFile(kPath)->ReadOnly = false;
    fake::fs.DiskFull = true;
    ASSERT_TRUE(f.Open(kPath.c_str()));
    f.WriteNumber("AllTrafic", 5);
    f.Close();
    EXPECT_EQ(fake::FileBytes(kPath), "AllTrafic = 1\r\n");
}

} // namespace
