#include "ui/fade.h"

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
        FadeBusy.store(0);
    }
    static bool Fade(uint8_t hide, uint8_t alpha, int32_t window = kPopupWindow) {
        return StartFade(FadeRequest{hide, alpha, window});
    }
    static const fake::Window& Popup() { return fake::w.Items[kPopupWindow]; }
};

// The popup is 280 wide on a 1024 screen: placed at x = 1024 - 280 - 4.
TEST_F(FadeTest, FadeInPlacesShowsAtZeroThenRisesInStepsOfEight) {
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
        EXPECT_EQ(Popup().Y, 768 - 28 - 104);
    }
}

TEST_F(FadeTest, FadeInAtFullOpacityTakes32StepsThen255Twice) {
    ASSERT_TRUE(Fade(0, 255));
    const std::vector<int32_t> alphas = Values(fake::WindowEvent::Alpha);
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
    fake::w.Events.clear();
    ASSERT_TRUE(Fade(0, 1));
    ASSERT_FALSE(fake::w.Events.empty());
    EXPECT_EQ(fake::w.Events[0].What, fake::WindowEvent::Move);
    EXPECT_EQ(Popup().X, 800 - 284);
    EXPECT_EQ(Popup().Y, 600 - 40 - 104);
}

std::vector<int32_t> g_busySeen;
void NoteBusy(const fake::WindowEvent&) {
    g_busySeen.push_back(FadeBusy.load());
}

TEST_F(FadeTest, BusyDuringEveryWindowCallAndClearedAtTheEnd) {
    for (uint8_t hide : {0, 1}) {
        SCOPED_TRACE(hide);
        g_busySeen.clear();
        fake::w.OnEvent = NoteBusy;
        ASSERT_TRUE(Fade(hide, 50));
        fake::w.OnEvent = nullptr;
        ASSERT_FALSE(g_busySeen.empty());
        EXPECT_EQ(g_busySeen, std::vector<int32_t>(g_busySeen.size(), 1));
        EXPECT_EQ(FadeBusy.load(), 0);
    }
}

TEST_F(FadeTest, AWindowNumberThatNamesNoWindowOnlyRunsTheThread) {
    for (int32_t window : {platform::kTrayHostWindow, -1, 7}) {
        SCOPED_TRACE(window);
        fake::Reset();
        EXPECT_TRUE(Fade(0, 255, window));
        EXPECT_TRUE(Fade(1, 255, window));
        EXPECT_EQ(fake::w.ThreadsStarted, 2u);
        EXPECT_TRUE(fake::w.Events.empty()) << Trace();
        EXPECT_EQ(FadeBusy.load(), 0);
    }
}

TEST_F(FadeTest, NoThreadMeansNoFadeAndAFalseResult) {
    fake::w.RefuseThreads = true;
    EXPECT_FALSE(Fade(0, 255));
    EXPECT_TRUE(fake::w.Events.empty());
    EXPECT_FALSE(Popup().Visible);
    EXPECT_EQ(FadeBusy.load(), 0);
}

} // namespace
