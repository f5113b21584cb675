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
// fade's last call can never land after a newer fade's first.
uint64_t g_LastAsked = 0; // main thread only
uint64_t g_Current = 0;   // the fade that owns the window; under the fade lock

struct OwnFade {
    FadeRequest Request;
    uint64_t Number;
};

// Runs `call` on the window while fade `number` owns it; false once a newer
// fade has begun, when the fade is to stop.
template <typename Call> bool WhileCurrent(uint64_t number, Call call) {
    platform::EnterFadeLock();
    const bool current = g_Current == number;
    if (current)
        call();
    platform::LeaveFadeLock();
    return current;
}

void FadeIn(uint64_t number, int32_t window, uint8_t alpha) {
    // Placed anew on every show: the screen or the taskbar may have changed
    // since the last one.
    if (!WhileCurrent(number, [&] {
            PlacePopupWindow(window);
            platform::SetWindowAlpha(window, 0);
            platform::ShowWindowNumber(window, true);
        }))
        return;
    for (int a = 2; a <= alpha; a += kAlphaStep) {
        if (!WhileCurrent(number,
                          [&] { platform::SetWindowAlpha(window, static_cast<uint8_t>(a)); }))
            return;
        platform::SleepMs(kStepSleepMs);
    }
    // The steps stop short of full opacity; it comes last, set twice 20 ms apart.
    for (int i = 0; i < 2; ++i) {
        platform::SleepMs(kSettleSleepMs);
        if (!WhileCurrent(number, [&] { platform::SetWindowAlpha(window, alpha); }))
            return;
    }
}

void FadeOut(uint64_t number, int32_t window, uint8_t alpha) {
    for (int a = alpha; a >= 2; a -= kAlphaStep) {
        if (!WhileCurrent(number,
                          [&] { platform::SetWindowAlpha(window, static_cast<uint8_t>(a)); }))
            return;
        platform::SleepMs(kStepSleepMs);
    }
    // The hidden window gets its full opacity back for the next show.
    WhileCurrent(number, [&] {
        platform::ShowWindowNumber(window, false);
        platform::SetWindowAlpha(window, alpha);
    });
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
    if (platform::WindowExists(own.Request.Window)) {
        if (own.Request.Hide == 0)
            FadeIn(own.Number, own.Request.Window, own.Request.Alpha);
        else
            FadeOut(own.Number, own.Request.Window, own.Request.Alpha);
    }
    // Busy means the newest fade still runs; an older one that ends later
    // has nothing to say about it.
    platform::EnterFadeLock();
    if (g_Current == own.Number)
        g_FadeBusy.store(0);
    platform::LeaveFadeLock();
}
