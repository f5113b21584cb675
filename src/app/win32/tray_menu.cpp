/*
 * Builds the tray icon's popup menu once from a shared item table and shows it at the pointer; the
 * chosen command arrives as WM_COMMAND at the tray host window, whose procedure posts it to the
 * event loop.
 */
#include "app/win32/tray_menu.h"

#include "app/tray_menu_items.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"

HMENU g_TrayMenu = nullptr;

namespace {

const char kAboutCaption[] = "О Программе \"Pelmora\"";
const char kAboutText[] = "Эта программа предназначена для определения количества\n"
                          "затраченного трафика за определённый промежуток времени.\n"
                          "\n"
                          "Программа разработана в среде  Kelvara";

} // namespace

void BuildTrayMenu() {
    g_TrayMenu = CreatePopupMenu();
    if (g_TrayMenu == nullptr)
        return;
    for (const TrayMenuItem& item : kTrayMenuItems) {
        // Command 0 marks a separator, so no real item may use it.
        if (item.Command == 0)
            AppendMenuA(g_TrayMenu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(g_TrayMenu, MF_STRING, item.Command, item.Text);
    }
}

void ShowTrayMenu() {
    HWND host = win32::WindowHandle(platform::kTrayHostWindow);
    if (g_TrayMenu == nullptr || host == nullptr)
        return;
    POINT at{};
    GetCursorPos(&at);
    // The host must be in the foreground first, or a click outside the menu would not close it.
    SetForegroundWindow(host);
    // Returns only once the menu has closed.
    TrackPopupMenu(g_TrayMenu, TPM_RIGHTBUTTON, at.x - 1, at.y - 1, 0, host, nullptr);
    // Without a message after the menu, a second right click on the icon
    // would not close the menu the first one left behind.
    PostMessageA(host, WM_NULL, 0, 0);
}

void ShowAbout() {
    platform::ShowMessage(kAboutCaption, kAboutText, MB_OK | MB_ICONINFORMATION);
}
