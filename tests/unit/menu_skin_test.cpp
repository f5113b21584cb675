// The menu renderer's portable rules: presets, the list of attached menus,
// the frame bookkeeping, the gradient rule and the icon positions.

#include "ui/menuskin/menu_geometry.h"
#include "ui/menuskin/menu_skin_state.h"
#include "ui/menuskin/menu_style.h"
#include "ui/menuskin/tray_menu_style.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests only compare this handle and never use it as a font, so an arbitrary non-null value
// will do. It is const rather than constexpr because reinterpret_cast is not allowed in a constant
// expression.
MenuFontHandle const kFont = reinterpret_cast<MenuFontHandle>(0x1234);

// Distinct stand-ins for the system colours, so that a wrong one shows.
constexpr MenuSystemColors kSystem = {MenuRgb(1, 2, 3), MenuRgb(4, 5, 6), MenuRgb(7, 8, 9),
                                      MenuRgb(10, 11, 12), MenuRgb(13, 14, 15)};

// One row holds a colour field and the value expected of it in three situations. The pointer to
// member lets a single loop read the field from whichever MenuStyle is being checked, and Name
// only labels failures.
struct ColorField {
    const char* Name;
    int32_t MenuStyle::*Field;
    int32_t Preset5;
    int32_t Final;  // after the tray menu's changes
    int32_t System; // preset 0
};

constexpr int32_t kNone = kMenuColorNone;
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return MenuRgb(r, g, b);
}
constexpr int32_t kHi = kSystem.Highlight, kMenu = kSystem.Menu, kHiText = kSystem.HighlightText,
                  kMenuText = kSystem.MenuText, kGray = kSystem.GrayText;

// Supplies the first two initialisers of a row, the printed name and the pointer to member, from
// one token, so a failure message cannot name a different field from the one compared.
#define FIELD(name) #name, &MenuStyle::name
// The columns after FIELD are preset 5, preset 5 after the tray menu's changes, and preset 0.
// CheckNormal, for example, is black in preset 5, becomes 130, 20, 144 for the tray menu, and is 0
// in preset 0. A colour field added to MenuStyle needs a row here, or neither the loops nor
// SameStyle will look at it.
constexpr ColorField kColorFields[] = {
    {FIELD(BarHotTop), Rgb(255, 255, 255), Rgb(255, 255, 255), kHi},
    {FIELD(BarHotBottom), Rgb(205, 200, 225), Rgb(205, 200, 225), kHi},
    {FIELD(BarOpenTop), Rgb(232, 232, 232), Rgb(232, 232, 232), kHi},
    {FIELD(BarOpenBottom), Rgb(232, 232, 232), Rgb(232, 232, 232), kHi},
    {FIELD(BarHotFrame), Rgb(129, 129, 129), Rgb(129, 129, 129), kMenu},
    {FIELD(BarOpenFrame), Rgb(120, 116, 86), Rgb(120, 116, 86), kMenu},
    {FIELD(BarBack), Rgb(221, 221, 221), Rgb(221, 221, 221), kNone},
    {FIELD(BarHotText), 0, 0, kHiText},
    {FIELD(BarText), 0, 0, 0},
    {FIELD(BarOpenText), 0, 0, kHiText},
    {FIELD(SelTop), Rgb(230, 225, 250), Rgb(230, 225, 250), kHi},
    {FIELD(SelBottom), Rgb(205, 200, 225), Rgb(205, 200, 225), kHi},
    {FIELD(MenuFrame), Rgb(129, 129, 129), Rgb(129, 129, 129), kNone},
    {FIELD(SelFrame), Rgb(107, 94, 165), Rgb(107, 94, 165), kMenu},
    {FIELD(ItemBack), Rgb(243, 243, 243), Rgb(243, 243, 243), kMenu},
    {FIELD(SelText), 0, 0, kHiText},
    {FIELD(ItemText), 0, 0, kMenuText},
    {FIELD(SelAccelText), 0, 0, kHiText},
    {FIELD(ItemAccelText), 0, 0, kMenuText},
    {FIELD(SeparatorColor), Rgb(180, 180, 180), Rgb(181, 136, 206), kNone},
    {FIELD(ColumnLeft), Rgb(230, 230, 230), Rgb(230, 230, 230), kMenu},
    {FIELD(ColumnRight), Rgb(230, 230, 230), Rgb(230, 230, 230), kMenu},
    {FIELD(CheckSel), Rgb(255, 255, 255), Rgb(255, 255, 255), 0},
    {FIELD(CheckNormal), 0, Rgb(130, 20, 144), 0},
    {FIELD(CheckSelDisabled), Rgb(170, 159, 193), Rgb(255, 93, 83), kGray},
    {FIELD(CheckDisabled), Rgb(170, 159, 193), Rgb(194, 194, 194), kGray},
    {FIELD(CheckBoxSel), kNone, Rgb(182, 157, 223), kMenu},
    {FIELD(CheckBoxNormal), kNone, Rgb(230, 225, 250), kMenu},
    {FIELD(CheckBoxSelDisabled), kNone, kNone, kMenu},
    {FIELD(CheckBoxDisabled), kNone, kNone, kMenu},
    {FIELD(CheckFrameSel), kNone, Rgb(147, 131, 150), kMenu},
    {FIELD(CheckFrameNormal), kNone, Rgb(147, 131, 150), kMenu},
    {FIELD(CheckFrameSelDisabled), kNone, Rgb(147, 131, 150), kMenu},
    {FIELD(CheckFrameDisabled), kNone, Rgb(147, 131, 150), kMenu},
};

