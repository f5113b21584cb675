/*
 * Checks the text of the tray tooltip and the data passed to the shell for tooltips, balloons and
 * icon presence. The code under test runs against the fake platform, whose global state supplies
 * the Windows version and the icon's presence and records each tray call in TrayCalls. A test sets
 * that state, calls one function and reads the record back, so records and flags left from an
 * earlier step must be cleared first.
 */
#include "traffic/tray_icon.h"

#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class TrayIcon : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        fake::g.IconPresent = true;
    }
};

TEST_F(TrayIcon, TooltipLinesWithAndWithoutTheLimitLine) {
    char tip[kTooltipCapacity];
    // The 5 odd bytes are dropped, giving 12. The total is printed as passed, not summed: 14 here,
    // though 12 + 3 is 15.
    BuildTooltip(tip, 12 * 1048576 + 5, 3 * 1048576, 14 * 1048576, nullptr);
    EXPECT_STREQ(tip, "Вх.  12\nИсх. 3\nИтого 14");
    BuildTooltip(tip, 12 * 1048576, 3 * 1048576, 14 * 1048576, "Пр. лимита 46");
    EXPECT_STREQ(tip, "Вх.  12\nИсх. 3\nИтого 14\n----\nПр. лимита 46");
}

TEST_F(TrayIcon, TheTooltipIsCutAfter63Characters) {
    std::string longText(100, 'x');
    SetTrayTooltip(longText.c_str());
    const fake::TrayCall& call = fake::g.TrayCalls.back();
    EXPECT_EQ(call.Message, platform::kNimModify);
    EXPECT_EQ(call.Data.StructSize, 88u);
    EXPECT_EQ(call.Data.Flags, platform::kNifTip);
    EXPECT_EQ(std::strlen(call.Data.Tip), 63u);

    // A tooltip with the limit line is longer than 63 and is cut the same way.
    char tip[kTooltipCapacity];
    // The largest 32-bit count of megabytes, multiplied in 64 bits. Each figure takes ten digits,
    // so in Windows-1251 the text has 75 characters and the cut falls inside the limit line.
    const int64_t big = int64_t{2147483647} * 1048576;
    BuildTooltip(tip, big, big, big, "Пр. лимита 2147483647");
    // Must stop the test on failure: the string built below reads 63 bytes of tip whatever its
    // length.
    ASSERT_GT(std::strlen(tip), 63u);
    SetTrayTooltip(tip);
    EXPECT_EQ(fake::g.IconTip, std::string(tip, 63));
}

TEST_F(TrayIcon, BalloonAndPresenceCallsFollowTheWindowsVersion) {
    struct Case {
        platform::OsVersion Version;
        bool VersionOk;
        uint32_t BalloonSize; // 0: no call
        bool PresenceAsksShell;
    };
    const Case cases[] = {
        {{1, 4, 0}, true, 88, false},  // Windows 95
        {{1, 4, 10}, true, 88, false}, // Windows 98
        {{1, 4, 90}, true, 88, false}, // Windows ME
        {{2, 3, 51}, true, 0, false},  // NT 3.51
        {{2, 4, 0}, true, 88, false},  // NT 4.0
        {{2, 5, 0}, true, 488, true},  // Windows 2000
        {{2, 5, 1}, true, 504, true},  // XP
        {{2, 5, 2}, true, 504, true},  // Server 2003
        {{2, 6, 1}, true, 504, true},  // Windows 7
        {{2, 10, 0}, true, 504, true}, // newer
        {{0, 0, 0}, false, 504, true}, // the version query failed
    };
    for (const Case& c : cases) {
        fake::g.TrayCalls.clear();
        fake::g.Version = c.Version;
        // When false, the expected result is the same as for the newest systems, whatever Version
        // holds.
        fake::g.VersionOk = c.VersionOk;
        const bool shown = ShowTrayBalloon(1, platform::kTrayHostWindow, "Title", "Text", 100000,
                                           platform::kNiifWarning);
        if (c.BalloonSize == 0) {
            EXPECT_FALSE(shown);
            EXPECT_TRUE(fake::g.TrayCalls.empty());
        } else {
            ASSERT_EQ(fake::g.TrayCalls.size(), 1u);
            const platform::TrayIconData& d = fake::g.TrayCalls[0].Data;
            EXPECT_EQ(d.StructSize, c.BalloonSize) << c.Version.Major << "." << c.Version.Minor;
            EXPECT_EQ(d.Flags, platform::kNifInfo);
            EXPECT_EQ(d.Timeout, 100000u);
            EXPECT_EQ(d.InfoFlags, platform::kNiifWarning);
            EXPECT_STREQ(d.InfoTitle, "Title");
            EXPECT_STREQ(d.Info, "Text");
        }
        fake::g.TrayCalls.clear();
        // With the icon gone, versions that can ask the shell report false after one call; the
        // others make no call and report true.
        fake::g.IconPresent = false;
        const bool present = EnsureTrayIconShown(1, platform::kTrayHostWindow);
        EXPECT_EQ(present, !c.PresenceAsksShell);
        EXPECT_EQ(fake::g.TrayCalls.size(), c.PresenceAsksShell ? 1u : 0u);
        if (c.PresenceAsksShell) {
            const platform::TrayIconData& d = fake::g.TrayCalls[0].Data;
            // The state query keeps this size even where the balloon uses 504.
            EXPECT_EQ(d.StructSize, 488u);
            EXPECT_EQ(d.Flags, platform::kNifState);
            EXPECT_EQ(d.StateMask, platform::kNisHidden);
            EXPECT_EQ(d.State, 0u);
        }
        fake::g.IconPresent = true;
    }
}

TEST_F(TrayIcon, BalloonTextsAreCutToTheirFields) {
    std::string title(100, 't'), text(400, 'b');
    ShowTrayBalloon(1, platform::kTrayHostWindow, title.c_str(), text.c_str(), 100000, 2);
    const platform::TrayIconData& d = fake::g.TrayCalls.back().Data;
    // One byte of each field is left for the terminating null: 100 characters become 63, and 400
    // become 255.
    EXPECT_EQ(std::strlen(d.InfoTitle), 63u);
    EXPECT_EQ(std::strlen(d.Info), 255u);
}

} // namespace
