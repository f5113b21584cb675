#include "ui/win32/popup_window.h"

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "store/app_state.h"
#include "ui/popup_fields.h"
#include "ui/popup_placement.h"
#include "ui/win32/control_table.h"
#include "ui/win32/static_bitmap.h"
#include "ui/win32/window_messages.h"

namespace {

// Null until BuildPopupWindow runs; until then the background is erased by the default procedure.
// Made once and reused by later calls.
HBRUSH g_BackBrush = nullptr;

// A picture control showing a bitmap of the bar's size in the bar's colour,
// made as a control table's row would be (the font it is given shows
// nowhere). A bar whose bitmap cannot be made is left out.
void MakeBar(HWND window, const PopupBar& bar) {
    const COLORREF color = bar.Color;
    const ScaledRect r = ScaledBounds(bar.X, bar.Y, bar.Width, bar.Height);
    HBITMAP bitmap = MakeBandBitmap(r.Width, r.Height, &color, 1);
    if (bitmap == nullptr)
        return;
    ControlSpec row{};
    row.Y = bar.Y;
    row.Height = bar.Height;
    GiveStaticBitmap(
        CreateControlWindow(window, row, kStaticClassName, SS_BITMAP, 0, bar.X, bar.Width), bitmap);
}

// A text field, made as a control table's row would be.
void MakeField(HWND window, const PopupField& field) {
    NumberText scratch{};
    ControlSpec row{};
    row.Id = field.Id;
    row.Y = field.Y;
    row.Height = kPopupFieldHeight;
    row.Text = PopupFieldText(field, g_AppState, &scratch);
    CreateControlWindow(window, row, kStaticClassName, WS_GROUP | SS_LEFT, 0, field.X, field.Width);
}

} // namespace

void BuildPopupWindow() {
    HWND window = win32::WindowHandle(platform::kPopupWindow);
    if (window == nullptr)
        return;
    win32::UseWindowDpi(window);
    PlacePopupWindow(platform::kPopupWindow);

    for (const PopupBar& bar : kPopupBars)
        MakeBar(window, bar);
    for (const PopupField& field : kPopupFields)
        MakeField(window, field);
    ColourPopupFields();

    if (g_BackBrush == nullptr)
        g_BackBrush = CreateSolidBrush(kPopupBackColor);
    for (const PopupField& field : kPopupFields)
        if (GetDlgItem(window, field.Id) != nullptr)
            win32::SetControlBackColor(platform::kPopupWindow, field.Id, kPopupBackColor);

    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    SetLayeredWindowAttributes(window, 0, g_AppState.Opacity, LWA_ALPHA);
    // The popup never takes the keyboard from the window the user works in.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(window, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_ERASEBKGND:
        if (g_BackBrush != nullptr) {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, g_BackBrush);
            // A nonzero result tells Windows that the background is already erased.
            return 1;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
