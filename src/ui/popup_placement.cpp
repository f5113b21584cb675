#include "ui/popup_placement.h"

#include "platform/platform.h"

namespace {

bool Empty(const platform::Rect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

} // namespace

void PlacePopupWindow(int32_t window) {
    int32_t width = 0, height = 0;
    if (!platform::GetWindowClientSize(window, &width, &height))
        return;
    int32_t screenWidth = 0, screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    int32_t right = screenWidth, bottom = screenHeight;
    // Only the notification area's height is used: the popup always goes to
    // the bottom-right corner, wherever the taskbar stands.
    platform::Rect tray{};
    if (platform::GetTrayNotifyRect(&tray)) {
        bottom -= tray.Bottom - tray.Top;
    } else {
        // A shell without that window (Wine's desktop has a taskbar but no
        // notification-area window): the corner of the work area, and off a
        // taskbar along the bottom or the right edge, so that the popup
        // never covers the tray. The taskbar itself is asked too: Wine gives
        // a process the work area of when it first asked, which for the
        // program is before its own tray icon brought the taskbar up.
        platform::Rect work{};
        if (platform::GetWorkArea(&work) && !Empty(work)) {
            right = work.Right;
            bottom = work.Bottom;
        }
        platform::Rect bar{};
        if (platform::GetTaskbarRect(&bar) && !Empty(bar)) {
            const bool wide = bar.Right - bar.Left >= bar.Bottom - bar.Top;
            if (wide && bar.Bottom >= screenHeight && bar.Top < bottom)
                bottom = bar.Top;
            if (!wide && bar.Right >= screenWidth && bar.Left < right)
                right = bar.Left;
        }
    }
    platform::MoveWindowTo(window, right - width - 4, bottom - height - 4);
}
