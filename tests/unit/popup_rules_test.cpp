#include "traffic/popup_rules.h"

#include "fakes/fake_platform.h"
#include "tick_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::kPopupWindow;

const fake::Window& Popup() {
    return fake::w.Items[kPopupWindow];
}

// What a rule did on one tick: '.' nothing, 'S' a fade-in started and the
// popup recorded visible, 'H' a fade-out started and the popup recorded hidden.
char Outcome(uint32_t threadsBefore) {
    if (fake::w.ThreadsStarted == threadsBefore)
        return '.';
    if (g_PopupHidden == 0 && Popup().Visible)
        return 'S';
    if (g_PopupHidden == 1 && !Popup().Visible)
        return 'H';
    return '?';
}

struct Case {
    const char* Name;
    uint8_t Mode, ShowDelay, HideDelay;
    bool StartHidden;
    const char* Script;   // one letter per tick, see Run
    const char* Expected; // one outcome per tick
    int32_t CountAfter;   // the rule's counter after the script
};

class PopupRulesTest : public ::testing::Test {
  protected:
    void Prepare(const Case& c) {
        fake::Reset();
        g_AppState = AppState{};
        g_AppState.PopupMode = c.Mode;
        g_AppState.ShowDelay = c.ShowDelay;
        g_AppState.HideDelay = c.HideDelay;
        g_AppState.Opacity = 200;
        ResetPopupRules();
        g_FadeBusy.store(0);
        g_PopupHidden = c.StartHidden ? 1 : 0;
        fake::w.Items[kPopupWindow].Visible = !c.StartHidden;
    }

    // Upper case: a fade thread may start. 'B'/'b': a fade is running
    // (g_FadeBusy 1). 'R'/'r': no thread can be created.
    static void Conditions(char letter) {
        g_FadeBusy.store(letter == 'B' || letter == 'b' ? 1 : 0);
        fake::w.RefuseThreads = letter == 'R' || letter == 'r';
    }

    // Connected ticks. 'T' traffic both ways; 'E' exactly 100 in; 'e' exactly
    // 100 out; 'n' 99 both ways; '-' a counter going backwards; 'B', 'R' as
    // 'T' and 'b', 'r' as 'n', under their conditions.
    std::string RunConnected(const char* script) {
        std::string out;
        for (const char* p = script; *p != '\0'; ++p) {
            int64_t dIn = 5000, dOut = 5000;
            switch (*p) {
            case 'E':
                dIn = 100;
                dOut = 0;
                break;
            case 'e':
                dIn = 0;
                dOut = 100;
                break;
            case 'n':
            case 'b':
            case 'r':
                dIn = 99;
                dOut = 99;
                break;
            case '-':
                dIn = -5000;
                dOut = 0;
                break;
            default:
                break;
            }
            Conditions(*p);
            const uint32_t before = fake::w.ThreadsStarted;
            PopupConnectedRule(dIn, dOut, FadeRequest{0, g_AppState.Opacity, kPopupWindow});
            out += Outcome(before);
        }
        return out;
    }

    // Processed ticks without connection: '.' plain, 'B' busy, 'R' refused.
    std::string RunOffline(const char* script) {
        std::string out;
        for (const char* p = script; *p != '\0'; ++p) {
            Conditions(*p);
            const uint32_t before = fake::w.ThreadsStarted;
            PopupOfflineRule(FadeRequest{0, g_AppState.Opacity, kPopupWindow});
            out += Outcome(before);
        }
        return out;
    }
};

