#include "ui/win32/control_table.h"

#include "platform/win32/handles.h"

namespace {

void SetDefaultFont(HWND control) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
}

} // namespace

HWND CreateControlWindow(HWND parent, const ControlSpec& c, const char* className, DWORD style,
                         DWORD exStyle, int32_t x, int32_t width) {
    HWND w = CreateWindowExA(exStyle, className, c.Text, style | WS_CHILD | WS_VISIBLE, x, c.Y,
                             width, c.Height, parent, win32::ControlIdAsMenu(c.Id),
                             GetModuleHandleA(nullptr), nullptr);
    if (w != nullptr)
        SetDefaultFont(w);
    return w;
}

HWND CreatePlainControl(HWND parent, const ControlSpec& c) {
    return CreateControlWindow(parent, c, c.ClassName, c.Style, c.ExStyle, c.X, c.Width);
}
