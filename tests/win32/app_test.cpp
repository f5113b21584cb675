// The program's windows, menu, message boxes and event loop under Wine, in
// the test process: the real Win32 answers what the windows look like and
// how the loop treats their events.

#include "app/commands.h"
#include "app/win32/event_loop.h"
#include "app/win32/images.h"
#include "app/win32/one_copy.h"
#include "app/win32/program_windows.h"
#include "app/win32/start_up.h"
#include "app/win32/tray_menu.h"
#include "base/number_format.h"
#include "platform/platform.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/handles.h"
#include "store/app_state.h"
#include "traffic/limit.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"
#include "ui/win32/loop_events.h"
#include "ui/win32/popup_window.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "child_test.h"
#include "window_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::kPopupWindow;
using platform::kSettingsWindow;
using platform::kTrayHostWindow;

constexpr int64_t MB = kBytesPerMB;

HWND Window(int32_t number) {
    return win32::WindowHandle(number);
}

// Hands every waiting message to its window, as a modal loop would.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<LoopEvent> TakeAll() {
    std::vector<LoopEvent> events;
    LoopEvent e;
    while (TakeLoopEvent(&e))
        events.push_back(e);
    return events;
}

// The windows are made once for the whole suite, as at start-up.
class Program : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        InitCommonControls();
        g_AppState = AppState{};
        g_AppState.TotalIn = 101 * MB;
        g_AppState.TotalOut = 3 * MB + MB / 2;
        g_AppState.TotalAll = 104 * MB;
        g_AppState.Opacity = 200;
        g_AppState.LimitEnabled = 1;
        g_AppState.LimitTrafficType = 1;
        g_AppState.LimitMB = 100;
        CreateProgramWindow(platform::kPopupWindow);
        BuildPopupWindow();
        MarkLimit(g_AppState);
        CreateProgramWindow(kTrayHostWindow);
        CreateProgramWindow(kSettingsWindow);
    }
    void SetUp() override {
        ASSERT_NE(Window(kPopupWindow), nullptr);
        ASSERT_NE(Window(kTrayHostWindow), nullptr);
        ASSERT_NE(Window(kSettingsWindow), nullptr);
        Pump();
        TakeAll();
    }
};