TEST_F(PopupRulesTest, ConnectedRule) {
    const Case cases[] = {
        {"mode 1, delay 0: first tick", 1, 0, 9, true, "nnn", "S..", 0},
        {"mode 1, delay 3: fourth tick", 1, 3, 9, true, "TTTTT", "...S.", 0},
        {"counted, not yet due", 1, 5, 9, true, "TT", "..", 2},
        {"busy ticks are not counted", 1, 5, 9, true, "TBBT", "....", 2},
        {"mode 1 never hides while connected", 1, 0, 0, false, "nnn", "...", 0},
        {"mode 2, hide delay 5: sixth quiet tick", 2, 9, 5, false, "nnnnnnn", ".....H.", 0},
        {"exactly 100 in is traffic", 2, 0, 0, true, "E", "S", 0},
        {"exactly 100 out is traffic", 2, 0, 0, true, "e", "S", 0},
        {"exactly 100 keeps a visible popup", 2, 0, 0, false, "EeEn", "...H", 0},
        {"99 is not traffic and counts nothing while hidden", 2, 1, 0, true, "nnTT", "...S", 0},
        {"a counter going backwards is no traffic", 2, 0, 0, false, "-", "H", 0},
        {"counted ticks add up across a pause", 2, 3, 9, true, "TTnTT", "....S", 0},
        {"one counter for both directions", 2, 2, 2, false, "nTnn", "...H", 0},
        {"busy: counter held, request later", 1, 2, 9, true, "BBTTT", "....S", 0},
        {"busy when due: next tick", 1, 0, 9, true, "BT", ".S", 0},
        {"busy when a hide is due", 2, 9, 0, false, "bn", ".H", 0},
        {"no thread: counter kept, next tick", 1, 1, 9, true, "TRT", "..S", 0},
        {"no thread for a hide", 2, 9, 0, false, "rn", ".H", 0},
        {"mode 0 hidden", 0, 0, 0, true, "TnTn-", ".....", 0},
        {"mode 0 visible", 0, 0, 0, false, "TnTn-", ".....", 0},
        {"mode 3 hidden", 3, 0, 0, true, "TnTn-", ".....", 0},
        {"mode 3 visible", 3, 0, 0, false, "TnTn-", ".....", 0},
        {"an unknown mode", 7, 0, 0, true, "TnTn-", ".....", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare(c);
        EXPECT_EQ(RunConnected(c.Script), c.Expected);
        EXPECT_EQ(g_PopupDelayCount, c.CountAfter);
        EXPECT_EQ(g_OfflineHideCount, 0);
    }
}

TEST_F(PopupRulesTest, AShowCountedTowardsIsSpentByTheNextHide) {
    // Three traffic ticks count towards a show that never comes (delay 5);
    // the user then shows the popup, and the first quiet tick hides it at
    // once, the counter already standing above the hide delay of 2.
    Prepare({"", 2, 5, 2, true, "", "", 0});
    EXPECT_EQ(RunConnected("TTT"), "...");
    g_PopupHidden = 0;
    fake::w.Items[kPopupWindow].Visible = true;
    EXPECT_EQ(RunConnected("n"), "H");
    EXPECT_EQ(g_PopupDelayCount, 0);
}

TEST_F(PopupRulesTest, OfflineRule) {
    const Case cases[] = {
        {"mode 1, delay 0: second tick", 1, 9, 0, false, "...", ".H.", 0},
        {"mode 2, delay 5: seventh tick", 2, 9, 5, false, "........", "......H.", 0},
        {"hidden: nothing counted", 1, 0, 0, true, "...", "...", 0},
        {"busy when due: a later tick", 1, 9, 0, false, ".BB.", "...H", 0},
        {"counting while visible", 1, 9, 3, false, "...", "...", 3},
        {"busy before due still counts", 1, 9, 3, false, "B.B", "...", 3},
        {"no thread: count kept", 1, 9, 0, false, ".R", "..", 1},
        {"no thread: next tick hides", 1, 9, 0, false, ".R.", "..H", 0},
        {"mode 0", 0, 0, 0, false, "....", "....", 0},
        {"mode 3", 3, 0, 0, false, "....", "....", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare(c);
        EXPECT_EQ(RunOffline(c.Script), c.Expected);
        EXPECT_EQ(g_OfflineHideCount, c.CountAfter);
        EXPECT_EQ(g_PopupDelayCount, 0);
    }
}

TEST_F(PopupRulesTest, TheFadeGetsTheTicksOpacityAndTheSharedRequestIsLeftAlone) {
    Prepare({"", 1, 0, 0, true, "", "", 0});
    g_FadeRequest = FadeRequest{1, 9, 0};
    PopupConnectedRule(0, 0, FadeRequest{0, 123, kPopupWindow});
    EXPECT_TRUE(Popup().Visible);
    EXPECT_EQ(Popup().Alpha, 123);
    g_AppState.PopupMode = 2;
    PopupConnectedRule(0, 0, FadeRequest{0, 45, kPopupWindow});
    EXPECT_FALSE(Popup().Visible);
    EXPECT_EQ(Popup().Alpha, 45);
    EXPECT_EQ(g_FadeRequest.Hide, 1);
    EXPECT_EQ(g_FadeRequest.Alpha, 9);
    EXPECT_EQ(g_FadeRequest.Window, 0);
}

// Through the tick: the rules see the tick's own deltas and processed ticks.
class PopupTickTest : public TickTest {
  protected:
    void SetUp() override {
        TickTest::SetUp();
        g_AppState.Opacity = 77;
    }
    static bool Visible() { return Popup().Visible; }
};

TEST_F(PopupTickTest, ShowDelay3ShowsOnTheFourthProcessedConnectedTick) {
    g_AppState.PopupMode = 1;
    g_AppState.ShowDelay = 3;
    Tick(1000, 1000); // only arms
    for (int processed = 1; processed <= 3; ++processed) {
        Tick(1000 + processed * 500, 1000);
        EXPECT_FALSE(Visible()) << processed;
    }
    EXPECT_EQ(fake::w.ThreadsStarted, 0u);
    Tick(5000, 1000);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(g_PopupHidden, 0);
    EXPECT_EQ(Popup().Alpha, 77);
    EXPECT_EQ(Popup().X, 1024 - 284); // placed above the notification area
    EXPECT_EQ(fake::w.ThreadsStarted, 1u);
}

TEST_F(PopupTickTest, ExactlyHundredKeepsThePopupThoughNothingIsCounted) {
    g_AppState.PopupMode = 2;
    g_AppState.HideDelay = 0;
    g_PopupHidden = 0;
    fake::w.Items[platform::kPopupWindow].Visible = true;
    StartConnected(1000, 1000);
    Tick(1100, 1000); // dIn = 100
    EXPECT_TRUE(Visible());
    EXPECT_EQ(S().TotalIn, 0);
    Tick(1101, 1000); // counted now, all 101 bytes
    EXPECT_TRUE(Visible());
    EXPECT_EQ(S().TotalIn, 101);
    Tick(1101, 1000); // no traffic: hide at once with delay 0
    EXPECT_FALSE(Visible());
    EXPECT_EQ(g_PopupHidden, 1);
}

TEST_F(PopupTickTest, TheRuleSeesTheTicksDeltasAcrossAWrapAndAnInterfaceChange) {
    g_AppState.PopupMode = 2;
    g_AppState.HideDelay = 0;
    g_PopupHidden = 0;
    fake::w.Items[platform::kPopupWindow].Visible = true;
    StartConnected(0xFFFFFF00u, 5000);
    Tick(0x100, 5000); // the counter wrapped: 512 bytes came in
    EXPECT_TRUE(Visible());
    EXPECT_EQ(S().TotalIn, 512);

    // Another interface in the counted one's place gives a new baseline, no
    // traffic, however far its counters stand from the old ones.
    Tick(90000, 90000, 8);
    EXPECT_FALSE(Visible());
}

TEST_F(PopupTickTest, OfflineHideOnTheProcessedTickAfterHideDelayPlusOne) {
    g_AppState.PopupMode = 1;
    g_AppState.ShowDelay = 0;
    g_AppState.HideDelay = 5;
    StartConnected(1000, 1000);
    ASSERT_TRUE(Visible());
    // While disconnected only every second tick is processed: the seventh
    // processed one is timer tick 13.
    for (int tick = 1; tick <= 12; ++tick) {
        TickOffline();
        ASSERT_TRUE(Visible()) << tick;
    }
    TickOffline();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(g_PopupHidden, 1);
    EXPECT_EQ(fake::w.ThreadsStarted, 2u);
}

TEST_F(PopupTickTest, TheOfflineCountSurvivesAReturnOfTheConnection) {
    g_AppState.PopupMode = 1;
    g_AppState.ShowDelay = 0;
    g_AppState.HideDelay = 1;
    StartConnected(1000, 1000);
    ASSERT_TRUE(Visible());
    TickOffline();    // processed: count 1
    Tick(1000, 1000); // skipped
    Tick(1000, 1000); // connected again; the popup stays
    EXPECT_TRUE(Visible());
    TickOffline(); // processed: count 2
    EXPECT_TRUE(Visible());
    TickOffline(); // skipped
    TickOffline(); // processed: 2 > 1, hide
    EXPECT_FALSE(Visible());
}

} // namespace
