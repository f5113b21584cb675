// The fade thread on a real layered window, under Wine.

#include "platform/win32/handles.h"
#include "ui/fade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HWND MakePopup() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FadeTestPopup";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        registered = RegisterClassA(&wc) != 0;
    }
    HWND w = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "FadeTestPopup", "",
                             WS_POPUP, 10, 10, 280, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    win32::RegisterWindow(1, w);
    return w;
}

int Alpha(HWND w) {
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(w, nullptr, &alpha, &flags))
        return -1;
    return alpha;
}

// Pumps the test thread's messages (the fade thread's window calls wait for
// them) until `done` holds or 10 s have passed; notes the alpha of the window
// whenever it is visible.
template <typename Done> bool PumpUntil(HWND w, std::vector<int>* seen, Done done) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (IsWindowVisible(w)) {
            const int a = Alpha(w);
            if (seen->empty() || seen->back() != a)
                seen->push_back(a);
        }
        if (done())
            return true;
        Sleep(1);
    }
    return false;
}

bool OnTheWay(int alpha, int full) {
    return alpha == full || (alpha >= 0 && alpha % 8 == full % 8);
}

TEST(Win32Fade, TheThreadFadesARealWindowInAndOutOnItsOwnCopy) {
    HWND w = MakePopup();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(IsWindowVisible(w));

    FadeRequest request{0, 200, 1};
    ASSERT_TRUE(StartFade(request));
    request = FadeRequest{1, 3, 2}; // the thread must not see this
    std::vector<int> seen;
    ASSERT_TRUE(PumpUntil(
        w, &seen, [&] { return g_FadeBusy.load() == 0 && IsWindowVisible(w) && Alpha(w) == 200; }));
    EXPECT_EQ(Alpha(w), 200);
    for (size_t i = 0; i < seen.size(); ++i) {
        // Every alpha seen lies on the way up: 0, then 2, 10, ... 194, then 200.
        EXPECT_TRUE(seen[i] == 0 || OnTheWay(seen[i], 2) || seen[i] == 200) << seen[i];
        if (i > 0) {
            EXPECT_GT(seen[i], seen[i - 1]);
        }
    }
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) - 284); // placed in the bottom-right corner
    EXPECT_LE(r.top, GetSystemMetrics(SM_CYSCREEN) - 104);

    seen.clear();
    ASSERT_TRUE(StartFade(FadeRequest{1, 200, 1}));
    ASSERT_TRUE(PumpUntil(w, &seen, [&] { return g_FadeBusy.load() == 0 && !IsWindowVisible(w); }));
    EXPECT_EQ(Alpha(w), 200); // back at full opacity for the next show
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(OnTheWay(seen[i], 200)) << seen[i]; // 200, 192, ... 8
        if (i > 0) {
            EXPECT_LT(seen[i], seen[i - 1]);
        }
    }
    DestroyWindow(w);
}

// A window of the user's, in front with the keyboard focus in its edit field.
struct UsersWindow {
    HWND Frame, Edit;
};
UsersWindow MakeUsersWindow() {
    UsersWindow u{};
    u.Frame = CreateWindowExA(0, "FadeTestPopup", "user", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                              100, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    u.Edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20,
                             u.Frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(u.Frame);
    SetFocus(u.Edit);
    return u;
}

TEST(Win32Fade, AFadeInPartWayThroughAFadeOutEndsShownAndTakesNoFocus) {
    HWND w = MakePopup();
    ASSERT_NE(w, nullptr);
    const UsersWindow user = MakeUsersWindow();
    std::vector<int> seen;
    PumpUntil(w, &seen, [] { return true; });
    ASSERT_EQ(GetForegroundWindow(), user.Frame);
    ASSERT_EQ(GetFocus(), user.Edit);

    // Shown from hidden, the popup leaves the user's window in front and its
    // focus where it was.
    ASSERT_TRUE(StartFade(FadeRequest{0, 160, 1}));
    ASSERT_TRUE(PumpUntil(w, &seen, [&] { return g_FadeBusy.load() == 0 && Alpha(w) == 160; }));
    EXPECT_EQ(GetForegroundWindow(), user.Frame);
    EXPECT_EQ(GetFocus(), user.Edit);

    ASSERT_TRUE(StartFade(FadeRequest{1, 160, 1}));
    // Part-way down (the fade-out takes about 200 ms), the fade-in is asked
    // for; the older fade would hide the window at its end.
    ASSERT_TRUE(PumpUntil(w, &seen, [&] { return Alpha(w) >= 0 && Alpha(w) <= 120; }));
    ASSERT_TRUE(StartFade(FadeRequest{0, 160, 1}));
    ASSERT_TRUE(PumpUntil(w, &seen, [&] { return g_FadeBusy.load() == 0; }));
    // Both threads have done with the window by now.
    const DWORD start = GetTickCount();
    PumpUntil(w, &seen, [&] { return GetTickCount() - start > 500; });
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(Alpha(w), 160);
    EXPECT_EQ(GetForegroundWindow(), user.Frame);
    EXPECT_EQ(GetFocus(), user.Edit);
    EXPECT_NE(GetActiveWindow(), w);
    DestroyWindow(user.Frame);
    DestroyWindow(w);
}

} // namespace
