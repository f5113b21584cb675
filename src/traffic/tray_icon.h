#pragma once
// The tray icon: its image, its tooltip, its balloons and the test that the
// shell still knows it.

#include "platform/platform.h"

#include <cstdint>

struct AppState;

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
// The tooltip's room: 127 characters in the structure of Windows 2000 and
// later, 63 in the oldest one.
constexpr uint32_t kTooltipCapacity = 128;
uint32_t TooltipRoom(WindowsClass windows);

// Each is one Shell_NotifyIcon call for icon 1 of the tray host window.
bool AddTrayIcon(int32_t image);
bool DeleteTrayIcon();
// These two make no call when the shell already shows that image or text:
// what the shell accepted since the icon was last added is kept.
bool SetTrayImage(int32_t image);
bool SetTrayTooltip(const char* text); // cut to the room the system gives
// Forgets what the shell was told, so the next image and tooltip go out.
void ForgetShownTrayIcon();

// What the tray icon shows: the connection's image, at the size of the
// tray's icons, and with a limit on, the share of it used as a bar.
struct TrayLook {
    int32_t Base; // kImageConnected or kImageDisconnected
    int32_t Size;
    platform::TrayBar Bar;
};
constexpr uint32_t kBarNormalColor = platform::Rgb(40, 170, 60);
constexpr uint32_t kBarWarningColor = platform::Rgb(255, 150, 0);
constexpr uint32_t kBarOverColor = platform::Rgb(220, 30, 30);
// The bar runs down 11/16 of the icon's height, so the plug's corner
// stays clear; a pixel of it is a step.
constexpr int32_t BarLength(int32_t size) {
    return size * 11 / 16;
}
// `size` is the system's; one outside 16..64 pixels is taken as 16.
TrayLook DecideTrayLook(const AppState& state, bool connected, int32_t size);
// Shows `look`, drawing the icon only when it shows something else than the
// one drawn before; the embedded image itself at 16 pixels without a bar.
bool ShowTrayLook(const TrayLook& look);

// False when the shell no longer knows the icon (the taskbar was re-created).
bool EnsureTrayIconShown(uint32_t id, int32_t window);
// An empty text takes down the balloon the icon shows.
bool ShowTrayBalloon(uint32_t id, int32_t window, const char* title, const char* text,
                     uint32_t timeout, uint32_t infoFlags);
// Balloons shown so far, the last one's number.
extern uint32_t g_TrayBalloons;

// A tooltip of whole lines joined by line feeds: a line that does not fit
// in its room is left out, never cut.
struct Tooltip {
    char Text[kTooltipCapacity];
    uint32_t Length;
    uint32_t Room;
    uint32_t QuietLength; // the text before the speed line, which changes every tick
};
void StartTooltip(Tooltip& tip, uint32_t room);
// Adds `line` (which may hold line feeds of its own) below the others;
// false, leaving the tooltip as it was, when it does not fit whole.
bool AddTooltipLine(Tooltip& tip, const char* line);

// What the connected tooltip tells.
struct TooltipFigures {
    int64_t TotalIn, TotalOut, TotalAll;
    const char* LimitLine;     // "Пр. лимита N", or empty
    const char* StandingLine;  // what is left of the limit or beyond it, or empty
    bool Moving;               // the counted link moved bytes this tick
    int64_t SpeedIn, SpeedOut; // the tick's bytes of each direction
};
// "Вх.  N\nИсх. N\nИтого N" in MB; with a limit line or a standing line,
// "----" and those; while moving, the speed in KB per second.
void BuildTooltip(Tooltip& tip, const TooltipFigures& figures);

// The connected tooltip of a tick. It goes out when what it says beside the
// speed changed; the speed alone only while the pointer is over the icon,
// so that a moving link does not cost a call to the shell every second.
void OfferTrayTooltip(const Tooltip& tip);
// The pointer moved over the icon: the last offered tooltip goes out at
// once, and each tick's for the next kTooltipHoverMs.
void NoteTrayPointer();
constexpr uint32_t kTooltipHoverMs = 10000;

extern const char kTooltipOffline[];
// The tooltip while the connection is a router that does not answer.
extern const char kTooltipRouterSilent[];
