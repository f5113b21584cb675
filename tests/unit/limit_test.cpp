#include "base/number_format.h"
#include "history/day_history.h"
#include "history/forecast.h"
#include "traffic/limit.h"
#include "ui/popup_fields.h"

#include "tick_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr int64_t MB = kBytesPerMB;

class Limit : public TickTest {
  protected:
    void SetUp() override {
        TickTest::SetUp();
        g_AppState.LimitEnabled = 1;
        g_AppState.LimitMB = 450;
        g_AppState.LimitTrafficType = 0;
    }
    // Titles of the balloons raised since the last call.
    std::vector<std::string> Balloons() {
        std::vector<std::string> titles;
        for (const fake::TrayCall& c : fake::g.TrayCalls)
            if (c.Data.Flags & platform::kNifInfo)
                titles.push_back(c.Data.InfoTitle);
        fake::g.TrayCalls.clear();
        return titles;
    }
    std::string LastBalloonText() {
        for (auto it = fake::g.TrayCalls.rbegin(); it != fake::g.TrayCalls.rend(); ++it)
            if (it->Data.Flags & platform::kNifInfo)
                return it->Data.Info;
        return "";
    }
    const fake::Control& Control(int32_t id) {
        return fake::g.Controls[platform::kPopupWindow][id];
    }
};

const std::string A = kBalloonNearTitle;
const std::string B = kBalloonUsedTitle;
const std::string C = kBalloonExceededTitle;

TEST_F(Limit, WarningStateTransitions) {
    struct Case {
        int32_t LimitMB;
        int32_t StateBefore;
        int64_t UsedMB;
        std::vector<std::string> Balloons;
        int32_t StateAfter;
        uint8_t Share = 10; // the share of the limit left that warns
    };
    const Case cases[] = {
        {450, 0, 405, {}, 0},
        {450, 0, 406, {A}, 1},
        {450, 0, 450, {A}, 1},
        {450, 0, 451, {A, B}, 495}, // seen already exceeded: A, then B at once
        {450, 1, 451, {B}, 495},
        {450, 1, 430, {}, 1},
        {450, 495, 495, {}, 495},
        {450, 495, 496, {C}, 540},
        {450, 495, 900, {C}, 540}, // at most one C a counting tick
        {5, 0, 6, {A, B}, 5},      // below 10 the step is 0 ...
        {5, 5, 6, {C}, 5},         // ... so C comes on every counting tick
        {1, 0, 2, {A, B}, 1},      // the state stays 1: B every tick
        {1, 1, 2, {B}, 1},
        {0, 0, 1, {A, B}, 0}, // the state falls back to 0: A and B every tick
        {2147483647, 2147483647, 2147483647, {}, 2147483647}, // the mark saturates, no wrap
        {450, 0, 315, {}, 0, 30},
        {450, 0, 316, {A}, 1, 30},
        {450, 0, 446, {}, 0, 1},
        {450, 0, 447, {A}, 1, 1},
        {450, 0, 406, {A}, 1, 0}, // a share no window gives is the tenth
    };
    for (const Case& c : cases) {
        g_AppState.LimitMB = c.LimitMB;
        g_AppState.LimitMessageCount = c.StateBefore;
        g_AppState.LimitWarnShare = c.Share;
        fake::g.TrayCalls.clear();
        EvaluateLimit(c.UsedMB * MB + 5);
        if (c.Balloons == std::vector<std::string>{A})
            EXPECT_EQ(LastBalloonText(), "Осталось менее " +
                                             std::to_string(c.Share != 0 ? c.Share : 10) +
                                             "% до окончания лимита");
        EXPECT_EQ(Balloons(), c.Balloons) << c.LimitMB << " " << c.StateBefore << " " << c.UsedMB;
        EXPECT_EQ(g_AppState.LimitMessageCount, c.StateAfter) << c.LimitMB << " " << c.UsedMB;
    }
}

