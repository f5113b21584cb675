#pragma once
// The tray menu and the commands on the tray icon.

#include <windows.h>

// The menu of the tray icon; nullptr when it could not be made.
extern HMENU g_TrayMenu;

// Items in display order: Статистика, Подключения…, Настройки, О программе, a separator, Выход.
void BuildTrayMenu();

// Right click on the tray icon: the menu at the mouse pointer.
void ShowTrayMenu();
// The about box.
void ShowAbout();
