// The tray menu's items measured and painted by MenuSkin into memory device
// contexts, with the style the program sets up, and the pixels read back.

#include "app/win32/tray_menu_skin.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "ui/menuskin/menu_geometry.h"
#include "ui/menuskin/win32/menu_skin.h"

#include "menuskin_pixels.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace menuskin_test;

// The expected colours are written out here, not read back from MenuStyle, so a style that comes
// out differently fails the pixel tests. MenuRgb puts red in the low byte, as a COLORREF does.
constexpr int32_t kColumn = MenuRgb(230, 230, 230);
constexpr int32_t kBack = MenuRgb(243, 243, 243);
constexpr int32_t kSelTop = MenuRgb(230, 225, 250);
constexpr int32_t kSelBottom = MenuRgb(205, 200, 225);
constexpr int32_t kSelFrame = MenuRgb(107, 94, 165);
constexpr int32_t kSeparator = MenuRgb(181, 136, 206);
constexpr int32_t kWhite = MenuRgb(255, 255, 255);

// Solid colours of the stand-ins for images 3, 11, 7, 8 and 10.
constexpr int32_t kStatisticsIcon = MenuRgb(200, 120, 0);
constexpr int32_t kConnectionsIcon = MenuRgb(0, 150, 150);
constexpr int32_t kSettingsIcon = MenuRgb(255, 0, 0);
constexpr int32_t kExitIcon = MenuRgb(0, 160, 0);
constexpr int32_t kAboutIcon = MenuRgb(0, 0, 255);

// These ids tie the menus, the measuring and the drawing together. The separator is appended with
// id 0, which lets the helpers look it up by id like a command.
constexpr UINT kSettings = 1, kStatistics = 2, kExit = 3, kAbout = 5, kConnections = 6,
               kSeparatorId = 0;
// They differ from the tray's ids because a measure request names an item by id alone.
constexpr UINT kOpen = 20, kChecked = 21; // items of a second menu

// Plain average of the three channels in whole numbers: (243, 243, 243) gives 243 and black gives
// 0.
int Luminance(int32_t c) {
    return ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
}

// Extent of the pixels of a colour (or darker than `dark`, when given).
struct Box {
    // The limits start inside out, so the first match sets all four and a search without a match
    // leaves Right at -1. Right and Bottom are inclusive: a 16-pixel icon starting at column 3 has
    // Right 18.
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
    bool Empty() const { return Right < 0; }
};

// Scans the full height of columns [x0, x1). The canvas does not check coordinates, so both limits
// must lie within its width.
template <class Match> Box Find(const Canvas& c, int x0, int x1, Match match) {
    Box b;
    for (int y = 0; y < c.Height; ++y)
        for (int x = x0; x < x1; ++x)
            if (match(c.At(x, y))) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}

// The window, the menus and the skin's style are set up once and shared by the whole suite. Each
// test paints on canvases of its own, but a change to the style or an attached menu carries over
// to later tests unless it is undone.
class MenuSkinPaint : public ::testing::Test {
  protected:
    static HWND Owner;
    static HMENU Tray;
    static HMENU Other; // a tab, a checked item; attached as kind 2
    static int ItemWidth;

