/*
 * Fades of the popup window run against fake windows, threads and sleeps, and are judged by the
 * events recorded in fake::w.Events and by the state the window ends in. In the first half a fade
 * has run to its end when StartFade returns, so its trace can be compared at once. The second half
 * switches on SteppedThreads and moves the fades with StepThread, which lets two or three of them
 * overlap in a chosen order. Window state and g_FadeBusy are globals, so the fixtures set them
 * afresh.
 */
#include "ui/fade.h"

#include "app/settings_rules.h"

#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::kPopupWindow;

// The window calls and sleeps of the fades so far, as "m740 a0 show a2 s10 ...".
std::string Trace() {
    std::string out;
    for (const fake::WindowEvent& e : fake::w.Events) {
        if (!out.empty())
            out += ' ';
        switch (e.What) {
        case fake::WindowEvent::Alpha:
            out += "a" + std::to_string(e.Value);
            break;
        case fake::WindowEvent::Show:
            out += "show";
            break;
        case fake::WindowEvent::Hide:
            out += "hide";
            break;
        // A move carries x alone, m740 for 1024 - 284; y is checked on the window itself.
        case fake::WindowEvent::Move:
            out += "m" + std::to_string(e.Value);
            break;
        case fake::WindowEvent::Sleep:
            out += "s" + std::to_string(e.Value);
            break;
        }
    }
    return out;
}

// Picks the values of one kind in the order they happened, for fades whose trace is too long to
// spell out.
std::vector<int32_t> Values(fake::WindowEvent::Kind kind) {
    std::vector<int32_t> out;
    for (const fake::WindowEvent& e : fake::w.Events)
        if (e.What == kind)
            out.push_back(e.Value);
    return out;
}

class FadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        g_FadeBusy.store(0);
    }
    static bool Fade(uint8_t hide, uint8_t alpha, int32_t window = kPopupWindow) {
        return StartFade(FadeRequest{hide, alpha, window});
    }
    static const fake::Window& Popup() { return fake::w.Items[kPopupWindow]; }
};

