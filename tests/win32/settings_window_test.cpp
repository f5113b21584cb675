// The settings window built into a window of the test's own, whose procedure
// hands control notifications to the handlers after dispatch the way the
// program's window does: built from the table, filled from AppState, and
// worked through its controls.

#include "app/win32/program_windows.h"
#include "app/win32/settings_controls.h"
#include "app/win32/settings_window.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "store/app_state.h"
#include "traffic/monitor_tick.h"
#include "ui/popup_fields.h"
#include "ui/win32/image_button.h"
#include "ui/win32/loop_events.h"
#include "ui/win32/popup_window.h"

#include "win32_fixture.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "window_text.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Dispatches what is queued, then hands the settings window's control
// notifications to the handlers the way the event loop does: after the
// message that caused them has been dispatched.
void Pump() {
    MSG msg;
    // PeekMessageA returns at once when the queue is empty, so Pump ends as soon as the work is
    // done instead of waiting for input.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        LoopEvent e;
        // The events are drained after each dispatched message, so a handler sees the control in
        // its finished state. Events of other windows or kinds are taken as well and dropped, so
        // they do not pile up between tests.
        while (TakeLoopEvent(&e))
            if (e.Window == platform::kSettingsWindow && e.Message == kMsgControlNotify)
                HandleSettingsNotification(LOWORD(e.WParam), HIWORD(e.WParam),
                                           static_cast<long>(e.LParam));
    }
}

// Answers the next message box of this process from a thread of its own and
// notes what it showed.
struct BoxAnswer {
    // The button to press, IDYES or IDNO, is set by the test before the thread starts; the fields
    // below it are filled by AnswerBox.
    int Button;
    bool Seen;
    char Caption[64];
    char Text[256];
    // Keeps its initial 0 when neither Yes nor No carries the default style.
    LRESULT DefaultButton;
};

