/*
 * Checks the tray icon's tooltip, image, balloon and presence calls against a fake platform, with
 * no real shell involved. Most tests set the Windows version, the clock or the icon in the shared
 * state fake::g, call the program, then read back the calls and drawings recorded there. The steps
 * that only compute, composing a tooltip and deciding a look, are compared with tables directly.
 * The recorded state outlives a call, so the rows of the step tables depend on the rows before
 * them and their counts are running totals.
 */
#include "traffic/tray_icon.h"

#include "fakes/fake_platform.h"
#include "store/app_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class TrayIcon : public ::testing::Test {
  protected:
    // The recorder is global: without the reset, calls made by one test would be counted in the
    // next.
    void SetUp() override {
        fake::Reset();
        // EnsureTrayIconShown reports a missing icon while this is false, so tests begin with the
        // icon in place and clear the flag where they need it gone.
        fake::g.IconPresent = true;
    }
};

TEST_F(TrayIcon, TooltipLinesAreWholeAndFitTheirRoom) {
    constexpr int64_t MB = 1048576;
    // The largest 32-bit count of megabytes, in bytes. It gives ten digits in each total and
    // thirteen in each speed, which makes the lines as long as the table needs.
    const int64_t big = int64_t{2147483647} * MB;
    const char* widest = "Сверх лимита: 2097151,9 Гб";
    struct Case {
        const char* Name;
        uint32_t Room;
        TooltipFigures Figures;
        const char* Expected;
    };
    // Lines are dropped whole, never cut. The longest totals take 48 characters; the separator and
    // both limit lines bring that to 102, and a speed line of 53 more would pass 127. In a room of
    // 63 the separator and the first limit line would already make 75, so the separator goes too
    // rather than end the text. Figures round down: 12 MB and 5 bytes show as 12, 10239 bytes a
    // second as 9,9, and from 10240 the decimal is gone.
    const Case cases[] = {
        {"limit off",
         127,
         {12 * MB + 5, 3 * MB, 14 * MB, "", "", false, 0, 0},
         "Вх.  12\nИсх. 3\nИтого 14"},
        {"over the limit, as the oldest shell has it",
         63,
         {12 * MB, 3 * MB, 14 * MB, "Пр. лимита 46", "", false, 0, 0},
         "Вх.  12\nИсх. 3\nИтого 14\n----\nПр. лимита 46"},
        {"below the limit",
         127,
         {12 * MB, 3 * MB, 14 * MB, "", "Осталось: 436 Мб (96%)", false, 0, 0},
         "Вх.  12\nИсх. 3\nИтого 14\n----\nОсталось: 436 Мб (96%)"},
        {"over the limit",
         127,
         {300 * MB, 196 * MB, 496 * MB, "Пр. лимита 46", "Сверх лимита: 46 Мб", false, 0, 0},
         "Вх.  300\nИсх. 196\nИтого 496\n----\nПр. лимита 46\nСверх лимита: 46 Мб"},
        {"moving",
         127,
         {12 * MB, 3 * MB, 14 * MB, "", "", true, 128000, 3584},
         "Вх.  12\nИсх. 3\nИтого 14\nСкорость: вх. 125, исх. 3,5 Кб/с"},
        {"around 10 KB a second",
         127,
         {12 * MB, 3 * MB, 14 * MB, "", "", true, 10239, 10240},
         "Вх.  12\nИсх. 3\nИтого 14\nСкорость: вх. 9,9, исх. 10 Кб/с"},
        {"one direction moving",
         127,
         {12 * MB, 3 * MB, 14 * MB, "", "", true, 0, 512},
         "Вх.  12\nИсх. 3\nИтого 14\nСкорость: вх. 0, исх. 0,5 Кб/с"},
        {"the longest figures leave the speed out",
         127,
         {big, big, big, "Пр. лимита 2147483647", widest, true, big, big},
         "Вх.  2147483647\nИсх. 2147483647\nИтого 2147483647\n----\nПр. лимита "
         "2147483647\nСверх лимита: 2097151,9 Гб"},
        {"the oldest shell's room keeps the lines that fit",
         63,
         {big, big, big, "Пр. лимита 2147483647", widest, true, 1024, 1024},
         "Вх.  2147483647\nИсх. 2147483647\nИтого 2147483647"},
    };
    for (const Case& c : cases) {
        Tooltip tip;
        // The room has to be set first, because BuildTooltip takes only the figures and must fit
        // its lines to what the tooltip already holds.
        StartTooltip(tip, c.Room);
        BuildTooltip(tip, c.Figures);
        EXPECT_STREQ(tip.Text, c.Expected) << c.Name;
        // This counts bytes, and the room is in bytes as well, so the limits hold for a one-byte
        // code page; in UTF-8 each Cyrillic letter would take two.
        EXPECT_LE(std::strlen(tip.Text), c.Room) << c.Name;
    }
}

