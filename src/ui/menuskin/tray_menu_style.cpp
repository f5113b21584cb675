#include "ui/menuskin/tray_menu_style.h"

#include <cstddef>
#include <cstring>

namespace {

// The twelve check-mark colours, in the style's order: the mark, the box's
// fill and the box's frame, each selected, normal, selected and greyed,
// greyed.
constexpr int32_t kTrayCheckColors[] = {
    MenuRgb(255, 255, 255), MenuRgb(130, 20, 144),  MenuRgb(255, 93, 83),   MenuRgb(194, 194, 194),
    MenuRgb(182, 157, 223), MenuRgb(230, 225, 250), kMenuColorNone,         kMenuColorNone,
    MenuRgb(147, 131, 150), MenuRgb(147, 131, 150), MenuRgb(147, 131, 150), MenuRgb(147, 131, 150),
};
static_assert(offsetof(MenuStyle, CheckFrameDisabled) - offsetof(MenuStyle, CheckSel) ==
                  sizeof kTrayCheckColors - sizeof(int32_t),
              "the check-mark colours lie together in the style");

} // namespace

[[gnu::noinline]] void ApplyTrayMenuColors(MenuStyle* style) {
    if (style == nullptr)
        return;
    style->SeparatorColor = MenuRgb(181, 136, 206);
    std::memcpy(reinterpret_cast<char*>(style) + offsetof(MenuStyle, CheckSel), kTrayCheckColors,
                sizeof kTrayCheckColors);
}