// Runs on a second thread because the message box holds the test's own thread until it is
// answered. It looks up to 500 times, 10 ms apart, so it gives up after about 5 seconds and leaves
// Seen false.
DWORD WINAPI AnswerBox(LPVOID param) {
    auto* a = static_cast<BoxAnswer*>(param);
    for (int i = 0; i < 500 && !a->Seen; ++i) {
        Sleep(10);
        HWND box = FindWindowA("#32770", nullptr);
        DWORD pid = 0;
        // "#32770" is the class of dialogs in general, so the process id is compared to keep from
        // answering another program's dialog, and a box not yet visible is left for the next
        // round.
        if (box == nullptr || GetWindowThreadProcessId(box, &pid) == 0 ||
            pid != GetCurrentProcessId() || !IsWindowVisible(box))
            continue;
        GetWindowTextA(box, a->Caption, sizeof a->Caption);
        // The message text of the box stands in the control with the id 0xFFFF.
        GetDlgItemTextA(box, 0xFFFF, a->Text, sizeof a->Text);
        // The low four bits of a button's style are its type, and only the default button has
        // BS_DEFPUSHBUTTON there.
        for (int id : {IDYES, IDNO})
            if ((GetWindowLongA(GetDlgItem(box, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
                a->DefaultButton = id;
        // Everything is read before the click is posted, since the box may be gone right after it.
        // Setting Seen also ends the loop, so one call answers one box.
        a->Seen = true;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(a->Button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, a->Button)));
    }
    return 0;
}

// The numbers the tests count on: mode 2 is the traffic option, 450 the limit and 230 the opacity.
// Fields not set here are zero, so auto run is off and the first kind of traffic is chosen.
AppState Defaults() {
    AppState s{};
    s.DoubleClickToggle = 1;
    s.PopupMode = 2;
    s.Opacity = 230;
    s.LimitEnabled = 1;
    s.LimitMB = 450;
    s.ShowDelay = 1;
    s.HideDelay = 2;
    return s;
}

// Gives the child's rectangle in its parent's client coordinates, the ones the control table uses.
// The RECT is mapped as two points: with the parent's client area at 100,200 on the screen, a
// child at 110,230 comes out at 10,30.
RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Window class names do not depend on case, and the system may report "STATIC" for a control asked
// for as "Static".
bool Same(const char* a, const std::string& b) {
    return lstrcmpiA(a, b.c_str()) == 0;
}

// One settings window and one popup serve the whole suite: SetUpTestSuite makes them, and SetUp
// puts AppState back and refills the controls before each test. Whether the window is shown is not
// reset, so a test that opens it also closes it, by Save or Cancel.
class SettingsWindow : public ::testing::Test {
  protected:
    static HWND Window;
    static HWND Popup;

    static void SetUpTestSuite() {
        InitCommonControls();
        g_AppState = Defaults();
        // The popup is needed too: the opacity preview is read from its alpha, and the history
        // reset is judged by the texts and colours of its fields.
        CreateProgramWindow(platform::kPopupWindow);
        BuildPopupWindow();
        Popup = win32::WindowHandle(platform::kPopupWindow);
        Window = CreateProgramWindow(platform::kSettingsWindow);

        // Registered before BuildSettingsWindow so that the image buttons have their icons when
        // they are made; the table test later expects these same handles in the buttons' data.
        win32::RegisterImage(platform::kImageSave, testwin::SolidIcon(RGB(0, 0, 255)));
        win32::RegisterImage(platform::kImageExit, testwin::SolidIcon(RGB(255, 0, 0)));

        g_AppState = Defaults();
        BuildSettingsWindow();
    }

    void SetUp() override {
        g_AppState = Defaults();
        RefreshSettingsControls();
        // Refilling the edit fields raises change notifications. They are worked off here so that
        // they do not come up in the middle of a test's own steps.
        Pump();
    }

    static HWND Item(int32_t id) { return GetDlgItem(Window, id); }
    // The up-down control of a spin: the window after its edit field.
    static HWND UpDownOf(int32_t id) { return GetWindow(Item(id), GW_HWNDNEXT); }
    // Asks the up-down control, not its edit field, because the two can differ: a stored limit of
    // 2000000 is shown as text while the position stays at the range's end, 1000000.
    static int SpinPos(int32_t id) {
        return static_cast<int>(SendMessageA(UpDownOf(id), UDM_GETPOS32, 0, 0));
    }
    static bool Checked(int32_t id) {
        return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Spin 12 (both its windows), text 19 and combo box 20.
    static std::vector<HWND> LimitControls() {
        return {Item(kCtlLimit), UpDownOf(kCtlLimit), Item(kCtlTrafficTypeLabel),
                Item(kCtlTrafficType)};
    }
    static bool Enabled(HWND w) { return IsWindowEnabled(w) != FALSE; }
    // The opacity the popup really has, as opposed to the stored g_AppState.Opacity; comparing the
    // two tells a preview from a saved change. Stays 0 if the window has no layered attributes.
    static BYTE PopupAlpha() {
        BYTE alpha = 0;
        DWORD flags = 0;
        GetLayeredWindowAttributes(Popup, nullptr, &alpha, &flags);
        return alpha;
    }
    // BM_CLICK presses and releases the button within the call, and the handler for it runs in the
    // Pump that follows. For the history reset that means Click does not return until the message
    // box is answered.
    static void Click(int32_t id) {
        SendMessageA(Item(id), BM_CLICK, 0, 0);
        Pump();
    }
    // Replaces the whole text at once, not key by key, so a field goes from "450" straight to
    // "12a" without passing through "1" and "12".
    static void Type(int32_t id, const char* text) {
        SetWindowTextA(Item(id), text);
        Pump();
    }
    // A click on the upper or lower half of a spin's up-down control.
    static void ClickArrow(int32_t id, bool up) {
        HWND ud = UpDownOf(id);
        RECT r;
        GetClientRect(ud, &r);
        // A quarter or three quarters of the way down: in a control 20 high, y is 5 for the upper
        // arrow and 15 for the lower.
        const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
        // The release follows at once, so the arrow steps a single time and does not begin to
        // repeat as a held one does.
        SendMessageA(ud, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(ud, WM_LBUTTONUP, 0, at);
        Pump();
    }
};

HWND SettingsWindow::Window = nullptr;
HWND SettingsWindow::Popup = nullptr;

// A tooltip is a top-level popup, not a child of the window it serves, so it is looked for among
// the thread's windows and recognised by its owner. Returning FALSE ends the search at the first
// match; without one the caller's handle stays null.
BOOL CALLBACK FindTooltip(HWND w, LPARAM found) {
    if (Same(TOOLTIPS_CLASSA, ClassOf(w)) &&
        GetWindow(w, GW_OWNER) == win32::WindowHandle(platform::kSettingsWindow)) {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    return TRUE;
}

TEST_F(SettingsWindow, EveryControlOfTheTableInTableOrder) {
    ASSERT_EQ(GetACP(), 1251u) << "the tests expect Wine's ANSI code page 1251";
    HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    std::vector<HWND> children;
    for (HWND c = GetWindow(Window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    // Counts the child windows already matched. A spin in the table uses up two of them, and the
    // count must reach the number of children at the end, so a control that is not in the table
    // fails the test too.
    size_t next = 0;
    auto check = [&](const ControlSpec& c, const char* className, DWORD style, DWORD exStyle,
                     RECT rect, const char* text) {
        ASSERT_LT(next, children.size()) << "control " << c.Id;
        HWND w = children[next++];
        EXPECT_EQ(GetDlgCtrlID(w), c.Id);
        EXPECT_TRUE(Same(className, ClassOf(w))) << c.Id << ": " << ClassOf(w);
        DWORD want = style | WS_CHILD | WS_VISIBLE;
        DWORD wantEx = exStyle;
        const DWORD have = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
        if ((style & 0x0F) == BS_AUTORADIOBUTTON && Same("Button", className)) {
            // Of a group of option buttons only the selected one keeps WS_TABSTOP:
            // Tab enters the group there.
            EXPECT_EQ((have & WS_TABSTOP) != 0, Checked(c.Id)) << c.Id;
            want &= ~WS_TABSTOP;
        }
        if (Same("ComboBox", className)) {
            // The combo box hands its border and scroll bar to its list.
            want &= ~(WS_BORDER | WS_VSCROLL);
            wantEx &= ~WS_EX_CLIENTEDGE;
        }
        // Only the wanted bits are demanded, because the system adds style bits of its own to the
        // controls it creates.
        EXPECT_EQ(have & want, want) << c.Id;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)) & wantEx, wantEx) << c.Id;
        const RECT got = ChildRect(w);
        EXPECT_EQ(got.left, rect.left) << c.Id;
        EXPECT_EQ(got.top, rect.top) << c.Id;
        EXPECT_EQ(got.right, rect.right) << c.Id;
        if (!Same("ComboBox", className)) { // a combo box is as high as its closed field
            EXPECT_EQ(got.bottom, rect.bottom) << c.Id;
        }
        if (text != nullptr) {
            EXPECT_EQ(TextOf(w), text) << c.Id;
        }
        // Track bars and up-down controls keep no font.
        if (c.Kind != ControlKind::Separator && !Same(TRACKBAR_CLASSA, className) &&
            !Same(UPDOWN_CLASSA, className)) {
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), guiFont) << c.Id;
        }
    };
    for (const ControlSpec& c : kSettingsControls) {
        // The table's numbers are compared unscaled, so this test expects a screen at 96 dots per
        // inch.
        const RECT rect{c.X, c.Y, c.X + c.Width, c.Y + c.Height};
        switch (c.Kind) {
        case ControlKind::Plain:
            // Track bars and combo boxes pass a null text, which leaves the text out of the
            // comparison.
            check(c, c.ClassName(), c.Style, c.ExStyle, rect,
                  Same("msctls_trackbar32", c.ClassName()) || Same("ComboBox", c.ClassName())
                      ? nullptr
                      : c.Text);
            break;
        case ControlKind::Spin: {
            // The up-down control takes a strip half the spin's height wide off the right end. A
            // spin at x 100, 60 wide and 21 high gives 21 / 2 = 10: the edit field runs from 100
            // to 150 and the arrows from 150 to 160.
            const int32_t half = c.Height / 2;
            check(c, "Edit", c.Style, c.ExStyle,
                  RECT{rect.left, rect.top, rect.right - half, rect.bottom}, nullptr);
            HWND edit = children[next - 1];
            check(c, UPDOWN_CLASSA, kSpinUpDown, 0,
                  RECT{rect.right - half, rect.top, rect.right, rect.bottom}, nullptr);
            HWND ud = children[next - 1];
            EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(ud, UDM_GETBUDDY, 0, 0)), edit);
            // Started at -1 so that a message that writes nothing cannot pass for a range that
            // begins at 0.
            int low = -1, high = -1;
            SendMessageA(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                         reinterpret_cast<LPARAM>(&high));
            const SpinSpec* spec = std::find_if(std::begin(kSpinSpecs), std::end(kSpinSpecs),
                                                [&](const SpinSpec& s) { return s.Id == c.Id; });
            ASSERT_NE(spec, std::end(kSpinSpecs)) << c.Id;
            EXPECT_EQ(low, spec->Low) << c.Id;
            EXPECT_EQ(high, spec->High) << c.Id;
            // Both sides are yes or no: the two delay fields must be read-only, and any other spin
            // must accept typing.
            EXPECT_EQ((GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0,
                      c.Id == kCtlShowDelay || c.Id == kCtlHideDelay);
            break;
        }
        case ControlKind::Separator:
            check(c, "Static", SS_BITMAP, 0, rect, nullptr);
            break;
        case ControlKind::ImageButton:
            check(c, "Button", c.Style | WS_GROUP | WS_TABSTOP, 0, rect, c.Text);
            break;
        }
    }
    EXPECT_EQ(next, children.size());

    HWND track = Item(kCtlOpacity);
    EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMIN, 0, 0), 50);
    EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMAX, 0, 0), 255);
    EXPECT_EQ(GetWindowLongA(track, GWL_STYLE) & 0xFFFF, 0); // TBS_HORZ, nothing else

    for (int32_t id : {kCtlSave, kCtlCancel}) {
        auto* data = reinterpret_cast<ImageButtonData*>(GetWindowLongPtrA(Item(id), GWLP_USERDATA));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Icon,
                  win32::ImageHandle(id == kCtlSave ? platform::kImageSave : platform::kImageExit));
    }
}

