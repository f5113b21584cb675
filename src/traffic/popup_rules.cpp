#include "traffic/popup_rules.h"

#include "ui/fade.h"

int32_t g_PopupDelayCount = 0;
int32_t g_OfflineHideCount = 0;

void ResetPopupRules() {
    g_PopupDelayCount = 0;
    g_OfflineHideCount = 0;
}

namespace {

bool Fading() {
    return g_FadeBusy.load() == 1;
}

// The tick's request stays untouched: the fade starts from a copy. The
// rules look at g_FadeBusy themselves before they count towards a fade.
bool Fade(const FadeRequest& tickRequest, uint8_t hide) {
    FadeRequest request = tickRequest;
    return RequestFade(request, hide, HiddenFollows::StartedFade, WhileFading::Overtake);
}

} // namespace

void PopupConnectedRule(int64_t dIn, int64_t dOut, const FadeRequest& tickRequest) {
    const AppState& s = g_AppState;
    const bool traffic = dIn >= 100 || dOut >= 100;
    // The counter is not cleared when the wanted direction changes: counted
    // ticks add up until a fade is started.
    uint8_t hide = 0;
    if (s.PopupMode == kPopupWhileTraffic && !traffic)
        hide = 1;
    else if (s.PopupMode != kPopupWhileConnected && s.PopupMode != kPopupWhileTraffic)
        return;
    if (g_PopupHidden == hide || Fading())
        return;
    if (g_PopupDelayCount < (hide != 0 ? s.HideDelay : s.ShowDelay))
        ++g_PopupDelayCount;
    else if (Fade(tickRequest, hide))
        g_PopupDelayCount = 0;
}

void PopupOfflineRule(const FadeRequest& tickRequest) {
    const AppState& s = g_AppState;
    const bool automatic = s.PopupMode == kPopupWhileConnected || s.PopupMode == kPopupWhileTraffic;
    // Unlike the connected rule the hide waits until the count exceeds the
    // delay; the count is kept when the connection returns.
    if (g_OfflineHideCount > s.HideDelay) {
        if (automatic && g_PopupHidden != 1 && !Fading() && Fade(tickRequest, 1))
            g_OfflineHideCount = 0;
    } else if (g_PopupHidden != 1 && automatic) {
        ++g_OfflineHideCount;
    }
}