    static void SetUpTestSuite() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MenuSkinPaintOwner";
        RegisterClassA(&wc);
        // The window is created without WS_VISIBLE. It serves as the window argument of
        // MenuSkinCallback and as the source of a device context for measuring text.
        Owner = CreateWindowExA(0, wc.lpszClassName, "", WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
        // The images are registered before SkinTrayMenu runs, because the tray's items end up
        // carrying these handles as their item data.
        win32::RegisterImage(platform::kImageStatistics, SolidIcon(kStatisticsIcon));
        win32::RegisterImage(platform::kImageConnections, SolidIcon(kConnectionsIcon));
        win32::RegisterImage(platform::kImageSettings, SolidIcon(kSettingsIcon));
        win32::RegisterImage(platform::kImageExit, SolidIcon(kExitIcon));
        win32::RegisterImage(platform::kImageAbout, SolidIcon(kAboutIcon));

        Tray = CreatePopupMenu();
        AppendMenuA(Tray, MF_STRING, kStatistics, "Статистика");
        AppendMenuA(Tray, MF_STRING, kConnections, "Подключения…");
        AppendMenuA(Tray, MF_STRING, kSettings, "Настройки");
        AppendMenuA(Tray, MF_STRING, kAbout, "О программе");
        AppendMenuA(Tray, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(Tray, MF_STRING, kExit, "Выход");
        Other = CreatePopupMenu();
        AppendMenuA(Other, MF_STRING, kOpen, "Открыть\tCtrl+O");
        AppendMenuA(Other, MF_STRING, kChecked, "Отметка");

        InitMenuSkin();
        SkinTrayMenu(Tray);
        AttachMenu(Other, kMenuAttach, kMenuKindPopupToo, nullptr);
        ItemWidth = 160;
    }

    // Looks the item up by command id, not by position. The structure is zeroed first, so an item
    // without data gives 0.
    static ULONG_PTR ItemData(HMENU menu, UINT id) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        GetMenuItemInfoA(menu, id, FALSE, &info);
        return info.dwItemData;
    }

    // Sends the request a menu's owner window gets. MEASUREITEMSTRUCT has no field for the menu,
    // so the skin must find the item from its id. The answer comes back in the same structure.
    static SIZE Measure(UINT id) {
        MEASUREITEMSTRUCT m = {};
        m.CtlType = ODT_MENU;
        m.itemID = id;
        MenuSkinCallback(Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
        return SIZE{static_cast<LONG>(m.itemWidth), static_cast<LONG>(m.itemHeight)};
    }

    // Measures in the item font of the style in force at the time of the call, so the result
    // follows a SetMenuStyle. GetTextExtentPoint32 does not expand tabs: a tab counts as a
    // character of the font.
    static SIZE TextExtent(const char* text) {
        MenuStyle style;
        GetMenuStyle(&style);
        HDC dc = GetDC(Owner);
        HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(style.ItemFont));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        // The old font goes back in before the release, so the window's context does not keep the
        // style's font selected.
        SelectObject(dc, old);
        ReleaseDC(Owner, dc);
        return size;
    }