TEST_F(Program, ThreeWindowsWithTheirClassesSizesStylesAndTitles) {
    struct Case {
        int32_t Number;
        const char* Class;
        DWORD Style;
        const char* Title;
        int Width, Height;
    };
    const Case cases[] = {
        {kSettingsWindow, kSettingsWindowClass, WS_CAPTION | WS_SYSMENU,
         "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8", 358, 402}, // "Настройки"
        {kPopupWindow, kPopupWindowClass, WS_POPUP, "", 280, 100},
        {kTrayHostWindow, kTrayHostWindowClass, WS_CAPTION, "", 0, 0},
    };
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        HWND w = Window(c.Number);
        EXPECT_EQ(win32::WindowNumber(w), c.Number);
        EXPECT_EQ(ClassOf(w), c.Class);
        EXPECT_EQ(TextOf(w), c.Title);
        EXPECT_EQ(GetParent(w), nullptr);
        EXPECT_FALSE(IsWindowVisible(w));
        const DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & ~WS_CLIPSIBLINGS;
        EXPECT_EQ(style, c.Style);
        RECT client;
        GetClientRect(w, &client);
        if (c.Width > 0) {
            EXPECT_EQ(client.right, c.Width);
            EXPECT_EQ(client.bottom, c.Height);
        } else {
            // Asked for without a client area; the system keeps a captioned
            // window at its minimum tracking size.
            RECT outer;
            GetWindowRect(w, &outer);
            EXPECT_LE(outer.right - outer.left, GetSystemMetrics(SM_CXMIN));
            EXPECT_LE(outer.bottom - outer.top, GetSystemMetrics(SM_CYMIN));
        }
        EXPECT_EQ(GetClassLongA(w, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
        EXPECT_EQ(GetClassLongPtrA(w, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
        EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(w, GCLP_HCURSOR)), arrow);
        EXPECT_NE(GetClassLongPtrA(w, GCLP_HICON), 0); // icon resource 1
    }

    // SettingsWindow is centred on the screen by its outer size.
    RECT r;
    GetWindowRect(Window(kSettingsWindow), &r);
    EXPECT_NEAR(r.left + r.right, GetSystemMetrics(SM_CXSCREEN), 1);
    EXPECT_NEAR(r.top + r.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
    // TrayHostWindow stands at the origin, as big as its caption and frame.
    GetWindowRect(Window(kTrayHostWindow), &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

TEST_F(Program, ThePopupIsALayeredTopmostToolWindowAboveTheTray) {
    HWND popup = Window(kPopupWindow);
    EXPECT_EQ(GetWindowLongA(popup, GWL_EXSTYLE), WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(popup, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 200);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.right - r.left, 280); // no frame: the window is its client area
    EXPECT_EQ(r.bottom - r.top, 100);
    // Above the notification area, or in the work area's corner where the
    // shell has no notification-area window (Wine's desktop).
    platform::Rect tray{};
    RECT corner{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (platform::GetTrayNotifyRect(&tray))
        corner.bottom -= tray.Bottom - tray.Top;
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &corner, 0);
    EXPECT_EQ(r.left, corner.right - 284);
    EXPECT_EQ(r.top, corner.bottom - 104);
}

TEST_F(Program, ThePopupFieldsHaveTheirNumbersPlacesTextsAndFont) {
    HWND popup = Window(kPopupWindow);
    HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const PopupField& f : kPopupFields) {
        SCOPED_TRACE(f.Id);
        HWND c = GetDlgItem(popup, f.Id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ClassOf(c), "Static");
        const LONG style = GetWindowLongA(c, GWL_STYLE);
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_GROUP), WS_CHILD | WS_VISIBLE | WS_GROUP);
        EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, f.X);
        EXPECT_EQ(r.top, f.Y);
        EXPECT_EQ(r.right - r.left, f.Width);
        EXPECT_EQ(r.bottom - r.top, 15);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)), guiFont);
    }
    EXPECT_EQ(GetDlgItem(popup, 39), nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(popup, 30)),
              "\xD2\xE5\xEA\xF3\xF9\xE5\xE5 \xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xE2 "
              "\xCA\xE1"); // "Текущее соединение в Кб"
    EXPECT_EQ(TextOf(GetDlgItem(popup, 32)), "");
    EXPECT_EQ(TextOf(GetDlgItem(popup, 42)), "101");
    EXPECT_EQ(TextOf(GetDlgItem(popup, 44)), "3");
    EXPECT_EQ(TextOf(GetDlgItem(popup, 46)), "104");
    EXPECT_EQ(TextOf(GetDlgItem(popup, 48)), "1"); // 101 MB over a limit of 100
}

// Whether some pixel of the client rectangle `r` has exactly `color`.
bool Shows(HDC dc, RECT r, COLORREF color) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (GetPixel(dc, x, y) == color)
                return true;
    return false;
}

TEST_F(Program, ThePopupPaintsItsBackgroundBarsAndColouredFigures) {
    HWND popup = Window(kPopupWindow);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    HDC dc = GetDC(popup);
    const COLORREF back = RGB(225, 225, 225);
    struct Point {
        int X, Y;
        COLORREF Color;
    };
    const Point points[] = {
        {270, 95, back},
        {147, 50, back},
        {0, 0, back},
        {279, 99, back},
        {100, 27, back},              // inside the empty field 32
        {145, 20, RGB(57, 209, 181)}, // divider, top-left
        {146, 93, RGB(57, 209, 181)}, // divider, bottom-right
        {144, 50, back},
        {147, 93, back},
        {146, 94, back},
        {10, 57, RGB(196, 96, 0)},
        {119, 57, RGB(196, 96, 0)}, // left rule
        {120, 57, back},
        {10, 58, back},
        {158, 76, RGB(177, 2, 19)},
        {267, 76, RGB(177, 2, 19)}, // right rule
        {268, 76, back},
        {158, 77, back},
    };
    for (const Point& p : points)
        EXPECT_EQ(GetPixel(dc, p.X, p.Y), p.Color) << p.X << "," << p.Y;
    // The figures in their colours: the counted total and the excess marked.
    EXPECT_TRUE(Shows(dc, RECT{220, 20, 280, 35}, RGB(173, 5, 1)));
    EXPECT_TRUE(Shows(dc, RECT{220, 80, 280, 95}, RGB(227, 6, 1)));
    EXPECT_TRUE(Shows(dc, RECT{220, 40, 280, 55}, RGB(34, 92, 78)));
    EXPECT_TRUE(Shows(dc, RECT{4, 2, 144, 17}, RGB(0, 0, 255)));
    ReleaseDC(popup, dc);
    ShowWindow(popup, SW_HIDE);
}