// A separate type is needed because a pointer to an int32_t member cannot point to a uint8_t one.
struct ByteField {
    const char* Name;
    uint8_t MenuStyle::*Field;
    uint8_t Preset5; // unchanged by the tray menu
    uint8_t System;
};

constexpr ByteField kByteFields[] = {
    {FIELD(BarOpenAsTab), 1, 0},      {FIELD(BarOpenShadow), 0, 0}, {FIELD(ItemPadding), 8, 8},
    {FIELD(IconColumnWidth), 22, 22}, {FIELD(ScaleIcons), 0, 0},
};
#undef FIELD

// Goes through both tables instead of comparing raw memory, so padding bytes cannot make equal
// styles differ. The two fonts are not in the tables and are compared by hand.
bool SameStyle(const MenuStyle& a, const MenuStyle& b) {
    for (const ColorField& f : kColorFields)
        if (a.*f.Field != b.*f.Field)
            return false;
    for (const ByteField& f : kByteFields)
        if (a.*f.Field != b.*f.Field)
            return false;
    return a.ItemFont == b.ItemFont && a.BarFont == b.BarFont;
}

MenuStyle Filled(int32_t preset) {
    MenuStyle s;
    // Fills every byte with a pattern first, so a colour the preset fails to set stays 0x5A5A5A5A.
    // That is above 0xFFFFFF and matches no colour expected in the table.
    std::memset(&s, 0x5A, sizeof s);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns a MenuStyle.
    EXPECT_TRUE(FillMenuPreset(preset, kSystem, kFont, &s)) << preset;
    return s;
}

TEST(MenuPresets, PresetFiveAndTheTrayMenusChanges) {
    MenuStyle s = Filled(5);
    for (const ColorField& f : kColorFields)
        EXPECT_EQ(s.*f.Field, f.Preset5) << f.Name;
    for (const ByteField& f : kByteFields)
        EXPECT_EQ(s.*f.Field, f.Preset5) << f.Name;
    EXPECT_EQ(s.ItemFont, kFont);
    EXPECT_EQ(s.BarFont, kFont);

    // Works on the style just checked, so the Final column means preset 5 plus these changes, not
    // a style built from nothing.
    ApplyTrayMenuColors(&s);
    for (const ColorField& f : kColorFields)
        EXPECT_EQ(s.*f.Field, f.Final) << f.Name;
    // Compared with the Preset5 column again: the tray menu's changes are to colours only.
    for (const ByteField& f : kByteFields)
        EXPECT_EQ(s.*f.Field, f.Preset5) << f.Name;
    EXPECT_EQ(s.ItemFont, kFont);
}