    // Paints an item as the menu window would, at the top of the canvas.
    static void Draw(Canvas& c, HMENU menu, UINT id, UINT state, UINT type = ODT_MENU,
                     int left = 0) {
        DRAWITEMSTRUCT d = {};
        d.CtlType = type;
        d.itemID = id;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        // For a menu item, hwndItem carries the menu handle. This is how the skin can tell apart
        // two menus that hold the same id.
        d.hwndItem = reinterpret_cast<HWND>(menu);
        d.hDC = c.Dc;
        // The item runs from `left` to the canvas's right edge, so a canvas 163 wide with `left` 3
        // gives an item 160 wide.
        d.rcItem = {left, 0, c.Width, c.Height};
        d.itemData = ItemData(menu, id);
        MenuSkinCallback(Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    }

    static int TextItemHeight() { return Measure(kSettings).cy; }

    // A text drawn alone in the item font on the item background: what the
    // painter's pixels there must be.
    static void DrawAlone(Canvas& c, const char* text, RECT rect, UINT flags, int32_t color) {
        // The whole canvas is filled first, icon column included, so a comparison with a painted
        // item makes sense only to the right of that column.
        const RECT all = {0, 0, c.Width, c.Height};
        HBRUSH back = CreateSolidBrush(static_cast<COLORREF>(kBack));
        FillRect(c.Dc, &all, back);
        DeleteObject(back);
        MenuStyle style;
        GetMenuStyle(&style);
        DrawTextOver(c, static_cast<HFONT>(style.ItemFont), text, rect, flags, color);
    }

    // Every pixel of columns [x0, x1) equal in both.
    static void ExpectSamePixels(const Canvas& got, const Canvas& want, int x0, int x1) {
        // Both canvases must have the same height and reach x1. A failed ASSERT leaves this helper
        // at the first differing pixel, but the calling test goes on.
        for (int y = 0; y < got.Height; ++y)
            for (int x = x0; x < x1; ++x)
                ASSERT_EQ(Hex(got.At(x, y)), Hex(want.At(x, y))) << x << "," << y;
    }
};

HWND MenuSkinPaint::Owner;
HMENU MenuSkinPaint::Tray;
HMENU MenuSkinPaint::Other;
int MenuSkinPaint::ItemWidth;

TEST_F(MenuSkinPaint, TheProgramsSetUpLeavesItsStyle) {
    MenuStyle s;
    GetMenuStyle(&s);
    EXPECT_EQ(s.SeparatorColor, kSeparator);
    EXPECT_EQ(s.CheckNormal, MenuRgb(130, 20, 144));
    EXPECT_EQ(s.SelTop, kSelTop);
    // The other tests build on this width: the column is 0 to 21, and labels start four pixels
    // after it, at 26.
    EXPECT_EQ(s.IconColumnWidth, 22);
    EXPECT_NE(s.ItemFont, nullptr); // the system menu font
    EXPECT_EQ(s.ItemFont, s.BarFont);
    // The set-up registers the icons under platform's names, while the numbers stand here as
    // literals, so this also ties each name to its number.
    EXPECT_EQ(ItemData(Tray, kStatistics), reinterpret_cast<ULONG_PTR>(win32::ImageHandle(3)));
    EXPECT_EQ(ItemData(Tray, kConnections), reinterpret_cast<ULONG_PTR>(win32::ImageHandle(11)));
    EXPECT_EQ(ItemData(Tray, kSettings), reinterpret_cast<ULONG_PTR>(win32::ImageHandle(7)));
    EXPECT_EQ(ItemData(Tray, kExit), reinterpret_cast<ULONG_PTR>(win32::ImageHandle(8)));
    EXPECT_EQ(ItemData(Tray, kAbout), reinterpret_cast<ULONG_PTR>(win32::ImageHandle(10)));
    EXPECT_EQ(ItemData(Tray, kSeparatorId), 0u);
}

// The expected sizes are built from the text's own extent, so they hold in whatever font the
// system gives. A text of 60 x 15 must measure 92 x 23: the label starts at 26, which leaves 6
// pixels after it.
TEST_F(MenuSkinPaint, MeasuredSizes) {
    struct Item {
        UINT Id;
        const char* Text;
    };
    const Item items[] = {{kStatistics, "Статистика"},
                          {kConnections, "Подключения…"},
                          {kSettings, "Настройки"},
                          {kAbout, "О программе"},
                          {kExit, "Выход"},
                          {kOpen, "Открыть\tCtrl+O"}}; // the tab and the shortcut included
    for (const Item& i : items) {
        const SIZE text = TextExtent(i.Text);
        // TextExtent returns zeros when measuring fails, and the sums below would then say nothing
        // about the text.
        ASSERT_GT(text.cx, 0) << i.Text;
        const SIZE item = Measure(i.Id);
        EXPECT_EQ(item.cx, text.cx + 32) << i.Text;
        EXPECT_EQ(item.cy, text.cy + 8) << i.Text;
    }
    // The whole string is wider than its two halves together, so the tab adds width of its own to
    // the item.
    EXPECT_GT(TextExtent("Открыть\tCtrl+O").cx, TextExtent("Открыть").cx + TextExtent("Ctrl+O").cx);
    const SIZE separator = Measure(kSeparatorId);
    EXPECT_EQ(separator.cx, 26);
    EXPECT_EQ(separator.cy, 5);
    // Neither the current menu nor any attached one has the item: a separator.
    const SIZE unknown = Measure(999);
    EXPECT_EQ(unknown.cx, 26);
    EXPECT_EQ(unknown.cy, 5);
}

TEST_F(MenuSkinPaint, AnUnselectedItemHasTheIconColumnTheIconAndTheText) {
    const int h = TextItemHeight();
    Canvas c(ItemWidth, h);
    Draw(c, Tray, kSettings, 0);
    // The 16-pixel icon is centred in whole numbers: with h = 23 it starts at 11 - 8 = 3 and
    // covers rows 3 to 18. Across, it leaves three pixels of the 22 free on either side.
    const int iconTop = h / 2 - 8;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 22; ++x) {
            const bool icon = x >= 3 && x < 19 && y >= iconTop && y < iconTop + 16;
            ASSERT_EQ(Hex(c.At(x, y)), Hex(icon ? kSettingsIcon : kColumn)) << x << "," << y;
        }
        // The gap between the column and the label stays free of ink.
        for (int x = 22; x < 26; ++x)
            ASSERT_EQ(Hex(c.At(x, y)), Hex(kBack)) << x << "," << y;
        ASSERT_EQ(Hex(c.At(ItemWidth - 1, y)), Hex(kBack)) << y;
    }
    for (int x = 22; x < ItemWidth; ++x) {
        ASSERT_EQ(Hex(c.At(x, 0)), Hex(kBack)) << x; // framed in the background colour
        ASSERT_EQ(Hex(c.At(x, h - 1)), Hex(kBack)) << x;
    }
    const Box text = Find(c, 22, ItemWidth, [](int32_t p) { return p != kBack; });
    ASSERT_FALSE(text.Empty());
    EXPECT_GE(text.Left, 26);
    // Right is inclusive, so this allows ink one pixel beyond the text's advance width, where a
    // glyph or its smoothing may reach.
    EXPECT_LT(text.Right, 26 + TextExtent("Настройки").cx + 1);
    // The label four pixels after the icon column, vertically centred.
    MenuStyle style;
    GetMenuStyle(&style);
    Canvas want(ItemWidth, h);
    DrawAlone(want, "Настройки", {26, 0, ItemWidth, h}, 0, style.ItemText);
    ExpectSamePixels(c, want, 22, ItemWidth);
    // Smoothed text has many shades between black and the background, so it is enough that some
    // pixels are nearly black.
    const Box black = Find(c, 22, ItemWidth, [](int32_t p) { return Luminance(p) < 40; });
    EXPECT_FALSE(black.Empty()) << "black text";
}

