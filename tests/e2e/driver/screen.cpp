// The screen: its size, a few system metrics, window frames, pixels.

#include "driver.h"

namespace driver {

bool CmdScreen(const Args&) {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Record()
        .Add("width", static_cast<long>(GetSystemMetrics(SM_CXSCREEN)))
        .Add("height", static_cast<long>(GetSystemMetrics(SM_CYSCREEN)))
        .Add("workarea", RectText(work))
        .Print();
    return true;
}

bool CmdMetrics(const Args&) {
    HDC screen = GetDC(nullptr);
    const long logPixels = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    Record()
        .Add("cxscreen", static_cast<long>(GetSystemMetrics(SM_CXSCREEN)))
        .Add("cyscreen", static_cast<long>(GetSystemMetrics(SM_CYSCREEN)))
        .Add("cxmintrack", static_cast<long>(GetSystemMetrics(SM_CXMINTRACK)))
        .Add("cymintrack", static_cast<long>(GetSystemMetrics(SM_CYMINTRACK)))
        .Add("cycaption", static_cast<long>(GetSystemMetrics(SM_CYCAPTION)))
        .Add("cxfixedframe", static_cast<long>(GetSystemMetrics(SM_CXFIXEDFRAME)))
        .Add("cyfixedframe", static_cast<long>(GetSystemMetrics(SM_CYFIXEDFRAME)))
        .Add("logpixels", logPixels)
        .Add("cxsmicon", static_cast<long>(GetSystemMetrics(SM_CXSMICON)))
        .Print();
    return true;
}

// The outer rectangle AdjustWindowRectEx gives for a client size and styles.
bool CmdAdjust(const Args& args) {
    long long width = 0, height = 0, style = 0, exStyle = 0;
    if (!NeedArgs(args, 3, "adjust WIDTH HEIGHT STYLE [EXSTYLE]") ||
        !ArgValue(args, 1, &width, 0) || !ArgValue(args, 2, &height, 0) ||
        !ArgValue(args, 3, &style, 0) || !ArgValue(args, 4, &exStyle, 0))
        return false;
    // The client area starts at 0,0, so a frame shows as a negative left and top. With a border of
    // 3 and a caption of 20, a 200x100 client gives -3,-23,203,103 and the size 206x126.
    RECT r{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    // FALSE means the window has no menu bar, so no height is added for one.
    AdjustWindowRectEx(&r, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(exStyle));
    Record().Add("rect", RectText(r)).Add("size", SizeText(r)).Print();
    return true;
}

// Moves the mouse pointer to a point of the screen, as a user's hand would:
// the window under it sees the move (a tray icon then shows its tooltip).
bool CmdCursor(const Args& args) {
    long long x = 0, y = 0;
    if (!NeedArgs(args, 2, "cursor X Y") || !ArgValue(args, 1, &x, 0) || !ArgValue(args, 2, &y, 0))
        return false;
    if (!SetCursorPos(static_cast<int>(x), static_cast<int>(y)))
        return Fail("the pointer did not move to %lld,%lld", x, y);
    POINT at{};
    GetCursorPos(&at);
    Record().Add("at", Format("%ld,%ld", at.x, at.y)).Print();
    return true;
}

// The colour of a screen pixel as the desktop's device context gives it.
bool CmdPixel(const Args& args) {
    long long x = 0, y = 0;
    if (!NeedArgs(args, 2, "pixel X Y") || !ArgValue(args, 1, &x, 0) || !ArgValue(args, 2, &y, 0))
        return false;
    // A null window gives the device context of the whole screen. It must be released after the
    // read, which is done before the result is checked so that the failure path releases it too.
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, static_cast<int>(x), static_cast<int>(y));
    ReleaseDC(nullptr, screen);
    // A COLORREF keeps its top byte zero, so CLR_INVALID (0xFFFFFFFF) cannot be a real colour;
    // GetPixel returns it for a point outside the clipping region.
    if (c == CLR_INVALID)
        return Fail("no pixel at %lld,%lld", x, y);
    // Red is the lowest byte of a COLORREF: 0x00FF8000 prints as 0,128,255.
    Record().Add("rgb", Format("%d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c))).Print();
    return true;
}

} // namespace driver
