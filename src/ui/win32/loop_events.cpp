#include "ui/win32/loop_events.h"

#include "platform/platform.h"
#include "platform/win32/handles.h"

namespace {

// Kept events in arrival order. Events come one or two per user action, so
// the ring fills only while a message box or the menu keeps the loop waiting
// and the user keeps working the other windows; then the newest is dropped,
// except a close request at the tray host: a program asked to end must end,
// so that one is remembered apart and handed over once the ring is empty.
constexpr uint32_t kKeptCapacity = 64; // a power of two: the ring's index is masked

struct KeptEvents {
    LoopEvent Ring[kKeptCapacity];
    uint32_t First;
    uint32_t Count;
    bool ClosePending;
};
KeptEvents g_KeptEvents;

// The kept events by a pointer the optimiser does not follow to its address:
// their fields are then reached a few bytes from one register, not each at
// an address of its own that the exe must also relocate.
KeptEvents& Kept() {
    KeptEvents* kept = &g_KeptEvents;
    asm("" : "+r"(kept));
    return *kept;
}

} // namespace

void KeepLoopEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int32_t number = win32::WindowNumber(window);
    if (number < 0)
        return;
    // While a message box is open the program's windows are disabled and
    // drop their clicks; the tray icon's clicks are dropped too, instead of
    // being replayed one after another once the box closes. Close requests
    // are kept.
    if (message == kMsgTrayNotify && win32::MessageBoxOpen())
        return;
    KeptEvents& k = Kept();
    if (k.Count == kKeptCapacity) {
        if (number == platform::kTrayHostWindow && message == kMsgCloseRequest)
            k.ClosePending = true;
        return;
    }
    k.Ring[(k.First + k.Count) % kKeptCapacity] = LoopEvent{number, message, wParam, lParam};
    ++k.Count;
}

bool TakeLoopEvent(LoopEvent* event) {
    KeptEvents& k = Kept();
    if (k.Count == 0) {
        if (!k.ClosePending)
            return false;
        k.ClosePending = false;
        *event = LoopEvent{platform::kTrayHostWindow, kMsgCloseRequest, 0, 0};
        return true;
    }
    *event = k.Ring[k.First];
    k.First = (k.First + 1) % kKeptCapacity;
    --k.Count;
    return true;
}