TEST_F(Limit, BalloonTextsFieldsAndColoursAt450) {
    EvaluateLimit(451 * MB);
    EXPECT_EQ(LastBalloonText(), "Исчерпан весь лимит - 450 Мб");
    const platform::TrayIconData& d = fake::g.TrayCalls.back().Data;
    EXPECT_EQ(d.Timeout, 100000u);
    EXPECT_EQ(d.InfoFlags, platform::kNiifWarning);
    EXPECT_EQ(std::string(Control(kFieldOverLimit).Text), "1");
    EXPECT_EQ(Control(kFieldOverLimit).TextColor, platform::Rgb(227, 6, 1));
    EXPECT_EQ(Control(kFieldTotalAll).TextColor, platform::Rgb(173, 5, 1));

    fake::g.TrayCalls.clear();
    EvaluateLimit(496 * MB);
    EXPECT_EQ(LastBalloonText(), "Лимит превышен на 46 Мб");
    EXPECT_EQ(std::string(Control(kFieldOverLimit).Text), "46");
    EXPECT_EQ(g_AppState.LimitMessageCount, 540);
}

TEST_F(Limit, NothingHappensWhenTheLimitIsOffOrTheTypeIsUnknown) {
    struct Case {
        uint8_t Enabled;
        uint8_t Type;
    };
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{1, 3}, Case{1, 255}}) {
        fake::Reset();
        fake::g.IconPresent = true;
        g_Monitor = MonitorState{};
        g_AppState.TotalAll = g_AppState.TotalIn = g_AppState.TotalOut = 1000 * MB;
        g_AppState.LimitMessageCount = 0;
        g_AppState.LimitEnabled = c.Enabled;
        g_AppState.LimitTrafficType = c.Type;
        StartConnected(1000, 1000);
        Tick(5000, 5000);
        EXPECT_TRUE(Balloons().empty()) << int(c.Enabled) << " " << int(c.Type);
        EXPECT_FALSE(Control(kFieldOverLimit).HasTextColor);
        EXPECT_EQ(g_AppState.LimitMessageCount, 0);
        EXPECT_EQ(fake::g.IconTip.find("----"), std::string::npos);
    }
}

TEST_F(Limit, TheCrossingIsNoticedOneCountingTickLateAndOnlyOnCountingTicks) {
    g_AppState.LimitTrafficType = 1; // incoming
    g_AppState.TotalIn = 405 * MB + MB - 1000;
    StartConnected(1000, 1000);
    Tick(3000, 1000); // TotalIn passes 406 MB on this tick ...
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(g_AppState.TotalIn / MB, 406);
    Tick(3050, 1000); // ... a tick that counts nothing does not look ...
    EXPECT_TRUE(Balloons().empty());
    Tick(3200, 1000); // ... the next counting tick does, with the total before it
    EXPECT_EQ(Balloons(), std::vector<std::string>{A});

    // Incoming counted alone while outgoing is quiet still counts as a counting tick.
    g_AppState.TotalIn = 451 * MB;
    Tick(3400, 1000);
    EXPECT_EQ(Balloons(), std::vector<std::string>{B});
    EXPECT_EQ(Control(kFieldTotalIn).TextColor, platform::Rgb(173, 5, 1));
}

