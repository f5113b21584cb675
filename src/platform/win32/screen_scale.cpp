#include "platform/win32/screen_scale.h"

#include "platform/win32/system_library.h"

namespace win32 {

namespace {

const char kDpiProperty[] = "PelmoraDpi";
int32_t g_LayoutDpi = 0;

// Fonts made for scales other than the screen's, one per scale met.
struct ScaleFont {
    int32_t Dpi;
    HFONT Font;
};
ScaleFont g_Fonts[4];

} // namespace

void DeclareScaleAwareness() {
    HMODULE user = GetModuleHandleA("user32.dll");
    if (user == nullptr)
        return;
    // Windows 10 1703: per monitor, the frames and the common controls
    // drawn by the system for each monitor too.
    using ContextFn = BOOL(WINAPI*)(HANDLE);
    const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    auto context = reinterpret_cast<ContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")));
    if (context != nullptr && context(perMonitorV2))
        return;
    // Windows 8.1: per monitor, from the shell's scaling library.
    using AwarenessFn = HRESULT(WINAPI*)(int);
    constexpr int kPerMonitorAware = 2;
    static AwarenessFn awareness = nullptr;
    if (SystemFunction(&awareness, "shcore.dll", "SetProcessDpiAwareness") != nullptr &&
        SUCCEEDED(awareness(kPerMonitorAware)))
        return;
    // Vista and 7: the screen's scale for the whole session.
    using AwareFn = BOOL(WINAPI*)();
    auto aware = reinterpret_cast<AwareFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware")));
    if (aware != nullptr)
        aware();
}

int32_t ScreenDpi() {
    static int32_t known = 0;
    int32_t dpi = known;
    if (dpi == 0) {
        // Without a device context GetDeviceCaps answers 0.
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (dpi <= 0)
            dpi = 96;
        known = dpi;
    }
    return dpi;
}

int32_t WindowDpi(HWND window) {
    HWND top = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    const auto kept = static_cast<int32_t>(reinterpret_cast<INT_PTR>(GetPropA(top, kDpiProperty)));
    return kept > 0 ? kept : ScreenDpi();
}

void KeepWindowDpi(HWND window, int32_t dpi) {
    SetPropA(window, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

void UseDpi(int32_t dpi) {
    g_LayoutDpi = dpi;
}

void UseWindowDpi(HWND window) {
    g_LayoutDpi = WindowDpi(window);
}

int32_t LayoutDpi() {
    return g_LayoutDpi > 0 ? g_LayoutDpi : ScreenDpi();
}

int32_t Scaled(int32_t length) {
    // Half a pixel away from zero, then truncated: rounded to the nearest.
    const int32_t product = length * LayoutDpi();
    return (product + (product < 0 ? -48 : 48)) / 96;
}

HFONT ControlFont() {
    auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const int32_t dpi = LayoutDpi();
    if (dpi == ScreenDpi())
        return stock;
    ScaleFont* room = nullptr;
    for (ScaleFont& f : g_Fonts) {
        if (f.Dpi == dpi)
            return f.Font;
        if (f.Font == nullptr && room == nullptr)
            room = &f;
    }
    LOGFONTA lf{};
    if (room == nullptr || GetObjectA(stock, sizeof lf, &lf) == 0)
        return stock;
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, ScreenDpi());
    HFONT made = CreateFontIndirectA(&lf);
    if (made == nullptr)
        return stock;
    *room = ScaleFont{dpi, made};
    return made;
}

} // namespace win32