TEST_F(MenuSkinPaint, EveryCommandShowsItsOwnIcon) {
    const struct {
        UINT Id;
        int32_t Icon;
    } items[] = {{kStatistics, kStatisticsIcon},
                 {kConnections, kConnectionsIcon},
                 {kSettings, kSettingsIcon},
                 {kExit, kExitIcon},
                 {kAbout, kAboutIcon}};
    const int h = TextItemHeight();
    for (const auto& i : items) {
        Canvas c(ItemWidth, h);
        Draw(c, Tray, i.Id, 0);
        const Box icon = Find(c, 0, 22, [&](int32_t p) { return p == i.Icon; });
        EXPECT_EQ(icon.Left, 3) << i.Id;
        EXPECT_EQ(icon.Right, 18) << i.Id;
        EXPECT_EQ(icon.Bottom - icon.Top, 15) << i.Id;
    }
}

// The frame takes the outermost pixel on each side, which leaves h - 2 rows for the gradient.
// Canvas row y is therefore step y - 1.
TEST_F(MenuSkinPaint, TheSelectedItemIsAFramedGradientOverTheFullWidth) {
    const int h = TextItemHeight();
    Canvas c(ItemWidth, h);
    Draw(c, Tray, kExit, ODS_SELECTED);
    for (int x = 0; x < ItemWidth; ++x) {
        ASSERT_EQ(Hex(c.At(x, 0)), Hex(kSelFrame)) << x;
        ASSERT_EQ(Hex(c.At(x, h - 1)), Hex(kSelFrame)) << x;
    }
    const int iconTop = h / 2 - 8;
    for (int y = 1; y < h - 1; ++y) {
        ASSERT_EQ(Hex(c.At(0, y)), Hex(kSelFrame)) << y;
        ASSERT_EQ(Hex(c.At(ItemWidth - 1, y)), Hex(kSelFrame)) << y;
        // The expected row comes from the skin's own GradientColor, so this test checks where each
        // step lands. The arithmetic is checked against written figures in the next test and
        // against the rule in MenuGradient.
        const int32_t row = GradientColor(kSelTop, kSelBottom, y - 1, h - 2);
        // These columns avoid the frame, the icon and the start of the label at 26. Columns 20 to
        // 22 and 25 show that the gradient crosses the edge of the icon column without a seam.
        for (int x : {1, 2, 19, 20, 21, 22, 25, ItemWidth - 3, ItemWidth - 2})
            ASSERT_EQ(Hex(c.At(x, y)), Hex(row)) << x << "," << y;
        const bool icon = y >= iconTop && y < iconTop + 16;
        for (int x = 3; x < 19; ++x)
            ASSERT_EQ(Hex(c.At(x, y)), Hex(icon ? kExitIcon : row)) << x << "," << y;
    }
    EXPECT_EQ(Hex(c.At(1, 1)), Hex(kSelTop));
    EXPECT_NE(Hex(c.At(1, h - 2)), Hex(kSelBottom)); // the end colour is never reached
}

