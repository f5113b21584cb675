// The program's windows at the screen's scale of the test's prefix: ctest
// runs this suite once for each scale (PELMORA_LOGPIXELS). In every window
// every text, measured in its control's own font, fits its control, no two
// controls overlap and each lies inside its window; the popup stands on the
// screen above the notification area; the images are the small icons' size
// the system asks for, and the tray menu's items hold their texts and icons.

#include "app/win32/connections_window.h"
#include "app/win32/images.h"
#include "app/win32/program_windows.h"
#include "app/win32/settings_window.h"
#include "app/win32/statistics_window.h"
#include "app/win32/tray_menu.h"
#include "app/win32/tray_menu_skin.h"
#include "base/number_format.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "store/app_state.h"
#include "ui/menuskin/win32/menu_skin.h"
#include "ui/popup_fields.h"
#include "ui/popup_placement.h"
#include "ui/win32/image_button.h"
#include "ui/win32/popup_window.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "window_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int32_t S(int32_t length) {
    return win32::Scaled(length);
}

// The scale of the window being walked: the screen's, or the one a
// WM_DPICHANGED gave it.
int g_WindowDpi = 96;

// Where a control is judged: at its window's scale, or at 100%, in a font
// and a room brought back from the window's scale to 96 dots per inch, as
// the design stood there. A text the design already cuts at 100% (the
// wider fallback font does) is no fault of the scale.
struct Judged {
    int Dpi;
    int Of(int windowLength) const { return MulDiv(windowLength, Dpi, g_WindowDpi); }
    int Design(int length) const { return MulDiv(length, Dpi, 96); }
};
Judged AtScale() {
    return Judged{g_WindowDpi};
}
constexpr Judged kAt100{96};

// Measures texts in one control's font, brought to the judged scale.
struct FontDc {
    HDC Dc;
    HGDIOBJ Old;
    HFONT Made = nullptr;
    FontDc(HWND control, const Judged& at) : Dc(GetDC(control)) {
        auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (font == nullptr)
            font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        LOGFONTA lf{};
        if (at.Dpi != g_WindowDpi && GetObjectA(font, sizeof lf, &lf) != 0) {
            lf.lfHeight = at.Of(lf.lfHeight);
            font = Made = CreateFontIndirectA(&lf);
        }
        Old = SelectObject(Dc, font);
    }
    ~FontDc() {
        SelectObject(Dc, Old);
        ReleaseDC(nullptr, Dc);
        if (Made != nullptr)
            DeleteObject(Made);
    }
    SIZE Line(const std::string& text) const {
        SIZE s{};
        GetTextExtentPoint32A(Dc, text.c_str(), static_cast<int>(text.size()), &s);
        return s;
    }
    int Height() const {
        TEXTMETRICA tm{};
        GetTextMetricsA(Dc, &tm);
        return tm.tmHeight;
    }
};

