#pragma once
// The program's use of the menu renderer: the renderer knows nothing of the
// tray menu's items, this file gives it them.

#include <windows.h>

// Makes the tray menu owner-drawn with the program's look: attached as a
// popup, preset 5, the icons of its four commands (images 3, 7, 8 and 10) and
// the tray menu's own colours.
void SkinTrayMenu(HMENU trayMenu);
