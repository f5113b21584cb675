#pragma once
// The settings window's controls and what they do. The event loop hands every
// notification from one of them to HandleSettingsNotification after dispatch.

#include <windows.h>

LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Builds the controls of the settings window (window 0) and fills them.
void BuildSettingsWindow();
// Fills the controls from AppState; sets the popup back to its own opacity.
void RefreshSettingsControls();
// The tray menu's settings command: refill the controls and show the window.
void OpenSettings();

// `control` is the control number, `code` its notification code (the low 16
// bits are compared), `extra` the step of the up-down control for its
// UDN_DELTAPOS.
void HandleSettingsNotification(int control, int code, long extra);

// The handlers, by control.
void PreviewPopupMode(int mode);
void PreviewOpacity();
void ResetHistory();
void ToggleLimitControls();
void ValidateLimitText();
void StepLimit(long delta);
void SaveSettings();
void CancelSettings();
