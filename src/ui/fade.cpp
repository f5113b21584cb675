#include "ui/fade.h"

#include "platform/platform.h"
#include "ui/popup_placement.h"

#include <new>

namespace {

constexpr int kAlphaStep = 8;
constexpr uint32_t kStepSleepMs = 10;
constexpr uint32_t kSettleSleepMs = 20;

// Fades overlap: a request may come while an earlier fade still runs, and
// the threads end in any order. So each fade takes a number when it is asked
// for, and the window belongs to the newest fade that has begun: an older one
// stops changing it, and the newest one alone decides how it ends. The check
// and the window call it guards are made under the fade lock, so an older
// fade's last call can never land after a newer fade's first. (32 bits of
// numbers last 136 years at a fade a second.)
uint32_t g_LastAsked = 0; // main thread only
uint32_t g_Current = 0;   // the fade that owns the window; under the fade lock

struct OwnFade {
    FadeRequest Request;
    uint32_t Number;
};

// What one step of a fade does to the window.
enum class Step : uint8_t {
    Alpha, // sets the alpha
    Show,  // places the window anew, sets alpha 0 and shows it
    Hide,  // hides the window and sets the alpha, for the next show
};

// Does `step` to the window while fade `number` owns it; false once a newer
// fade has begun, when the fade is to stop.
bool WhileCurrent(uint32_t number, int32_t window, Step step, int alpha) {
    platform::EnterFadeLock();
    const bool current = g_Current == number;
    if (current) {
        if (step == Step::Show) {
            // Placed anew on every show: the screen or the taskbar may have
            // changed since the last one.
            PlacePopupWindow(window);
            alpha = 0;
        }
        if (step == Step::Hide)
            platform::ShowWindowNumber(window, false);
        platform::SetWindowAlpha(window, static_cast<uint8_t>(alpha));
        if (step == Step::Show)
            platform::ShowWindowNumber(window, true);
    }
    platform::LeaveFadeLock();
    return current;
}

// In: shown at alpha 0, then up in steps of 8 from 2, which stop short of
// full opacity; that comes last, set twice 20 ms apart. Out: down in steps of
// 8 to 2 or more, then hidden with the full opacity back.
void Fade(uint32_t number, int32_t window, bool in, int alpha) {
    if (in && !WhileCurrent(number, window, Step::Show, 0))
        return;
    const int step = in ? kAlphaStep : -kAlphaStep;
    for (int a = in ? 2 : alpha; in ? a <= alpha : a >= 2; a += step) {
        if (!WhileCurrent(number, window, Step::Alpha, a))
            return;
        platform::SleepMs(kStepSleepMs);
    }
    if (!in) {
        WhileCurrent(number, window, Step::Hide, alpha);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        platform::SleepMs(kSettleSleepMs);
        if (!WhileCurrent(number, window, Step::Alpha, alpha))
            return;
    }
}

} // namespace

bool StartFade(const FadeRequest& request) {
    OwnFade* own = new (std::nothrow) OwnFade{request, ++g_LastAsked};
    if (own == nullptr)
        return false;
    if (!platform::StartThread(FadeThread, own)) {
        delete own;
        return false;
    }
    return true;
}

bool RequestFade(FadeRequest& record, uint8_t hide, HiddenFollows follows,
                 WhileFading whileFading) {
    if (whileFading == WhileFading::Drop && g_FadeBusy.load() == 1)
        return false;
    record.Hide = hide;
    if (follows == HiddenFollows::Request)
        g_PopupHidden = hide;
    const bool started = StartFade(record);
    if (started && follows == HiddenFollows::StartedFade)
        g_PopupHidden = hide;
    return started;
}

void FadeThread(void* request) {
    const OwnFade own = *static_cast<const OwnFade*>(request);
    delete static_cast<OwnFade*>(request);
    // A thread that begins after a newer one (threads start in any order)
    // was outdated before it began and leaves everything alone.
    platform::EnterFadeLock();
    const bool outdated = own.Number < g_Current;
    if (!outdated) {
        g_Current = own.Number;
        g_FadeBusy.store(1);
    }
    platform::LeaveFadeLock();
    if (outdated)
        return;
    if (platform::WindowExists(own.Request.Window))
        Fade(own.Number, own.Request.Window, own.Request.Hide == 0, own.Request.Alpha);
    // Busy means the newest fade still runs; an older one that ends later
    // has nothing to say about it.
    platform::EnterFadeLock();
    if (g_Current == own.Number)
        g_FadeBusy.store(0);
    platform::LeaveFadeLock();
}