TEST(MenuPresets, PresetZeroIsMadeOfTheSystemColours) {
    const MenuStyle s = Filled(0);
    for (const ColorField& f : kColorFields)
        EXPECT_EQ(s.*f.Field, f.System) << f.Name;
    for (const ByteField& f : kByteFields)
        EXPECT_EQ(s.*f.Field, f.System) << f.Name;
    EXPECT_EQ(s.ItemFont, kFont);
    EXPECT_EQ(s.BarFont, kFont);
}

TEST(MenuPresets, EveryFixedSchemeIsReadableAndItsOwn) {
    // Each filled style is kept so that later presets can be compared with it.
    MenuStyle presets[kMenuPresetCount];
    for (int32_t p = 0; p < kMenuPresetCount; ++p) {
        const MenuStyle& s = presets[p] = Filled(p);
        EXPECT_EQ(s.ItemFont, kFont) << p;
        EXPECT_EQ(s.BarFont, kFont) << p;
        EXPECT_GT(s.IconColumnWidth, 15) << p; // room for a 16 x 16 icon
        EXPECT_GT(s.ItemPadding, 0) << p;
        EXPECT_LE(s.BarOpenAsTab, 1) << p;
        EXPECT_LE(s.BarOpenShadow, 1) << p;
        EXPECT_LE(s.ScaleIcons, 1) << p;
        // Preset 0 takes its colours from the caller, so whether it is readable or resembles
        // another scheme is not its own doing. The checks below are for the fixed schemes.
        if (p == 0)
            continue;
        EXPECT_NE(s.ItemText, s.ItemBack) << p;
        // The selection is a gradient, so its text has to differ from the colour at both ends.
        EXPECT_NE(s.SelText, s.SelTop) << p;
        EXPECT_NE(s.SelText, s.SelBottom) << p;
        EXPECT_NE(s.BarText, s.BarBack) << p;
        EXPECT_NE(s.CheckNormal, s.CheckBoxNormal) << p;
        EXPECT_NE(s.CheckSel, s.CheckBoxSel) << p;
        for (const ColorField& f : kColorFields) {
            const int32_t v = s.*f.Field;
            // A colour is either the "none" marker or a plain 24-bit value. The filler pattern
            // from Filled is neither, so a forgotten field is reported here by name.
            EXPECT_TRUE(v == kNone || (v >= 0 && v <= 0xFFFFFF)) << p << " " << f.Name;
        }
        // Starts at 1 to leave out preset 0 and stops below p, so each pair is compared once and
        // presets[q] is already filled. For p = 3 it compares 1 and 2.
        for (int32_t q = 1; q < p; ++q)
            EXPECT_FALSE(SameStyle(presets[q], s)) << q << " and " << p;
    }
}

TEST(MenuPresets, NumbersOutsideZeroToSixChangeNothing) {
    // The first number past the end, the one just below the start, and one far outside.
    for (int32_t p : {7, -1, 100}) {
        MenuStyle s;
        std::memset(&s, 0x5A, sizeof s);
        // A refused preset must leave the caller's style as it was, so the patterned contents are
        // copied before the call and compared after it.
        MenuStyle before = s;
        EXPECT_FALSE(FillMenuPreset(p, kSystem, kFont, &s)) << p;
        EXPECT_TRUE(SameStyle(s, before)) << p;
    }
}

