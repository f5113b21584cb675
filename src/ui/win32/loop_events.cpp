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
LoopEvent g_Kept[kKeptCapacity];
uint32_t g_KeptFirst = 0;
uint32_t g_KeptCount = 0;
bool g_ClosePending = false;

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
    if (g_KeptCount == kKeptCapacity) {
        if (number == platform::kTrayHostWindow && message == kMsgCloseRequest)
            g_ClosePending = true;
        return;
    }
    g_Kept[(g_KeptFirst + g_KeptCount) % kKeptCapacity] =
        LoopEvent{number, message, wParam, lParam};
    ++g_KeptCount;
}

bool TakeLoopEvent(LoopEvent* event) {
    if (g_KeptCount == 0) {
        if (!g_ClosePending)
            return false;
        g_ClosePending = false;
        *event = LoopEvent{platform::kTrayHostWindow, kMsgCloseRequest, 0, 0};
        return true;
    }
    *event = g_Kept[g_KeptFirst];
    g_KeptFirst = (g_KeptFirst + 1) % kKeptCapacity;
    --g_KeptCount;
    return true;
}