TEST_F(Program, CloseRequestsNeverCloseAWindowByThemselves) {
    for (int32_t number : {kSettingsWindow, kPopupWindow, kTrayHostWindow})
        EXPECT_EQ(SendMessageA(Window(number), WM_CLOSE, 0, 0), 0);
    Pump();
    const std::vector<LoopEvent> events = TakeAll();
    ASSERT_EQ(events.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].Window, i);
        EXPECT_EQ(events[i].Message, kMsgCloseRequest);
        EXPECT_NE(Window(i), nullptr);
    }
}

TEST_F(Program, TheLoopHidesSettingsOnCloseIgnoresThePopupAndEndsOnTheTrayHost) {
    ShowWindow(Window(kSettingsWindow), SW_SHOWNORMAL);
    ShowWindow(Window(kPopupWindow), SW_SHOWNOACTIVATE);
    // A close request sent by another program reaches the procedure at once;
    // posted ones come through the loop.
    SendMessageA(Window(kSettingsWindow), WM_CLOSE, 0, 0);
    PostMessageA(Window(kPopupWindow), WM_CLOSE, 0, 0);
    PostMessageA(Window(kTrayHostWindow), WM_CLOSE, 0, 0);
    RunEventLoop(); // returns for the shut-down
    EXPECT_FALSE(IsWindowVisible(Window(kSettingsWindow)));
    EXPECT_TRUE(IsWindowVisible(Window(kPopupWindow)));
    ShowWindow(Window(kPopupWindow), SW_HIDE);

    // The exit command ends the loop as well; other commands do not.
    PostMessageA(Window(kTrayHostWindow), WM_COMMAND, 77, 0);
    PostMessageA(Window(kTrayHostWindow), WM_COMMAND, CMD_EXIT, 0);
    RunEventLoop();
    EXPECT_NE(Window(kTrayHostWindow), nullptr);
}

TEST_F(Program, EventsReachTheLoopAfterTheirMessageInArrivalOrder) {
    HWND settings = Window(kSettingsWindow);
    HWND host = Window(kTrayHostWindow);
    HWND button = CreateWindowExA(0, "Button", "x", WS_CHILD, 0, 0, 10, 10, settings,
                                  reinterpret_cast<HMENU>(21), nullptr, nullptr);
    SendMessageA(settings, WM_COMMAND, MAKEWPARAM(21, EN_CHANGE), reinterpret_cast<LPARAM>(button));
    NMUPDOWN delta{};
    delta.hdr.hwndFrom = button;
    delta.hdr.idFrom = 24;
    delta.hdr.code = UDN_DELTAPOS;
    delta.iDelta = -3;
    EXPECT_EQ(SendMessageA(settings, WM_NOTIFY, 24, reinterpret_cast<LPARAM>(&delta)), 0);
    SendMessageA(host, platform::kTrayCallbackMessage, 1, WM_RBUTTONUP);
    SendMessageA(host, WM_COMMAND, CMD_ABOUT, 0);
    SendMessageA(host, WM_COMMAND, MAKEWPARAM(0x7F01, 1), 0); // an accelerator, no menu command
    EXPECT_TRUE(TakeAll().empty()); // nothing before the messages are done with
    Pump();
    const std::vector<LoopEvent> e = TakeAll();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].Window, kSettingsWindow);
    EXPECT_EQ(e[0].Message, kMsgControlNotify);
    EXPECT_EQ(e[0].WParam, MAKEWPARAM(21, EN_CHANGE));
    EXPECT_EQ(e[1].Message, kMsgControlNotify);
    EXPECT_EQ(LOWORD(e[1].WParam), 24);
    EXPECT_EQ(static_cast<short>(HIWORD(e[1].WParam)), UDN_DELTAPOS);
    EXPECT_EQ(e[1].LParam, -3);
    EXPECT_EQ(e[2].Window, kTrayHostWindow);
    EXPECT_EQ(e[2].Message, kMsgTrayNotify);
    EXPECT_EQ(e[2].LParam, WM_RBUTTONUP);
    EXPECT_EQ(e[3].Message, kMsgMenuCommand);
    EXPECT_EQ(e[3].WParam, static_cast<WPARAM>(CMD_ABOUT));
    DestroyWindow(button);
}