TEST(MenuSkinState, ColumnWidthFollowsPresetsZeroToFourAndEveryStyle) {
    // g_MenuSkin is global and outlives a test, so every test that depends on it begins with a
    // reset. Without it the results would depend on which tests ran before.
    ResetMenuSkin(kFont, kSystem);
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 20); // preset 2 keeps the starting width
    EXPECT_EQ(g_MenuSkin.ItemFont, kFont);
    EXPECT_EQ(g_MenuSkin.Style.IconColumnWidth, 20);

    ASSERT_TRUE(ApplyMenuPreset(kMenuPresetLilac, kSystem));
    EXPECT_EQ(g_MenuSkin.Style.IconColumnWidth, 22);
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 20); // presets 5 and 6 leave it

    // A refused preset number must leave both the style and the separate ColumnWidth alone.
    const MenuStyle before = g_MenuSkin.Style;
    EXPECT_FALSE(ApplyMenuPreset(7, kSystem));
    EXPECT_TRUE(SameStyle(g_MenuSkin.Style, before));
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 20);

    MenuStyle s = g_MenuSkin.Style;
    ApplyTrayMenuColors(&s);
    // A font different from kFont shows that ApplyMenuStyle takes the font from the style it is
    // given, while ApplyMenuPreset goes back to the one passed to ResetMenuSkin.
    s.ItemFont = reinterpret_cast<MenuFontHandle>(0x77);
    // The style still carries the width 22 that the lilac preset put in it. Applying it as a style
    // moves ColumnWidth from 20 to 22, which applying the preset did not do.
    ApplyMenuStyle(s);
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 22);
    EXPECT_EQ(g_MenuSkin.ItemFont, reinterpret_cast<MenuFontHandle>(0x77));
    EXPECT_EQ(g_MenuSkin.Style.SeparatorColor, MenuRgb(181, 136, 206));

    ASSERT_TRUE(ApplyMenuPreset(kMenuPresetSand, kSystem));
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 22);
    EXPECT_EQ(g_MenuSkin.ItemFont, kFont); // every preset brings the system font back
    // The width goes from 22 to 20 here and back to 22 with the next preset, so both calls visibly
    // set it.
    ASSERT_TRUE(ApplyMenuPreset(kMenuPresetSilver, kSystem));
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 20);
    ASSERT_TRUE(ApplyMenuPreset(kMenuPresetBlue, kSystem));
    EXPECT_EQ(g_MenuSkin.ColumnWidth, 22);
}

TEST(MenuList, AttachingTheSameMenuTwiceKeepsOneEntryAndConvertsAgain) {
    ResetMenuSkin(kFont, kSystem);
    AttachPlan plan{};
    ASSERT_TRUE(PlanAttachMenu(0x100, true, kMenuAttach, kMenuKindPopup, false, &plan));
    ASSERT_TRUE(PlanAttachMenu(0x200, true, kMenuAttach, kMenuKindPopupToo, false, &plan));
    // The earlier calls have filled the plan, so it is cleared to make sure the values checked
    // below come from the third call.
    plan = {};
    // The same handle comes with another kind and with a window. The list keeps the popup kind,
    // but the plan follows the arguments of this call, which is why it asks for the menu bar to be
    // redrawn.
    ASSERT_TRUE(PlanAttachMenu(0x100, true, kMenuAttach, kMenuKindBar, true, &plan));
    ASSERT_EQ(g_MenuSkin.ListCount, 2);
    EXPECT_EQ(g_MenuSkin.List[0].Menu, 0x100u);
    EXPECT_EQ(ListedMenuKind(0x100), kMenuKindPopup); // the first kind stays
    EXPECT_EQ(ListedMenuKind(0x200), kMenuKindPopupToo);
    // A menu that was never attached has the kind -1.
    EXPECT_EQ(ListedMenuKind(0x300), -1);
    // ... but its items are converted again, as the call asked.
    EXPECT_EQ(plan.OwnItemsMode, 1);
    EXPECT_EQ(plan.SubmenuMode, 1);
    EXPECT_TRUE(plan.RedrawMenuBar);
}

