// Attaching menus to MenuSkin on real Win32 menus: which items become
// owner-drawn, what they keep, the list rules, and the items of a menu bar.

#include "ui/menuskin/menu_geometry.h"
#include "ui/menuskin/win32/menu_skin.h"

#include "menuskin_pixels.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

using menuskin_test::Canvas;
using menuskin_test::Hex;

// Builds menus, passes them to AttachMenu and reads the items back through the Win32 menu calls,
// so what is checked is the state that the system itself holds. The first tests cover conversion,
// nested submenus and refused arguments. The menu-bar tests add a window that owns the bar and
// hand MenuSkinCallback measure and draw messages filled in by hand, so no menu has to open on
// screen. Drawing goes to a memory canvas, whose pixels are compared with colours worked out from
// the preset.
struct ItemState {
    UINT Type;
    ULONG_PTR Data;
    std::string Text;
};

// Finds the item by position, not by command number. The text is asked for with MIIM_STRING apart
// from the type, so an owner-drawn item still gives its text. An item without one leaves the
// zeroed buffer, and so an empty string. A failed query is reported with its position, and the
// test goes on with zero values.
ItemState ItemAt(HMENU menu, int pos) {
    char text[256] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info)) << pos;
    return {info.fType, info.dwItemData, text};
}

bool OwnerDrawn(HMENU menu, int pos) {
    return (ItemAt(menu, pos).Type & MFT_OWNERDRAW) != 0;
}

// This is a shared system icon: repeated calls give the same handle, which lets tests compare it,
// and it must not be destroyed.
HICON AnIcon() {
    return LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

// Command numbers differ from positions on purpose of lookup: number 1 is at position 0, 5 at 1
// and 3 at 3, with the separator at 2. The caller destroys the menu.
HMENU TrayLikeMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "Настройки");
    AppendMenuA(m, MF_STRING, 5, "О программе");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, 3, "Выход");
    return m;
}

// InitMenuSkin runs before each test, so it is called many times in one process when the whole
// suite runs.
class MenuSkinAttach : public ::testing::Test {
  protected:
    void SetUp() override { InitMenuSkin(); }
};

TEST_F(MenuSkinAttach, ItemsBecomeOwnerDrawnKeepTheirTextsAndLoseTheirIcons) {
    HMENU m = TrayLikeMenu();
    // This icon is set before the menu is attached. The conversion clears the item data, so the
    // loop below expects 0 for this item too.
    SetMenuItemIcon(m, 1, AnIcon());
    ASSERT_EQ(AttachMenu(m, kMenuAttach, kMenuKindPopup, nullptr), 1);
    const char* texts[] = {"Настройки", "О программе", "", "Выход"};
    for (int pos = 0; pos < 4; ++pos) {
        const ItemState s = ItemAt(m, pos);
        EXPECT_TRUE(s.Type & MFT_OWNERDRAW) << pos;
        // An owner-drawn separator loses its MFT_SEPARATOR flag, so the type alone no longer tells
        // it from an item with empty text. Detaching still has to bring the flag back at position
        // 2.
        EXPECT_FALSE(s.Type & MFT_SEPARATOR) << pos;
        EXPECT_EQ(s.Text, texts[pos]) << pos;
        EXPECT_EQ(s.Data, 0u) << pos;
    }

    SetMenuItemIcon(m, 1, AnIcon());
    SetMenuItemIcon(m, 3, AnIcon());
    // The icon handle is stored as the item data. Command number 1 is the item at position 0, so
    // the icon call goes by number.
    EXPECT_EQ(ItemAt(m, 0).Data, reinterpret_cast<ULONG_PTR>(AnIcon()));
    EXPECT_EQ(ItemAt(m, 3).Data, reinterpret_cast<ULONG_PTR>(AnIcon()));
    // Attached again: still one entry, and the items converted again without icons.
    ASSERT_EQ(AttachMenu(m, kMenuAttach, kMenuKindPopupToo, nullptr), 1);
    EXPECT_EQ(ItemAt(m, 0).Data, 0u);
    EXPECT_EQ(ItemAt(m, 3).Data, 0u);
    EXPECT_TRUE(OwnerDrawn(m, 3));

    // Detached: plain strings and a separator again; a second detach fails.
    ASSERT_EQ(AttachMenu(m, kMenuDetach, kMenuKindPopup, nullptr), 1);
    for (int pos = 0; pos < 4; ++pos) {
        const ItemState s = ItemAt(m, pos);
        EXPECT_FALSE(s.Type & MFT_OWNERDRAW) << pos;
        EXPECT_EQ((s.Type & MFT_SEPARATOR) != 0, pos == 2) << pos;
        EXPECT_EQ(s.Text, texts[pos]) << pos;
    }
    // The menu was attached twice but detached once, and nothing is left to detach: the second
    // attach did not add an entry of its own.
    EXPECT_EQ(AttachMenu(m, kMenuDetach, kMenuKindPopup, nullptr), 0);
    DestroyMenu(m);
}