TEST_F(Program, ACloseRequestAtTheTrayHostIsNeverDroppedFromAFullQueue) {
    HWND settings = Window(kSettingsWindow);
    HWND host = Window(kTrayHostWindow);
    HWND button = CreateWindowExA(0, "Button", "x", WS_CHILD, 0, 0, 10, 10, settings,
                                  reinterpret_cast<HMENU>(21), nullptr, nullptr);
    // Mouse moves over the tray icon are not worth keeping at all.
    for (int i = 0; i < 50; ++i)
        SendMessageA(host, platform::kTrayCallbackMessage, 1, WM_MOUSEMOVE);
    // A message box keeps the loop waiting while the user works the settings.
    for (int i = 0; i < 200; ++i)
        SendMessageA(settings, WM_COMMAND, MAKEWPARAM(21, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    SendMessageA(host, WM_CLOSE, 0, 0);
    Pump();
    const std::vector<LoopEvent> e = TakeAll();
    ASSERT_FALSE(e.empty());
    EXPECT_LT(e.size(), 200u); // the queue is bounded
    for (size_t i = 0; i + 1 < e.size(); ++i)
        EXPECT_EQ(e[i].Message, kMsgControlNotify) << i;
    EXPECT_EQ(e.back().Window, kTrayHostWindow);
    EXPECT_EQ(e.back().Message, kMsgCloseRequest);
    DestroyWindow(button);
}

// Started by the test below as a second copy while this program holds the lock.
TEST(OneCopyChild, IsRefusedAndAsksTheFirstForItsPopup) {
    if (!testwin::IsChildTest())
        GTEST_SKIP() << "the second copy of the test below";
    EXPECT_FALSE(TakeOneCopyLock());
    AskRunningCopyToShowPopup();
}

TEST_F(Program, ASecondCopyIsRefusedAndTheFirstShowsItsPopupAsForABalloonClick) {
    ASSERT_TRUE(TakeOneCopyLock());
    EXPECT_EQ(testwin::ChildExitCode(testwin::StartChildTest("OneCopyChild.*")), 0);
    Pump(); // the request waits in the queue until the loop runs
    const std::vector<LoopEvent> events = TakeAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Window, kTrayHostWindow);
    EXPECT_EQ(events[0].Message, kMsgTrayNotify);
    EXPECT_EQ(events[0].LParam, static_cast<LPARAM>(NIN_BALLOONUSERCLICK));
}

TEST_F(Program, TabAndShiftTabMoveTheFocusAmongEnabledVisibleTabStops) {
    HWND settings = Window(kSettingsWindow);
    auto make = [&](int id, DWORD style) {
        return CreateWindowExA(0, "Button", "b", WS_CHILD | WS_VISIBLE | style, 10, 10 + id * 20,
                               60, 18, settings, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               nullptr, nullptr);
    };
    HWND first = make(1, WS_TABSTOP);
    HWND disabled = make(2, WS_TABSTOP | WS_DISABLED);
    HWND noStop = make(3, 0);
    HWND last = make(4, WS_TABSTOP);
    ShowWindow(settings, SW_SHOWNORMAL);
    SetForegroundWindow(settings);
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);

    PostMessageA(first, WM_KEYDOWN, VK_TAB, 1);
    PostMessageA(Window(kTrayHostWindow), WM_CLOSE, 0, 0);
    RunEventLoop();
    EXPECT_EQ(GetFocus(), last);

    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(last, WM_KEYDOWN, VK_TAB, 1);
    PostMessageA(Window(kTrayHostWindow), WM_CLOSE, 0, 0);
    RunEventLoop();
    EXPECT_EQ(GetFocus(), first);

    // With no control focused, as in a window just opened, Shift+Tab goes
    // to the last tab stop.
    SetFocus(settings);
    PostMessageA(settings, WM_KEYDOWN, VK_TAB, 1);
    PostMessageA(Window(kTrayHostWindow), WM_CLOSE, 0, 0);
    RunEventLoop();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), last);

    for (HWND b : {first, disabled, noStop, last})
        DestroyWindow(b);
    ShowWindow(settings, SW_HIDE);
}

