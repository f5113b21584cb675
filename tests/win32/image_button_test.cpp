// The icon of an image button: where it goes, and its pressed and disabled
// looks, read back as pixels.

#include "ui/win32/image_button.h"

#include "win32_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the icon origin as plain arithmetic, then the icon painting on a memory bitmap, then a
// real button inside a parent window. The window tests cover the button with blue, make it draw
// through a message, and read a few pixels that tell one look from another. The parts share one
// geometry: a 90 x 28 button with BS_RIGHT has its 16 x 16 icon at (10, 6), and one pixel further
// right and down while pressed.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The icon goes on the side away from the text. BS_RIGHT gives x = 10, BS_LEFT gives 90 - 16 - 10
// = 64, and y is 28 / 2 - 8 = 6. BS_TOP centres x at 90 / 2 - 8 = 37 and puts y at 40 - 16 - 5 =
// 19. BS_CENTER also holds the BS_RIGHT bit yet lands at 64, so the order in which the bits are
// tested matters. With no alignment bit the origin stays (0, 0).
TEST(ImageButtonLayout, TheFirstAlignmentBitPlacesTheIcon) {
    struct Case {
        LONG Style;
        int W, H;
        LONG X, Y;
    };
    const Case cases[] = {
        {BS_RIGHT, 90, 28, 10, 6},     {BS_RIGHT, 80, 28, 10, 6},
        {BS_LEFT, 90, 28, 64, 6},      {BS_CENTER, 90, 28, 64, 6},   // BS_CENTER holds BS_LEFT
        {BS_TOP, 90, 40, 37, 19},      {BS_VCENTER, 90, 40, 37, 19}, // BS_VCENTER holds BS_TOP
        {BS_BOTTOM, 90, 40, 37, 5},    {BS_RIGHT | BS_TOP, 90, 28, 10, 6},
        {BS_PUSHBUTTON, 90, 28, 0, 0}, {BS_RIGHT, 90, 27, 10, 5}, // 27 / 2 truncates
    };
    for (const Case& c : cases) {
        // The extra window style bits must not disturb the choice, as a real button's style
        // carries them too.
        const POINT p = ButtonIconOrigin(c.Style | WS_CHILD | WS_VISIBLE, c.W, c.H, false);
        EXPECT_EQ(p.x, c.X) << std::hex << c.Style;
        EXPECT_EQ(p.y, c.Y) << std::hex << c.Style;
        // Pressed shifts the origin by one pixel both ways in every case, even the unaligned one,
        // which goes from (0, 0) to (1, 1).
        const POINT q = ButtonIconOrigin(c.Style, c.W, c.H, true);
        EXPECT_EQ(q.x, c.X + 1) << std::hex << c.Style;
        EXPECT_EQ(q.y, c.Y + 1) << std::hex << c.Style;
    }
}

