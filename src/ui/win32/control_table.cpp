#include "ui/win32/control_table.h"

#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"

#include <commctrl.h>

namespace {

void SetDefaultFont(HWND control) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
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
    if (w != nullptr)
        SetDefaultFont(w);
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