TEST_F(Program, TheTrayMenuHoldsItsFiveCommandsAndASeparator) {
    BuildTrayMenu();
    ASSERT_NE(g_TrayMenu, nullptr);
    ASSERT_EQ(GetMenuItemCount(g_TrayMenu), 6);
    const UINT ids[] = {CMD_STATISTICS, CMD_CONNECTIONS, CMD_SETTINGS, CMD_ABOUT, 0, CMD_EXIT};
    const char* texts[] = {"\xD1\xF2\xE0\xF2\xE8\xF1\xF2\xE8\xEA\xE0", // "Статистика"
                           "\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xFF\x85", // "Подключения…"
                           "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8",      // "Настройки"
                           "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5", // "О программе"
                           "",
                           "\xC2\xFB\xF5\xEE\xE4"}; // "Выход"
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        MENUITEMINFOA info{};
        char text[64] = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(g_TrayMenu, i, TRUE, &info));
        EXPECT_EQ(info.fType, i == 4 ? static_cast<UINT>(MFT_SEPARATOR) : MFT_STRING);
        EXPECT_EQ(info.wID, ids[i]);
        EXPECT_EQ(std::string(text), texts[i]);
        EXPECT_EQ(info.hSubMenu, nullptr);
        if (ids[i] != 0) {
            EXPECT_EQ(info.fState & (MFS_CHECKED | MFS_DEFAULT | MFS_DISABLED), 0u);
        }
    }
}

// Watches for the about box from a second thread, reads it and presses OK.
struct BoxSeen {
    DWORD Thread;
    std::string Caption, Text;
    HWND Owner;
    bool SettingsEnabled = true, PopupEnabled = true;
};

BOOL CALLBACK FindBox(HWND w, LPARAM param) {
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(w))
        return TRUE;
    *reinterpret_cast<HWND*>(param) = w;
    return FALSE;
}

DWORD WINAPI PressOkOnTheBox(LPVOID param) {
    auto* seen = static_cast<BoxSeen*>(param);
    HWND box = nullptr;
    for (int i = 0; i < 500 && box == nullptr; ++i) {
        Sleep(10);
        EnumThreadWindows(seen->Thread, FindBox, reinterpret_cast<LPARAM>(&box));
    }
    if (box == nullptr)
        return 1;
    char text[512] = {};
    GetWindowTextA(box, text, sizeof text);
    seen->Caption = text;
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    seen->Text = text;
    seen->Owner = GetWindow(box, GW_OWNER);
    seen->SettingsEnabled = IsWindowEnabled(win32::WindowHandle(kSettingsWindow));
    seen->PopupEnabled = IsWindowEnabled(win32::WindowHandle(kPopupWindow));
    // The user works the tray icon meanwhile, and another program asks the
    // program to end.
    HWND host = win32::WindowHandle(kTrayHostWindow);
    const LPARAM clicks[] = {WM_RBUTTONUP, WM_RBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK,
                             NIN_BALLOONUSERCLICK};
    for (LPARAM click : clicks)
        PostMessageA(host, platform::kTrayCallbackMessage, 1, click);
    PostMessageA(host, WM_CLOSE, 0, 0);
    Sleep(200);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

TEST_F(Program, TheAboutBoxIsOwnedByTheForegroundWindowWithTheOthersDisabled) {
    HWND settings = Window(kSettingsWindow);
    HWND popup = Window(kPopupWindow);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    ShowWindow(settings, SW_SHOWNORMAL);
    SetForegroundWindow(settings);
    ASSERT_EQ(GetForegroundWindow(), settings);

    BoxSeen seen{};
    seen.Thread = GetCurrentThreadId();
    HANDLE watcher = CreateThread(nullptr, 0, PressOkOnTheBox, &seen, 0, nullptr);
    ShowAbout();
    WaitForSingleObject(watcher, 10000);
    CloseHandle(watcher);

    EXPECT_EQ(seen.Caption, "\xCE \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5 \"Pelmora\"");
    // The literals are compiled into Windows-1251 like the program's own.
    EXPECT_EQ(seen.Text, "Эта программа предназначена для определения количества\n"
                         "затраченного трафика за определённый промежуток времени.\n"
                         "\n"
                         "Программа разработана в среде  Kelvara");
    EXPECT_EQ(seen.Owner, settings);
    EXPECT_FALSE(seen.SettingsEnabled); // the owner, disabled by the box itself
    EXPECT_FALSE(seen.PopupEnabled);    // the program's other visible window
    EXPECT_TRUE(IsWindowEnabled(settings));
    EXPECT_TRUE(IsWindowEnabled(popup));
    // The tray icon's clicks made while the box was open are dropped, as
    // those of the disabled windows are; the close request is kept.
    Pump();
    const std::vector<LoopEvent> kept = TakeAll();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Window, kTrayHostWindow);
    EXPECT_EQ(kept[0].Message, kMsgCloseRequest);
    // And kept again once it is closed.
    SendMessageA(Window(kTrayHostWindow), platform::kTrayCallbackMessage, 1, WM_RBUTTONUP);
    Pump();
    EXPECT_EQ(TakeAll().size(), 1u);
    ShowWindow(settings, SW_HIDE);
    ShowWindow(popup, SW_HIDE);
}

