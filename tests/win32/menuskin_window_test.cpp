// The tray menu opened for real with TrackPopupMenu, its owner's messages
// going through MenuSkinCallback, and the menu window's pixels read back while
// it is open: the flat frame over the system's border, the icon column, the
// icons, the separator line and the selection.

#include "app/win32/tray_menu_skin.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "ui/menuskin/win32/menu_skin.h"

#include "menuskin_pixels.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace menuskin_test;

constexpr int32_t kFrame = MenuRgb(129, 129, 129);
constexpr int32_t kColumn = MenuRgb(230, 230, 230);
constexpr int32_t kBack = MenuRgb(243, 243, 243);
constexpr int32_t kSelTop = MenuRgb(230, 225, 250);
constexpr int32_t kSelFrame = MenuRgb(107, 94, 165);
constexpr int32_t kSeparator = MenuRgb(181, 136, 206);
// In the order of the text items in the menu: settings, about, exit. The item test uses one index
// for this array and its list of positions.
constexpr int32_t kIcons[] = {MenuRgb(255, 0, 0), MenuRgb(0, 160, 0), MenuRgb(0, 0, 255)};

// A picture of a window as its own window device context holds it.
struct Picture {
    // A width of 0 means the picture has not been taken yet; WhileOpen chooses its next step by
    // that.
    int Width = 0, Height = 0;
    std::vector<int32_t> Pixels;
    int32_t At(int x, int y) const { return Pixels[y * Width + x]; }
};

Picture TakePicture(HWND window) {
    Picture p;
    RECT r;
    GetWindowRect(window, &r);
    p.Width = r.right - r.left;
    p.Height = r.bottom - r.top;
    Canvas c(p.Width, p.Height);
    // GetWindowDC covers the whole window including its border, with the origin at the window's
    // top left corner. GetDC would leave out the frame that the tests examine.
    HDC source = GetWindowDC(window);
    BitBlt(c.Dc, 0, 0, p.Width, p.Height, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            p.Pixels.push_back(c.At(x, y));
    return p;
}

// The window procedure and the timer procedure fill these while the menu is open, and the tests
// read them after it has closed.
HWND g_owner;
HMENU g_menu;
int g_step;
Picture g_unselected, g_selected;
RECT g_items[4]; // in the menu window's coordinates, as the items were last drawn
bool g_sawMenuWindow;

// Turns a command id into its place in the menu: 1, 5 and the separator's 0 become 0, 1 and 2, and
// any other id, here 3, becomes the last place. The result always fits g_items.
int Position(UINT id) {
    return id == 1 ? 0 : id == 5 ? 1 : id == 0 ? 2 : 3;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The skin sees each message first, and its return value is not used: DefWindowProcA gives the
    // answer in every case.
    MenuSkinCallback(window, message, wParam, lParam);
    if (message == WM_DRAWITEM) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HWND menuWindow = WindowFromDC(d->hDC);
        RECT w;
        POINT client = {0, 0};
        GetWindowRect(menuWindow, &w);
        ClientToScreen(menuWindow, &client);
        RECT r = d->rcItem;
        // rcItem is in client coordinates, while the pictures start at the window's corner. With
        // the window at (300, 200) and its client area at (303, 203), an item at (0, 0) is
        // recorded at (3, 3).
        OffsetRect(&r, client.x - w.left, client.y - w.top);
        g_items[Position(d->itemID)] = r;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Runs inside the menu's modal loop: pictures of the open menu, first as it
// opened, then with its first item selected from the keyboard.
void CALLBACK WhileOpen(HWND, UINT, UINT_PTR, DWORD) {
    // "#32768" is the window class Windows uses for menus.
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (menuWindow == nullptr || !IsWindowVisible(menuWindow)) {
        // TrackPopupMenu blocks until the menu closes, so the wait needs a limit. The 21st tick
        // without a visible menu, after about six seconds at 300 ms each, ends it.
        if (++g_step > 20)
            EndMenu();
        return;
    }
    g_sawMenuWindow = true;
    if (g_unselected.Width == 0) {
        g_unselected = TakePicture(menuWindow);
        // Posted and not waited for: the procedure returns, the menu's loop handles the key and
        // repaints, and a later tick takes the second picture.
        PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    } else if (g_selected.Width == 0) {
        g_selected = TakePicture(menuWindow);
        EndMenu();
    }
}

class MenuSkinWindow : public ::testing::Test {
  protected:
    // The whole session with the menu happens here, once. The tests afterwards just read the
    // pictures and rectangles.
    static void SetUpTestSuite() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MenuSkinWindowOwner";
        RegisterClassA(&wc);
        g_owner = CreateWindowExA(0, wc.lpszClassName, "", WS_CAPTION, 0, 0, 10, 10, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        win32::RegisterImage(platform::kImageSettings, SolidIcon(kIcons[0]));
        win32::RegisterImage(platform::kImageAbout, SolidIcon(kIcons[1]));
        win32::RegisterImage(platform::kImageExit, SolidIcon(kIcons[2]));
        g_menu = CreatePopupMenu();
        AppendMenuA(g_menu, MF_STRING, 1, "Настройки");
        AppendMenuA(g_menu, MF_STRING, 5, "О программе");
        AppendMenuA(g_menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(g_menu, MF_STRING, 3, "Выход");
        InitMenuSkin();
        SkinTrayMenu(g_menu);

        // TrackPopupMenu expects its owner to be the foreground window; without that the menu may
        // not close properly.
        SetForegroundWindow(g_owner);
        // The timer must exist before TrackPopupMenu, which returns after the menu has closed. Its
        // messages are dispatched by the menu's own loop. With no window given, SetTimer chooses
        // the id, so it is kept for KillTimer.
        const UINT_PTR timer = SetTimer(nullptr, 0, 300, WhileOpen);
        TrackPopupMenu(g_menu, TPM_RIGHTBUTTON, 300, 200, 0, g_owner, nullptr);
        KillTimer(nullptr, timer);
    }
};

TEST_F(MenuSkinWindow, TheMenuOpenedAndWasPictured) {
    ASSERT_TRUE(g_sawMenuWindow);
    // The tests read fixed offsets such as 30 pixels into an item, so a picture must be reasonably
    // wide. One that was never taken has width 0 and stops here.
    ASSERT_GT(g_unselected.Width, 40);
    ASSERT_GT(g_selected.Width, 40);
    for (const RECT& r : g_items) {
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, g_unselected.Width);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, g_unselected.Height);
    }
    // Items follow each other without a gap.
    EXPECT_EQ(g_items[1].top, g_items[0].bottom);
}

TEST_F(MenuSkinWindow, AFlatFrameReplacesTheSystemsBorder) {
    const Picture& p = g_unselected;
    ASSERT_GT(p.Width, 40);
    const int w = p.Width, h = p.Height;
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(Hex(p.At(x, 0)), Hex(kFrame)) << x;
        ASSERT_EQ(Hex(p.At(x, h - 1)), Hex(kFrame)) << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(Hex(p.At(0, y)), Hex(kFrame)) << y;
        ASSERT_EQ(Hex(p.At(w - 1, y)), Hex(kFrame)) << y;
    }
    // Inside it the item background, with the icon column's colour carried to
    // the border on the left.
    EXPECT_EQ(Hex(p.At(1, 1)), Hex(kBack));
    EXPECT_EQ(Hex(p.At(w / 2, 1)), Hex(kBack));
    EXPECT_EQ(Hex(p.At(w - 2, h / 2)), Hex(kBack));
    EXPECT_EQ(Hex(p.At(w / 2, h - 2)), Hex(kBack));
    EXPECT_EQ(Hex(p.At(1, h / 2)), Hex(kColumn));
    EXPECT_EQ(Hex(p.At(2, h / 2)), Hex(kColumn));
}

