#include "ui/popup_placement.h"

#include "platform/platform.h"

void PlacePopupWindow(int32_t window) {
    int32_t width = 0, height = 0;
    if (!platform::GetWindowClientSize(window, &width, &height))
        return;
    // Only the notification area's height is used: the popup always goes to
    // the bottom-right corner, wherever the taskbar stands.
    platform::Rect tray{};
    platform::GetTrayNotifyRect(&tray);
    int32_t screenWidth = 0, screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    const int32_t x = screenWidth - width - 4;
    const int32_t y = screenHeight - (tray.Bottom - tray.Top) - height - 4;
    platform::MoveWindowTo(window, x, y);
}