bool IsCheck(const std::string& cls, LONG style) {
    const LONG type = style & BS_TYPEMASK;
    return cls == "Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                               type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// One reason why `control`'s text does not fit, judged `at` a scale, or "".
std::string Misfit(HWND control, const Judged& at) {
    RECT client;
    GetClientRect(control, &client);
    const int w = at.Of(client.right), h = at.Of(client.bottom);
    const std::string cls = ClassOf(control), text = TextOf(control);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const FontDc m(control, at);
    std::string why;
    auto need = [&](bool ok, const std::string& what, int needed, int room) {
        if (!ok && why.empty())
            why = what + " needs " + std::to_string(needed) + " in " + std::to_string(room);
    };
    if (lstrcmpiA(cls.c_str(), "Static") == 0) {
        if (text.empty() || (style & SS_TYPEMASK) == SS_BITMAP)
            return "";
        // A static breaks its lines between words.
        RECT r{0, 0, w, 0};
        DrawTextA(m.Dc, text.c_str(), -1, &r,
                  DT_CALCRECT | DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
        need(r.right <= w, "width", r.right, w);
        need(r.bottom <= h, "height", r.bottom, h);
    } else if (cls == "Button") {
        const SIZE s = m.Line(text);
        if ((style & BS_TYPEMASK) == BS_GROUPBOX) {
            need(s.cx + at.Design(16) <= w, "width", s.cx + at.Design(16), w);
        } else if (IsCheck(cls, style)) {
            // The box, its gap and the text as the control itself lays
            // them out, and at least the text after a box of the scale.
            SIZE ideal{};
            SendMessageA(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
            const FontDc own(control, AtScale());
            const int margin = at.Of(static_cast<int>(ideal.cx - own.Line(text).cx));
            const int needed = s.cx + std::max(margin, at.Design(16));
            need(needed <= w, "width", needed, w);
            need(m.Height() <= h, "height", m.Height(), h);
        } else {
            // The text inside the button's edges; an image button's, at the
            // right, ends before the icon's room begins at the left.
            const bool image = GetWindowLongPtrA(control, GWLP_WNDPROC) ==
                               reinterpret_cast<LONG_PTR>(&ImageButtonProc);
            const int margins = at.Design(image ? 30 : 4);
            need(s.cx + margins <= w, "width", s.cx + margins, w);
            need(m.Height() + at.Design(4) <= h, "height", m.Height() + at.Design(4), h);
        }
    } else if (lstrcmpiA(cls.c_str(), "Edit") == 0) {
        const SIZE s = m.Line(text);
        need(s.cx + at.Design(4) <= w, "width", s.cx + at.Design(4), w);
        need(m.Height() <= h, "height", m.Height(), h);
    } else if (lstrcmpiA(cls.c_str(), "ComboBox") == 0) {
        // The arrow at the window's scale, as Windows draws it in a window
        // per monitor (Wine keeps the screen's).
        const int arrow = MulDiv(GetSystemMetrics(SM_CXVSCROLL), g_WindowDpi, win32::ScreenDpi());
        const int room = w - at.Of(arrow) - at.Design(4);
        const int count = static_cast<int>(SendMessageA(control, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char item[128] = "";
            SendMessageA(control, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(item));
            const SIZE s = m.Line(item);
            need(s.cx <= room, std::string("item ") + item, s.cx, room);
        }
        const int field = at.Of(static_cast<int>(SendMessageA(control, CB_GETITEMHEIGHT, -1, 0)));
        need(m.Height() <= field, "height", m.Height(), field);
    } else if (lstrcmpiA(cls.c_str(), WC_LISTVIEWA) == 0) {
        // The headers and every line's cells in their columns.
        HWND header = reinterpret_cast<HWND>(SendMessageA(control, LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
        const int rows = static_cast<int>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0));
        const FontDc hm(header, at);
        for (int c = 0; c < columns; ++c) {
            const int room =
                at.Of(static_cast<int>(SendMessageA(control, LVM_GETCOLUMNWIDTH, c, 0))) -
                at.Design(12);
            char title[128] = "";
            HDITEMA item{};
            item.mask = HDI_TEXT;
            item.pszText = title;
            item.cchTextMax = sizeof title;
            SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(c),
                         reinterpret_cast<LPARAM>(&item));
            need(hm.Line(title).cx <= room, std::string("header ") + title, hm.Line(title).cx,
                 room);
            // The first column also holds the check box of a checked list.
            const bool boxed =
                c == 0 && (SendMessageA(control, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                           LVS_EX_CHECKBOXES) != 0;
            for (int r = 0; r < rows; ++r) {
                const std::string cell = ListCellText(control, r, c);
                const int width = m.Line(cell).cx + (boxed ? at.Design(16) : 0);
                need(width <= room, "cell " + cell, width, room);
            }
        }
    }
    return why.empty() ? "" : "\"" + text + "\" (" + cls + "): " + why;
}

RECT RectIn(HWND child, HWND parent, const Judged& at) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return RECT{at.Of(r.left), at.Of(r.top), at.Of(r.right), at.Of(r.bottom)};
}

bool IsGroupBox(HWND c) {
    return ClassOf(c) == "Button" && (GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// What a control shows of itself: a text line or a check box with its text
// only as far as the text reaches (a label's room may run under its value's
// field), every other control its whole rectangle.
RECT ShownRect(HWND c, HWND parent, const Judged& at) {
    RECT r = RectIn(c, parent, at);
    const LONG style = GetWindowLongA(c, GWL_STYLE);
    const bool check = IsCheck(ClassOf(c), style);
    const bool line = lstrcmpiA(ClassOf(c).c_str(), "Static") == 0 &&
                      (style & SS_TYPEMASK) == SS_LEFT && !TextOf(c).empty();
    if (check || line) {
        const FontDc m(c, at);
        const LONG reach = r.left + m.Line(TextOf(c)).cx + (check ? at.Design(16) : 0);
        if (reach < r.right && m.Height() * 2 > r.bottom - r.top) // one line
            r.right = reach;
    }
    return r;
}

// An up-down control stands over its buddy's border, as the system places it.
bool Buddies(HWND a, HWND b) {
    for (HWND u : {a, b})
        if (ClassOf(u) == UPDOWN_CLASSA) {
            HWND buddy = reinterpret_cast<HWND>(SendMessageA(u, UDM_GETBUDDY, 0, 0));
            if (buddy == a || buddy == b)
                return true;
        }
    return false;
}

std::string Where(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The walk over one window's controls.
void ExpectLaidOut(HWND window) {
    ASSERT_NE(window, nullptr);
    g_WindowDpi = win32::WindowDpi(window);
    RECT client;
    GetClientRect(window, &client);
    std::vector<HWND> controls;
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) // the window itself is hidden
            controls.push_back(c);
    ASSERT_FALSE(controls.empty());
    for (size_t i = 0; i < controls.size(); ++i) {
        HWND c = controls[i];
        const RECT r = RectIn(c, window, AtScale());
        SCOPED_TRACE("control " + std::to_string(GetDlgCtrlID(c)) + " \"" + TextOf(c) + "\" at " +
                     Where(r));
        const std::string misfit = Misfit(c, AtScale());
        if (!misfit.empty() && Misfit(c, kAt100).empty())
            ADD_FAILURE() << misfit << ", though it fits at 100%";
        RECT inside;
        IntersectRect(&inside, &r, &client);
        EXPECT_TRUE(EqualRect(&inside, &r)) << "outside the client area " << Where(client);
        // A group box frames others; every other pair keeps apart.
        if (IsGroupBox(c))
            continue;
        const RECT shown = ShownRect(c, window, AtScale());
        const RECT shown100 = ShownRect(c, window, kAt100);
        for (size_t k = i + 1; k < controls.size(); ++k) {
            HWND o = controls[k];
            if (IsGroupBox(o) || Buddies(c, o))
                continue;
            const RECT q = ShownRect(o, window, AtScale());
            const RECT q100 = ShownRect(o, window, kAt100);
            // Controls the design lets overlap (a label's room runs under its
            // value's field) may show their texts over each other where the
            // font grows by more than the scale; check boxes, which take
            // the room their texts need, may not.
            const RECT a100 = RectIn(c, window, kAt100), b100 = RectIn(o, window, kAt100);
            RECT both;
            const bool designed = IntersectRect(&both, &a100, &b100) &&
                                  !IsCheck(ClassOf(c), GetWindowLongA(c, GWL_STYLE)) &&
                                  !IsCheck(ClassOf(o), GetWindowLongA(o, GWL_STYLE));
            EXPECT_FALSE(IntersectRect(&both, &shown, &q) &&
                         !IntersectRect(&both, &shown100, &q100) && !designed)
                << "overlaps control " << GetDlgCtrlID(o) << " \"" << TextOf(o) << "\" at "
                << Where(q) << ", though not at 100%";
        }
    }
}

// The fields of the popup given the widest texts the program writes there.
void FillPopupFields() {
    const int64_t kGB = 1024LL * 1024 * 1024;
    for (int32_t id : {kFieldConnIn, kFieldConnOut})
        platform::SetControlText(platform::kPopupWindow, id, FormatKB(999 * kGB).Text);
    for (int32_t id : {kFieldSpeedIn, kFieldSpeedOut})
        platform::SetControlText(platform::kPopupWindow, id, FormatSpeed(1000 * 1024 * 1024).Text);
    for (int32_t id : {kFieldTotalIn, kFieldTotalOut, kFieldTotalAll, kFieldOverLimit})
        platform::SetControlText(platform::kPopupWindow, id, FormatMB(9999 * kGB).Text);
}

class AtScale : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        InitCommonControls();
        g_AppState = AppState{};
        g_AppState.Opacity = 255;
        g_AppState.LimitEnabled = 1;
        g_AppState.LimitMB = 10000;
        LoadImages();
        InitMenuSkin();
        BuildTrayMenu();
        for (int32_t n : {platform::kPopupWindow, platform::kSettingsWindow,
                          platform::kStatisticsWindow, platform::kConnectionsWindow})
            CreateProgramWindow(n);
        BuildPopupWindow();
        BuildSettingsWindow();
        BuildStatisticsWindow();
        RefreshStatistics();
        BuildConnectionsWindow();
    }
};

TEST_F(AtScale, TheTestRunsAtTheScaleItAskedFor) {
    const char* asked = std::getenv("PELMORA_LOGPIXELS");
    ASSERT_NE(asked, nullptr) << "run through ctest, which sets the scale";
    EXPECT_EQ(win32::ScreenDpi(), std::atoi(asked));
    RECT client;
    GetClientRect(win32::WindowHandle(platform::kSettingsWindow), &client);
    EXPECT_EQ(client.right, S(358));
}

TEST_F(AtScale, EveryWindowsTextsFitAndNoControlsOverlap) {
    FillPopupFields();
    for (int32_t n : {platform::kPopupWindow, platform::kSettingsWindow,
                      platform::kStatisticsWindow, platform::kConnectionsWindow}) {
        SCOPED_TRACE("window " + std::to_string(n));
        ExpectLaidOut(win32::WindowHandle(n));
    }
}

TEST_F(AtScale, ThePopupStandsOnTheScreenAboveTheNotificationArea) {
    HWND popup = win32::WindowHandle(platform::kPopupWindow);
    PlacePopupWindow(platform::kPopupWindow);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.right - r.left, S(280));
    EXPECT_EQ(r.bottom - r.top, S(100));
    platform::Rect tray{};
    platform::GetTrayNotifyRect(&tray);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN) - (tray.Bottom - tray.Top));
}

