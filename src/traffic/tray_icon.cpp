#include "traffic/tray_icon.h"

#include "base/number_format.h"
#include "platform/platform.h"

#include <cstring>

using platform::TrayIconData;

const char kTooltipOffline[] = "Нет связи с сетью";
const char kTooltipRouterSilent[] = "Роутер не отвечает";

namespace {

constexpr uint32_t kSizeOldest = 88;
constexpr uint32_t kSizeWindows2000 = 488;
constexpr uint32_t kSizeXp = 504;

TrayIconData BaseData(uint32_t size, uint32_t id, int32_t window, uint32_t flags) {
    TrayIconData d{};
    d.StructSize = size;
    d.Window = window;
    d.Id = id;
    d.Flags = flags;
    return d;
}

// Copies at most `maxChars` characters and always terminates.
template <size_t N> void CopyCut(char (&to)[N], const char* from, size_t maxChars) {
    size_t n = 0;
    const size_t limit = maxChars < N - 1 ? maxChars : N - 1;
    while (n < limit && from[n] != '\0') {
        to[n] = from[n];
        ++n;
    }
    to[n] = '\0';
}

// What the shell shows of icon 1, as far as the program told it: the image
// and the tooltip of the last accepted calls since the icon was added (an
// added icon has no tooltip). Image 0 and an empty tooltip stand for none.
struct ShownIcon {
    int32_t Image;
    bool HasTip;
    char Tip[kTipMaxChars + 1];
};

ShownIcon g_Shown{};

char* Append(char* out, const char* end, const char* text) {
    while (*text != '\0' && out < end)
        *out++ = *text++;
    *out = '\0';
    return out;
}

} // namespace

WindowsClass CurrentWindowsClass() {
    platform::OsVersion v{};
    if (!platform::GetOsVersion(&v))
        return WindowsClass::Newer;
    if (v.PlatformId == 1) {
        switch (v.Minor) {
        case 0:
            return WindowsClass::Windows95;
        case 10:
            return WindowsClass::Windows98;
        case 90:
            return WindowsClass::WindowsMe;
        default:
            return WindowsClass::Newer;
        }
    }
    if (v.PlatformId == 2) {
        if (v.Major == 3)
            return WindowsClass::Nt3;
        if (v.Major == 4)
            return WindowsClass::Nt4;
        if (v.Major == 5 && v.Minor == 0)
            return WindowsClass::Windows2000;
        if (v.Major == 5 && v.Minor == 1)
            return WindowsClass::WindowsXp;
        if (v.Major == 5 && v.Minor == 2)
            return WindowsClass::Server2003;
        if (v.Major == 6)
            return WindowsClass::Windows6x;
    }
    return WindowsClass::Newer;
}

uint32_t BalloonStructSize(WindowsClass windows) {
    switch (windows) {
    case WindowsClass::Nt3:
        return 0;
    case WindowsClass::Windows95:
    case WindowsClass::Windows98:
    case WindowsClass::WindowsMe:
    case WindowsClass::Nt4:
        return kSizeOldest;
    case WindowsClass::Windows2000:
        return kSizeWindows2000;
    default:
        return kSizeXp;
    }
}

bool AddTrayIcon(int32_t image) {
    TrayIconData d = BaseData(kSizeOldest, kTrayIconId, platform::kTrayHostWindow,
                              platform::kNifMessage | platform::kNifIcon);
    d.CallbackMessage = platform::kTrayCallbackMessage;
    d.Image = image;
    // Whether or not the shell took it, an icon added anew is told its image
    // and tooltip again.
    ForgetShownTrayIcon();
    const bool added = platform::ShellNotifyIcon(platform::kNimAdd, d);
    if (added)
        g_Shown.Image = image;
    return added;
}

bool SetTrayImage(int32_t image) {
    if (g_Shown.Image == image && image != 0)
        return true;
    TrayIconData d =
        BaseData(kSizeOldest, kTrayIconId, platform::kTrayHostWindow, platform::kNifIcon);
    d.Image = image;
    const bool set = platform::ShellNotifyIcon(platform::kNimModify, d);
    g_Shown.Image = set ? image : 0;
    return set;
}

bool SetTrayTooltip(const char* text) {
    TrayIconData d =
        BaseData(kSizeOldest, kTrayIconId, platform::kTrayHostWindow, platform::kNifTip);
    CopyCut(d.Tip, text, kTipMaxChars);
    if (g_Shown.HasTip && std::strcmp(g_Shown.Tip, d.Tip) == 0)
        return true;
    const bool set = platform::ShellNotifyIcon(platform::kNimModify, d);
    g_Shown.HasTip = set;
    if (set)
        CopyCut(g_Shown.Tip, d.Tip, kTipMaxChars);
    return set;
}

void ForgetShownTrayIcon() {
    g_Shown = ShownIcon{};
}

bool EnsureTrayIconShown(uint32_t id, int32_t window) {
    switch (CurrentWindowsClass()) {
    case WindowsClass::Windows95:
    case WindowsClass::Windows98:
    case WindowsClass::WindowsMe:
    case WindowsClass::Nt3:
    case WindowsClass::Nt4:
        return true; // these shells cannot be asked
    default:
        break;
    }
    TrayIconData d = BaseData(kSizeWindows2000, id, window, platform::kNifState);
    d.StateMask = platform::kNisHidden;
    d.State = 0;
    return platform::ShellNotifyIcon(platform::kNimModify, d);
}

bool ShowTrayBalloon(uint32_t id, int32_t window, const char* title, const char* text,
                     uint32_t timeout, uint32_t infoFlags) {
    const uint32_t size = BalloonStructSize(CurrentWindowsClass());
    if (size == 0)
        return false;
    TrayIconData d = BaseData(size, id, window, platform::kNifInfo);
    d.Timeout = timeout;
    d.InfoFlags = infoFlags;
    CopyCut(d.Info, text, 255);
    CopyCut(d.InfoTitle, title, 63);
    return platform::ShellNotifyIcon(platform::kNimModify, d);
}

void BuildTooltip(char (&text)[kTooltipCapacity], int64_t totalIn, int64_t totalOut,
                  int64_t totalAll, const char* limitLine) {
    const char* end = text + kTooltipCapacity - 1;
    char* out = text;
    *out = '\0';
    out = Append(out, end, "Вх.  ");
    out = Append(out, end, FormatMB(totalIn).Text);
    out = Append(out, end, "\nИсх. ");
    out = Append(out, end, FormatMB(totalOut).Text);
    out = Append(out, end, "\nИтого ");
    out = Append(out, end, FormatMB(totalAll).Text);
    if (limitLine != nullptr && limitLine[0] != '\0') {
        out = Append(out, end, "\n----\n");
        Append(out, end, limitLine);
    }
}
