#pragma once

// Resource numbers of pelmora.exe, shared by the program and pelmora.rc.
// Plain #defines only: the resource compiler reads this file too.

// The program's icon: class icon of its windows and icon of the file.
#define IDI_PROGRAM 1

// The small icons, each stored as a complete .ico file (RT_RCDATA).
// Resource number = IDR_IMAGE_BASE + image number.
#define IDR_IMAGE_BASE 100
#define IDR_IMAGE_GLOBE 101     // image 1: tray icon while connected
#define IDR_IMAGE_GLOBE_OFF 102 // image 2: tray icon while not connected
#define IDR_IMAGE_CHART 103     // image 3: statistics menu item
#define IDR_IMAGE_TOOLS 107     // image 7: settings menu item
#define IDR_IMAGE_CROSS 108     // image 8: exit menu item, Cancel button
#define IDR_IMAGE_SAVE 109      // image 9: Save button
#define IDR_IMAGE_HELP 110      // image 10: about menu item
#define IDR_IMAGE_SIGNAL 111    // image 11: connections menu item