TEST_F(TrayIcon, TheTooltipGoesOutInTheStructureOfItsShell) {
    struct Case {
        platform::OsVersion Version;
        uint32_t StructSize;
        size_t Room;
    };
    // The room is the structure's tip field less its terminator: 64 bytes in the 88-byte
    // structure, 128 in the 488-byte one. Tooltips stay with 488 on newer systems too, while
    // balloons move on to 504.
    const Case cases[] = {
        {{2, 4, 0}, 88, 63},   // NT 4.0
        {{1, 4, 10}, 88, 63},  // Windows 98
        {{2, 5, 0}, 488, 127}, // Windows 2000
        {{2, 10, 0}, 488, 127},
    };
    // Longer than either room, so the length that arrives shows exactly where the text was cut.
    const std::string longText(200, 'x');
    for (const Case& c : cases) {
        fake::Reset();
        fake::g.IconPresent = true;
        fake::g.Version = c.Version;
        fake::g.VersionOk = true;
        EXPECT_EQ(TooltipRoom(CurrentWindowsClass()), c.Room);
        SetTrayTooltip(longText.c_str());
        // Stops the test here if nothing was sent, since back() on an empty list is undefined.
        ASSERT_FALSE(fake::g.TrayCalls.empty());
        const fake::TrayCall& call = fake::g.TrayCalls.back();
        EXPECT_EQ(call.Message, platform::kNimModify);
        EXPECT_EQ(call.Data.StructSize, c.StructSize);
        EXPECT_EQ(call.Data.Flags, platform::kNifTip);
        EXPECT_EQ(std::strlen(call.Data.Tip), c.Room);
    }
}

TEST_F(TrayIcon, TheSpeedAloneGoesOutOnlyWhileThePointerIsOverTheIcon) {
    // Offers a tooltip with the same speed in both directions and no limit lines, so that between
    // steps only the total and the speed can differ.
    auto offer = [](int64_t totalMB, bool moving, int64_t speed) {
        Tooltip tip;
        StartTooltip(tip, 127);
        const int64_t mb = totalMB * 1048576;
        BuildTooltip(tip, TooltipFigures{mb, 0, mb, "", "", moving, speed, speed});
        OfferTrayTooltip(tip);
    };
    // Counts only calls that carry a tooltip, so a call that changes just the image would not
    // disturb the totals.
    auto tipCalls = [] {
        size_t n = 0;
        for (const fake::TrayCall& c : fake::g.TrayCalls)
            n += (c.Data.Flags & platform::kNifTip) != 0;
        return n;
    };
    // The clock must not advance by being read, or the hover time could run out before the step
    // that lets it pass.
    fake::g.MillisecondsPerRead = 0;
    struct Step {
        const char* Name;
        char Action; // o: offer, p: the pointer moves, w: ten seconds pass, x: no connection
        int64_t TotalMB;
        bool Moving;
        int64_t Speed;
        size_t Calls; // tooltip calls so far
        const char* SpeedShown;
    };
    // A changed speed alone is held back: 4096 is offered without a call, and the pointer then
    // sends it as 4,0. While the hover lasts, 8192 goes out at once; after it, 16384 and even the
    // end of the movement are held. A new total goes out regardless of the pointer and takes the
    // current speed along. Once the offline text is set, the pointer must not bring back an old
    // speed.
    const Step steps[] = {
        {"first", 'o', 12, true, 2048, 1, "вх. 2,0"},
        {"the speed alone", 'o', 12, true, 4096, 1, "вх. 2,0"},
        {"the pointer", 'p', 0, false, 0, 2, "вх. 4,0"},
        {"speed while hovered", 'o', 12, true, 8192, 3, "вх. 8,0"},
        {"time passes", 'w', 0, false, 0, 3, "вх. 8,0"},
        {"speed after", 'o', 12, true, 16384, 3, "вх. 8,0"},
        {"speed stops", 'o', 12, false, 0, 3, "вх. 8,0"},
        {"a new total", 'o', 13, true, 16384, 4, "вх. 16"},
        {"no connection", 'x', 0, false, 0, 5, nullptr},
        {"the pointer offline", 'p', 0, false, 0, 5, nullptr},
    };
    for (const Step& s : steps) {
        switch (s.Action) {
        case 'o':
            offer(s.TotalMB, s.Moving, s.Speed);
            break;
        case 'p':
            NoteTrayPointer();
            break;
        case 'w':
            fake::g.Milliseconds += kTooltipHoverMs;
            break;
        case 'x':
            SetTrayTooltip(kTooltipOffline);
            break;
        }
        EXPECT_EQ(tipCalls(), s.Calls) << s.Name;
        // A null expectation stands for the offline text, which must match in full; otherwise
        // finding the incoming speed is enough.
        if (s.SpeedShown != nullptr)
            EXPECT_NE(fake::g.IconTip.find(s.SpeedShown), std::string::npos)
                << s.Name << ": " << fake::g.IconTip;
        else
            EXPECT_EQ(fake::g.IconTip, kTooltipOffline) << s.Name;
    }
}

