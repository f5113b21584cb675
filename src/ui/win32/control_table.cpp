#include "ui/win32/control_table.h"

#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"

#include <commctrl.h>

namespace {

void SetDefaultFont(HWND control) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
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
    if (win32::ScreenDpi() == 96 || (type != BS_AUTOCHECKBOX && type != BS_AUTORADIOBUTTON) ||
        !SendMessageA(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) ||
        !GetClientRect(parent, &client))
        return;
    const LONG width = ideal.cx < client.right - r.X ? ideal.cx : client.right - r.X;
    if (width > r.Width)
        SetWindowPos(control, nullptr, 0, 0, width, r.Height,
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
        WidenToText(parent, w, style, r);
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
