#pragma once

// Resource numbers of pelmora.exe, shared by the program and pelmora.rc.
// Plain #defines only: the resource compiler reads this file too.

// The program's icon: class icon of its windows and icon of the file.
#define IDI_PROGRAM 1

// The small icons, the entries of one icon file (RT_RCDATA) in the order of
// their image numbers: 1 tray icon while connected, 2 while not connected,
// 3 statistics menu item, 7 settings menu item, 8 exit menu item and Cancel
// button, 9 Save button, 10 about menu item, 11 connections menu item.
#define IDR_IMAGES 100
