#include "app/win32/program_windows.h"

#include "app/win32/connections_window.h"
#include "app/win32/settings_window.h"
#include "app/win32/statistics_window.h"
#include "app/win32/tray_host.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "ui/win32/popup_window.h"

const char kSettingsWindowClass[] = "PelmoraSettingsWindow";
const char kPopupWindowClass[] = "PelmoraPopupWindow";
const char kTrayHostWindowClass[] = "PelmoraTrayHostWindow";

namespace {

constexpr int kProgramIcon = 1;

enum class Placement { Centred, At10x10, AtOrigin };

struct WindowSpec {
    int32_t Number;
    const char* ClassName;
    int32_t ClientWidth;
    int32_t ClientHeight;
    DWORD Style;
    const char* Title;
    Placement Where;
    WNDPROC Procedure;
};

constexpr WindowSpec kWindows[] = {
    {platform::kSettingsWindow, kSettingsWindowClass, 358, 402, WS_CAPTION | WS_SYSMENU,
     "Настройки", Placement::Centred, SettingsWindowProc},
    {platform::kPopupWindow, kPopupWindowClass, 280, 100, WS_POPUP, "", Placement::At10x10,
     PopupWindowProc},
    {platform::kTrayHostWindow, kTrayHostWindowClass, 0, 0, WS_CAPTION, "", Placement::AtOrigin,
     TrayHostWindowProc},
    {platform::kStatisticsWindow, kStatisticsWindowClass, 680, 523,
     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, "Статистика", Placement::Centred,
     StatisticsWindowProc},
    {platform::kConnectionsWindow, kConnectionsWindowClass, 580, 400, WS_CAPTION | WS_SYSMENU,
     "Подключения", Placement::Centred, ConnectionsWindowProc},
};

const WindowSpec* FindSpec(int32_t number) {
    for (const WindowSpec& spec : kWindows)
        if (spec.Number == number)
            return &spec;
    return nullptr;
}

bool RegisterWindowClass(const WindowSpec& spec, HINSTANCE instance) {
    WNDCLASSA wc{};
    if (GetClassInfoA(instance, spec.ClassName, &wc))
        return true;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = spec.Procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIcon));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = spec.ClassName;
    return RegisterClassA(&wc) != 0;
}

} // namespace

HWND CreateProgramWindow(int32_t number) {
    const WindowSpec* spec = FindSpec(number);
    if (spec == nullptr)
        return nullptr;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterWindowClass(*spec, instance))
        return nullptr;
    // A window starts at the screen's scale: the client area is the design's
    // there; the frame is the system's own, already drawn for it.
    win32::UseDpi(win32::ScreenDpi());
    RECT outer{0, 0, win32::Scaled(spec->ClientWidth), win32::Scaled(spec->ClientHeight)};
    AdjustWindowRect(&outer, spec->Style, FALSE);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int x = 0, y = 0;
    switch (spec->Where) {
    case Placement::Centred:
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        break;
    case Placement::At10x10:
        x = y = 10;
        break;
    case Placement::AtOrigin:
        break;
    }
    // The popup belongs to the tray host: a window with an owner is never
    // the shell's to list (Wine's taskbar otherwise keeps a button for it,
    // and looks the button over at every message from the tray icon).
    HWND owner =
        number == platform::kPopupWindow ? win32::WindowHandle(platform::kTrayHostWindow) : nullptr;
    HWND window = CreateWindowExA(0, spec->ClassName, spec->Title, spec->Style, x, y, width, height,
                                  owner, nullptr, instance, nullptr);
    if (window != nullptr)
        win32::RegisterWindow(number, window);
    return window;
}

HWND EnsureProgramWindow(int32_t number) {
    HWND window = win32::WindowHandle(number);
    return window != nullptr ? window : CreateProgramWindow(number);
}