TEST_F(MenuSkinPaint, TheSelectionGradientRoundsHalvesToEven) {
    // 26 high: 24 rows, each 25/24 darker; row 12 of the gradient is 12.5 below the top.
    Canvas c(ItemWidth, 26);
    Draw(c, Tray, kAbout, ODS_SELECTED);
    EXPECT_EQ(Hex(c.At(1, 1)), Hex(MenuRgb(230, 225, 250)));
    // Canvas row 13 is step 12, and each channel lands on a half: 217.5 goes up to 218, 212.5 down
    // to 212 and 237.5 up to 238. Rounding halves always up would give 213 for green.
    EXPECT_EQ(Hex(c.At(1, 13)), Hex(MenuRgb(218, 212, 238)));
    // Step 23 takes off 23 * 25 / 24 = 23.96, which leaves 206.04, 201.04 and 226.04.
    EXPECT_EQ(Hex(c.At(1, 24)), Hex(MenuRgb(206, 201, 226)));
}

TEST_F(MenuSkinPaint, TheSeparatorIsALilacLineOnItsThirdRow) {
    const SIZE size = Measure(kSeparatorId);
    Canvas c(ItemWidth, size.cy);
    Draw(c, Tray, kSeparatorId, 0);
    // The canvas takes its height from Measure, so this must hold before the loop reads five rows.
    ASSERT_EQ(c.Height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < ItemWidth; ++x) {
            // The icon column runs through the separator unbroken, and the line starts where the
            // labels do, at 26, and reaches the right edge.
            const int32_t want = x < 22 ? kColumn : (y == 2 && x >= 26) ? kSeparator : kBack;
            ASSERT_EQ(Hex(c.At(x, y)), Hex(want)) << x << "," << y;
        }
}

TEST_F(MenuSkinPaint, AShortcutAfterATabIsRightAlignedTenPixelsFromTheEdge) {
    const int h = Measure(kOpen).cy;
    Canvas c(200, h);
    Draw(c, Other, kOpen, 0);
    auto ink = [](int32_t p) { return p != kBack; };
    const Box all = Find(c, 22, 200, ink);
    ASSERT_FALSE(all.Empty());
    EXPECT_GE(all.Left, 26);
    EXPECT_LT(all.Right, 190);
    // The label and the shortcut, with background between them.
    const int label = TextExtent("Открыть").cx, accel = TextExtent("Ctrl+O").cx;
    // Without room between the two texts the range searched next would be empty, and the gap check
    // would pass without looking at a pixel.
    ASSERT_LT(26 + label, 190 - accel);
    // One pixel is left out at each end, since ink may spill slightly over a text's advance width.
    const Box gap = Find(c, 26 + label + 1, 190 - accel - 1, ink);
    EXPECT_TRUE(gap.Empty()) << gap.Left << ".." << gap.Right;
    // The shortcut's advance box ends ten pixels before the edge: its pixels
    // are those of "Ctrl+O" drawn there alone, so that a shortcut one pixel
    // off either way fails in every font.
    MenuStyle style;
    GetMenuStyle(&style);
    Canvas want(200, h);
    DrawAlone(want, "Ctrl+O", {0, 0, 190, h}, DT_RIGHT, style.ItemAccelText);
    const Box shortcut = Find(want, 0, 200, ink);
    ASSERT_FALSE(shortcut.Empty());
    ASSERT_GE(shortcut.Left, 190 - accel);
    EXPECT_EQ(Find(c, 26 + label + 1, 200, ink).Right, shortcut.Right);
    // The comparison starts after the label, which `want` does not have.
    ExpectSamePixels(c, want, 26 + label + 1, 200);
}

