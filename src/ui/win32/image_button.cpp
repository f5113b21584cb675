#include "ui/win32/image_button.h"

#include "platform/win32/screen_scale.h"
#include "ui/win32/control_table.h"

#include <new>

namespace {

// The icon's side: 16 at 100%, the small icons' size at the screen's scale.
int IconSize() {
    return win32::Scaled(16);
}

ImageButtonData* DataOf(HWND window) {
    return reinterpret_cast<ImageButtonData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

bool IsPressedState(LRESULT state) {
    return (state & (BST_PUSHED | BST_CHECKED)) != 0;
}

} // namespace

HWND CreateImageButton(HWND parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                       const char* text, HICON icon, uint32_t flags) {
    // Made as a control table's row would be: at the parent's scale, its
    // design rectangle kept, in the controls' font.
    ControlSpec row{};
    row.Id = static_cast<int16_t>(id);
    row.Y = static_cast<int16_t>(y);
    row.Height = static_cast<int16_t>(height);
    row.Text = text;
    HWND button = CreateControlWindow(parent, row, kButtonClassName,
                                      flags | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 0, x, width);
    if (button == nullptr)
        return nullptr;

    // The record lives as long as the button, which lives until the program ends.
    auto* data = new (std::nothrow) ImageButtonData{nullptr, icon};
    if (data == nullptr) {
        DestroyWindow(button);
        return nullptr;
    }
    SetWindowLongPtrA(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
    // Kept before the switch so that no message reaches ImageButtonProc
    // without a procedure to pass it on to.
    data->PrevProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button, GWLP_WNDPROC));
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ImageButtonProc));
    return button;
}

HICON SetButtonIcon(HWND button, HICON icon) {
    ImageButtonData* data = DataOf(button);
    if (data == nullptr)
        return nullptr;
    HICON old = data->Icon;
    data->Icon = icon;
    InvalidateRect(button, nullptr, TRUE);
    return old;
}

LRESULT CALLBACK ImageButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ImageButtonData* data = DataOf(window);
    if (data == nullptr || data->PrevProc == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    win32::UseWindowDpi(window); // the icon's size and margins are its window's

    const LRESULT result = CallWindowProcA(data->PrevProc, window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        if (data->Icon != nullptr)
            DrawButtonIcon(window, data, IsPressedState(SendMessageA(window, BM_GETSTATE, 0, 0)));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        DrawButtonIcon(window, data, true);
        break;
    case WM_LBUTTONUP:
        DrawButtonIcon(window, data, false);
        break;
    case WM_MOUSEMOVE:
        // Dragging with the left button alone: pressed while over the button.
        if (wParam == MK_LBUTTON) {
            RECT r;
            POINT cursor;
            if (GetWindowRect(window, &r) && GetCursorPos(&cursor))
                DrawButtonIcon(window, data, PtInRect(&r, cursor) != FALSE);
        }
        break;
    default:
        break;
    }
    return result;
}

POINT ButtonIconOrigin(LONG style, int width, int height, bool pressed) {
    // The margins are the design's at the screen's scale.
    const int half = IconSize() / 2;
    POINT p{0, 0};
    if (style & BS_LEFT) { // also BS_CENTER: text on the left, icon at the right edge
        p = POINT{width - win32::Scaled(26), height / 2 - half};
    } else if (style & BS_RIGHT) { // text on the right, icon at the left edge
        p = POINT{win32::Scaled(10), height / 2 - half};
    } else if (style & BS_TOP) { // also BS_VCENTER: icon centred at the bottom
        p = POINT{width / 2 - half, height - win32::Scaled(21)};
    } else if (style & BS_BOTTOM) { // icon centred at the top
        p = POINT{width / 2 - half, win32::Scaled(5)};
    }
    if (pressed) {
        p.x += 1;
        p.y += 1;
    }
    return p;
}

void PaintButtonIcon(HDC dc, HICON icon, POINT origin, bool disabled) {
    const int size = IconSize();
    if (disabled) {
        const auto image = reinterpret_cast<LPARAM>(icon);
        const UINT flags = DST_ICON | DSS_MONO;
        DrawStateA(dc, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), nullptr, image, 0,
                   origin.x + 1, origin.y + 1, size, size, flags);
        DrawStateA(dc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), nullptr, image, 0, origin.x,
                   origin.y, size, size, flags);
    } else {
        DrawIconEx(dc, origin.x, origin.y, icon, size, size, 0, nullptr, DI_NORMAL);
    }
}

void DrawButtonIcon(HWND window, const ImageButtonData* data, bool pressed) {
    // The mouse cases call this without looking at the icon, so the check is needed here.
    if (data == nullptr || data->Icon == nullptr)
        return;
    // The button's own procedure has already finished its painting, so the icon is drawn through a
    // separate device context, also during WM_PAINT.
    HDC dc = GetDC(window);
    if (dc == nullptr)
        return;
    RECT client;
    GetClientRect(window, &client);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    const POINT origin = ButtonIconOrigin(style, client.right, client.bottom, pressed);
    PaintButtonIcon(dc, data->Icon, origin, (style & WS_DISABLED) != 0);
    ReleaseDC(window, dc);
}