// A 40 x 32 memory bitmap, white.
struct Canvas {
    HDC Dc;
    HBITMAP Bitmap;
    HGDIOBJ Old;
    Canvas() {
        HDC screen = GetDC(nullptr);
        Dc = CreateCompatibleDC(screen);
        // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap,
        // and one compatible with that would lose the colours.
        Bitmap = CreateCompatibleBitmap(screen, 40, 32);
        ReleaseDC(nullptr, screen);
        Old = SelectObject(Dc, Bitmap);
        RECT r{0, 0, 40, 32};
        FillRect(Dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(Dc, x, y); }
};

TEST(ImageButtonPaint, ColourIconAtItsOriginAndGreyEmbossedWhenDisabled) {
    HICON icon = testwin::SolidIcon(kRed);
    ASSERT_NE(icon, nullptr);
    {
        Canvas c;
        PaintButtonIcon(c.Dc, icon, POINT{10, 6}, false);
        // Drawn at (10, 6), the 16 x 16 icon covers x 10 to 25 and y 6 to 21. Both end corners
        // must be red and the pixels just outside must stay white.
        EXPECT_EQ(c.At(10, 6), kRed);
        EXPECT_EQ(c.At(25, 21), kRed);
        EXPECT_EQ(c.At(9, 6), kWhite);
        EXPECT_EQ(c.At(10, 5), kWhite);
        EXPECT_EQ(c.At(26, 22), kWhite);
    }
    {
        Canvas c;
        PaintButtonIcon(c.Dc, icon, POINT{10, 6}, true);
        const COLORREF grey = RGB(128, 128, 128);  // GRAY_BRUSH
        const COLORREF light = RGB(192, 192, 192); // LTGRAY_BRUSH
        EXPECT_EQ(c.At(10, 6), grey);
        EXPECT_EQ(c.At(25, 21), grey);
        // (17, 13) is inside both the grey shape and its shadow, so grey here shows that the
        // shadow is drawn first and the grey over it.
        EXPECT_EQ(c.At(17, 13), grey);
        // The light shadow shows one pixel beyond the grey, down and right.
        EXPECT_EQ(c.At(26, 12), light);
        EXPECT_EQ(c.At(18, 22), light);
        EXPECT_EQ(c.At(26, 22), light);
        EXPECT_EQ(c.At(10, 22), kWhite); // the shadow starts one pixel in
        // The shadow covers (11, 7) to (26, 22), so its right column is still white at y = 6.
        EXPECT_EQ(c.At(26, 6), kWhite);
        EXPECT_EQ(c.At(9, 6), kWhite);
    }
    DestroyIcon(icon);
}

// Wine takes a moment to see a warped pointer everywhere: wait until it does.
bool MoveCursor(int x, int y) {
    if (!SetCursorPos(x, y))
        return false;
    for (int i = 0; i < 50; ++i) {
        Sleep(20);
        testwin::Pump();
        POINT p;
        // At least five rounds, about 100 ms, must pass before a matching position counts. After
        // 50 rounds, about a second, the move is given up as failed.
        if (i >= 4 && GetCursorPos(&p) && p.x == x && p.y == y)
            return true;
    }
    return false;
}

// Covers a window with blue without invalidating it: whatever the next
// message draws is all there is to see.
void FillBlue(HWND w) {
    HDC dc = GetDC(w);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    ReleaseDC(w, dc);
}

void RepaintOverBlue(HWND w) {
    FillBlue(w);
    // UpdateWindow sends WM_PAINT straight to the window instead of leaving it to the queue, so
    // the pixels can be read as soon as this returns.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
}

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

// Gives each test a visible parent with one image button, number 21, whose icon origin is (10, 6)
// by the first case of the layout test.
class ImageButtonWindow : public ::testing::Test {
  protected:
    HWND Parent = nullptr;
    HWND Button = nullptr;
    HICON Icon = nullptr;

    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ImageButtonTestParent";
        // The class stays registered after the first test, so later calls fail. The result is
        // ignored because the window only needs the class to exist.
        RegisterClassA(&wc);
        Parent = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(Parent, nullptr);
        Icon = testwin::SolidIcon(kRed);
        Button = CreateImageButton(Parent, 21, 50, 20, 90, 28, "Save ", Icon, BS_RIGHT);
        ASSERT_NE(Button, nullptr);
        UpdateWindow(Parent);
        testwin::Pump();
    }
    void TearDown() override {
        // Destroying the parent destroys the button with it. The icon belongs to the fixture and
        // goes last, when no window can still draw it.
        DestroyWindow(Parent);
        DestroyIcon(Icon);
    }
    void Blank() { FillBlue(Button); }
    void Repaint() { RepaintOverBlue(Button); }
    COLORREF At(int x, int y) { return testwin::PixelOf(Button, x, y); }
    // The two looks exclude each other through (26, 22): it is one pixel past the normal icon, but
    // the last pixel of the pressed one, which covers (11, 7) to (26, 22).
    bool DrawnNormal() { return At(10, 6) == kRed && At(25, 21) == kRed && At(26, 22) != kRed; }
    bool DrawnPressed() { return At(11, 7) == kRed && At(26, 22) == kRed && At(10, 6) != kRed; }
};

TEST_F(ImageButtonWindow, IsAPlainPushButtonWithItsNumberAndRecord) {
    EXPECT_EQ(GetDlgCtrlID(Button), 21);
    const LONG style = GetWindowLongA(Button, GWL_STYLE);
    const LONG want = BS_RIGHT | WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    EXPECT_EQ(style & want, want);
    // The low four bits hold the button type, which the alignment and window bits above them leave
    // alone.
    EXPECT_EQ(style & 0x0F, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(Button, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Button, WM_GETFONT, 0, 0)),
              static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // The button's record hangs on GWLP_USERDATA and keeps the icon and the window procedure that
    // ImageButtonProc replaced.
    auto* data = reinterpret_cast<ImageButtonData*>(GetWindowLongPtrA(Button, GWLP_USERDATA));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Icon, Icon);
    EXPECT_NE(data->PrevProc, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Button, GWLP_WNDPROC)), &ImageButtonProc);
}

