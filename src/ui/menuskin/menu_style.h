#pragma once
// The style record of the owner-drawn menu renderer and its built-in presets.
// Portable: colours are Win32 colour values (0x00BBGGRR) held in signed 32-bit
// fields so that -1 can mean "not set"; fonts are GDI font handles the Win32
// side casts back.

#include <cstdint>

using MenuFontHandle = void*;

constexpr int32_t kMenuColorNone = -1;

constexpr int32_t MenuRgb(int32_t r, int32_t g, int32_t b) {
    return r | (g << 8) | (b << 16);
}

// Fields in this order; Bar* fields concern the items of a window's menu bar.
struct MenuStyle {
    int32_t BarHotTop;     // menu-bar item under the mouse: gradient top
    int32_t BarHotBottom;  // same, gradient bottom
    int32_t BarOpenTop;    // menu-bar item whose menu is open: gradient top
    int32_t BarOpenBottom; // same, gradient bottom
    int32_t BarHotFrame;
    int32_t BarOpenFrame;
    int32_t BarBack; // -1: the system's button face, no band painted
    int32_t BarHotText;
    int32_t BarText;
    int32_t BarOpenText;
    uint8_t BarOpenAsTab; // 1: the open bar item has no bottom line
    int32_t SelTop;       // selected item: gradient top
    int32_t SelBottom;    // selected item: gradient bottom
    int32_t MenuFrame;    // border around a popup menu window; -1: none
    uint8_t BarOpenShadow;
    int32_t SelFrame;
    int32_t ItemBack; // unselected items and separators
    int32_t SelText;
    int32_t ItemText;
    int32_t SelAccelText;   // the text after a tab, selected item
    int32_t ItemAccelText;  // the same, unselected items
    int32_t SeparatorColor; // -1: a sunken 3D edge instead of a line
    uint8_t ItemPadding;    // added to the text height
    uint8_t IconColumnWidth;
    uint8_t ScaleIcons; // 1: icons scaled to the item
    int32_t ColumnLeft; // icon column gradient, left edge
    int32_t ColumnRight;
    MenuFontHandle ItemFont;
    MenuFontHandle BarFont;
    int32_t CheckSel; // check mark colours by item state
    int32_t CheckNormal;
    int32_t CheckSelDisabled;
    int32_t CheckDisabled;
    int32_t CheckBoxSel; // check box fill by state; -1: no fill
    int32_t CheckBoxNormal;
    int32_t CheckBoxSelDisabled;
    int32_t CheckBoxDisabled;
    int32_t CheckFrameSel; // check box frame by state; -1: no frame
    int32_t CheckFrameNormal;
    int32_t CheckFrameSelDisabled;
    int32_t CheckFrameDisabled;
};

// The system colours preset 0 is made of (GetSysColor of COLOR_HIGHLIGHT,
// COLOR_MENU, COLOR_HIGHLIGHTTEXT, COLOR_MENUTEXT, COLOR_GRAYTEXT).
struct MenuSystemColors {
    int32_t Highlight;
    int32_t Menu;
    int32_t HighlightText;
    int32_t MenuText;
    int32_t GrayText;
};

// The style presets: 0 of the system's colours, the others fixed.
enum MenuPreset : int32_t {
    kMenuPresetSystem = 0,
    kMenuPresetBlue = 1,
    kMenuPresetSilver = 2,
    kMenuPresetOlive = 3,
    kMenuPresetGraphite = 4,
    kMenuPresetLilac = 5, // the tray menu's
    kMenuPresetSand = 6,
};
constexpr int32_t kMenuPresetCount = kMenuPresetSand + 1;

// Fills every field of *style with preset `preset` (0..6), both fonts with
// `menuFont`. Returns false and leaves *style untouched for other numbers.
bool FillMenuPreset(int32_t preset, const MenuSystemColors& system, MenuFontHandle menuFont,
                    MenuStyle* style);