// Reads the message box the start-up shows, says on stderr what it was, and
// presses OK.
DWORD WINAPI ReportTheStartUpBox(LPVOID thread) {
    HWND box = nullptr;
    for (int i = 0; i < 500 && box == nullptr; ++i) {
        Sleep(10);
        EnumThreadWindows(static_cast<DWORD>(reinterpret_cast<uintptr_t>(thread)), FindBox,
                          reinterpret_cast<LPARAM>(&box));
    }
    if (box == nullptr)
        return 1;
    char caption[64] = {}, text[256] = {};
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    // Wine's box shows the system's own icon in a static control.
    HICON shown = nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr && shown == nullptr;
         c = GetWindow(c, GW_HWNDNEXT))
        shown = reinterpret_cast<HICON>(SendMessageA(c, STM_GETICON, 0, 0));
    const bool errorIcon = shown != nullptr && shown == LoadIconA(nullptr, IDI_ERROR);
    const bool trayHostText =
        std::string(text) == "Не удалось создать окно значка в трее. Программа будет закрыта.";
    fprintf(stderr, "box: caption %s, %s icon, %s text\n", caption, errorIcon ? "error" : "another",
            trayHostText ? "tray host" : "another");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

LRESULT CALLBACK RefuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

// A tray host that cannot be made: the start-up says so with the error icon
// and ends the program (exit code 0) instead of running without it.
TEST(StartUpDeathTest, WithoutTheTrayHostTheProgramSaysSoAndEnds) {
    EXPECT_EXIT(
        {
            // The program's class, taken beforehand by one that refuses every window.
            WNDCLASSA wc{};
            wc.lpfnWndProc = RefuseCreation;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = kTrayHostWindowClass;
            RegisterClassA(&wc);
            CreateThread(nullptr, 0, ReportTheStartUpBox,
                         reinterpret_cast<LPVOID>(static_cast<uintptr_t>(GetCurrentThreadId())), 0,
                         nullptr);
            StartUp();
            fprintf(stderr, "the start-up went on\n");
            ExitProcess(3);
        },
        testing::ExitedWithCode(0), "box: caption Pelmora, error icon, tray host text");
}

