#include "ui/popup_placement.h"

#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

namespace {

TEST(PopupPlacement, BottomRightAboveABandAsHighAsTheNotificationArea) {
    fake::Reset();
    fake::w.ScreenWidth = 1024;
    fake::w.ScreenHeight = 768;
    fake::w.TrayNotify = {900, 738, 1020, 766}; // 28 high; its position is not used
    PlacePopupWindow(platform::kPopupWindow);
    EXPECT_EQ(fake::w.Items[platform::kPopupWindow].X, 1024 - 284);
    EXPECT_EQ(fake::w.Items[platform::kPopupWindow].Y, 768 - 28 - 104);

    fake::w.TrayNotify = {0, 0, 60, 40}; // a taskbar at the top is treated the same
    PlacePopupWindow(platform::kPopupWindow);
    EXPECT_EQ(fake::w.Items[platform::kPopupWindow].Y, 768 - 40 - 104);

    fake::w.HaveTray = false; // no taskbar: 4 pixels above the bottom of the screen
    PlacePopupWindow(platform::kPopupWindow);
    EXPECT_EQ(fake::w.Items[platform::kPopupWindow].Y, 768 - 104);
}

TEST(PopupPlacement, AWindowNumberThatNamesNoWindowDoesNothing) {
    fake::Reset();
    PlacePopupWindow(2);
    EXPECT_TRUE(fake::w.Events.empty());
}

} // namespace