TEST_F(MenuSkinPaint, AGreyedItemHasAWhiteCopyOnePixelDownAndRight) {
    // The menu font without smoothing, so that every pixel of the text has one
    // of the two colours.
    MenuStyle program, sharp;
    GetMenuStyle(&program);
    sharp = program;
    LOGFONTA lf;
    // This stands before SetMenuStyle, so a failure here leaves the program's style in force.
    ASSERT_NE(GetObjectA(static_cast<HFONT>(program.ItemFont), sizeof lf, &lf), 0);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirectA(&lf);
    sharp.ItemFont = font;
    SetMenuStyle(&sharp);

    // Measured after the style change, so the height belongs to the unsmoothed font.
    const int h = TextItemHeight();
    const int32_t grey = static_cast<int32_t>(GetSysColor(COLOR_GRAYTEXT));
    for (UINT state : {UINT(ODS_GRAYED), UINT(ODS_GRAYED | ODS_SELECTED)}) {
        Canvas c(ItemWidth, h);
        Draw(c, Tray, kSettings, state);
        // The white copy shows wherever the grey text, moved one pixel down and
        // right, is not covered by the grey text itself.
        int greys = 0, whites = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 22; x < ItemWidth - 1; ++x) {
                const int32_t p = c.At(x, y);
                // A white pixel is expected where the neighbour up and to the left is grey. The
                // bounds keep that look back inside the text area and the canvas.
                const bool shifted = x > 22 && y > 0 && c.At(x - 1, y - 1) == grey;
                greys += p == grey;
                whites += p == kWhite;
                // Grey pixels are skipped because the grey text lies on top of the white copy and
                // hides it where they overlap.
                if (p != grey) {
                    ASSERT_EQ(p == kWhite, shifted) << state << " " << x << "," << y;
                }
                // The first and last rows are left out because a selected item has its frame
                // there. Inside the frame, a selected greyed item still shows the canvas's own
                // fill: the painter puts no background behind the text.
                if (p != grey && p != kWhite && y > 0 && y < h - 1) {
                    ASSERT_EQ(Hex(p), Hex(state & ODS_SELECTED ? kUnpainted : kBack))
                        << state << " " << x << "," << y;
                }
            }
        // The checks per pixel would also hold for an item without any text, so a minimum of ink
        // is asked for.
        EXPECT_GT(greys, 50) << state;
        EXPECT_GT(whites, 20) << state;
        EXPECT_GE(Find(c, 22, ItemWidth, [&](int32_t p) { return p == grey; }).Left, 26);
        // The icon column stays, even when selected; a selected greyed item gets no
        // gradient, only its frame.
        EXPECT_EQ(Hex(c.At(1, 1)), Hex(kColumn)) << state;
        EXPECT_EQ(Hex(c.At(30, 0)), Hex(state & ODS_SELECTED ? kSelFrame : kBack)) << state;
    }
    // The program's style goes back before the font is deleted, so the skin is not left with the
    // handle of a deleted font.
    SetMenuStyle(&program);
    DeleteObject(font);
}

// In these cases ODS_SELECTED is enough by itself. ODS_HOTLIGHT counts only together with
// ODS_NOACCEL and without ODS_FOCUS, and ODS_INACTIVE changes nothing.
TEST_F(MenuSkinPaint, WhichStatesAreDrawnSelected) {
    struct Case {
        UINT State;
        bool Selected;
    };
    const Case cases[] = {
        {0, false},
        {ODS_SELECTED, true},
        {ODS_SELECTED | ODS_NOACCEL | ODS_FOCUS, true},
        {ODS_HOTLIGHT | ODS_NOACCEL, true},
        {ODS_HOTLIGHT | ODS_INACTIVE | ODS_NOACCEL, true},
        {ODS_HOTLIGHT, false},
        {ODS_HOTLIGHT | ODS_INACTIVE, false},
        {ODS_HOTLIGHT | ODS_NOACCEL | ODS_FOCUS, false},
        {ODS_NOACCEL, false},
    };
    const int h = TextItemHeight();
    for (const Case& k : cases) {
        Canvas c(ItemWidth, h);
        Draw(c, Tray, kSettings, k.State);
        // Pixel (1, 1) lies inside the frame and left of the icon, so it shows the gradient's
        // first row or the plain column. Pixel (0, 0) shows the frame or the column.
        EXPECT_EQ(Hex(c.At(1, 1)), Hex(k.Selected ? kSelTop : kColumn)) << std::hex << k.State;
        EXPECT_EQ(Hex(c.At(0, 0)), Hex(k.Selected ? kSelFrame : kColumn)) << std::hex << k.State;
    }
}