TEST_F(Program, TheEightImagesComeFromTheEmbeddedIconFiles) {
    LoadImages();
    for (int32_t number : {1, 2, 3, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(number);
        HICON icon = win32::ImageHandle(number);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP mask{};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, 16);
        EXPECT_EQ(mask.bmHeight, info.hbmColor != nullptr ? 16 : 32);
        if (info.hbmColor != nullptr)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    for (int32_t unused : {4, 5, 6})
        EXPECT_EQ(win32::ImageHandle(unused), nullptr);
}

// An icon's colours with their alpha, 0xAARRGGBB, row by row from the top.
std::vector<uint32_t> IconPixels(HICON icon, int32_t* size) {
    std::vector<uint32_t> pixels;
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return pixels;
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    *size = bm.bmWidth;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    // An icon without alpha: its mask says which pixels are its own.
    bool alpha = false;
    for (uint32_t p : pixels)
        alpha = alpha || p >> 24 != 0;
    std::vector<uint32_t> mask(pixels.size());
    GetDIBits(dc, info.hbmMask, 0, bm.bmHeight, mask.data(), &bi, DIB_RGB_COLORS);
    for (size_t i = 0; !alpha && i < pixels.size(); ++i)
        pixels[i] |= (mask[i] & 0xFFFFFF) == 0 ? 0xFF000000 : 0;
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

uint32_t Argb(uint32_t colorref) {
    return 0xFF000000 | (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

// The tray icon as drawn for each size the tray's icons take: the
// connection's image at that size, sharp, and over it the bar down the right
// edge, filled from the bottom in its colour; nothing else changed.
TEST_F(Program, TheTrayIconIsDrawnAtEachSizeWithTheLimitsBar) {
    LoadImages();
    const int32_t on = platform::kImageConnected, off = platform::kImageDisconnected;
    int32_t got = 0;
    const std::vector<uint32_t> embedded = IconPixels(win32::ImageHandle(on), &got);
    for (int32_t size : {16, 20, 24, 32}) {
        SCOPED_TRACE(size);
        std::vector<uint32_t> plain[2];
        for (int32_t base : {on, off}) {
            ASSERT_TRUE(platform::DrawTrayImage(base, size, platform::TrayBar{}));
            plain[base == off] = IconPixels(win32::ImageHandle(platform::kImageTray), &got);
            ASSERT_EQ(got, size);
        }
        // Sharp: each pixel is wholly the image's or wholly clear, in one
        // of the embedded image's colours, clear over as much of it; and
        // the two images are told apart.
        size_t differ = 0, clear = 0;
        for (size_t i = 0; i < plain[0].size(); ++i) {
            const uint32_t p = plain[0][i];
            differ += p != plain[1][i];
            clear += p >> 24 == 0;
            EXPECT_TRUE(p >> 24 == 0 || p >> 24 == 0xFF) << i;
            EXPECT_TRUE(p >> 24 == 0 || std::count(embedded.begin(), embedded.end(), p) > 0) << i;
        }
        const size_t clearEmbedded = static_cast<size_t>(std::count_if(
            embedded.begin(), embedded.end(), [](uint32_t p) { return p >> 24 == 0; }));
        EXPECT_NEAR(clear * 256.0 / (size * size), static_cast<double>(clearEmbedded), 16.0);
        EXPECT_GT(differ, static_cast<size_t>(size * size / 16));
        const int32_t length = BarLength(size), width = size / 8;
        for (int32_t filled : {0, length / 2, length}) {
            const uint32_t color = filled == length ? kBarOverColor : kBarNormalColor;
            ASSERT_TRUE(
                platform::DrawTrayImage(off, size, platform::TrayBar{length, filled, color}));
            const std::vector<uint32_t> marked =
                IconPixels(win32::ImageHandle(platform::kImageTray), &got);
            ASSERT_EQ(marked.size(), plain[1].size());
            size_t fill = 0, track = 0, changed = 0;
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x) {
                    const uint32_t p = marked[y * size + x];
                    if (x < size - width || y >= length) {
                        changed += p != plain[1][y * size + x];
                        continue;
                    }
                    if (y >= length - filled) {
                        fill += p == Argb(color);
                    } else {
                        // The empty track: dark, seen through a little.
                        track += (p >> 24) > 0x80 && (p >> 24) < 0xFF && (p >> 16 & 0xFF) < 0x60;
                    }
                }
            EXPECT_EQ(changed, 0u) << filled;
            EXPECT_EQ(fill, static_cast<size_t>(filled * width)) << filled;
            EXPECT_EQ(track, static_cast<size_t>((length - filled) * width)) << filled;
        }
    }
    // A size no tray has, or an image that is not there, draws nothing.
    EXPECT_FALSE(platform::DrawTrayImage(on, 8, platform::TrayBar{}));
    EXPECT_FALSE(platform::DrawTrayImage(5, 16, platform::TrayBar{}));
    const int32_t system = platform::SmallIconSize();
    EXPECT_TRUE(system == 16 || system == 20 || system == 24 || system == 32) << system;
}

// This test program carries the program's manifest: a button made inside a
// CommonControls scope is Common Controls 6's, which alone knows its ideal
// size; one made before or after is the system's plain button.
TEST_F(Program, ThemedControlsOnlyInsideTheCommonControlsScope) {
    auto themedButton = [] {
        HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | BS_PUSHBUTTON, 0, 0, 80, 24,
                                      Window(kSettingsWindow), nullptr, nullptr, nullptr);
        EXPECT_NE(button, nullptr);
        SIZE ideal{};
        const bool themed =
            SendMessageA(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) != 0 &&
            ideal.cx > 0;
        DestroyWindow(button);
        return themed;
    };
    EXPECT_FALSE(themedButton());
    {
        const win32::CommonControls themed;
        EXPECT_TRUE(themedButton());
    }
    EXPECT_FALSE(themedButton());
}

} // namespace
