/*
 * Checks where the popup is put on the screen for different desktop layouts. Each case loads the
 * fake platform with a notification area, a taskbar and a work area, any of which may be missing,
 * then calls PlacePopupWindow and reads back the position the fake recorded. The notification area
 * takes precedence; without it the work area's corner is used, moved clear of a taskbar at the
 * bottom or right, and the screen's edges come last.
 */
#include "ui/popup_placement.h"

#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

namespace {

// Rectangles are left, top, right, bottom. Expected corners include a 4 pixel margin, hence 284
// and 104 for a 280 x 100 popup: with a band 766 - 738 = 28 high, Y is 768 - 28 - 104 = 636.
struct PlacementCase {
    const char* What;
    bool HaveTray;
    platform::Rect TrayNotify;
    bool HaveTaskbar;
    platform::Rect Taskbar;
    bool HaveWorkArea;
    platform::Rect WorkArea;
    int32_t X, Y; // the 280 x 100 popup's top-left corner on a 1024 x 768 screen
};

// As a work area this means that no room has been set aside for a taskbar, so the taskbar's own
// rectangle has to keep the popup off it.
constexpr platform::Rect kScreen{0, 0, 1024, 768};

const PlacementCase kPlacementCases[] = {
    // The notification area's height is the band; neither its position nor
    // the taskbar or the work area counts.
    {"taskbar at the bottom",
     true,
     {900, 738, 1020, 766},
     true,
     {0, 738, 1024, 768},
     true,
     {0, 0, 1024, 738},
     740,
     768 - 28 - 104},
    {"taskbar at the top",
     true,
     {0, 0, 60, 40},
     true,
     {0, 0, 1024, 40},
     true,
     {0, 40, 1024, 768},
     740,
     768 - 40 - 104},
    {"taskbar at the right",
     true,
     {964, 700, 1024, 768},
     true,
     {964, 0, 1024, 768},
     true,
     {0, 0, 964, 768},
     740,
     768 - 68 - 104},
    // No notification-area window: the work area's corner, off the taskbar.
    {"work area without the taskbar",
     false,
     {},
     true,
     {0, 740, 1024, 768},
     true,
     {0, 0, 1024, 740},
     740,
     740 - 104},
    {"a work area from before the taskbar came up",
     false,
     {},
     true,
     {0, 748, 1024, 768},
     true,
     kScreen,
     740,
     748 - 104},
    {"a taskbar at the right",
     false,
     {},
     true,
     {960, 0, 1024, 768},
     true,
     kScreen,
     960 - 284,
     768 - 104},
    {"a taskbar at the top or the left is not in the way",
     false,
     {},
     true,
     {0, 0, 1024, 30},
     true,
     {0, 30, 1024, 768},
     740,
     768 - 104},
    {"a docked bar the taskbar is not",
     false,
     {},
     false,
     {},
     true,
     {0, 0, 1000, 700},
     1000 - 284,
     700 - 104},
    // Nothing to go by: 4 pixels from the screen's edges.
    {"no taskbar, the work area the whole screen",
     false,
     {},
     false,
     {},
     true,
     kScreen,
     740,
     768 - 104},
    {"no taskbar and no work area", false, {}, false, {}, false, {}, 740, 768 - 104},
    {"an empty taskbar and an empty work area", false, {}, true, {}, true, {}, 740, 768 - 104},
};

TEST(PopupPlacement, BottomRightAboveTheNotificationAreaOrInTheWorkAreasCorner) {
    for (const PlacementCase& c : kPlacementCases) {
        SCOPED_TRACE(c.What);
        // Clears the position left by the previous case. The screen size is not set below, so the
        // expected corners rely on the reset giving 1024 x 768.
        fake::Reset();
        fake::w.HaveTray = c.HaveTray;
        fake::w.TrayNotify = c.TrayNotify;
        fake::w.HaveTaskbar = c.HaveTaskbar;
        fake::w.Taskbar = c.Taskbar;
        fake::w.HaveWorkArea = c.HaveWorkArea;
        fake::w.WorkArea = c.WorkArea;
        PlacePopupWindow(platform::kPopupWindow);
        EXPECT_EQ(fake::w.Items[platform::kPopupWindow].X, c.X);
        EXPECT_EQ(fake::w.Items[platform::kPopupWindow].Y, c.Y);
    }
}

// The reset comes first so that any entry in Events could only come from this call.
TEST(PopupPlacement, AWindowNumberThatNamesNoWindowDoesNothing) {
    fake::Reset();
    PlacePopupWindow(2);
    EXPECT_TRUE(fake::w.Events.empty());
}

} // namespace
