#include "app/popup_commands.h"

#include "store/app_state.h"
#include "ui/fade.h"

namespace {

// A click while a fade runs is dropped, not queued; g_PopupHidden follows only
// a fade that started.
void FadeShared(uint8_t hide) {
    RequestFade(g_FadeRequest, hide, HiddenFollows::StartedFade, WhileFading::Drop);
}

} // namespace

void TogglePopupByDoubleClick() {
    if (g_AppState.DoubleClickToggle != 1)
        return;
    FadeShared(g_PopupHidden == 0 ? 1 : 0);
}

void ShowPopupByBalloonClick() {
    FadeShared(0);
}