TEST_F(MenuSkinPaint, ACheckedItemHasABoxAndATickInTheColumn) {
    // A fixed height, because the coordinates below are worked out for 26 rows whatever the menu
    // font is.
    const int h = 26;
    Canvas c(ItemWidth, h);
    Draw(c, Other, kChecked, ODS_CHECKED);
    const int32_t frame = MenuRgb(147, 131, 150), fill = MenuRgb(230, 225, 250);
    const int32_t mark = MenuRgb(130, 20, 144);
    // The box: (1, 1) to (20, 25), exclusive.
    EXPECT_EQ(Hex(c.At(1, 1)), Hex(frame));
    EXPECT_EQ(Hex(c.At(19, 24)), Hex(frame));
    EXPECT_EQ(Hex(c.At(2, 2)), Hex(fill));
    // Column 20 is the first one outside the box and still belongs to the 22-pixel icon column.
    EXPECT_EQ(Hex(c.At(20, 2)), Hex(kColumn));
    EXPECT_EQ(Hex(c.At(0, 0)), Hex(kColumn));
    // The tick: x0 = 26 - (20 + 16) / 2 = 8, y0 = 1 + 24 / 2 - 12 = 1; three lines down
    // from (7, 12 + k) to (10, 15 + k) and three up from (10, 15 - k) to (14, 11 - k),
    // each without its end point.
    EXPECT_EQ(Hex(c.At(7, 12)), Hex(mark));
    // The lowest downward line, k = 2, covers (7, 14), (8, 15) and (9, 16).
    EXPECT_EQ(Hex(c.At(9, 16)), Hex(mark));
    EXPECT_EQ(Hex(c.At(10, 15)), Hex(mark));
    // The highest upward line, k = 2, starts at (10, 13) and covers (13, 10) last.
    EXPECT_EQ(Hex(c.At(13, 10)), Hex(mark));
    EXPECT_EQ(Hex(c.At(6, 12)), Hex(fill));
    // The end point of the downward line with k = 1, which a GDI line leaves undrawn.
    EXPECT_EQ(Hex(c.At(10, 16)), Hex(fill));
    const Box tick = Find(c, 0, 22, [&](int32_t p) { return p == mark; });
    EXPECT_EQ(tick.Left, 7);
    EXPECT_EQ(tick.Right, 13);
    EXPECT_EQ(tick.Top, 10);
    EXPECT_EQ(tick.Bottom, 16);
}

TEST_F(MenuSkinPaint, AMenuOfKindTwoIsPaintedAsAPopupAndControlsAreLeftAlone) {
    const int h = TextItemHeight();
    Canvas two(ItemWidth, h), one(ItemWidth, h);
    Draw(two, Other, kChecked, ODS_SELECTED);
    // The second menu repeats the item's id and text, so the kind it is attached with is the
    // difference under test.
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, kChecked, "Отметка");
    ASSERT_EQ(AttachMenu(popup, kMenuAttach, kMenuKindPopup, nullptr), 1);
    Draw(one, popup, kChecked, ODS_SELECTED);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < ItemWidth; ++x)
            ASSERT_EQ(Hex(two.At(x, y)), Hex(one.At(x, y))) << x << "," << y;
    // Detached before it is destroyed, so the skin does not keep a dead menu handle, nor a second
    // item with the id kChecked.
    AttachMenu(popup, kMenuDetach, kMenuKindPopup, nullptr);
    DestroyMenu(popup);

    Canvas button(40, 20);
    // Everything but the control type is that of a tray item, so ODT_BUTTON alone must make the
    // painter leave the canvas untouched.
    Draw(button, Tray, kSettings, ODS_SELECTED, ODT_BUTTON);
    EXPECT_TRUE(Find(button, 0, 40, [](int32_t p) { return p != kUnpainted; }).Empty());
}

