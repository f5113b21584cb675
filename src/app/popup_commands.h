#pragma once
// The tray icon's commands that show and hide PopupWindow.

// Double click on the tray icon: hides a visible popup or shows a hidden
// one, when the user allows it and no fade is running.
void TogglePopupByDoubleClick();

// Click on a balloon: fades the popup in, whatever its state and mode.
void ShowPopupByBalloonClick();