TEST_F(SettingsWindow, TheComboBoxHoldsTheThreeKindsOfTraffic) {
    HWND combo = Item(kCtlTrafficType);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    // The order matters as much as the texts, because the index of the chosen item is what Save
    // stores in LimitTrafficType.
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, kTrafficTypeItems[i]);
    }
    // Written as byte escapes so that the expected value does not depend on the encoding of the
    // source.
    EXPECT_STREQ(kTrafficTypeItems[0], "\xCE\xE1\xF9\xE8\xE9"); // "Общий" in Windows-1251
}

TEST_F(SettingsWindow, TheDelaySpinsCarryTheirTooltips) {
    HWND tip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip, nullptr);
    const DWORD style = GetWindowLongA(tip, GWL_STYLE);
    EXPECT_EQ(style & (WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP),
              static_cast<DWORD>(WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP));
    EXPECT_NE(GetWindowLongA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    ASSERT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    for (const SpinSpec& c : kSpinSpecs) {
        if (c.Tooltip == nullptr)
            continue;
        // The ANSI form of TTM_GETTEXT gives no more than 80 bytes: read the
        // wide text and compare its Windows-1251 bytes.
        wchar_t wide[1024] = {};
        TOOLINFOW tw{};
        // The size of the structure without its last field, which the older common controls accept
        // as well; they turn down a size they do not know.
        tw.cbSize = TTTOOLINFOW_V2_SIZE;
        tw.hwnd = Window;
        // The tools are registered with TTF_IDISHWND, so a tool is found by its control's window
        // handle in uId together with the owner window.
        tw.uId = reinterpret_cast<UINT_PTR>(Item(c.Id));
        tw.lpszText = wide;
        SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tw));
        char text[1024] = {};
        WideCharToMultiByte(1251, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        EXPECT_STREQ(text, c.Tooltip) << c.Id;
        // TTM_GETTOOLINFOW writes the tool's text through lpszText too, so it has to point to a
        // buffer.
        tw.lpszText = wide;
        EXPECT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tw)));
        EXPECT_EQ(tw.uFlags & (TTF_IDISHWND | TTF_SUBCLASS),
                  static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
    }
}