TEST_F(MenuSkinAttach, SubmenusAreConvertedDownToNineLevels) {
    // root -> level 1 -> ... -> level 11, each with a plain item and the next level.
    HMENU levels[12];
    levels[0] = CreatePopupMenu();
    for (int i = 1; i < 12; ++i) {
        levels[i] = CreatePopupMenu();
        const std::string name = "Уровень " + std::to_string(i);
        AppendMenuA(levels[i], MF_STRING, 100 + i, name.c_str());
    }
    // The root gets its submenu item first and its plain item afterwards, so its position 0 is the
    // submenu item. On the deeper levels position 0 is the plain item.
    for (int i = 0; i < 11; ++i)
        AppendMenuA(levels[i], MF_POPUP, reinterpret_cast<UINT_PTR>(levels[i + 1]), "Дальше");
    AppendMenuA(levels[0], MF_STRING, 100, "Корень");

    ASSERT_EQ(AttachMenu(levels[0], kMenuAttach, kMenuKindPopup, nullptr), 1);
    for (int i = 0; i < 12; ++i) {
        // The root and levels 1 to 9 are converted, ten menus in all; levels 10 and 11 stay plain.
        EXPECT_EQ(OwnerDrawn(levels[i], 0), i <= 9) << "level " << i;
        EXPECT_EQ(ItemAt(levels[i], 0).Text, i == 0 ? "Дальше" : "Уровень " + std::to_string(i));
    }
    EXPECT_EQ(GetSubMenu(levels[0], 0), levels[1]); // the item still opens its submenu
    ASSERT_EQ(AttachMenu(levels[0], kMenuDetach, kMenuKindPopup, nullptr), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(OwnerDrawn(levels[i], 0)) << "level " << i;
    // Destroying the root destroys the submenus hanging from it, so the other eleven handles need
    // no call of their own.
    DestroyMenu(levels[0]);
}

// Hands the drop-down menu back through the pointer. Once appended it belongs to the bar and is
// destroyed with it, so callers release only the bar, or the window that owns it.
HMENU BarWithFileMenu(HMENU* file) {
    HMENU bar = CreateMenu();
    *file = CreatePopupMenu();
    AppendMenuA(*file, MF_STRING, 11, "Открыть");
    AppendMenuA(*file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(*file, MF_STRING, 12, "Закрыть");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(*file), "&Файл");
    AppendMenuA(bar, MF_STRING, 13, "&Справка");
    return bar;
}

TEST_F(MenuSkinAttach, AMenuBarWithoutItsWindowKeepsItsOwnItemsPlain) {
    HMENU file = nullptr;
    HMENU bar = BarWithFileMenu(&file);
    // Attaching succeeds without a window, but only the drop-down menu is converted; the two items
    // of the bar stay plain.
    ASSERT_EQ(AttachMenu(bar, kMenuAttach, kMenuKindBar, nullptr), 1);
    EXPECT_FALSE(OwnerDrawn(bar, 0));
    EXPECT_FALSE(OwnerDrawn(bar, 1));
    EXPECT_EQ(ItemAt(bar, 0).Text, "&Файл");
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    for (int pos = 0; pos < 3; ++pos)
        EXPECT_TRUE(OwnerDrawn(file, pos)) << pos;
    DestroyMenu(bar);
}

TEST_F(MenuSkinAttach, InvalidArgumentsChangeNothing) {
    HMENU m = TrayLikeMenu();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "MenuSkinAttachWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(AttachMenu(nullptr, kMenuAttach, kMenuKindPopup, nullptr), 0);
    // A live window handle stands where a menu is expected: not null, yet still to be refused.
    EXPECT_EQ(AttachMenu(reinterpret_cast<HMENU>(window), kMenuAttach, kMenuKindPopup, nullptr), 0);
    // Out-of-range values are tried one argument at a time: 2 and -1 for the action, then 3 and -1
    // for the kind. The loop below checks that no refused call converted an item.
    EXPECT_EQ(AttachMenu(m, 2, 1, nullptr), 0);
    EXPECT_EQ(AttachMenu(m, -1, 1, nullptr), 0);
    EXPECT_EQ(AttachMenu(m, 1, 3, nullptr), 0);
    EXPECT_EQ(AttachMenu(m, 1, -1, window), 0);
    EXPECT_EQ(AttachMenu(m, kMenuDetach, kMenuKindPopup, nullptr), 0); // never attached
    for (int pos = 0; pos < 4; ++pos)
        EXPECT_FALSE(OwnerDrawn(m, pos)) << pos;

    // Neither a null icon nor the handle value -1 may end up as item data. The two calls after
    // these have no valid menu, so they only have to return.
    SetMenuItemIcon(m, 1, nullptr);
    SetMenuItemIcon(m, 1, reinterpret_cast<HICON>(-1));
    SetMenuItemIcon(reinterpret_cast<HMENU>(window), 1, AnIcon());
    SetMenuItemIcon(nullptr, 1, AnIcon());
    EXPECT_EQ(ItemAt(m, 0).Data, 0u);

    MenuStyle before, after;
    GetMenuStyle(&before);
    // A refused preset returns 0 and leaves the current style alone, sampled here by three of its
    // fields.
    EXPECT_EQ(SetMenuPreset(7), 0);
    EXPECT_EQ(SetMenuPreset(-1), 0);
    GetMenuStyle(&after);
    EXPECT_EQ(after.SelTop, before.SelTop);
    EXPECT_EQ(after.ItemBack, before.ItemBack);
    EXPECT_EQ(after.IconColumnWidth, before.IconColumnWidth);
    // Nothing can be read back from these four calls; the test is that they return. The last two
    // pass 0 where a pointer to the measure or draw structure belongs.
    GetMenuStyle(nullptr);
    SetMenuStyle(nullptr);
    MenuSkinCallback(window, WM_MEASUREITEM, 0, 0);
    MenuSkinCallback(window, WM_DRAWITEM, 0, 0);

    // The valid preset comes last because it replaces the style that the checks above compare. Its
    // colours are the system's current ones, so they are asked for instead of written as numbers.
    EXPECT_EQ(SetMenuPreset(kMenuPresetSystem), 1);
    GetMenuStyle(&after);
    EXPECT_EQ(after.SelTop, static_cast<int32_t>(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(after.ItemBack, static_cast<int32_t>(GetSysColor(COLOR_MENU)));
    EXPECT_EQ(after.MenuFrame, kMenuColorNone);
    DestroyWindow(window);
    DestroyMenu(m);
}

// ---- Menu-bar items ---------------------------------------------------------

constexpr int32_t kBarBack = MenuRgb(221, 221, 221);
// These are the colours expected under the preset that the fixture below selects.
constexpr int32_t kHotTop = MenuRgb(255, 255, 255), kHotBottom = MenuRgb(205, 200, 225);
constexpr int32_t kHotFrame = MenuRgb(129, 129, 129), kOpenFrame = MenuRgb(120, 116, 86);
constexpr int32_t kOpenFill = MenuRgb(232, 232, 232);

// Attaches the bar together with its window, which is what makes the bar's own items owner-drawn.
// The window is never shown; it serves as the target of the callback and the source of a DC.
class MenuSkinBar : public MenuSkinAttach {
  protected:
    HWND Window = nullptr;
    HMENU Bar = nullptr, File = nullptr;

    void SetUp() override {
        // The base has to initialise the skin before a preset is chosen. Choosing it here also
        // keeps these tests from depending on the style an earlier test left.
        MenuSkinAttach::SetUp();
        SetMenuPreset(kMenuPresetLilac);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "MenuSkinBarWindow";
        RegisterClassA(&wc);
        Bar = BarWithFileMenu(&File);
        Window = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, Bar, nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        ASSERT_EQ(AttachMenu(Bar, kMenuAttach, kMenuKindBar, Window), 1);
    }
    // The bar is the window's menu, so the system destroys it and its drop-down menu along with
    // the window.
    void TearDown() override { DestroyWindow(Window); }

    SIZE Measure(UINT id) {
        // The structure starts at zero, so a message the callback does not handle shows up as a
        // size of 0 x 0.
        MEASUREITEMSTRUCT m = {};
        m.CtlType = ODT_MENU;
        m.itemID = id;
        MenuSkinCallback(Window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
        return SIZE{static_cast<LONG>(m.itemWidth), static_cast<LONG>(m.itemHeight)};
    }
    // Measures in the style's bar font and counts an ampersand as a character like any other, so
    // the caller decides whether to pass one.
    SIZE TextExtent(const char* text) {
        MenuStyle style;
        GetMenuStyle(&style);
        HDC dc = GetDC(Window);
        HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(style.BarFont));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        SelectObject(dc, old);
        ReleaseDC(Window, dc);
        return size;
    }
    void Draw(Canvas& c, UINT state) {
        DRAWITEMSTRUCT d = {};
        d.CtlType = ODT_MENU;
        // An item that opens a submenu has the submenu's handle as its number. For menus, hwndItem
        // carries the menu handle instead of a window.
        d.itemID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(File));
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        d.hwndItem = reinterpret_cast<HWND>(Bar);
        d.hDC = c.Dc;
        d.rcItem = {0, 0, c.Width, c.Height};
        MenuSkinCallback(Window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    }
};

TEST_F(MenuSkinBar, BarItemsAreMeasuredByTheirTextWithoutAmpersands) {
    EXPECT_TRUE(OwnerDrawn(Bar, 0));
    EXPECT_TRUE(OwnerDrawn(File, 0));
    // A measure request names the item but not its menu, so WM_INITMENU goes first to say which
    // menu is meant. The same message with File comes before the popup item is measured below.
    MenuSkinCallback(Window, WM_INITMENU, reinterpret_cast<WPARAM>(Bar), 0);
    const SIZE text = TextExtent("Файл");
    const SIZE bar = Measure(static_cast<UINT>(reinterpret_cast<UINT_PTR>(File)));
    EXPECT_EQ(bar.cx, text.cx);
    EXPECT_EQ(bar.cy, text.cy + 8);
    // An item of the bar that opens no submenu is measured as a popup item, with
    // the column width of 20 that preset 5 left as it was.
    const SIZE help = Measure(13);
    // Here the ampersand is part of the measured width, unlike for the item that opens a submenu.
    // The 30 is the column width of 20 and 10 more.
    EXPECT_EQ(help.cx, TextExtent("&Справка").cx + 30);
    // Items of the menu that drops down are popup items.
    MenuSkinCallback(Window, WM_INITMENU, reinterpret_cast<WPARAM>(File), 0);
    const SIZE open = Measure(11);
    EXPECT_EQ(open.cx, TextExtent("Открыть").cx + 30);
}

TEST_F(MenuSkinBar, TheHotBarItemIsAFramedGradientOnePixelShorter) {
    Canvas c(60, 22);
    Draw(c, ODS_HOTLIGHT | ODS_NOACCEL);
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(c.At(x, 0), kBarBack) << x;
        EXPECT_EQ(c.At(x, 21), kBarBack) << x;
        EXPECT_EQ(c.At(x, 1), kHotFrame) << x;
        EXPECT_EQ(c.At(x, 20), kHotFrame) << x;
    }
    for (int y = 2; y < 20; ++y) {
        EXPECT_EQ(c.At(0, y), kHotFrame) << y;
        EXPECT_EQ(c.At(59, y), kHotFrame) << y;
        // The gradient has 20 steps over rows 1 to 20, so row 2 shows step 1 and row 19 step 18;
        // the frame covers the first and last step. Columns 1 and 5 are both left of the text, and
        // equal colours there show that no icon column was drawn.
        EXPECT_EQ(c.At(1, y), GradientColor(kHotTop, kHotBottom, y - 1, 20)) << y;
        EXPECT_EQ(c.At(5, y), GradientColor(kHotTop, kHotBottom, y - 1, 20)) << y;
    }
    // The text six pixels in, vertically centred in the whole item; there is
    // neither icon column nor icon. Its pixels are those of the same text
    // drawn alone there over the same gradient, in whatever font the system
    // gives the menus.
    Canvas want(60, 22);
    // Rebuilds the expected background one row at a time, in the area inside the frame only, as
    // the comparison below leaves the frame out.
    for (int y = 2; y < 20; ++y) {
        const RECT row = {1, y, 59, y + 1};
        HBRUSH brush =
            CreateSolidBrush(static_cast<COLORREF>(GradientColor(kHotTop, kHotBottom, y - 1, 20)));
        FillRect(want.Dc, &row, brush);
        DeleteObject(brush);
    }
    MenuStyle style;
    GetMenuStyle(&style);
    menuskin_test::DrawTextOver(want, static_cast<HFONT>(style.BarFont), "&Файл", {6, 0, 60, 22}, 0,
                                style.BarHotText);
    int ink = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 1; x < 59; ++x) {
            ASSERT_EQ(Hex(c.At(x, y)), Hex(want.At(x, y))) << x << "," << y;
            ink += c.At(x, y) != GradientColor(kHotTop, kHotBottom, y - 1, 20);
        }
    // Counting the pixels that differ from the gradient makes sure there was text at all; two
    // pictures without any would also match.
    EXPECT_GT(ink, 20);
}

TEST_F(MenuSkinBar, TheOpenBarItemIsATabWithoutABottomLine) {
    Canvas c(60, 22);
    Draw(c, ODS_SELECTED);
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(c.At(x, 0), kBarBack) << x;
        EXPECT_EQ(c.At(x, 1), kOpenFrame) << x;
    }
    // The side lines run down to the last row, 21, while the hot item's frame stops at row 20.
    for (int y = 1; y < 22; ++y) {
        EXPECT_EQ(c.At(0, y), kOpenFrame) << y;
        EXPECT_EQ(c.At(59, y), kOpenFrame) << y;
    }
    for (int x = 1; x < 59; ++x) {
        EXPECT_EQ(c.At(x, 20), kOpenFill) << x;
        EXPECT_EQ(c.At(x, 21), kBarBack) << x;
    }

    // In the normal state, rows 1 and 20, where the hot item has its frame lines, show only the
    // bar's background.
    Canvas plain(60, 22);
    Draw(plain, 0);
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(plain.At(x, 1), kBarBack) << x;
        EXPECT_EQ(plain.At(x, 20), kBarBack) << x;
    }
}

} // namespace