TEST_F(ImageButtonWindow, RepaintDrawsByTheButtonsStateWhateverItsFocus) {
    Repaint();
    EXPECT_TRUE(DrawnNormal());

    SetFocus(Button); // BST_FOCUS alone: not pressed
    Repaint();
    // Makes sure the focus really arrived; otherwise this step would only repeat the one before
    // it.
    EXPECT_NE(SendMessageA(Button, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
    EXPECT_TRUE(DrawnNormal());

    SendMessageA(Button, BM_SETSTATE, TRUE, 0); // BST_PUSHED | BST_FOCUS
    Repaint();
    EXPECT_TRUE(DrawnPressed());

    SendMessageA(Button, BM_SETSTATE, FALSE, 0);
    Repaint();
    EXPECT_TRUE(DrawnNormal());
}

TEST_F(ImageButtonWindow, PressingMovesTheIconDownRightAndReleasingMovesItBack) {
    // Blanking before each message means the icon seen afterwards was drawn by that message and is
    // not left over from the previous one.
    Blank();
    SendMessageA(Button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_TRUE(DrawnPressed());
    Blank();
    SendMessageA(Button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    EXPECT_TRUE(DrawnNormal());
    Blank();
    // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so it
    // has to draw the pressed look by itself.
    SendMessageA(Button, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_TRUE(DrawnPressed());
    SendMessageA(Button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
}

TEST_F(ImageButtonWindow, DraggingOutDrawsNormalAndBackInDrawsPressed) {
    RECT r;
    GetWindowRect(Button, &r);
    SendMessageA(Button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));

    // The real pointer and the message's coordinates both leave the 90 x 28 button: the pointer is
    // at (120, 58) in button coordinates, the message says (120, 50).
    ASSERT_TRUE(MoveCursor(r.right + 30, r.bottom + 30));
    Blank();
    SendMessageA(Button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 50));
    EXPECT_TRUE(DrawnNormal());

    ASSERT_TRUE(MoveCursor(r.left + 20, r.top + 10));
    Blank();
    SendMessageA(Button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_TRUE(DrawnPressed());

    // With another key held as well the move draws nothing.
    Blank();
    SendMessageA(Button, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(20, 10));
    EXPECT_NE(At(10, 6), kRed);
    // (11, 7) is inside the icon in both looks, so a pixel that is not red here rules out either
    // having been drawn.
    EXPECT_NE(At(11, 7), kRed);
    SendMessageA(Button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
}

TEST_F(ImageButtonWindow, DisabledShowsTheGreyIconWithItsLightShadow) {
    EnableWindow(Button, FALSE);
    Repaint();
    EXPECT_EQ(At(10, 6), RGB(128, 128, 128));
    EXPECT_EQ(At(25, 21), RGB(128, 128, 128));
    EXPECT_EQ(At(26, 22), RGB(192, 192, 192));
    EXPECT_EQ(At(26, 10), RGB(192, 192, 192));
    // The disabled look wins over the pressed one as well.
    Blank();
    // Sent directly, the message reaches the window procedure although a disabled window gets no
    // mouse input from the system.
    SendMessageA(Button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_EQ(At(11, 7), RGB(128, 128, 128));
    // Pressed and disabled add up: the grey icon starts at (11, 7), so its shadow ends at (11 +
    // 16, 7 + 16) = (27, 23).
    EXPECT_EQ(At(27, 23), RGB(192, 192, 192));
}

TEST_F(ImageButtonWindow, WithoutAnIconNothingIsDrawn) {
    // The second button lies below the fixture's own, which ends at y = 48, and is destroyed along
    // with the parent. The area scanned, 30 x 28, takes in the normal and the pressed icon
    // position.
    HWND plain = CreateImageButton(Parent, 22, 0, 60, 90, 28, "Cancel", nullptr, BS_RIGHT);
    ASSERT_NE(plain, nullptr);
    UpdateWindow(plain);
    RepaintOverBlue(plain);
    // Only the button's own face: no red anywhere the icon could go.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 28; ++y)
            ASSERT_NE(testwin::PixelOf(plain, x, y), kRed) << x << "," << y;
}

} // namespace