TEST_F(SettingsWindow, TheSeparatorIsAnEtchedLineAcrossTheWindow) {
    HWND picture = nullptr;
    // The class is checked as well as the type bits, since the same low bits mean something else
    // in the styles of other classes.
    for (HWND c = GetWindow(Window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP && Same("Static", ClassOf(c)))
            picture = c;
    ASSERT_NE(picture, nullptr);
    HBITMAP bitmap =
        reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 358);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int x : {0, 1, 179, 357}) {
        EXPECT_EQ(GetPixel(dc, x, 0), RGB(120, 120, 120)) << x;
        EXPECT_EQ(GetPixel(dc, x, 1), RGB(255, 255, 255)) << x;
    }
    // The bitmap belongs to the control, so it is taken out of the memory DC before the DC is
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST_F(SettingsWindow, FillingShowsTheStoredValuesAndKeepsSpinsWithinRange) {
    // Mostly values the controls cannot hold. An unknown mode falls back to 0 in AppState itself,
    // while a spin shows the stored number as text and holds only its position to the range: 200
    // in the field, 90 in the spin.
    g_AppState.PopupMode = 7;
    g_AppState.LimitMB = 2000000;
    g_AppState.ShowDelay = 200;
    g_AppState.HideDelay = 30;
    g_AppState.Opacity = 44;
    g_AppState.LimitTrafficType = 5;
    g_AppState.LimitEnabled = 2;
    g_AppState.DoubleClickToggle = 0;
    g_AppState.AutoRun = 1;
    // No Pump follows, so the checks below see what the refill itself did, before the
    // notifications it raised are handled.
    RefreshSettingsControls();

    EXPECT_TRUE(Checked(kCtlModeNever));
    for (int32_t id : {kCtlModeConnected, kCtlModeTraffic, kCtlModeAlways})
        EXPECT_FALSE(Checked(id)) << id;
    EXPECT_EQ(g_AppState.PopupMode, 0);
    EXPECT_FALSE(Checked(kCtlDoubleClick));
    EXPECT_TRUE(Checked(kCtlAutoRun));
    // The track bar begins at 50 and stops there, while the popup gets the stored 44 as it is.
    EXPECT_EQ(SendMessageA(Item(kCtlOpacity), TBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(PopupAlpha(), 44);

    EXPECT_EQ(TextOf(Item(kCtlLimit)), "2000000");
    EXPECT_EQ(SpinPos(kCtlLimit), 1000000);
    EXPECT_EQ(TextOf(Item(kCtlShowDelay)), "200");
    EXPECT_EQ(SpinPos(kCtlShowDelay), 90);
    EXPECT_EQ(TextOf(Item(kCtlHideDelay)), "30");
    EXPECT_EQ(SpinPos(kCtlHideDelay), 30);

    EXPECT_TRUE(Checked(kCtlLimitEnabled)); // 2 ticks the box ...
    for (HWND w : LimitControls())
        EXPECT_FALSE(Enabled(w)); // ... but only 1 lets the limit be edited
    for (int32_t id : {kCtlShowDelay, kCtlHideDelay}) {
        EXPECT_FALSE(Enabled(Item(id))) << id;
        EXPECT_FALSE(Enabled(UpDownOf(id))) << id;
    }
    // Index 5 is past the three items, which leaves the box with nothing selected.
    EXPECT_EQ(SendMessageA(Item(kCtlTrafficType), CB_GETCURSEL, 0, 0), CB_ERR);

    // A second fill with good values shows that the refill also enables what the first one greyed.
    g_AppState = Defaults();
    g_AppState.LimitTrafficType = 2;
    RefreshSettingsControls();
    EXPECT_TRUE(Checked(kCtlModeTraffic));
    EXPECT_FALSE(Checked(kCtlModeNever));
    EXPECT_EQ(SendMessageA(Item(kCtlTrafficType), CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Enabled(Item(kCtlLimit)));
    EXPECT_TRUE(Enabled(UpDownOf(kCtlShowDelay)));
    EXPECT_EQ(PopupAlpha(), 230);
}

TEST_F(SettingsWindow, ANonDigitInTheLimitFieldPutsTheLastValidNumberBack) {
    struct Case {
        const char* Typed;
        const char* Shown;
    };
    const Case cases[] = {{"12a", "450"},
                          {"5", "5"},
                          {"20000", "20000"},
                          {"", ""},
                          {"x", "450"},
                          // The last valid number is the spin's value, which a typed
                          // number becomes only once the spin is read.
                          {"770", "770"},
                          {"77 0", "450"}};
    for (const Case& c : cases) {
        // The cases share one field and run in order. After "5" and "20000" have been typed, "x"
        // still brings back 450, since nothing in between has read the spin.
        Type(kCtlLimit, c.Typed);
        EXPECT_EQ(TextOf(Item(kCtlLimit)), c.Shown) << '"' << c.Typed << '"';
    }
}

TEST_F(SettingsWindow, TheLimitArrowsStepByTenHundredOrThousandAfterTheControlHasMoved) {
    struct Case {
        const char* Start;
        bool Up;
        const char* Shown;
    };
    // The step is 10 up to 10000, 100 from there to 100000 and 1000 above. On a boundary the
    // direction decides: 10000 goes up to 10100 but down to 9990. A number between steps goes to
    // the next multiple, 455 to 460 or 450, and the ends of the range, 10 and 1000000, hold.
    const Case cases[] = {
        {"450", true, "460"},         {"455", true, "460"},         {"9995", true, "10000"},
        {"10000", true, "10100"},     {"450", false, "440"},        {"455", false, "450"},
        {"20", false, "10"},          {"10", false, "10"},          {"10000", false, "9990"},
        {"50000", true, "50100"},     {"100000", true, "101000"},   {"100000", false, "99900"},
        {"1000000", true, "1000000"}, {"1000000", false, "999000"},
    };
    for (const Case& c : cases) {
        Type(kCtlLimit, c.Start);
        ClickArrow(kCtlLimit, c.Up);
        EXPECT_EQ(TextOf(Item(kCtlLimit)), c.Shown) << c.Start << (c.Up ? " up" : " down");
    }
}

TEST_F(SettingsWindow, TheLimitBoxEnablesTheLimitControlsAtOnceButSavesOnlyOnSave) {
    Click(kCtlLimitEnabled);
    EXPECT_FALSE(Checked(kCtlLimitEnabled));
    for (HWND w : LimitControls())
        EXPECT_FALSE(Enabled(w));
    EXPECT_EQ(g_AppState.LimitEnabled, 1);
    Click(kCtlLimitEnabled);
    for (HWND w : LimitControls())
        EXPECT_TRUE(Enabled(w));
}

TEST_F(SettingsWindow, ChoosingNeverDisablesTheDelaySpinsAndAnyOtherModeEnablesThem) {
    Click(kCtlModeNever);
    EXPECT_FALSE(Enabled(Item(kCtlShowDelay)));
    EXPECT_FALSE(Enabled(UpDownOf(kCtlHideDelay)));
    // A child of a hidden window never counts as visible, so visibility is asked for only when the
    // settings window is shown; the spins are to be greyed, not hidden.
    EXPECT_TRUE(IsWindowVisible(Item(kCtlShowDelay)) || !IsWindowVisible(Window));
    Click(kCtlModeConnected);
    EXPECT_TRUE(Enabled(Item(kCtlShowDelay)));
    EXPECT_TRUE(Enabled(UpDownOf(kCtlHideDelay)));
    EXPECT_EQ(g_AppState.PopupMode, 2); // changes only on Save
}

TEST_F(SettingsWindow, MovingTheTrackBarPreviewsTheOpacityOnly) {
    // A key press is used because the track bar notifies its parent of a move by the user, but not
    // of one made with TBM_SETPOS, and the preview hangs on that notification.
    SendMessageA(Item(kCtlOpacity), WM_KEYDOWN, VK_HOME, 0); // to the start of the range
    Pump();
    EXPECT_EQ(SendMessageA(Item(kCtlOpacity), TBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(PopupAlpha(), 50);
    EXPECT_EQ(g_AppState.Opacity, 230);
    OpenSettings(); // refilling takes the preview back
    EXPECT_EQ(PopupAlpha(), 230);
    EXPECT_EQ(SendMessageA(Item(kCtlOpacity), TBM_GETPOS, 0, 0), 230);
    EXPECT_TRUE(IsWindowVisible(Window));
    CancelSettings();
}

TEST_F(SettingsWindow, OpeningReplacesUnsavedChangesAndShowsTheWindow) {
    Click(kCtlModeAlways);
    Click(kCtlDoubleClick);
    Type(kCtlLimit, "990");
    OpenSettings();
    EXPECT_TRUE(IsWindowVisible(Window));
    EXPECT_TRUE(Checked(kCtlModeTraffic));
    EXPECT_FALSE(Checked(kCtlModeAlways));
    EXPECT_TRUE(Checked(kCtlDoubleClick));
    EXPECT_EQ(TextOf(Item(kCtlLimit)), "450");
    OpenSettings(); // already open: stays open
    EXPECT_TRUE(IsWindowVisible(Window));
    Click(kCtlCancel);
    EXPECT_FALSE(IsWindowVisible(Window));
}

TEST_F(SettingsWindow, CancelOnlyHides) {
    OpenSettings();
    Click(kCtlModeNever);
    Type(kCtlLimit, "990");
    const AppState before = g_AppState;
    Click(kCtlCancel);
    EXPECT_FALSE(IsWindowVisible(Window));
    EXPECT_EQ(g_AppState.PopupMode, before.PopupMode);
    EXPECT_EQ(g_AppState.LimitMB, 450);
    EXPECT_EQ(TextOf(Item(kCtlLimit)), "990"); // hiding brings nothing back
}

TEST_F(SettingsWindow, TheFreeHoursRowAndThePaceBoxAreSavedAndShownAgain) {
    OpenSettings();
    // Off: the usual night hours offered, greyed until the box is ticked.
    EXPECT_FALSE(Checked(kCtlFreeHours));
    EXPECT_EQ(TextOf(Item(kCtlFreeFrom)), "01:00");
    EXPECT_EQ(TextOf(Item(kCtlFreeTo)), "07:00");
    EXPECT_FALSE(Enabled(Item(kCtlFreeFrom)));
    EXPECT_FALSE(Checked(kCtlPaceWarning));
    Click(kCtlFreeHours);
    EXPECT_TRUE(Enabled(Item(kCtlFreeFrom)));
    EXPECT_TRUE(Enabled(Item(kCtlFreeTo)));
    Type(kCtlFreeFrom, "23:30");
    Type(kCtlFreeTo, "6:00"); // not HH:MM: the time it had stays
    Click(kCtlPaceWarning);
    Click(kCtlSave);
    // The hours may run over midnight: a start later than the end is kept as entered. The end is
    // still the 07:00 offered at first, as "6:00" was refused.
    EXPECT_STREQ(FormatFreeHours(g_AppState.Free).Text, "23:30-07:00");
    EXPECT_EQ(g_AppState.PaceWarning, 1);
    OpenSettings();
    EXPECT_TRUE(Checked(kCtlFreeHours));
    EXPECT_EQ(TextOf(Item(kCtlFreeFrom)), "23:30");
    EXPECT_EQ(TextOf(Item(kCtlFreeTo)), "07:00");
    EXPECT_TRUE(Checked(kCtlPaceWarning));
    Click(kCtlFreeHours);
    EXPECT_FALSE(Enabled(Item(kCtlFreeTo)));
    Click(kCtlSave);
    EXPECT_FALSE(g_AppState.Free.On);
}

TEST_F(SettingsWindow, SaveTakesTheControlsIntoAppState) {
    // Set to something other than 0 so that the 0 expected after Save shows the count was started
    // again.
    g_AppState.LimitMessageCount = 495;
    OpenSettings();
    Click(kCtlModeAlways);
    Click(kCtlDoubleClick);
    // Moves the track bar without a notification, so the 120 can reach AppState only by Save
    // reading the control.
    SendMessageA(Item(kCtlOpacity), TBM_SETPOS, TRUE, 120);
    Click(kCtlAutoRun);
    Type(kCtlLimit, "990");
    // The field is read-only, so the value goes in through the up-down control. UDM_SETPOS takes a
    // 16-bit position in the low word, enough for the delays though not for the whole range of the
    // limit.
    SendMessageA(UpDownOf(kCtlShowDelay), UDM_SETPOS, 0, MAKELPARAM(45, 0));
    // CB_SETCURSEL raises no selection notification either; Save has to ask the box for its
    // choice.
    SendMessageA(Item(kCtlTrafficType), CB_SETCURSEL, 1, 0);
    Click(kCtlSave);

    EXPECT_FALSE(IsWindowVisible(Window));
    EXPECT_EQ(g_AppState.PopupMode, 3);
    EXPECT_EQ(g_AppState.DoubleClickToggle, 0);
    EXPECT_EQ(g_AppState.Opacity, 120);
    EXPECT_EQ(g_FadeRequest.Alpha, 120);
    EXPECT_EQ(g_AppState.AutoRun, 1);
    EXPECT_EQ(g_AppState.LimitEnabled, 1);
    EXPECT_EQ(g_AppState.LimitMB, 990);
    EXPECT_EQ(g_AppState.LimitMessageCount, 0);
    EXPECT_EQ(g_AppState.ShowDelay, 45);
    EXPECT_EQ(g_AppState.HideDelay, 2);
    EXPECT_EQ(g_AppState.LimitTrafficType, 1);

    // Typed text that does not stand for a value within the range: Save takes
    // the spin's last valid value.
    OpenSettings();
    Type(kCtlLimit, "2000000");
    Click(kCtlSave);
    EXPECT_EQ(g_AppState.LimitMB, 990);
    // A 50 GB limit is within it.
    OpenSettings();
    Type(kCtlLimit, "50000");
    Click(kCtlSave);
    EXPECT_EQ(g_AppState.LimitMB, 50000);
}

TEST_F(SettingsWindow, TheHistoryResetAsksAndOnlyYesZeroesTheTotals) {
    const int32_t fields[] = {kFieldTotalIn, kFieldTotalOut, kFieldTotalAll, kFieldOverLimit};
    for (const int answer : {IDNO, IDYES}) {
        // Set anew for each answer, since a Yes clears them: 20 MB in and 10 MB out make the 30 MB
        // in all.
        g_AppState.TotalAll = 30 * 1048576;
        g_AppState.TotalIn = 20 * 1048576;
        g_AppState.TotalOut = 10 * 1048576;
        g_AppState.LimitMessageCount = 495;
        for (int32_t f : fields) {
            // A text and a colour that a reset would not leave behind, so that after No they show
            // the fields were not touched.
            SetPopupFieldText(f, "12");
            SetPopupFieldColor(f, RGB(227, 6, 1));
        }
        BoxAnswer a{answer, false, {}, {}, 0};
        // Started before the click, which blocks until the box is answered. The thread writes into
        // a, a local of this loop, so it is waited for before a goes out of scope; 10 seconds
        // outlast the 5 it spends looking.
        HANDLE helper = CreateThread(nullptr, 0, AnswerBox, &a, 0, nullptr);
        Click(kCtlResetHistory);
        WaitForSingleObject(helper, 10000);
        CloseHandle(helper);

        ASSERT_TRUE(a.Seen);
        EXPECT_STREQ(a.Caption, "");
        EXPECT_STREQ(a.Text, "Вы действительно хотите очистить историю трафика?");
        // No is the default button, so pressing Enter by habit does not clear the history.
        EXPECT_EQ(a.DefaultButton, IDNO);
        const bool zeroed = answer == IDYES;
        EXPECT_EQ(g_AppState.TotalAll, zeroed ? 0 : 30 * 1048576);
        EXPECT_EQ(g_AppState.TotalIn, zeroed ? 0 : 20 * 1048576);
        EXPECT_EQ(g_AppState.TotalOut, zeroed ? 0 : 10 * 1048576);
        EXPECT_EQ(g_AppState.LimitMessageCount, zeroed ? 0 : 495);
        for (int32_t f : fields) {
            HWND field = GetDlgItem(Popup, f);
            EXPECT_EQ(TextOf(field), zeroed ? "0" : "12") << f;
            HDC dc = CreateCompatibleDC(nullptr);
            // ControlColorBrush sets the field's text colour on the DC it is given, so a memory DC
            // is enough to read the colour back without painting the popup.
            win32::ControlColorBrush(Popup, field, dc);
            EXPECT_EQ(GetTextColor(dc), zeroed ? RGB(0, 0, 0) : RGB(227, 6, 1)) << f;
            DeleteDC(dc);
        }
    }
}

} // namespace
