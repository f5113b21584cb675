#include "ui/fade.h"

#include "platform/platform.h"
#include "ui/popup_placement.h"

#include <new>

namespace {

constexpr int kAlphaStep = 8;
constexpr uint32_t kStepSleepMs = 10;
constexpr uint32_t kSettleSleepMs = 20;

void FadeIn(int32_t window, uint8_t alpha) {
    // Placed anew on every show: the screen or the taskbar may have changed
    // since the last one.
    PlacePopupWindow(window);
    platform::SetWindowAlpha(window, 0);
    platform::ShowWindowNumber(window, true);
    for (int a = 2; a <= alpha; a += kAlphaStep) {
        platform::SetWindowAlpha(window, static_cast<uint8_t>(a));
        platform::SleepMs(kStepSleepMs);
    }
    // The steps stop short of full opacity; it comes last, set twice 20 ms apart.
    platform::SleepMs(kSettleSleepMs);
    platform::SetWindowAlpha(window, alpha);
    platform::SleepMs(kSettleSleepMs);
    platform::SetWindowAlpha(window, alpha);
}

void FadeOut(int32_t window, uint8_t alpha) {
    for (int a = alpha; a >= 2; a -= kAlphaStep) {
        platform::SetWindowAlpha(window, static_cast<uint8_t>(a));
        platform::SleepMs(kStepSleepMs);
    }
    platform::ShowWindowNumber(window, false);
    // The hidden window gets its full opacity back for the next show.
    platform::SetWindowAlpha(window, alpha);
}

} // namespace

bool StartFade(const FadeRequest& request) {
    FadeRequest* own = new (std::nothrow) FadeRequest(request);
    if (own == nullptr)
        return false;
    if (!platform::StartThread(FadeThread, own)) {
        delete own;
        return false;
    }
    return true;
}

void FadeThread(void* request) {
    FadeBusy.store(1);
    const FadeRequest own = *static_cast<const FadeRequest*>(request);
    delete static_cast<FadeRequest*>(request);
    if (platform::WindowExists(own.Window)) {
        if (own.Hide == 0)
            FadeIn(own.Window, own.Alpha);
        else
            FadeOut(own.Window, own.Alpha);
    }
    FadeBusy.store(0);
}