// Each case is attached to an empty list and then detached with the same kind and window. Own and
// Sub are the modes expected when attaching; detaching gives 0 for both. The menu bar is redrawn
// in either direction, but only for a bar that has its window.
TEST(MenuList, WhatAttachingAndDetachingDoToTheItems) {
    struct Case {
        int32_t Mode, Kind;
        bool HasWindow;
        int32_t Own, Sub;
        bool Redraw;
    };
    const Case cases[] = {
        {1, kMenuKindPopup, false, 1, 1, false}, {1, kMenuKindPopupToo, false, 1, 1, false},
        {1, kMenuKindPopup, true, 1, 1, false},  {1, kMenuKindBar, true, 1, 1, true},
        {1, kMenuKindBar, false, 0, 1, false}, // a bar without its window: only its submenus
    };
    for (const Case& c : cases) {
        ResetMenuSkin(kFont, kSystem);
        AttachPlan plan{};
        ASSERT_TRUE(PlanAttachMenu(0x100, true, c.Mode, c.Kind, c.HasWindow, &plan)) << c.Kind;
        EXPECT_EQ(plan.OwnItemsMode, c.Own) << c.Kind << c.HasWindow;
        EXPECT_EQ(plan.SubmenuMode, c.Sub) << c.Kind << c.HasWindow;
        EXPECT_EQ(plan.RedrawMenuBar, c.Redraw) << c.Kind << c.HasWindow;

        plan = {};
        ASSERT_TRUE(PlanAttachMenu(0x100, true, 0, c.Kind, c.HasWindow, &plan));
        EXPECT_EQ(g_MenuSkin.ListCount, 0);
        EXPECT_EQ(plan.OwnItemsMode, 0);
        EXPECT_EQ(plan.SubmenuMode, 0);
        EXPECT_EQ(plan.RedrawMenuBar, c.Kind == kMenuKindBar && c.HasWindow);
    }
}

TEST(MenuList, InvalidArgumentsFailAndLeaveTheListAlone) {
    ResetMenuSkin(kFont, kSystem);
    AttachPlan plan{};
    // One menu is attached beforehand, so the cases can cover both a listed and an unlisted
    // handle, and a failed call that removed or added an entry would change the count.
    ASSERT_TRUE(PlanAttachMenu(0x100, true, kMenuAttach, kMenuKindPopup, false, &plan));
    struct Case {
        uintptr_t Menu;
        bool IsMenu;
        int32_t Mode, Kind;
    };
    const Case cases[] = {
        {0x200, false, 1, 1}, // not a menu
        {0x100, false, 0, 1}, // not a menu (any more), even when listed
        {0x200, true, 2, 1},  {0x200, true, -1, 1}, {0x200, true, 1, 3}, {0x200, true, 1, -1},
        {0x100, true, 0, 3},  {0x200, true, 0, 1}, // detaching a menu that is not attached
    };
    for (const Case& c : cases) {
        // Modes of 7 occur in no successful plan here, so any write to the plan by a failing call
        // would show.
        plan = {7, 7, true};
        EXPECT_FALSE(PlanAttachMenu(c.Menu, c.IsMenu, c.Mode, c.Kind, false, &plan))
            << c.Menu << " " << c.Mode << " " << c.Kind;
        // Fatal, because the next line reads the first entry, which must exist.
        ASSERT_EQ(g_MenuSkin.ListCount, 1);
        EXPECT_EQ(g_MenuSkin.List[0].Menu, 0x100u);
        EXPECT_EQ(plan.OwnItemsMode, 7); // untouched
    }
    // Without a plan to fill, the call has to fail before it touches the list, so the count stays
    // at 1.
    EXPECT_FALSE(PlanAttachMenu(0x200, true, 1, 1, false, nullptr));
    EXPECT_EQ(g_MenuSkin.ListCount, 1);
}