TEST_F(MenuSkinPaint, AnItemThatStartsFurtherInIsPaintedTheSameFromItsLeftEdge) {
    // Wine's menu windows place their items inside a margin of 3 pixels.
    struct Case {
        HMENU Menu;
        UINT Id, State;
    };
    const Case cases[] = {{Tray, kSettings, 0},
                          {Tray, kExit, ODS_SELECTED},
                          {Tray, kSeparatorId, 0},
                          {Tray, kAbout, ODS_GRAYED | ODS_SELECTED},
                          {Other, kChecked, ODS_CHECKED | ODS_SELECTED}};
    const int h = TextItemHeight();
    for (const Case& k : cases) {
        // The second canvas is three pixels wider, which keeps the item itself at ItemWidth, so
        // right-hand edges can be compared too.
        Canvas at0(ItemWidth, h), at3(ItemWidth + 3, h);
        Draw(at0, k.Menu, k.Id, k.State);
        Draw(at3, k.Menu, k.Id, k.State, ODT_MENU, 3);
        for (int y = 0; y < h; ++y) {
            // The margin before the item must keep the canvas's fill.
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(Hex(at3.At(x, y)), Hex(kUnpainted)) << k.Id << " " << x << "," << y;
            for (int x = 0; x < ItemWidth; ++x)
                ASSERT_EQ(Hex(at3.At(x + 3, y)), Hex(at0.At(x, y)))
                    << k.Id << " " << k.State << " " << x << "," << y;
        }
    }
}

TEST_F(MenuSkinPaint, TheDeviceContextIsGivenBackAsItCame) {
    const int h = TextItemHeight();
    Canvas c(ItemWidth, h);
    HGDIOBJ font = GetCurrentObject(c.Dc, OBJ_FONT);
    // An unusual colour, so a painter that left its own text colour behind would be noticed.
    SetTextColor(c.Dc, RGB(1, 2, 3));
    Draw(c, Tray, kSettings, ODS_SELECTED);
    EXPECT_EQ(GetCurrentObject(c.Dc, OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(c.Dc), RGB(1, 2, 3));
}

// The 32-bit build rounds a gradient's channels with one x87 store: every
// step of every gradient up to 64 steps between these channels is what the
// rule's single-precision quotient rounded by nearbyint gives, halves to even.
TEST(MenuGradient, ChannelsRoundAsTheRuleOverSmallGradients) {
    // Both ends of the byte range and the values around its middle, each paired with each, itself
    // included, so gradients run up, down and flat.
    const int32_t channels[] = {0, 1, 100, 127, 128, 200, 254, 255};
    int mismatches = 0;
    for (int32_t from : channels)
        for (int32_t to : channels)
            for (int32_t steps = 1; steps <= 64; ++steps)
                for (int32_t step = 0; step < steps; ++step) {
                    // The product is at most 63 * 255 = 16065 in size, which a float holds
                    // exactly, so rounding enters only with the quotient and the subtraction. From
                    // 128 to 127, step 1 of 2 gives 127.5 and rounds to 128; from 1 to 0 it gives
                    // 0.5 and rounds to 0.
                    const float v =
                        static_cast<float>(from) -
                        static_cast<float>(step * (from - to)) / static_cast<float>(steps);
                    const int32_t c = static_cast<int32_t>(std::nearbyint(v));
                    // The same value goes into all three channels, so one comparison covers each
                    // of them.
                    const int32_t expected = MenuRgb(c, c, c);
                    const int32_t got =
                        GradientColor(MenuRgb(from, from, from), MenuRgb(to, to, to), step, steps);
                    // Each mismatch is counted, but only the first five are printed, out of
                    // 133,120 combinations.
                    if (got != expected && ++mismatches <= 5)
                        ADD_FAILURE() << from << " to " << to << ", step " << step << " of "
                                      << steps << ": " << Hex(got) << " not " << Hex(expected);
                }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