TEST_F(AtScale, ImagesAreTheSmallIconsSizeAndSitInsideTheirButtons) {
    const int small = GetSystemMetrics(SM_CXSMICON);
    // The tray icon's own two are drawn at the tray's size by the tray icon.
    for (int32_t image :
         {platform::kImageStatistics, platform::kImageSave, platform::kImageExit,
          platform::kImageSettings, platform::kImageAbout, platform::kImageConnections}) {
        SCOPED_TRACE("image " + std::to_string(image));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(win32::ImageHandle(image), &info));
        BITMAP colour{};
        GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, small);
        EXPECT_EQ(colour.bmHeight, small);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    for (int32_t id : {21, 22}) {
        HWND button = win32::ControlHandle(platform::kSettingsWindow, id);
        ASSERT_NE(button, nullptr);
        RECT client;
        GetClientRect(button, &client);
        const POINT p =
            ButtonIconOrigin(GetWindowLongA(button, GWL_STYLE), client.right, client.bottom, true);
        EXPECT_GE(p.y, 0) << id;
        EXPECT_LE(p.y + small, client.bottom) << id;
    }
}

TEST_F(AtScale, TrayMenuItemsHoldTheirTextsAndIcons) {
    ASSERT_NE(g_TrayMenu, nullptr);
    HWND owner = win32::WindowHandle(platform::kSettingsWindow);
    SkinTrayMenu(g_TrayMenu);
    MenuSkinCallback(owner, WM_INITMENU, reinterpret_cast<WPARAM>(g_TrayMenu), 0);
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = 340; // the size every Windows takes
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    HDC dc = GetDC(owner);
    HGDIOBJ old = SelectObject(dc, font);
    const int small = GetSystemMetrics(SM_CXSMICON);
    const int count = GetMenuItemCount(g_TrayMenu);
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        GetMenuStringA(g_TrayMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (text[0] == '\0')
            continue; // the separator
        SCOPED_TRACE(text);
        MEASUREITEMSTRUCT item{};
        item.CtlType = ODT_MENU;
        item.itemID = GetMenuItemID(g_TrayMenu, i);
        MenuSkinCallback(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
        SIZE s{};
        GetTextExtentPoint32A(dc, text, lstrlenA(text), &s);
        // The icon column with the icon and its margins, then the text.
        EXPECT_GE(static_cast<int>(item.itemHeight), small + S(4));
        EXPECT_GE(static_cast<int>(item.itemHeight), s.cy);
        EXPECT_GE(static_cast<int>(item.itemWidth), s.cx + small + S(8));
    }
    SelectObject(dc, old);
    ReleaseDC(owner, dc);
    DeleteObject(font);
}

// What a control shows: where it stands, its text, its check and its font.
struct Shown {
    RECT Place;
    std::string Text;
    LRESULT Check;
    LRESULT Font;
};

std::vector<Shown> ShownControls(HWND window) {
    std::vector<Shown> all;
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        all.push_back(Shown{RectIn(c, window, Judged{g_WindowDpi}), TextOf(c),
                            ClassOf(c) == "Button" ? SendMessageA(c, BM_GETCHECK, 0, 0) : 0,
                            SendMessageA(c, WM_GETFONT, 0, 0)});
    return all;
}

// A length of a window made at the screen's scale, at `dpi`: the design's
// length (which the screen's scale, never below 100%, leaves recoverable)
// at that scale.
int AtDpi(int screenLength, int dpi) {
    return MulDiv(MulDiv(screenLength, 96, win32::ScreenDpi()), dpi, 96);
}

// What Windows sends a window that comes to a monitor at `dpi`: the new
// scale and a rectangle at the same place whose client area is the design's
// at that scale, in the window's frame.
// False when the test's screen is too small for the window at that scale.
bool SendNewScale(HWND window, int dpi, const RECT& made, const RECT& madeClient) {
    const int frameWidth = made.right - made.left - madeClient.right;
    const int frameHeight = made.bottom - made.top - madeClient.bottom;
    RECT suggested{made.left, made.top, made.left + frameWidth + AtDpi(madeClient.right, dpi),
                   made.top + frameHeight + AtDpi(madeClient.bottom, dpi)};
    if (suggested.right - suggested.left > GetSystemMetrics(SM_CXMAXTRACK) ||
        suggested.bottom - suggested.top > GetSystemMetrics(SM_CYMAXTRACK))
        return false;
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return true;
}

TEST_F(AtScale, WindowsMovedToAMonitorAtAnotherScaleAreLaidOutThereAndBackAsMade) {
    FillPopupFields();
    AppState state;
    std::memcpy(&state, &g_AppState, sizeof state);
    const int screen = win32::ScreenDpi();
    for (int32_t n : {platform::kPopupWindow, platform::kSettingsWindow,
                      platform::kStatisticsWindow, platform::kConnectionsWindow}) {
        HWND window = win32::WindowHandle(n);
        ASSERT_NE(window, nullptr);
        g_WindowDpi = screen;
        RECT made, madeClient;
        GetWindowRect(window, &made);
        GetClientRect(window, &madeClient);
        const std::vector<Shown> before = ShownControls(window);
        for (int dpi : {96, 120, 144, 192}) {
            SCOPED_TRACE("window " + std::to_string(n) + " at " + std::to_string(dpi));
            if (!SendNewScale(window, dpi, made, madeClient))
                continue;
            EXPECT_EQ(win32::WindowDpi(window), dpi);
            RECT client;
            GetClientRect(window, &client);
            EXPECT_EQ(client.right, AtDpi(madeClient.right, dpi));
            // Each control where the design puts it at the new scale (a
            // check box may reach further, to hold its text; an up-down
            // stands at its buddy's side and a combo box's field is as high
            // as its font, as the system puts them).
            g_WindowDpi = dpi;
            const std::vector<Shown> now = ShownControls(window);
            ASSERT_EQ(now.size(), before.size());
            size_t i = 0;
            for (HWND c = GetWindow(window, GW_CHILD); c != nullptr;
                 c = GetWindow(c, GW_HWNDNEXT), ++i) {
                SCOPED_TRACE("control " + std::to_string(GetDlgCtrlID(c)) + " \"" + TextOf(c) +
                             "\" at " + Where(now[i].Place));
                const RECT& was = before[i].Place;
                if (ClassOf(c) != UPDOWN_CLASSA) {
                    EXPECT_EQ(now[i].Place.left, AtDpi(was.left, dpi));
                    EXPECT_EQ(now[i].Place.top, AtDpi(was.top, dpi));
                    if (ClassOf(c) != "ComboBox")
                        EXPECT_EQ(now[i].Place.bottom, AtDpi(was.bottom, dpi));
                }
                if (!IsCheck(ClassOf(c), GetWindowLongA(c, GWL_STYLE)) &&
                    ClassOf(c) != UPDOWN_CLASSA && !Buddies(c, GetWindow(c, GW_HWNDNEXT)))
                    EXPECT_EQ(now[i].Place.right, AtDpi(was.right, dpi));
                // Its text in the controls' font made for the new scale.
                LOGFONTA font{}, stock{};
                if (GetObjectA(reinterpret_cast<HGDIOBJ>(now[i].Font), sizeof font, &font) != 0) {
                    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
                    EXPECT_EQ(font.lfHeight, MulDiv(stock.lfHeight, dpi, screen));
                }
                // An image button's icon is made for the new scale.
                if (GetWindowLongPtrA(c, GWLP_WNDPROC) ==
                    reinterpret_cast<LONG_PTR>(&ImageButtonProc)) {
                    const auto* data =
                        reinterpret_cast<ImageButtonData*>(GetWindowLongPtrA(c, GWLP_USERDATA));
                    ICONINFO info{};
                    BITMAP colour{};
                    ASSERT_TRUE(data != nullptr && GetIconInfo(data->Icon, &info));
                    GetObjectA(info.hbmColor, sizeof colour, &colour);
                    DeleteObject(info.hbmColor);
                    DeleteObject(info.hbmMask);
                    EXPECT_EQ(colour.bmWidth, AtDpi(GetSystemMetrics(SM_CXSMICON), dpi));
                }
                // A picture is drawn at the control's new size.
                BITMAP picture{};
                if (lstrcmpiA(ClassOf(c).c_str(), "Static") == 0 &&
                    GetObjectA(
                        reinterpret_cast<HGDIOBJ>(SendMessageA(c, STM_GETIMAGE, IMAGE_BITMAP, 0)),
                        sizeof picture, &picture) != 0) {
                    EXPECT_EQ(picture.bmWidth, now[i].Place.right - now[i].Place.left);
                    EXPECT_EQ(picture.bmHeight, now[i].Place.bottom - now[i].Place.top);
                }
            }
            ExpectLaidOut(window);
        }
        // Back at the screen's scale, everything stands and reads as made.
        ASSERT_TRUE(SendNewScale(window, screen, made, madeClient));
        g_WindowDpi = screen;
        RECT back;
        GetWindowRect(window, &back);
        EXPECT_TRUE(EqualRect(&back, &made));
        const std::vector<Shown> after = ShownControls(window);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE("window " + std::to_string(n) + ", control " + before[i].Text);
            EXPECT_TRUE(EqualRect(&after[i].Place, &before[i].Place)) << Where(after[i].Place);
            EXPECT_EQ(after[i].Text, before[i].Text);
            EXPECT_EQ(after[i].Check, before[i].Check);
            EXPECT_EQ(after[i].Font, before[i].Font);
        }
    }
    EXPECT_EQ(std::memcmp(&state, &g_AppState, sizeof state), 0) << "the counted state changed";
}

} // namespace