TEST(MenuList, AFullListRefusesANewMenuAndDetachingKeepsTheOrder) {
    ResetMenuSkin(kFont, kSystem);
    AttachPlan plan{};
    // Entry i holds the handle 0x100 + i, which lets the checks after the removal tell exactly
    // which entry moved where.
    for (int32_t i = 0; i < kMaxListedMenus; ++i)
        ASSERT_TRUE(PlanAttachMenu(0x100 + i, true, kMenuAttach, kMenuKindPopup, false, &plan));
    EXPECT_FALSE(PlanAttachMenu(0x900, true, kMenuAttach, kMenuKindPopup, false, &plan));
    EXPECT_EQ(ListedMenuKind(0x900), -1);
    // One already there is still taken again.
    EXPECT_TRUE(PlanAttachMenu(0x100, true, kMenuAttach, kMenuKindPopup, false, &plan));
    // Removes the entry at index 2. Those before it stay, so index 1 is still 0x101; those after
    // it move down by one, so index 2 becomes 0x103 and the last handle ends up at kMaxListedMenus
    // - 2.
    ASSERT_TRUE(PlanAttachMenu(0x102, true, kMenuDetach, kMenuKindPopup, false, &plan));
    ASSERT_EQ(g_MenuSkin.ListCount, kMaxListedMenus - 1);
    EXPECT_EQ(g_MenuSkin.List[1].Menu, 0x101u);
    EXPECT_EQ(g_MenuSkin.List[2].Menu, 0x103u);
    EXPECT_EQ(g_MenuSkin.List[kMaxListedMenus - 2].Menu, 0x100u + kMaxListedMenus - 1);
    // The same menu that was refused above fits now that one place is free.
    EXPECT_TRUE(PlanAttachMenu(0x900, true, kMenuAttach, kMenuKindPopupToo, false, &plan));
    EXPECT_EQ(ListedMenuKind(0x900), kMenuKindPopupToo);
}

