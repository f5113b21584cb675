#pragma once
// The tray menu's items in display order, each with its command, text and
// icon: the menu is built from this table and the menu renderer gives the
// icons from it.

#include "app/commands.h"
#include "platform/platform.h"

#include <cstdint>

struct TrayMenuItem {
    uint32_t Command; // 0 for a separator
    const char* Text;
    int32_t Image;
};

inline constexpr TrayMenuItem kTrayMenuItems[] = {
    {CMD_STATISTICS, "Статистика", platform::kImageStatistics},
    {CMD_CONNECTIONS, "Подключения…", platform::kImageConnections},
    {CMD_SETTINGS, "Настройки", platform::kImageSettings},
    {CMD_ABOUT, "О программе", platform::kImageAbout},
    {0, nullptr, 0},
    {CMD_EXIT, "Выход", platform::kImageExit},
};
