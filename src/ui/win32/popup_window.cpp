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

HBRUSH g_BackBrush = nullptr;

// A picture control showing a bitmap of the bar's size in the bar's colour.
// A bar whose bitmap cannot be made is left out.
void MakeBar(HWND window, HINSTANCE instance, const PopupBar& bar) {
    const COLORREF color = bar.Color;
    const ScaledRect r = ScaledBounds(bar.X, bar.Y, bar.Width, bar.Height);
    HBITMAP bitmap = MakeBandBitmap(r.Width, r.Height, &color, 1);
    if (bitmap == nullptr)
        return;
    HWND picture = CreateWindowExA(0, "Static", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, r.X,
                                   r.Y, r.Width, r.Height, window, nullptr, instance, nullptr);
    if (GiveStaticBitmap(picture, bitmap))
        KeepDesignBounds(picture, bar.X, bar.Y, bar.Width, bar.Height);
}

void MakeField(HWND window, HINSTANCE instance, const PopupField& field, HFONT font) {
    NumberText scratch{};
    const ScaledRect r = ScaledBounds(field.X, field.Y, field.Width, kPopupFieldHeight);
    HWND control =
        CreateWindowExA(0, "Static", PopupFieldText(field, g_AppState, &scratch),
                        WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, r.X, r.Y, r.Width, r.Height,
                        window, win32::ControlIdAsMenu(field.Id), instance, nullptr);
    if (control != nullptr) {
        KeepDesignBounds(control, field.X, field.Y, field.Width, kPopupFieldHeight);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

} // namespace

void BuildPopupWindow() {
    HWND window = win32::WindowHandle(platform::kPopupWindow);
    if (window == nullptr)
        return;
    win32::UseWindowDpi(window);
    PlacePopupWindow(platform::kPopupWindow);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const PopupBar& bar : kPopupBars)
        MakeBar(window, instance, bar);
    HFONT font = win32::ControlFont();
    for (const PopupField& field : kPopupFields)
        MakeField(window, instance, field, font);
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
            return 1;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
