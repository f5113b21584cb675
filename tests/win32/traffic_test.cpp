// The traffic core linked with the real Win32 side, under Wine.

#include "base/number_format.h"
#include "history/statistics_text.h"
#include "platform/platform.h"
#include "traffic/interface_sampler.h"
#include "traffic/tray_icon.h"

#include <gtest/gtest.h>

namespace {

TEST(Win32Traffic, WineHasNoPppRowSoTheSamplerGivesZeros) {
    platform::InterfaceRow rows[64];
    uint32_t count = 0;
    ASSERT_EQ(platform::ReadInterfaceTable(rows, 64, &count), platform::kNoError);
    EXPECT_GE(count, 1u); // at least the loopback interface
    const TickSample s = InterfaceSampler();
    EXPECT_FALSE(s.Found);
    EXPECT_EQ(s.In, 0);
    EXPECT_EQ(s.Out, 0);
}

// Wine 8 has the newer table: its rows carry 64-bit counters and the
// interface's alias (the Linux name) as their name.
TEST(Win32Traffic, WineGivesTheNewerTableWithTheLoopbacksName) {
    platform::InterfaceRow rows[64];
    uint32_t count = 0;
    ASSERT_EQ(platform::ReadInterfaceTable2(rows, 64, &count), platform::kNoError);
    bool loopback = false;
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        EXPECT_EQ(rows[i].CounterBits, 64) << rows[i].Name;
        EXPECT_FALSE(rows[i].Filter) << rows[i].Name;
        if (rows[i].Type == platform::kIfTypeLoopback) {
            loopback = true;
            EXPECT_STREQ(rows[i].Name, "lo");
        }
    }
    EXPECT_TRUE(loopback);
    ConnectionLine lines[64];
    EXPECT_EQ(ListConnections(lines, 64), count < 64 ? count : 64);
}

// The tick reads a counted row on its own: by its LUID from the newer table,
// by its index from the older one, and the system answers with that row.
TEST(Win32Traffic, EachRowReadsAgainOnItsOwnFromItsTable) {
    uint32_t (*const tables[])(platform::InterfaceRow*, uint32_t, uint32_t*) = {
        platform::ReadInterfaceTable2, platform::ReadInterfaceTable};
    for (auto* table : tables) {
        platform::InterfaceRow rows[64];
        uint32_t count = 0;
        ASSERT_EQ(table(rows, 64, &count), platform::kNoError);
        ASSERT_GE(count, 1u);
        for (uint32_t i = 0; i < count && i < 64; ++i) {
            platform::InterfaceRow row = rows[i];
            row.Type = 0;
            row.Name[0] = '\0';
            ASSERT_EQ(platform::ReadInterfaceRow(&row), platform::kNoError) << rows[i].Name;
            EXPECT_EQ(row.Index, rows[i].Index);
            EXPECT_EQ(row.Type, rows[i].Type) << rows[i].Name;
            EXPECT_EQ(row.CounterBits, rows[i].CounterBits) << rows[i].Name;
            EXPECT_EQ(row.Luid, rows[i].Luid) << rows[i].Name;
            EXPECT_STREQ(row.Name, rows[i].Name);
        }
        platform::InterfaceRow missing = rows[0];
        missing.Index = 0x7FFFFFF0u;
        missing.Luid = 0x00FFFFFFFFFFFFFFull;
        EXPECT_NE(platform::ReadInterfaceRow(&missing), platform::kNoError);
    }
    uint32_t interfaces = 0;
    EXPECT_TRUE(platform::CountInterfaces(&interfaces));
    EXPECT_GE(interfaces, 1u);
}

TEST(Win32Traffic, ATooSmallTableReportsTheRowsItNeeds) {
    platform::InterfaceRow rows[1];
    uint32_t count = 0;
    for (auto* table : {platform::ReadInterfaceTable2, platform::ReadInterfaceTable}) {
        EXPECT_EQ(table(rows, 0, &count), platform::kErrorInsufficientBuffer);
        EXPECT_GE(count, 1u);
    }
}

TEST(Win32Traffic, FiguresAreTheSameBytesAsOnTheHost) {
    EXPECT_STREQ(FormatSpeed(512).Text, "0.500");
    EXPECT_STREQ(FormatSpeed(320).Text, "0.313");
    EXPECT_STREQ(FormatKB(2560).Text, "2");
    EXPECT_STREQ(FormatMB(INT64_MAX).Text, "2147483647");
    Tooltip tip;
    StartTooltip(tip, TooltipRoom(CurrentWindowsClass()));
    BuildTooltip(tip, TooltipFigures{12 * 1048576, 3 * 1048576, 14 * 1048576, "", "", false, 0, 0});
    // Windows-1251 bytes of the tooltip's Russian words.
    EXPECT_STREQ(tip.Text, "\xC2\xF5.  12\n\xC8\xF1\xF5. 3\n\xC8\xF2\xEE\xE3\xEE 14");
    char figure[24];
    FormatAmountFigure(51200 * kBytesPerMB, figure);
    EXPECT_STREQ(figure, "50,0 \xC3\xE1");
}

TEST(Win32Traffic, WineReportsAVersionNewerThanWindows2000) {
    const WindowsClass c = CurrentWindowsClass();
    EXPECT_EQ(BalloonStructSize(c), 504u);
}

} // namespace
