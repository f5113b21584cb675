#include "ui/win32/control_table.h"

#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"

#include <commctrl.h>

#include <cstring>

namespace {

void SetDefaultFont(HWND control) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
}

// Above 100% the font grows by more than the scale here and there, as its
// hinting rounds: a label or a check box whose text has outgrown its scaled
// room takes the room the text needs to its right. At 100% every control
// keeps its design's size.
void WidenToText(HWND control, const ControlSpec& c, DWORD style, const ScaledRect& r) {
    // The tables name their classes "Static" and "Button".
    const bool label =
        c.ClassName[0] == 'S' && c.ClassName[1] == 't' && (style & SS_TYPEMASK) == SS_LEFT;
    const DWORD type = style & BS_TYPEMASK;
    const bool check =
        c.ClassName[0] == 'B' && (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON);
    if (win32::ScreenDpi() == 96 || !(label || check) || c.Text == nullptr)
        return;
    // A device context of the cache: what is selected into it is dropped
    // when it goes back.
    HDC dc = GetDC(control);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, c.Text, static_cast<int>(std::strlen(c.Text)), &size);
    ReleaseDC(control, dc);
    const int32_t needed = size.cx + (check ? win32::Scaled(16) : 0); // the box and its gap
    if (needed > r.Width && size.cy <= r.Height)
        SetWindowPos(control, nullptr, 0, 0, needed, r.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

ScaledRect ScaledBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = win32::Scaled(x), top = win32::Scaled(y);
    return ScaledRect{left, top, win32::Scaled(x + width) - left, win32::Scaled(y + height) - top};
}

HWND CreateControlWindow(HWND parent, const ControlSpec& c, const char* className, DWORD style,
                         DWORD exStyle, int32_t x, int32_t width) {
    const ScaledRect r = ScaledBounds(x, c.Y, width, c.Height);
    HWND w = CreateWindowExA(exStyle, className, c.Text, style | WS_CHILD | WS_VISIBLE, r.X, r.Y,
                             r.Width, r.Height, parent, win32::ControlIdAsMenu(c.Id),
                             GetModuleHandleA(nullptr), nullptr);
    if (w != nullptr) {
        SetDefaultFont(w);
        WidenToText(w, c, style, r);
    }
    return w;
}

HWND CreatePlainControl(HWND parent, const ControlSpec& c) {
    return CreateControlWindow(parent, c, c.ClassName, c.Style, c.ExStyle, c.X, c.Width);
}

void SetUpListView(HWND list, DWORD exStyle, const ListColumn* columns, int32_t count,
                   int32_t leftAligned) {
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, exStyle, exStyle);
    for (int32_t i = 0; i < count; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = i < leftAligned ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = win32::Scaled(columns[i].Width);
        column.pszText = const_cast<char*>(columns[i].Title);
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&column));
    }
}
