#pragma once
// The tray icon: its image, its tooltip, its balloons and the test that the
// shell still knows it.

#include "platform/platform.h"

#include <cstdint>

enum class WindowsClass {
    Windows95,
    Windows98,
    WindowsMe,
    Nt3,
    Nt4,
    Windows2000,
    WindowsXp,
    Server2003,
    Windows6x,
    Newer, // anything unrecognised, and a failing version query
};

WindowsClass CurrentWindowsClass();

// The structure size a balloon goes out with; 0 means no call is made.
uint32_t BalloonStructSize(WindowsClass windows);

using platform::kTrayIconId;
constexpr uint32_t kTipMaxChars = 63;

// Each is one Shell_NotifyIcon call for icon 1 of the tray host window.
bool AddTrayIcon(int32_t image);
bool DeleteTrayIcon();
// These two make no call when the shell already shows that image or text:
// what the shell accepted since the icon was last added is kept.
bool SetTrayImage(int32_t image);
bool SetTrayTooltip(const char* text); // cut to 63 characters
// Forgets what the shell was told, so the next image and tooltip go out.
void ForgetShownTrayIcon();

// False when the shell no longer knows the icon (the taskbar was re-created).
bool EnsureTrayIconShown(uint32_t id, int32_t window);
bool ShowTrayBalloon(uint32_t id, int32_t window, const char* title, const char* text,
                     uint32_t timeout, uint32_t infoFlags);

// The connected tooltip: "Вх.  N\nИсх. N\nИтого N" in MB, and when a limit
// line is given, "\n----\n" and that line.
constexpr uint32_t kTooltipCapacity = 160;
void BuildTooltip(char (&text)[kTooltipCapacity], int64_t totalIn, int64_t totalOut,
                  int64_t totalAll, const char* limitLine);

extern const char kTooltipOffline[];
// The tooltip while the connection is a router that does not answer.
extern const char kTooltipRouterSilent[];