// One rule for "used up": the tick's marks and balloon, the start-up marks,
// the tooltip and the statistics window's forecast agree on either side of
// the limit's last megabyte.
TEST_F(Limit, EveryPlaceCallsTheLimitUsedUpAtTheSameByte) {
    struct Case {
        const char* Name;
        int64_t Bytes;
        bool UsedUp;
    };
    const Case cases[] = {
        {"exactly 450 MB", 450 * MB, false},
        {"one byte short of 451 MB", 451 * MB - 1, false},
        {"451 MB", 451 * MB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fake::Reset();
        g_AppState.TotalAll = c.Bytes;
        g_AppState.LimitMessageCount = 1; // warned that it is nearly used up
        EvaluateLimit(c.Bytes);
        EXPECT_EQ(Balloons(), c.UsedUp ? std::vector<std::string>{B} : std::vector<std::string>{});
        EXPECT_EQ(Control(kFieldOverLimit).HasTextColor, c.UsedUp);
        EXPECT_EQ(DecideStartupLimitMark(g_AppState).Exceeded, c.UsedUp);
        char line[48];
        EXPECT_EQ(LimitTooltipLine(c.Bytes, line), c.UsedUp);

        const Forecast f = ForecastPeriod(CountedTotal(g_AppState), 20000, 20029, 20002, 1, 450);
        EXPECT_EQ(f.Kind == ForecastKind::Exhausted, c.UsedUp);
        char text[96];
        ForecastText(f, text);
        EXPECT_EQ(std::string(text) == "Лимит уже исчерпан", c.UsedUp) << text;
        EXPECT_EQ(f.Left, 0);
    }
}

TEST_F(Limit, TheStandingLineSaysWhatIsLeftOrBeyondTheLimit) {
    struct Case {
        uint8_t Enabled;
        int32_t LimitMB;
        uint8_t Type;
        int64_t All, In;
        const char* Line; // nullptr: no line
    };
    const Case cases[] = {
        {0, 450, 0, 500 * MB, 0, nullptr},
        {1, 0, 0, 500 * MB, 0, nullptr},
        {1, 450, 0, 0, 0, "Осталось: 450,0 Мб (100%)"},
        {1, 450, 0, 14 * MB, 0, "Осталось: 436,0 Мб (96%)"}, // tenths while less than 100 used
        {1, 450, 0, 405 * MB, 0, "Осталось: 45 Мб (10%)"},
        {1, 450, 0, 406 * MB, 0, "Осталось: 44 Мб (9%)"},
        {1, 450, 0, 450 * MB + 7, 0, "Осталось: 0 Мб (0%)"}, // not used up yet
        {1, 450, 0, 451 * MB, 0, "Сверх лимита: 1 Мб"},
        {1, 450, 1, 500 * MB, 14 * MB, "Осталось: 436,0 Мб (96%)"}, // the incoming total counts
        {1, 102400, 0, 51200 * MB, 0, "Осталось: 50,0 Гб (50%)"},
        {1, 102400, 0, 92400 * MB + 1, 0, "Осталось: 9,8 Гб (9%)"}, // the limit's unit
        {1, 10000, 0, 30000 * MB, 0, "Сверх лимита: 19,5 Гб"},
        {1, 9999, 0, 9000 * MB, 0, "Осталось: 999 Мб (9%)"},
        {1, 1, 0, INT64_MAX, 0, "Сверх лимита: 2097151,9 Гб"},
    };
    for (const Case& c : cases) {
        g_AppState.LimitEnabled = c.Enabled;
        g_AppState.LimitMB = c.LimitMB;
        g_AppState.LimitTrafficType = c.Type;
        g_AppState.TotalAll = c.All;
        g_AppState.TotalIn = c.In;
        char line[48];
        EXPECT_EQ(LimitStandingLine(g_AppState, line), c.Line != nullptr) << c.All;
        EXPECT_STREQ(line, c.Line != nullptr ? c.Line : "") << c.All;
    }
}

TEST_F(Limit, TheTooltipCarriesTheExcessOnEveryConnectedTick) {
    g_AppState.TotalAll = 496 * MB;
    g_AppState.TotalIn = 300 * MB;
    g_AppState.TotalOut = 196 * MB;
    g_AppState.LimitMessageCount = 540; // no balloon due
    StartConnected(1000, 1000);         // the first tick of a connection counts nothing
    const std::string tip =
        "Вх.  300\nИсх. 196\nИтого 496\n----\nПр. лимита 46\nСверх лимита: 46 Мб";
    EXPECT_EQ(fake::g.IconTip, tip);
    Tick(1050, 1050); // nothing counted: still there
    EXPECT_EQ(fake::g.IconTip, tip);
    EXPECT_EQ(std::string(Control(kFieldOverLimit).Text), ""); // written only on counting ticks

    char line[48];
    EXPECT_FALSE(LimitTooltipLine(450 * MB, line));
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(LimitTooltipLine(451 * MB, line));
    EXPECT_STREQ(line, "Пр. лимита 1");
}

} // namespace