// MenuFrameDue remembers things between calls, so the steps form one sequence and their order
// matters. A full draw brings a frame if the menu differs from the last one drawn or if a
// selection was noted since. The last step shows that only the latest menu counts: 0x100 was drawn
// before, but 0x200 came in between, so its frame is due again.
TEST(MenuFrame, DrawnOncePerOpeningUntilTheSelectionMoves) {
    ResetMenuSkin(kFont, kSystem);
    constexpr uint32_t kEntire = 1, kSelect = kDrawActionSelect;
    struct Step {
        uintptr_t Menu;
        uint32_t Action;
        bool Due;
    };
    const Step steps[] = {
        {0x100, kEntire, true},  // the menu opens: its first item brings the frame
        {0x100, kEntire, false}, // the other items of the same painting
        {0x100, kEntire, false},
        {0x100, kSelect, false}, // the selection moves: noted, no frame
        {0x100, kSelect, false},
        {0x100, kEntire, true},  // opened again after a selection: a new frame
        {0x100, kEntire, false}, // closed and opened again without one: none
        {0x200, kEntire, true},  // another menu
        {0x100, kEntire, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(MenuFrameDue(steps[i].Menu, steps[i].Action), steps[i].Due) << "step " << i;
}

TEST(MenuGradient, ChannelsRoundToTheNearestAndNeverReachTheEnd) {
    struct Case {
        int32_t Start, End, Step, Steps, Expected;
    };
    // It is the resulting channel that is rounded, not the distance from the start. In the second
    // case green is 225 - 12.5 = 212.5, which gives 212; rounding the 12.5 to 12 first would have
    // given 213.
    const Case cases[] = {
        {Rgb(230, 225, 250), Rgb(205, 200, 225), 0, 24, Rgb(230, 225, 250)},
        // 25 * 12 / 24 = 12.5 below each start: 217.5, 212.5, 237.5; halves go to even.
        {Rgb(230, 225, 250), Rgb(205, 200, 225), 12, 24, Rgb(218, 212, 238)},
        // 25 * 23 / 24 = 23.958...: the last row stops short of the end colour.
        {Rgb(230, 225, 250), Rgb(205, 200, 225), 23, 24, Rgb(206, 201, 226)},
        // 25 * 1 / 3 = 8.33 down, 8.33 up.
        {Rgb(100, 0, 0), Rgb(75, 25, 0), 1, 3, Rgb(92, 8, 0)},
        {Rgb(100, 0, 0), Rgb(75, 25, 0), 2, 3, Rgb(83, 17, 0)},
        {Rgb(230, 230, 230), Rgb(230, 230, 230), 21, 22, Rgb(230, 230, 230)},
        {Rgb(0, 0, 255), Rgb(255, 255, 0), 1, 2, Rgb(128, 128, 128)}, // 127.5 -> 128
        {Rgb(0, 0, 0), Rgb(255, 255, 255), 1, 2, Rgb(128, 128, 128)},
        {Rgb(0, 0, 0), Rgb(5, 5, 5), 1, 2, Rgb(2, 2, 2)}, // 2.5 -> 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientColor(c.Start, c.End, c.Step, c.Steps), c.Expected)
            << std::hex << c.Start << " " << c.End << std::dec << " " << c.Step << "/" << c.Steps;
    // Zero steps must return the start colour instead of dividing by zero.
    EXPECT_EQ(GradientColor(Rgb(1, 2, 3), Rgb(9, 9, 9), 0, 0), Rgb(1, 2, 3)); // no steps
}

// Unscaled, the column width picks the size, with 24, 32, 48 and 64 starting at widths 26, 38, 50
// and 70. The item must be at least as high as that limit, otherwise the size drops straight to 16
// and not to the next smaller one: 70 x 69 gives 16, although 50 x 50 already gives 48.
TEST(MenuIcons, PositionsAndSizes) {
    struct Case {
        int32_t ColumnWidth, ItemHeight;
        bool Scale;
        IconPlace Expected; // for x = 100, top = 50
    };
    // Expected reads size, left, top. Unscaled, left is x - (W/2 + 12, 16, 20, 28 or 38) and top
    // is 50 + H/2 - (8, 12, 18, 22 or 36) for sizes 16, 24, 32, 48 and 64. These are amounts per
    // size, not always half of it: a 64 icon in a 70 high item starts at 50 + 35 - 36, one pixel
    // above the item. The halves are integer divisions, also when scaled: for S = -1, S/2 is 0, so
    // top is 50 + 2 + 1.
    const Case cases[] = {
        {22, 26, false, {16, 100 - 23, 50 + 5}}, // the tray menu: x - 23 = the item's left + 3
        {22, 5, false, {16, 100 - 23, 50 - 6}},  // a separator
        {26, 25, false, {16, 100 - 25, 50 + 4}}, // wide enough, too low for 24
        {26, 26, false, {24, 100 - 29, 50 + 1}},
        {37, 40, false, {24, 100 - 34, 50 + 8}},
        {38, 38, false, {32, 100 - 39, 50 + 1}},
        {50, 50, false, {48, 100 - 53, 50 + 3}},
        {69, 80, false, {48, 100 - 62, 50 + 18}},
        {70, 70, false, {64, 100 - 73, 50 - 1}},
        {70, 69, false, {16, 100 - 47, 50 + 26}},
        // scaled: S = min - 5; left x - (W/2 + round(S/1.7 + 3)); top + (H/2 - (S/2 - 1))
        {22, 26, true, {17, 100 - (11 + 13), 50 + 6}}, // 17/1.7 + 3 = 13
        {30, 40, true, {25, 100 - (15 + 18), 50 + 9}}, // 25/1.7 + 3 = 17.7 -> 18
        {22, 4, true, {-1, 100 - (11 + 2), 50 + 3}},   // -1/1.7 + 3 = 2.41 -> 2
    };
    for (const Case& c : cases) {
        // The fixed x = 100 and top = 50 make the expected values readable as offsets. An item
        // lower than 5 pixels gives a negative scaled size, which is returned as it is and not
        // raised to zero.
        const IconPlace p = MenuIconPlace(c.ColumnWidth, c.ItemHeight, c.Scale, 100, 50);
        EXPECT_EQ(p.Size, c.Expected.Size) << c.ColumnWidth << "x" << c.ItemHeight << c.Scale;
        EXPECT_EQ(p.Left, c.Expected.Left) << c.ColumnWidth << "x" << c.ItemHeight << c.Scale;
        EXPECT_EQ(p.Top, c.Expected.Top) << c.ColumnWidth << "x" << c.ItemHeight << c.Scale;
    }
}

} // namespace