TEST_F(TrayIcon, TheIconsBarShowsTheShareOfTheLimitUsedAtEverySize) {
    constexpr int64_t MB = 1048576;
    constexpr uint32_t None = 0, Normal = kBarNormalColor, Warning = kBarWarningColor,
                       Over = kBarOverColor;
    struct Case {
        const char* Name;
        uint8_t Bar, Enabled, Type, Share;
        int64_t Used;
        bool Connected;
        int32_t SystemSize;
        TrayLook Look;
    };
    const int32_t On = platform::kImageConnected, Off = platform::kImageDisconnected;
    // With a limit of 450 MB, the fill is the used share of the bar rounded down: 225 MB of 11
    // pixels gives 5, 405 MB gives 9. The warning colour starts when less than the share is left:
    // 405 MB leaves exactly a tenth and stays normal, 406 MB does not. Seven bytes past the limit
    // still count as a warning, 451 MB as over. Huge totals stop at the full length, and a size of
    // 0 falls back to 16.
    const Case cases[] = {
        {"bar off", 0, 1, 0, 10, 225 * MB, true, 16, {On, 16, {0, 0, None}}},
        {"limit off", 1, 0, 0, 10, 225 * MB, true, 16, {On, 16, {0, 0, None}}},
        {"no such traffic type", 1, 1, 3, 10, 225 * MB, false, 16, {Off, 16, {0, 0, None}}},
        {"nothing used", 1, 1, 0, 10, 0, true, 16, {On, 16, {11, 0, Normal}}},
        {"half", 1, 1, 0, 10, 225 * MB, false, 16, {Off, 16, {11, 5, Normal}}},
        {"a tenth left", 1, 1, 0, 10, 405 * MB, true, 16, {On, 16, {11, 9, Normal}}},
        {"less than a tenth", 1, 1, 0, 10, 406 * MB, true, 16, {On, 16, {11, 9, Warning}}},
        {"30 % left, share 30", 1, 1, 0, 30, 315 * MB, true, 16, {On, 16, {11, 7, Normal}}},
        {"less, share 30", 1, 1, 0, 30, 316 * MB, true, 16, {On, 16, {11, 7, Warning}}},
        {"share out of range", 1, 1, 0, 51, 406 * MB, true, 16, {On, 16, {11, 9, Warning}}},
        {"at the limit", 1, 1, 0, 10, 450 * MB + 7, true, 16, {On, 16, {11, 11, Warning}}},
        {"used up", 1, 1, 0, 10, 451 * MB, true, 16, {On, 16, {11, 11, Over}}},
        {"far beyond", 1, 1, 0, 10, INT64_MAX, true, 16, {On, 16, {11, 11, Over}}},
        {"125 %", 1, 1, 0, 10, 225 * MB, true, 20, {On, 20, {13, 6, Normal}}},
        {"150 %", 1, 1, 0, 10, 225 * MB, true, 24, {On, 24, {16, 8, Normal}}},
        {"200 %", 1, 1, 0, 10, 225 * MB, true, 32, {On, 32, {22, 11, Normal}}},
        {"200 %, bar off", 0, 1, 0, 10, 225 * MB, true, 32, {On, 32, {0, 0, None}}},
        {"a size the tray never has", 1, 1, 0, 10, 225 * MB, true, 0, {On, 16, {11, 5, Normal}}},
    };
    for (const Case& c : cases) {
        AppState s{};
        s.TrayIconBar = c.Bar;
        s.LimitEnabled = c.Enabled;
        s.LimitMB = 450;
        s.LimitTrafficType = c.Type;
        s.LimitWarnShare = c.Share;
        // Traffic type 0 measures the limit against this total, so the used amount of every row
        // goes here.
        s.TotalAll = c.Used;
        const TrayLook look = DecideTrayLook(s, c.Connected, c.SystemSize);
        EXPECT_EQ(look.Base, c.Look.Base) << c.Name;
        EXPECT_EQ(look.Size, c.Look.Size) << c.Name;
        EXPECT_EQ(look.Bar.Length, c.Look.Bar.Length) << c.Name;
        EXPECT_EQ(look.Bar.Filled, c.Look.Bar.Filled) << c.Name;
        // A bar of no length has no visible colour, so its colour is left open.
        if (c.Look.Bar.Length != 0)
            EXPECT_EQ(look.Bar.Color, c.Look.Bar.Color) << c.Name;
    }
}