// The popup is 280 wide on a 1024 screen: placed at x = 1024 - 280 - 4.
TEST_F(FadeTest, FadeInPlacesShowsAtZeroThenRisesInStepsOfEight) {
    // A rise starts at 2 and goes up by 8 while it does not pass the target, with a sleep of 10
    // after a step: 50 takes 2, 10, 18, 26, 34, 42 and 50. For 1 and 0 the first step would
    // already be too high, so there is none. Then the target is set twice, after a sleep of 20
    // each time, which also covers targets the steps do not meet.
    struct Case {
        uint8_t Alpha;
        const char* Trace;
    } cases[] = {
        {50, "m740 a0 show a2 s10 a10 s10 a18 s10 a26 s10 a34 s10 a42 s10 a50 s10 s20 a50 s20 a50"},
        {1, "m740 a0 show s20 a1 s20 a1"},
        {0, "m740 a0 show s20 a0 s20 a0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Alpha);
        fake::Reset();
        EXPECT_TRUE(Fade(0, c.Alpha));
        EXPECT_EQ(Trace(), c.Trace);
        EXPECT_TRUE(Popup().Visible);
        EXPECT_EQ(Popup().Alpha, c.Alpha);
        EXPECT_EQ(Popup().X, 1024 - 284);
        // The middle term is the height of the tray area, 28 here and 40 in the test that changes
        // the screen: 768 - 28 - 104 = 636.
        EXPECT_EQ(Popup().Y, 768 - 28 - 104);
    }
}

TEST_F(FadeTest, FadeInAtFullOpacityTakes32StepsThen255Twice) {
    ASSERT_TRUE(Fade(0, 255));
    const std::vector<int32_t> alphas = Values(fake::WindowEvent::Alpha);
    // One alpha of 0 before the window shows, 32 steps from 2 to 2 + 31 * 8 = 250, then 255 twice.
    // The steps end 5 short, so the final settings bring the window to full opacity.
    ASSERT_EQ(alphas.size(), 1u + 32u + 2u);
    EXPECT_EQ(alphas[1], 2);
    EXPECT_EQ(alphas[32], 250);
    EXPECT_EQ(Values(fake::WindowEvent::Sleep).size(), 32u + 2u);
    const std::string trace = Trace();
    EXPECT_EQ(trace.rfind("m740 a0 show a2 s10 a10 s10", 0), 0u) << trace;
    const std::string tail = "a242 s10 a250 s10 s20 a255 s20 a255";
    ASSERT_GE(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail) << trace;
}

// A fall starts at the target itself, so 50 gives 50, 42 and on to 2, seven steps; for 1 and 0
// there is none. The alpha goes back to its full value after the window is hidden; in the other
// order the popup would flash up before it vanished.
TEST_F(FadeTest, FadeOutFallsInStepsOfEightHidesAndRestoresTheAlpha) {
    struct Case {
        uint8_t Alpha;
        const char* Trace;
    } cases[] = {
        {50, "a50 s10 a42 s10 a34 s10 a26 s10 a18 s10 a10 s10 a2 s10 hide a50"},
        {1, "hide a1"},
        {0, "hide a0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Alpha);
        fake::Reset();
        fake::w.Items[kPopupWindow].Visible = true;
        EXPECT_TRUE(Fade(1, c.Alpha));
        EXPECT_EQ(Trace(), c.Trace); // no move: a fade-out leaves the window where it is
        EXPECT_FALSE(Popup().Visible);
        EXPECT_EQ(Popup().Alpha, c.Alpha);
    }
}

TEST_F(FadeTest, FadeOutAtFullOpacityTakes32StepsDownTo7) {
    fake::w.Items[kPopupWindow].Visible = true;
    ASSERT_TRUE(Fade(2, 255)); // any Hide other than 0 hides
    const std::vector<int32_t> alphas = Values(fake::WindowEvent::Alpha);
    ASSERT_EQ(alphas.size(), 32u + 1u);
    EXPECT_EQ(alphas[0], 255);
    EXPECT_EQ(alphas[1], 247);
    EXPECT_EQ(alphas[31], 7);
    EXPECT_EQ(alphas[32], 255);
    const std::string trace = Trace();
    const std::string tail = "a15 s10 a7 s10 hide a255";
    ASSERT_GE(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail) << trace;
}

TEST_F(FadeTest, EveryFadeInPlacesTheWindowAfreshForTheCurrentScreen) {
    ASSERT_TRUE(Fade(0, 1));
    ASSERT_TRUE(Fade(1, 1));
    fake::w.ScreenWidth = 800;
    fake::w.ScreenHeight = 600;
    fake::w.TrayNotify = {700, 560, 796, 600}; // 40 high
    // The first two fades ran on the old screen; with their events cleared, the first entry must
    // be the new placement.
    fake::w.Events.clear();
    ASSERT_TRUE(Fade(0, 1));
    ASSERT_FALSE(fake::w.Events.empty());
    EXPECT_EQ(fake::w.Events[0].What, fake::WindowEvent::Move);
    EXPECT_EQ(Popup().X, 800 - 284);
    EXPECT_EQ(Popup().Y, 600 - 40 - 104);
}

std::vector<int32_t> g_busySeen;
void NoteBusy(const fake::WindowEvent&) {
    g_busySeen.push_back(g_FadeBusy.load());
}

TEST_F(FadeTest, BusyDuringEveryWindowCallAndClearedAtTheEnd) {
    for (uint8_t hide : {0, 1}) {
        SCOPED_TRACE(hide);
        g_busySeen.clear();
        fake::w.OnEvent = NoteBusy;
        ASSERT_TRUE(Fade(hide, 50));
        fake::w.OnEvent = nullptr;
        // Two empty lists would compare equal below, so the hook must have been called at least
        // once.
        ASSERT_FALSE(g_busySeen.empty());
        EXPECT_EQ(g_busySeen, std::vector<int32_t>(g_busySeen.size(), 1));
        EXPECT_EQ(g_FadeBusy.load(), 0);
    }
}

// The thread still starts, and StartFade says so with true, but it touches no window, sleeps
// nowhere and leaves the flag at 0.
TEST_F(FadeTest, AWindowNumberThatNamesNoWindowOnlyRunsTheThread) {
    for (int32_t window : {platform::kTrayHostWindow, -1, 7}) {
        SCOPED_TRACE(window);
        fake::Reset();
        EXPECT_TRUE(Fade(0, 255, window));
        EXPECT_TRUE(Fade(1, 255, window));
        EXPECT_EQ(fake::w.ThreadsStarted, 2u);
        EXPECT_TRUE(fake::w.Events.empty()) << Trace();
        EXPECT_EQ(g_FadeBusy.load(), 0);
    }
}

TEST_F(FadeTest, NoThreadMeansNoFadeAndAFalseResult) {
    fake::w.RefuseThreads = true;
    EXPECT_FALSE(Fade(0, 255));
    EXPECT_TRUE(fake::w.Events.empty());
    EXPECT_FALSE(Popup().Visible);
    // A flag left at 1 here would report a fade that no thread will ever end.
    EXPECT_EQ(g_FadeBusy.load(), 0);
}

} // namespace

// Fades that overlap, as the settings window's mode buttons ask for them (0
// hides a shown popup, 3 shows a hidden one, neither waits for a running
// fade), on threads stepped one sleep at a time: whatever the steps and the
// order the threads run in, the popup ends as the last request asked, at its
// alpha, and g_PopupHidden says so.
class FadeOverlap : public ::testing::Test {
  protected:
    static constexpr uint8_t kAlpha = 50;
    void SetUp() override { Begin(true); }
    void TearDown() override { fake::ResetWindows(); }
    static void Begin(bool visible) {
        fake::Reset();
        fake::w.SteppedThreads = true;
        fake::w.Items[kPopupWindow].Visible = visible;
        fake::w.Items[kPopupWindow].Alpha = kAlpha;
        g_PopupHidden = visible ? 0 : 1;
        g_FadeBusy.store(0);
        g_FadeRequest = FadeRequest{1, kAlpha, kPopupWindow};
    }
    // The count of started threads shows that the mode was acted on. Modes have to alternate,
    // since 0 needs a shown popup and 3 a hidden one.
    static void Request(int32_t mode) {
        const uint32_t before = fake::w.ThreadsStarted;
        PreviewPopupFade(mode);
        ASSERT_EQ(fake::w.ThreadsStarted, before + 1) << "mode " << mode << " started no fade";
    }
    static std::string OrderText(const std::vector<uint32_t>& order) {
        std::string out;
        for (uint32_t k : order)
            out += std::to_string(k);
        return out;
    }
    static void ExpectEndState(bool visible) {
        const fake::Window& popup = fake::w.Items[kPopupWindow];
        EXPECT_EQ(popup.Visible, visible);
        EXPECT_EQ(g_PopupHidden, visible ? 0 : 1);
        EXPECT_EQ(popup.Alpha, kAlpha);
        EXPECT_EQ(g_FadeBusy.load(), 0);
    }
    // Steps the threads in `order` (thread numbers, the last repeated) until
    // all have ended. While the newest thread has begun and not ended, a fade
    // counts as running, whichever older one has ended meanwhile.
    static void RunInOrder(std::vector<uint32_t> order) {
        // Threads are numbered from 0 in the order they started, so at least one must exist, and
        // order must not be empty.
        const uint32_t newest = fake::w.ThreadsStarted - 1;
        // Threads that ended earlier also begin as not done; their next StepThread gives false and
        // marks them.
        std::vector<bool> done(newest + 1, false);
        bool newestBegun = false;
        size_t left = done.size();
        for (size_t i = 0; left > 0; ++i) {
            const uint32_t k = order[i < order.size() ? i : order.size() - 1];
            if (done[k]) {
                // Once the repeated thread has ended, the unfinished ones are appended and the
                // last of them is repeated in turn. With order {0, 1}, thread 0 takes one step, 1
                // runs to its end, then 0 is appended and runs to its end.
                for (uint32_t j = 0; j < done.size(); ++j)
                    if (!done[j])
                        order.push_back(j);
                continue;
            }
            const bool more = fake::StepThread(k);
            newestBegun |= k == newest;
            if (!more) {
                done[k] = true;
                --left;
            }
            if (newestBegun && !done[newest]) {
                EXPECT_EQ(g_FadeBusy.load(), 1) << "after a step of thread " << k;
            }
        }
    }
};

TEST_F(FadeOverlap, ASecondRequestAfterAnyStepOfTheFirstWins) {
    // The step counts follow from the traces for alpha 50: a hide has 7 sleeps, a show 7 + 2, and
    // one step more ends the thread. From 0 steps up to that end, with four orders, this makes (9
    // + 11) * 4 = 80 runs.
    struct Case {
        const char* Name;
        bool StartVisible;
        int32_t First, Second;
        uint32_t FirstSteps; // sleeps of the first fade, and its end
    } cases[] = {
        {"hide, then show", true, 0, 3, 7 + 1},
        {"show, then hide", false, 3, 0, 9 + 1},
    };
    const std::vector<std::vector<uint32_t>> orders = {{0, 1}, {1, 0}, {1, 0, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        for (uint32_t k = 0; k <= c.FirstSteps; ++k) {
            for (const std::vector<uint32_t>& order : orders) {
                SCOPED_TRACE(::testing::Message()
                             << c.Name << ", after " << k << " steps, order " << OrderText(order));
                Begin(c.StartVisible);
                Request(c.First);
                for (uint32_t i = 0; i < k; ++i)
                    fake::StepThread(0);
                // With k at 0 the first fade has not touched the window yet, and this must still
                // start a fade, so the choice has to rest on what the last request asked and not
                // on what the window shows.
                Request(c.Second);
                RunInOrder(order);
                ExpectEndState(c.Second == 3);
            }
        }
    }
}

TEST_F(FadeOverlap, ThreeFadesInARowEndAsTheThirdAsked) {
    struct Case {
        bool StartVisible;
        int32_t Modes[3];
    } cases[] = {{true, {0, 3, 0}}, {false, {3, 0, 3}}};
    const std::vector<std::vector<uint32_t>> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                       {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const Case& c : cases) {
        for (uint32_t stepsBetween : {0u, 2u}) {
            for (const std::vector<uint32_t>& order : orders) {
                SCOPED_TRACE(::testing::Message()
                             << "modes " << c.Modes[0] << c.Modes[1] << c.Modes[2] << ", "
                             << stepsBetween << " steps between, order " << OrderText(order));
                Begin(c.StartVisible);
                for (uint32_t r = 0; r < 3; ++r) {
                    // Advances the fade just requested, so the next request meets it halfway; r -
                    // 1 is unsigned and would wrap for the first.
                    for (uint32_t i = 0; i < stepsBetween && r > 0; ++i)
                        fake::StepThread(r - 1);
                    Request(c.Modes[r]);
                }
                RunInOrder(order);
                ExpectEndState(c.Modes[2] == 3);
            }
        }
    }
}
