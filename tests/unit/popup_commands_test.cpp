/*
 * Drives the two user commands that fade the popup, a double click and a balloon click, against a
 * fake window and fake threads. A command that goes ahead fills the shared fade request, starts a
 * thread and flips the hidden flag; one that is refused leaves them as they were. The checks read
 * the window straight after the call, so they count on the fade having finished by then.
 */
#include "app/popup_commands.h"

#include "fakes/fake_platform.h"
#include "store/app_state.h"

#include <gtest/gtest.h>

namespace {

class PopupCommands : public testing::Test {
  protected:
    // The app state and fade globals outlive a test, so they are set again here. The hidden flag
    // and the window's own visibility must agree at the start.
    void SetUp() override {
        fake::Reset();
        fake::w.Items[platform::kPopupWindow] = {true, false, 280, 100, 10, 10, 0};
        g_AppState = AppState{};
        g_AppState.DoubleClickToggle = 1;
        g_AppState.Opacity = 200;
        g_FadeRequest = FadeRequest{1, 200, platform::kPopupWindow};
        g_PopupHidden = 1;
        g_FadeBusy = 0;
    }
    const fake::Window& Popup() { return fake::w.Items[platform::kPopupWindow]; }
};

TEST_F(PopupCommands, DoubleClicksShowAHiddenPopupAndHideAVisibleOne) {
    TogglePopupByDoubleClick();
    EXPECT_EQ(g_PopupHidden, 0);
    EXPECT_TRUE(Popup().Visible);
    EXPECT_EQ(Popup().Alpha, 200);
    EXPECT_EQ(g_FadeRequest.Hide, 0);

    TogglePopupByDoubleClick();
    EXPECT_EQ(g_PopupHidden, 1);
    EXPECT_FALSE(Popup().Visible);
    EXPECT_EQ(g_FadeRequest.Hide, 1);
    EXPECT_EQ(fake::w.ThreadsStarted, 2u);
}

// Just the value 1 allows toggling; 2 is refused like 0. A running fade also blocks the balloon
// click.
TEST_F(PopupCommands, ADoubleClickDoesNothingWhenNotAllowedOrWhileAFadeRuns) {
    g_AppState.DoubleClickToggle = 0;
    TogglePopupByDoubleClick();
    g_AppState.DoubleClickToggle = 2;
    TogglePopupByDoubleClick();
    g_AppState.DoubleClickToggle = 1;
    g_FadeBusy = 1;
    TogglePopupByDoubleClick();
    ShowPopupByBalloonClick();
    EXPECT_EQ(fake::w.ThreadsStarted, 0u);
    EXPECT_EQ(g_PopupHidden, 1);
    EXPECT_EQ(g_FadeRequest.Hide, 1);
}

// The flag may change only once the thread has started, otherwise it would disagree with the
// window. Both directions are tried.
TEST_F(PopupCommands, AFadeThatCannotStartLeavesTheVisibilityAsItWas) {
    fake::w.RefuseThreads = true;
    TogglePopupByDoubleClick();
    EXPECT_EQ(g_PopupHidden, 1);
    g_PopupHidden = 0;
    TogglePopupByDoubleClick();
    EXPECT_EQ(g_PopupHidden, 0);
    ShowPopupByBalloonClick();
    EXPECT_EQ(g_PopupHidden, 0);
    EXPECT_FALSE(Popup().Visible);
}

TEST_F(PopupCommands, ABalloonClickFadesThePopupInWhateverItsStateAndMode) {
    g_AppState.PopupMode = 0;
    g_AppState.DoubleClickToggle = 0;
    ShowPopupByBalloonClick();
    EXPECT_EQ(g_PopupHidden, 0);
    EXPECT_TRUE(Popup().Visible);

    // Already visible: it fades in again from fully transparent.
    fake::w.Events.clear();
    ShowPopupByBalloonClick();
    EXPECT_EQ(fake::w.ThreadsStarted, 2u);
    ASSERT_FALSE(fake::w.Events.empty());
    bool sawTransparent = false;
    // The final opacity is 200 with or without a restart, so the recorded events are searched for
    // the drop to 0.
    for (const fake::WindowEvent& e : fake::w.Events)
        sawTransparent |= e.What == fake::WindowEvent::Alpha && e.Value == 0;
    EXPECT_TRUE(sawTransparent);
    EXPECT_EQ(Popup().Alpha, 200);
    EXPECT_EQ(g_PopupHidden, 0);
}

} // namespace
