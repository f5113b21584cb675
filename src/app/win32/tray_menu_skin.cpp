#include "app/win32/tray_menu_skin.h"

#include "app/tray_menu_items.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "ui/menuskin/tray_menu_style.h"
#include "ui/menuskin/win32/menu_skin.h"

void SkinTrayMenu(HMENU trayMenu) {
    AttachMenu(trayMenu, kMenuAttach, kMenuKindPopup, nullptr);
    SetMenuPreset(kMenuPresetLilac);
    // Attaching clears the items' data, where the icons are kept: icons come after.
    for (const TrayMenuItem& item : kTrayMenuItems)
        if (item.Command != 0)
            SetMenuItemIcon(trayMenu, item.Command, win32::ImageHandle(item.Image));
    MenuStyle style;
    GetMenuStyle(&style);
    ApplyTrayMenuColors(&style);
    SetMenuStyle(&style);
}
