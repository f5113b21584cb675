#include "ui/menuskin/menu_style.h"

namespace {

// Preset 5: lilac selection on light grey, the tray menu's scheme.
constexpr MenuStyle LilacPreset() {
    // The fonts are not assigned below; FillMenuPreset adds them after copying the preset.
    MenuStyle s{};
    s.BarHotTop = MenuRgb(255, 255, 255);
    s.BarHotBottom = MenuRgb(205, 200, 225);
    // Top and bottom differ here, so the highlight is shaded. The open colours below are equal,
    // which makes a gradient between them one flat colour.
    s.BarOpenTop = MenuRgb(232, 232, 232);
    s.BarOpenBottom = MenuRgb(232, 232, 232);
    s.BarHotFrame = MenuRgb(129, 129, 129);
    s.BarOpenFrame = MenuRgb(120, 116, 86);
    s.BarBack = MenuRgb(221, 221, 221);
    s.BarHotText = 0;
    s.BarText = 0;
    s.BarOpenText = 0;
    s.BarOpenAsTab = 1;
    s.SelTop = MenuRgb(230, 225, 250);
    s.SelBottom = MenuRgb(205, 200, 225);
    s.MenuFrame = MenuRgb(129, 129, 129);
    s.BarOpenShadow = 0;
    s.SelFrame = MenuRgb(107, 94, 165);
    s.ItemBack = MenuRgb(243, 243, 243);
    s.SelText = 0;
    s.ItemText = 0;
    s.SelAccelText = 0;
    s.ItemAccelText = 0;
    s.SeparatorColor = MenuRgb(180, 180, 180);
    s.ItemPadding = 8;
    s.IconColumnWidth = 22;
    s.ScaleIcons = 0;
    s.ColumnLeft = MenuRgb(230, 230, 230);
    s.ColumnRight = MenuRgb(230, 230, 230);
    s.CheckSel = MenuRgb(255, 255, 255);
    s.CheckNormal = 0;
    s.CheckSelDisabled = MenuRgb(170, 159, 193);
    s.CheckDisabled = MenuRgb(170, 159, 193);
    // All eight box and frame colours are none, so the check mark stands alone in every state.
    s.CheckBoxSel = kMenuColorNone;
    s.CheckBoxNormal = kMenuColorNone;
    s.CheckBoxSelDisabled = kMenuColorNone;
    s.CheckBoxDisabled = kMenuColorNone;
    s.CheckFrameSel = kMenuColorNone;
    s.CheckFrameNormal = kMenuColorNone;
    s.CheckFrameSelDisabled = kMenuColorNone;
    s.CheckFrameDisabled = kMenuColorNone;
    return s;
}

// The other fixed schemes are each made of a small palette.
struct Palette {
    // The palettes below fill these fields by position. Nearly all are int32_t, so a swapped or
    // misplaced colour still compiles; a new field must be added at the same place in each
    // palette.
    int32_t BarBack, BarText;
    int32_t BarHotTop, BarHotBottom, BarOpenTop, BarOpenBottom, BarFrame;
    uint8_t BarOpenShadow;
    int32_t SelTop, SelBottom, SelFrame, SelText;
    int32_t ItemBack, ItemText, Separator, ColumnLeft, ColumnRight, MenuFrame;
    int32_t Check, CheckDisabled, CheckBox; // CheckBox -1: neither fill nor frame
    uint8_t IconColumnWidth;
};

// Spreads the palette over the style: where the palette has one colour for several states, they
// all receive it. Item padding, tab shape and icon scaling are the same for all palettes.
constexpr MenuStyle FromPalette(const Palette& p) {
    MenuStyle s{};
    s.BarHotTop = p.BarHotTop;
    s.BarHotBottom = p.BarHotBottom;
    s.BarOpenTop = p.BarOpenTop;
    s.BarOpenBottom = p.BarOpenBottom;
    // The hot and the open bar item share one frame colour, and the three bar text states below
    // share one text colour.
    s.BarHotFrame = p.BarFrame;
    s.BarOpenFrame = p.BarFrame;
    s.BarBack = p.BarBack;
    s.BarHotText = p.BarText;
    s.BarText = p.BarText;
    s.BarOpenText = p.BarText;
    s.BarOpenAsTab = 1;
    s.SelTop = p.SelTop;
    s.SelBottom = p.SelBottom;
    s.MenuFrame = p.MenuFrame;
    s.BarOpenShadow = p.BarOpenShadow;
    s.SelFrame = p.SelFrame;
    s.ItemBack = p.ItemBack;
    s.SelText = p.SelText;
    s.ItemText = p.ItemText;
    // Accelerator texts have no palette colour of their own and follow the item text beside them.
    s.SelAccelText = p.SelText;
    s.ItemAccelText = p.ItemText;
    s.SeparatorColor = p.Separator;
    s.ItemPadding = 8;
    s.IconColumnWidth = p.IconColumnWidth;
    s.ScaleIcons = 0;
    s.ColumnLeft = p.ColumnLeft;
    s.ColumnRight = p.ColumnRight;
    // A selected item's check mark takes the selection's text colour; Check applies only to
    // unselected items. In kGraphite that gives white when selected and 230 grey otherwise.
    s.CheckSel = p.SelText;
    s.CheckNormal = p.Check;
    s.CheckSelDisabled = p.CheckDisabled;
    s.CheckDisabled = p.CheckDisabled;
    s.CheckBoxSel = p.CheckBox;
    s.CheckBoxNormal = p.CheckBox;
    // Disabled items never get a box fill, but they keep the frame chosen below if the palette has
    // a box.
    s.CheckBoxSelDisabled = kMenuColorNone;
    s.CheckBoxDisabled = kMenuColorNone;
    // The frame depends on the fill: kBlue has a box colour, so its frames take SelFrame (0, 0,
    // 128), while kSilver has none and gets no frames.
    const int32_t checkFrame = p.CheckBox == kMenuColorNone ? kMenuColorNone : p.SelFrame;
    s.CheckFrameSel = checkFrame;
    s.CheckFrameNormal = checkFrame;
    s.CheckFrameSelDisabled = checkFrame;
    s.CheckFrameDisabled = checkFrame;
    return s;
}

// clang-format off
constexpr Palette kBlue = {
    MenuRgb(216, 228, 248), 0,                                          // bar back, text
    MenuRgb(255, 244, 204), MenuRgb(255, 214, 154),                     // bar hot
    MenuRgb(227, 239, 255), MenuRgb(147, 181, 231), MenuRgb(0, 0, 128), // bar open, frame
    1,                                                                  // open tab shadow
    MenuRgb(255, 238, 194), MenuRgb(255, 214, 154), MenuRgb(0, 0, 128), 0, // selection
    MenuRgb(246, 246, 246), 0, MenuRgb(106, 140, 203),                  // items, separator
    MenuRgb(227, 239, 255), MenuRgb(135, 173, 228), MenuRgb(0, 45, 150), // column, frame
    0, MenuRgb(141, 141, 141), MenuRgb(255, 192, 111),                  // check
    22,                                                                 // icon column
};
// ResetMenuSkin starts with this scheme. With no box colour, its check marks have neither fill nor
// frame.
constexpr Palette kSilver = {
    MenuRgb(224, 224, 224), 0,
    MenuRgb(255, 255, 255), MenuRgb(210, 210, 210),
    MenuRgb(240, 240, 240), MenuRgb(240, 240, 240), MenuRgb(110, 110, 110),
    0,
    MenuRgb(250, 250, 250), MenuRgb(200, 200, 205), MenuRgb(110, 110, 120), 0,
    MenuRgb(248, 248, 248), 0, MenuRgb(170, 170, 170),
    MenuRgb(250, 250, 250), MenuRgb(215, 215, 215), MenuRgb(110, 110, 110),
    0, MenuRgb(160, 160, 160), kMenuColorNone,
    20, // applied at initialisation: keeps the starting column width
};
// The check colour (60, 90, 20) shows on unselected items only; selected ones use the selection
// text, here black.
constexpr Palette kOlive = {
    MenuRgb(236, 240, 220), 0,
    MenuRgb(255, 255, 230), MenuRgb(196, 214, 160),
    MenuRgb(250, 250, 240), MenuRgb(250, 250, 240), MenuRgb(96, 128, 56),
    0,
    MenuRgb(232, 244, 210), MenuRgb(188, 214, 140), MenuRgb(96, 128, 56), 0,
    MenuRgb(250, 251, 245), 0, MenuRgb(160, 180, 120),
    MenuRgb(244, 247, 232), MenuRgb(214, 224, 186), MenuRgb(120, 140, 90),
    MenuRgb(60, 90, 20), MenuRgb(150, 160, 130), MenuRgb(214, 230, 180),
    22,
};
// The dark scheme: its text colours must be given explicitly, as the 0 used for text elsewhere
// would be black on dark grey.
constexpr Palette kGraphite = {
    MenuRgb(64, 64, 64), MenuRgb(230, 230, 230),
    MenuRgb(110, 110, 110), MenuRgb(80, 80, 80),
    MenuRgb(50, 50, 50), MenuRgb(50, 50, 50), MenuRgb(20, 20, 20),
    1,
    MenuRgb(100, 110, 130), MenuRgb(70, 80, 100), MenuRgb(140, 160, 200), MenuRgb(255, 255, 255),
    MenuRgb(45, 45, 48), MenuRgb(230, 230, 230), MenuRgb(90, 90, 90),
    MenuRgb(60, 60, 64), MenuRgb(60, 60, 64), MenuRgb(20, 20, 20),
    MenuRgb(230, 230, 230), MenuRgb(120, 120, 120), kMenuColorNone,
    22,
};
// Both column colours are equal, so the icon column is flat, unlike the shaded columns of kBlue,
// kSilver and kOlive.
constexpr Palette kSand = {
    MenuRgb(240, 236, 226), 0,
    MenuRgb(255, 250, 235), MenuRgb(250, 215, 160),
    MenuRgb(245, 242, 235), MenuRgb(245, 242, 235), MenuRgb(160, 110, 40),
    0,
    MenuRgb(255, 240, 210), MenuRgb(250, 210, 150), MenuRgb(180, 120, 40), 0,
    MenuRgb(252, 250, 245), 0, MenuRgb(215, 180, 130),
    MenuRgb(245, 238, 222), MenuRgb(245, 238, 222), MenuRgb(150, 130, 100),
    MenuRgb(140, 80, 0), MenuRgb(180, 165, 140), MenuRgb(255, 228, 180),
    22,
};
// clang-format on

// Presets 1 on; preset 0 is made at run time of the system's colours.
constexpr MenuStyle kFixedPresets[kMenuPresetCount - 1] = {
    FromPalette(kBlue),     FromPalette(kSilver), FromPalette(kOlive),
    FromPalette(kGraphite), LilacPreset(),        FromPalette(kSand),
};

MenuStyle SystemPreset(const MenuSystemColors& c) {
    MenuStyle s{};
    // Both ends of every gradient get the same system colour, so highlights come out flat.
    s.BarHotTop = s.BarHotBottom = s.BarOpenTop = s.BarOpenBottom = c.Highlight;
    s.SelTop = s.SelBottom = c.Highlight;
    // Frames and item background share the menu colour, so a frame does not stand out from the
    // items around it.
    s.BarHotFrame = s.BarOpenFrame = s.SelFrame = s.ItemBack = c.Menu;
    s.ColumnLeft = s.ColumnRight = c.Menu;
    s.CheckBoxSel = s.CheckBoxNormal = s.CheckBoxSelDisabled = s.CheckBoxDisabled = c.Menu;
    s.CheckFrameSel = s.CheckFrameNormal = s.CheckFrameSelDisabled = s.CheckFrameDisabled = c.Menu;
    s.BarHotText = s.BarOpenText = s.SelText = s.SelAccelText = c.HighlightText;
    s.ItemText = s.ItemAccelText = c.MenuText;
    s.CheckSelDisabled = s.CheckDisabled = c.GrayText;
    // Check marks are black even on a selected item, where the text takes HighlightText; the check
    // box colour there is the menu colour, not the highlight.
    s.BarText = s.CheckSel = s.CheckNormal = 0;
    // These three get no colour at all rather than a system one.
    s.BarBack = s.MenuFrame = s.SeparatorColor = kMenuColorNone;
    s.BarOpenAsTab = s.BarOpenShadow = s.ScaleIcons = 0;
    s.ItemPadding = 8;
    s.IconColumnWidth = 22;
    return s;
}

} // namespace

bool FillMenuPreset(int32_t preset, const MenuSystemColors& system, MenuFontHandle menuFont,
                    MenuStyle* style) {
    if (preset < 0 || preset >= kMenuPresetCount || style == nullptr)
        return false;
    *style = preset == kMenuPresetSystem ? SystemPreset(system) : kFixedPresets[preset - 1];
    style->ItemFont = menuFont;
    style->BarFont = menuFont;
    return true;
}
