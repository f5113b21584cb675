#include "traffic/tray_icon.h"

#include "base/number_format.h"
#include "history/forecast.h"
#include "history/limit_rule.h"
#include "history/statistics_text.h"
#include "platform/platform.h"
#include "store/app_state.h"

#include <cstring>

using platform::TrayIconData;

const char kTooltipOffline[] = "Нет связи с сетью";
const char kTooltipRouterSilent[] = "Роутер не отвечает";

namespace {

// The shell judges by the structure size which fields the caller knows, so a call that needs newer
// fields must go out with a larger size.
constexpr uint32_t kSizeOldest = 88;
constexpr uint32_t kSizeWindows2000 = 488;
constexpr uint32_t kSizeXp = 504;

// Each call to the shell is made up in this one place (main thread only),
// kept out of the stacks of the callers.
TrayIconData g_Data;

TrayIconData& BaseData(uint32_t size, uint32_t id, int32_t window, uint32_t flags) {
    TrayIconData& d = g_Data;
    d = TrayIconData{};
    d.StructSize = size;
    d.Window = window;
    d.Id = id;
    d.Flags = flags;
    return d;
}

// Copies at most `maxChars` characters and always terminates.
void CopyCutInto(char* to, const char* from, size_t maxChars) {
    size_t n = 0;
    while (n < maxChars && from[n] != '\0') {
        to[n] = from[n];
        ++n;
    }
    to[n] = '\0';
}
template <size_t N> void CopyCut(char (&to)[N], const char* from, size_t maxChars) {
    CopyCutInto(to, from, maxChars < N - 1 ? maxChars : N - 1);
}

// What the shell shows of icon 1, as far as the program told it: the image
// and the tooltip of the last accepted calls since the icon was added (an
// added icon has no tooltip). Image 0 and an empty tooltip stand for none.
struct ShownIcon {
    int32_t Image;
    TrayLook Look; // what image kImageTray showed when it was given
    bool HasTip;
    char Tip[kTooltipCapacity];
    uint32_t QuietLength; // of Tip: its text before a speed line
};

ShownIcon g_Shown{};
TrayLook g_Drawn{}; // what image kImageTray shows now

bool SameLook(const TrayLook& a, const TrayLook& b) {
    static_assert(sizeof(TrayLook) == 5 * 4, "a look has no padding to compare");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The last tooltip a tick offered, and when the pointer last moved over
// the icon.
Tooltip g_Offered{};
bool g_Hovered = false;
uint32_t g_HoveredMs = 0;

bool SetTip(const char* text);

bool SendTooltip(const char* text, uint32_t quietLength) {
    const bool set = SetTip(text);
    if (set)
        g_Shown.QuietLength = quietLength;
    return set;
}

// A second's bytes in KB: whole from 10 KB, below with one decimal
// ("2,5"), truncated.
void FormatSpeedLine(int64_t delta, char (&text)[24]) {
    const int64_t tenths = delta > 0 ? delta / 1024 * 10 + delta % 1024 * 10 / 1024 : 0;
    FormatTenths(tenths, text, tenths != 0 && tenths < 100);
}

// Whether the shell can be asked about the icon and takes the larger
// structure: Windows 2000 and later, which come after the others.
bool ShellKnowsState(WindowsClass windows) {
    return windows >= WindowsClass::Windows2000;
}

} // namespace

static_assert(static_cast<int>(WindowsClass::Windows98) == 1 &&
                  static_cast<int>(WindowsClass::Nt3) == 3 &&
                  static_cast<int>(WindowsClass::Nt4) == 4 &&
                  static_cast<int>(WindowsClass::Server2003) ==
                      static_cast<int>(WindowsClass::Windows2000) + 2,
              "the classes are numbered as the versions they are read from");

WindowsClass CurrentWindowsClass() {
    platform::OsVersion v{};
    if (!platform::GetOsVersion(&v))
        return WindowsClass::Newer;
    if (v.PlatformId == 1) {
        // Windows 95, 98 and Me are minor versions 0, 10 and 90.
        if (v.Minor == 0 || v.Minor == 10)
            return static_cast<WindowsClass>(v.Minor / 10);
        return v.Minor == 90 ? WindowsClass::WindowsMe : WindowsClass::Newer;
    }
    if (v.PlatformId == 2) {
        // NT 3 and 4 by their major version, then Windows 2000, XP and Server
        // 2003 by the minor one of version 5.
        if (v.Major == 3 || v.Major == 4)
            return static_cast<WindowsClass>(v.Major);
        if (v.Major == 5 && v.Minor <= 2)
            return static_cast<WindowsClass>(static_cast<uint32_t>(WindowsClass::Windows2000) +
                                             v.Minor);
        if (v.Major == 6)
            return WindowsClass::Windows6x;
    }
    return WindowsClass::Newer;
}

uint32_t BalloonStructSize(WindowsClass windows) {
    if (windows == WindowsClass::Nt3)
        return 0;
    if (!ShellKnowsState(windows))
        return kSizeOldest;
    return windows == WindowsClass::Windows2000 ? kSizeWindows2000 : kSizeXp;
}

bool AddTrayIcon(int32_t image) {
    TrayIconData& d = BaseData(kSizeOldest, kTrayIconId, platform::kTrayHostWindow,
                               platform::kNifMessage | platform::kNifIcon);
    d.CallbackMessage = platform::kTrayCallbackMessage;
    d.Image = image;
    // Whether or not the shell took it, an icon added anew is told its image
    // and tooltip again.
    ForgetShownTrayIcon();
    const bool added = platform::ShellNotifyIcon(platform::kNimAdd, d);
    if (added) {
        g_Shown.Image = image;
        g_Shown.Look = TrayLook{image, 16, {}};
    }
    return added;
}

bool SetTrayImage(int32_t image) {
    if (g_Shown.Image == image && image != 0)
        return true;
    TrayIconData& d =
        BaseData(kSizeOldest, kTrayIconId, platform::kTrayHostWindow, platform::kNifIcon);
    d.Image = image;
    const bool set = platform::ShellNotifyIcon(platform::kNimModify, d);
    g_Shown.Image = set ? image : 0;
    return set;
}

TrayLook DecideTrayLook(const AppState& s, bool connected, int32_t size) {
    TrayLook look{connected ? platform::kImageConnected : platform::kImageDisconnected,
                  size >= 16 && size <= 64 ? size : 16,
                  {}};
    const int64_t limit = LimitBytesOf(s.LimitEnabled, s.LimitMB);
    if (s.TrayIconBar != 1 || limit == 0 || s.LimitTrafficType > kLimitTrafficOut)
        return look;
    platform::TrayBar& bar = look.Bar;
    bar.Length = BarLength(look.Size);
    const int64_t used = CountedTotal(s);
    // Full from the limit's bytes on; used up only a whole megabyte past them.
    bar.Filled = used <= 0       ? 0
                 : used >= limit ? bar.Length
                                 : static_cast<int32_t>(used * bar.Length / limit);
    bar.Color = LimitUsedUp(used, s.LimitMB)                           ? kBarOverColor
                : LimitNearlyUsedUp(used, s.LimitMB, s.LimitWarnShare) ? kBarWarningColor
                                                                       : kBarNormalColor;
    return look;
}

bool ShowTrayLook(const TrayLook& look) {
    int32_t image = look.Base;
    if ((look.Size != 16 || look.Bar.Length != 0) &&
        (SameLook(g_Drawn, look) || platform::DrawTrayImage(look.Base, look.Size, look.Bar))) {
        g_Drawn = look;
        image = platform::kImageTray;
    }
    // The shell holds its own copy of what it was given: a new look goes
    // out even under the same image number.
    if (!SameLook(g_Shown.Look, look))
        g_Shown.Image = 0;
    const bool set = SetTrayImage(image);
    if (set)
        g_Shown.Look = look;
    return set;
}

uint32_t TooltipRoom(WindowsClass windows) {
    return ShellKnowsState(windows) ? kTooltipCapacity - 1 : 63;
}

// A tooltip set from outside a tick's offer (no connection) ends the offer.
bool SetTrayTooltip(const char* text) {
    g_Offered.Length = 0;
    return SetTip(text);
}

namespace {
bool SetTip(const char* text) {
    const WindowsClass windows = CurrentWindowsClass();
    TrayIconData& d = BaseData(ShellKnowsState(windows) ? kSizeWindows2000 : kSizeOldest,
                               kTrayIconId, platform::kTrayHostWindow, platform::kNifTip);
    CopyCut(d.Tip, text, TooltipRoom(windows));
    if (g_Shown.HasTip && std::strcmp(g_Shown.Tip, d.Tip) == 0)
        return true;
    const bool set = platform::ShellNotifyIcon(platform::kNimModify, d);
    g_Shown.HasTip = set;
    if (set) {
        static_assert(sizeof g_Shown.Tip == sizeof d.Tip, "the tip is kept as it went out");
        std::memcpy(g_Shown.Tip, d.Tip, sizeof d.Tip);
        g_Shown.QuietLength = static_cast<uint32_t>(std::strlen(g_Shown.Tip));
    }
    return set;
}
} // namespace

void OfferTrayTooltip(const Tooltip& tip) {
    g_Offered = tip;
    if (g_Hovered && platform::MillisecondsNow() - g_HoveredMs >= kTooltipHoverMs)
        g_Hovered = false;
    const bool quietSame = g_Shown.HasTip && g_Shown.QuietLength == tip.QuietLength &&
                           std::memcmp(g_Shown.Tip, tip.Text, tip.QuietLength) == 0;
    if (!quietSame || g_Hovered)
        SendTooltip(tip.Text, tip.QuietLength);
}

void NoteTrayPointer() {
    g_Hovered = true;
    g_HoveredMs = platform::MillisecondsNow();
    if (g_Offered.Length != 0)
        SendTooltip(g_Offered.Text, g_Offered.QuietLength);
}

void ForgetShownTrayIcon() {
    g_Shown = ShownIcon{};
}

bool EnsureTrayIconShown(uint32_t id, int32_t window) {
    if (!ShellKnowsState(CurrentWindowsClass()))
        return true; // these shells cannot be asked
    TrayIconData& d = BaseData(kSizeWindows2000, id, window, platform::kNifState);
    d.StateMask = platform::kNisHidden;
    d.State = 0;
    return platform::ShellNotifyIcon(platform::kNimModify, d);
}

uint32_t g_TrayBalloons = 0;

bool ShowTrayBalloon(uint32_t id, int32_t window, const char* title, const char* text,
                     uint32_t timeout, uint32_t infoFlags) {
    const uint32_t size = BalloonStructSize(CurrentWindowsClass());
    if (size == 0)
        return false;
    ++g_TrayBalloons;
    TrayIconData& d = BaseData(size, id, window, platform::kNifInfo);
    d.Timeout = timeout;
    d.InfoFlags = infoFlags;
    CopyCut(d.Info, text, 255);
    CopyCut(d.InfoTitle, title, 63);
    return platform::ShellNotifyIcon(platform::kNimModify, d);
}

void StartTooltip(Tooltip& tip, uint32_t room) {
    tip.Text[0] = '\0';
    tip.Length = 0;
    tip.QuietLength = 0;
    tip.Room = room < kTooltipCapacity - 1 ? room : kTooltipCapacity - 1;
}

bool AddTooltipLine(Tooltip& tip, const char* line) {
    const uint32_t feed = tip.Length != 0 ? 1 : 0;
    const uint32_t length = static_cast<uint32_t>(std::strlen(line));
    if (tip.Length + feed + length > tip.Room)
        return false;
    if (feed != 0)
        tip.Text[tip.Length++] = '\n';
    std::memcpy(tip.Text + tip.Length, line, length + 1);
    tip.Length += length;
    return true;
}

void BuildTooltip(Tooltip& tip, const TooltipFigures& f) {
    static const char* const kHeads[3] = {"Вх.  ", "Исх. ", "Итого "};
    static constexpr int64_t TooltipFigures::*kTotals[3] = {
        &TooltipFigures::TotalIn, &TooltipFigures::TotalOut, &TooltipFigures::TotalAll};
    char line[64];
    for (int i = 0; i < 3; ++i) {
        JoinText(line, kHeads[i], FormatMB(f.*kTotals[i]).Text, "");
        AddTooltipLine(tip, line);
    }
    // The separator goes with the first line under it, so it never stands
    // alone at the end.
    const char* below[2] = {f.LimitLine, f.StandingLine};
    const char* separator = "----\n";
    for (const char* text : below) {
        if (text == nullptr || text[0] == '\0')
            continue;
        JoinText(line, separator, text, "");
        if (AddTooltipLine(tip, line))
            separator = "";
    }
    tip.QuietLength = tip.Length;
    if (f.Moving) {
        char in[48];
        char speedIn[24], speedOut[24];
        FormatSpeedLine(f.SpeedIn, speedIn);
        FormatSpeedLine(f.SpeedOut, speedOut);
        JoinText(in, "Скорость: вх. ", speedIn, ", исх. ");
        JoinText(line, in, speedOut, " Кб/с");
        AddTooltipLine(tip, line);
    }
}
