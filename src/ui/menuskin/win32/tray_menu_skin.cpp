/*
 * Skins the tray menu in one pass: the menu is attached, a preset is chosen, the listed commands
 * get their icons, and the tray colours go on last.
 */
#include "ui/menuskin/win32/tray_menu_skin.h"

#include "app/commands.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "ui/menuskin/win32/menu_skin.h"
#include "ui/menuskin/tray_menu_style.h"

namespace {

struct ItemIcon {
    UINT Command;
    int32_t Image;
};

constexpr ItemIcon kItemIcons[] = {
    {CMD_STATISTICS, platform::kImageStatistics},
    {CMD_SETTINGS, platform::kImageSettings},
    {CMD_EXIT, platform::kImageExit},
    {CMD_ABOUT, platform::kImageAbout},
};

} // namespace

void SkinTrayMenu(HMENU trayMenu) {
    AttachMenu(trayMenu, 1, 1, nullptr);
    SetMenuPreset(5);
    // Attaching clears the items' data, where the icons are kept: icons come after.
    for (const ItemIcon& i : kItemIcons)
        SetMenuItemIcon(trayMenu, i.Command, win32::ImageHandle(i.Image));
    // Read after SetMenuPreset, so ApplyTrayMenuColors works on the style now in force and
    // SetMenuStyle hands back a complete one.
    MenuStyle style;
    GetMenuStyle(&style);
    ApplyTrayMenuColors(&style);
    SetMenuStyle(&style);
}