TEST_F(TrayIcon, AnIconIsDrawnOnlyForALookNotShownBefore) {
    // The icon starts with the disconnected image, so the first look is a real change and needs a
    // call.
    AddTrayIcon(platform::kImageDisconnected);
    const TrayLook plain{platform::kImageConnected, 16, {}};
    const TrayLook halfOn{platform::kImageConnected, 16, {11, 5, kBarNormalColor}};
    const TrayLook halfOff{platform::kImageDisconnected, 16, {11, 5, kBarNormalColor}};
    const TrayLook plain24{platform::kImageConnected, 24, {}};
    struct Step {
        TrayLook Look;
        size_t Drawings; // so far
        int32_t Image;   // what the shell shows
        size_t Calls;    // image calls so far
    };
    // A look is compared with the one shown just before, not with all earlier ones: halfOn is
    // drawn again after halfOff. Drawn looks share one image number, so the shell must be told of
    // each new drawing although the number stays the same. A plain look at 16 uses the ready image
    // without drawing; at 24 even a plain one is drawn.
    const Step steps[] = {
        {plain, 0, platform::kImageConnected, 1}, {plain, 0, platform::kImageConnected, 1},
        {halfOn, 1, platform::kImageTray, 2},     {halfOn, 1, platform::kImageTray, 2},
        {halfOff, 2, platform::kImageTray, 3},    {halfOn, 3, platform::kImageTray, 4},
        {plain, 3, platform::kImageConnected, 5}, {plain24, 4, platform::kImageTray, 6},
        {plain24, 4, platform::kImageTray, 6},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& st = steps[i];
        EXPECT_TRUE(ShowTrayLook(st.Look)) << i;
        EXPECT_EQ(fake::g.Drawings.size(), st.Drawings) << i;
        EXPECT_EQ(fake::g.IconImage, st.Image) << i;
        size_t calls = 0;
        // Adding the icon is not counted, only later changes of its image.
        for (const fake::TrayCall& c : fake::g.TrayCalls)
            calls += c.Message == platform::kNimModify && (c.Data.Flags & platform::kNifIcon) != 0;
        EXPECT_EQ(calls, st.Calls) << i;
    }
    const fake::State::Drawing& last = fake::g.Drawings.back();
    EXPECT_EQ(last.Base, platform::kImageConnected);
    EXPECT_EQ(last.Size, 24);
    EXPECT_EQ(last.Bar.Length, 0);
}

TEST_F(TrayIcon, BalloonAndPresenceCallsFollowTheWindowsVersion) {
    struct Case {
        platform::OsVersion Version;
        bool VersionOk;
        uint32_t BalloonSize; // 0: no call
        bool PresenceAsksShell;
    };
    // Balloons need a notification area, so NT 3.51 gets no call. A failed version query is
    // treated as the newest Windows, not the oldest. Windows 2000 ends at 488 bytes; the later
    // systems take 504.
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
        // The fake is not reset between rows, so the calls of the previous row are removed by
        // hand.
        fake::g.TrayCalls.clear();
        fake::g.Version = c.Version;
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
        fake::g.IconPresent = false;
        // Systems before Windows 2000 cannot be asked, so the icon is taken as present there even
        // though the fake has none. Later ones are asked once, and the refusal comes back as
        // false; the single call shows that the icon is not added again here.
        const bool present = EnsureTrayIconShown(1, platform::kTrayHostWindow);
        EXPECT_EQ(present, !c.PresenceAsksShell);
        EXPECT_EQ(fake::g.TrayCalls.size(), c.PresenceAsksShell ? 1u : 0u);
        if (c.PresenceAsksShell) {
            const platform::TrayIconData& d = fake::g.TrayCalls[0].Data;
            EXPECT_EQ(d.StructSize, 488u);
            EXPECT_EQ(d.Flags, platform::kNifState);
            // The mask selects the hidden bit and the zero state clears it, so the question also
            // unhides an icon that is there.
            EXPECT_EQ(d.StateMask, platform::kNisHidden);
            EXPECT_EQ(d.State, 0u);
        }
        // Puts the icon back so that the next row's balloon starts from the same state as the
        // first.
        fake::g.IconPresent = true;
    }
}

TEST_F(TrayIcon, BalloonTextsAreCutToTheirFields) {
    std::string title(100, 't'), text(400, 'b');
    ShowTrayBalloon(1, platform::kTrayHostWindow, title.c_str(), text.c_str(), 100000, 2);
    const platform::TrayIconData& d = fake::g.TrayCalls.back().Data;
    // The title field holds 64 bytes and the text field 256, each with its terminator, so one
    // character less remains.
    EXPECT_EQ(std::strlen(d.InfoTitle), 63u);
    EXPECT_EQ(std::strlen(d.Info), 255u);
}

} // namespace
