#include "ui/win32/control_table.h"

#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"

#include <commctrl.h>

namespace {

// Every message to a control here goes through one call of the import.
[[gnu::noinline]] LRESULT WINAPI Send(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(control, message, wParam, lParam);
}

// Where a control's design rectangle is kept: its left and top in one
// property, its width and height in the other (none is ever 0 by 0).
const char kDesignPlace[] = "PelmoraPlace";
const char kDesignSize[] = "PelmoraSize";

HANDLE PackedPair(int32_t low, int32_t high) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(
        static_cast<LONG>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)))));
}

int32_t Low(HANDLE pair) {
    return static_cast<int16_t>(LOWORD(reinterpret_cast<INT_PTR>(pair)));
}

int32_t High(HANDLE pair) {
    return static_cast<int16_t>(HIWORD(reinterpret_cast<INT_PTR>(pair)));
}

// Above 100% the font grows by more than the scale here and there, as its
// hinting rounds: a check box or option button whose box and text have
// outgrown their scaled room take the room they need to the right, as the
// control itself measures it, within the window. At 100% every control
// keeps its design's size.
void WidenToText(HWND parent, HWND control, DWORD style, const ScaledRect& r) {
    const DWORD type = style & BS_TYPEMASK;
    SIZE ideal{};
    RECT client;
    if (win32::LayoutDpi() == 96 || (type != BS_AUTOCHECKBOX && type != BS_AUTORADIOBUTTON) ||
        !Send(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) ||
        !GetClientRect(parent, &client))
        return;
    // The system draws the box at the screen's scale where it cannot draw
    // it at the window's: the room of a box of the window's scale is kept.
    const int32_t box = GetSystemMetrics(SM_CXMENUCHECK), dpi = win32::LayoutDpi();
    if (dpi > win32::ScreenDpi())
        ideal.cx += MulDiv(box, dpi, win32::ScreenDpi()) - box;
    const LONG width = ideal.cx < client.right - r.X ? ideal.cx : client.right - r.X;
    if (width > r.Width)
        SetWindowPos(control, nullptr, 0, 0, width, r.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A picture's bitmap redrawn at the control's new size from the old one
// (bands of plain colour, which stretch without loss).
void ResizePicture(HWND picture, const ScaledRect& r) {
    auto old = reinterpret_cast<HBITMAP>(Send(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP was{};
    if (old == nullptr || GetObjectA(old, sizeof was, &was) == 0)
        return;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HBITMAP made = CreateCompatibleBitmap(screen, r.Width, r.Height);
    ReleaseDC(nullptr, screen);
    if (made != nullptr && from != nullptr && to != nullptr) {
        HGDIOBJ oldFrom = SelectObject(from, old), oldTo = SelectObject(to, made);
        SetStretchBltMode(to, COLORONCOLOR);
        StretchBlt(to, 0, 0, r.Width, r.Height, from, 0, 0, was.bmWidth, was.bmHeight, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        Send(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(made));
        DeleteObject(old);
    } else {
        DeleteObject(made); // any of the three may be null, which GDI refuses harmlessly
    }
    DeleteDC(from);
    DeleteDC(to);
}

} // namespace

ScaledRect ScaledBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = win32::Scaled(x), top = win32::Scaled(y);
    return ScaledRect{left, top, win32::Scaled(x + width) - left, win32::Scaled(y + height) - top};
}

void KeepDesignBounds(HWND control, int32_t x, int32_t y, int32_t width, int32_t height) {
    SetPropA(control, kDesignPlace, PackedPair(x, y));
    SetPropA(control, kDesignSize, PackedPair(width, height));
}

HWND CreateControlWindow(HWND parent, const ControlSpec& c, const char* className, DWORD style,
                         DWORD exStyle, int32_t x, int32_t width) {
    win32::UseWindowDpi(parent);
    const ScaledRect r = ScaledBounds(x, c.Y, width, c.Height);
    HWND w = CreateWindowExA(exStyle, className, c.Text, style | WS_CHILD | WS_VISIBLE, r.X, r.Y,
                             r.Width, r.Height, parent, win32::ControlIdAsMenu(c.Id),
                             GetModuleHandleA(nullptr), nullptr);
    if (w != nullptr) {
        KeepDesignBounds(w, x, c.Y, width, c.Height);
        Send(w, WM_SETFONT, reinterpret_cast<WPARAM>(win32::ControlFont()), FALSE);
        WidenToText(parent, w, style, r);
    }
    return w;
}

HWND CreatePlainControl(HWND parent, const ControlSpec& c) {
    return CreateControlWindow(parent, c, c.ClassName(), c.Style, c.ExStyle, c.X, c.Width);
}

void SetUpListView(HWND list, DWORD exStyle, const ListColumn* columns, int32_t count,
                   int32_t leftAligned) {
    Send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, exStyle, exStyle);
    for (int32_t i = 0; i < count; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = i < leftAligned ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = win32::Scaled(columns[i].Width);
        column.pszText = const_cast<char*>(columns[i].Title);
        column.iSubItem = i;
        Send(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void LayOutControlsAgain(HWND window, int32_t oldDpi) {
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        HANDLE size = GetPropA(c, kDesignSize);
        if (size == nullptr)
            continue; // not one of the table's
        HANDLE place = GetPropA(c, kDesignPlace);
        const ScaledRect r = ScaledBounds(Low(place), High(place), Low(size), High(size));
        SetWindowPos(c, nullptr, r.X, r.Y, r.Width, r.Height, SWP_NOZORDER | SWP_NOACTIVATE);
        const LONG style = GetWindowLongA(c, GWL_STYLE);
        char name[16];
        name[0] = '\0';
        GetClassNameA(c, name, sizeof name);
        if (lstrcmpiA(name, kStaticClassName) == 0 && (style & SS_TYPEMASK) == SS_BITMAP)
            ResizePicture(c, r);
        if (Send(c, WM_GETFONT, 0, 0) != 0)
            Send(c, WM_SETFONT, reinterpret_cast<WPARAM>(win32::ControlFont()), TRUE);
        WidenToText(window, c, static_cast<DWORD>(style), r);
        if (lstrcmpiA(name, kListViewClassName) == 0) {
            // The columns' design widths, brought back from the old scale.
            HWND header = reinterpret_cast<HWND>(Send(c, LVM_GETHEADER, 0, 0));
            const auto count = static_cast<int32_t>(Send(header, HDM_GETITEMCOUNT, 0, 0));
            for (int32_t i = 0; i < count; ++i) {
                const auto was = static_cast<int32_t>(Send(c, LVM_GETCOLUMNWIDTH, i, 0));
                Send(c, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                     win32::Scaled(MulDiv(was, 96, oldDpi)));
            }
        }
    }
    // An up-down control stands at its buddy's side again once the buddy has moved.
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16];
        name[0] = '\0';
        GetClassNameA(c, name, sizeof name);
        if (lstrcmpiA(name, kUpDownClassName) == 0)
            Send(c, UDM_SETBUDDY, Send(c, UDM_GETBUDDY, 0, 0), 0);
    }
}