TEST_F(MenuSkinWindow, ItemsShowTheColumnTheirIconsAndTheSeparator) {
    const Picture& p = g_unselected;
    ASSERT_GT(p.Width, 40);
    // Position 2 is the separator, which has no icon.
    const int textItems[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        const RECT& r = g_items[textItems[i]];
        const int h = r.bottom - r.top;
        EXPECT_EQ(Hex(p.At(r.left + 1, r.top + 1)), Hex(kColumn)) << i;
        // Column 21 is the last of the icon column and 22 the first of the background; the column
        // reaches the item's bottom row.
        EXPECT_EQ(Hex(p.At(r.left + 21, r.bottom - 1)), Hex(kColumn)) << i;
        EXPECT_EQ(Hex(p.At(r.left + 22, r.top + 1)), Hex(kBack)) << i;
        // The icon's opposite corners: 3 to 18 across and h / 2 - 8 to h / 2 + 7 down, 16 pixels
        // each way.
        EXPECT_EQ(Hex(p.At(r.left + 3, r.top + h / 2 - 8)), Hex(kIcons[i])) << i;
        EXPECT_EQ(Hex(p.At(r.left + 18, r.top + h / 2 + 7)), Hex(kIcons[i])) << i;
        EXPECT_EQ(Hex(p.At(r.left + 2, r.top + h / 2)), Hex(kColumn)) << i;
    }
    const RECT& s = g_items[2];
    EXPECT_EQ(s.bottom - s.top, 5);
    // The last background pixel before the line, which starts at 26 and runs to the item's right
    // edge.
    EXPECT_EQ(Hex(p.At(s.left + 25, s.top + 2)), Hex(kBack));
    for (int x = s.left + 26; x < s.right; ++x)
        ASSERT_EQ(Hex(p.At(x, s.top + 2)), Hex(kSeparator)) << x;
    EXPECT_EQ(Hex(p.At(s.left + 30, s.top + 1)), Hex(kBack));
    EXPECT_EQ(Hex(p.At(s.left + 30, s.top + 3)), Hex(kBack));
}

TEST_F(MenuSkinWindow, TheSelectedItemIsFramedOverTheFullWidth) {
    const Picture& p = g_selected;
    ASSERT_GT(p.Width, 40);
    const RECT& r = g_items[0];
    for (int x = r.left; x < r.right; ++x) {
        ASSERT_EQ(Hex(p.At(x, r.top)), Hex(kSelFrame)) << x;
        ASSERT_EQ(Hex(p.At(x, r.bottom - 1)), Hex(kSelFrame)) << x;
    }
    EXPECT_EQ(Hex(p.At(r.left + 1, r.top + 1)), Hex(kSelTop));
    // The same colour at both ends of the first inner row: the gradient changes downwards, not
    // across, and the icon column is covered.
    EXPECT_EQ(Hex(p.At(r.right - 2, r.top + 1)), Hex(kSelTop));
    EXPECT_EQ(Hex(p.At(r.left + 3, r.top + (r.bottom - r.top) / 2)), Hex(kIcons[0]));
    // The next item keeps its plain look.
    EXPECT_EQ(Hex(p.At(g_items[1].left + 1, g_items[1].top + 1)), Hex(kColumn));
}

} // namespace
