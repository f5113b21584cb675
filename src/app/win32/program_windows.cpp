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

// Where a window's top-left corner starts: both coordinates the same, or
// the window in the middle of the screen.
constexpr int16_t kCentred = -1;

struct WindowSpec {
    const char* ClassName;
    const char* Title;
    WNDPROC Procedure;
    DWORD Style;
    int16_t ClientWidth;
    int16_t ClientHeight;
    int16_t Corner;
};

// In the order of the window numbers.
static_assert(platform::kSettingsWindow == 0 && platform::kPopupWindow == 1 &&
                  platform::kTrayHostWindow == 2 && platform::kStatisticsWindow == 3 &&
                  platform::kConnectionsWindow == 4,
              "window numbers");
constexpr WindowSpec kWindows[] = {
    {kSettingsWindowClass, "Настройки", SettingsWindowProc, WS_CAPTION | WS_SYSMENU, 358, 402,
     kCentred},
    {kPopupWindowClass, "", PopupWindowProc, WS_POPUP, 280, 100, 10},
    {kTrayHostWindowClass, "", TrayHostWindowProc, WS_CAPTION, 0, 0, 0},
    {kStatisticsWindowClass, "Статистика", StatisticsWindowProc,
     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 680, 523, kCentred},
    {kConnectionsWindowClass, "Подключения", ConnectionsWindowProc, WS_CAPTION | WS_SYSMENU, 580,
     400, kCentred},
};

} // namespace

HWND CreateProgramWindow(int32_t number) {
    if (static_cast<uint32_t>(number) >= sizeof kWindows / sizeof kWindows[0])
        return nullptr;
    const WindowSpec& spec = kWindows[number];
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A class made before, by an earlier window of the number, serves again.
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = spec.Procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIcon));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = spec.ClassName;
    if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    // A window starts at the screen's scale: the client area is the design's
    // there; the frame is the system's own, already drawn for it.
    win32::UseDpi(win32::ScreenDpi());
    RECT outer{0, 0, win32::Scaled(spec.ClientWidth), win32::Scaled(spec.ClientHeight)};
    AdjustWindowRect(&outer, spec.Style, FALSE);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int x = spec.Corner, y = spec.Corner;
    if (spec.Corner == kCentred) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // The popup belongs to the tray host: a window with an owner is never
    // the shell's to list (Wine's taskbar otherwise keeps a button for it,
    // and looks the button over at every message from the tray icon).
    HWND owner =
        number == platform::kPopupWindow ? win32::WindowHandle(platform::kTrayHostWindow) : nullptr;
    HWND window = CreateWindowExA(0, spec.ClassName, spec.Title, spec.Style, x, y, width, height,
                                  owner, nullptr, instance, nullptr);
    if (window != nullptr)
        win32::RegisterWindow(number, window);
    return window;
}

HWND EnsureProgramWindow(int32_t number) {
    HWND window = win32::WindowHandle(number);
    return window != nullptr ? window : CreateProgramWindow(number);
}
