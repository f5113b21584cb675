#include "ui/menuskin/tray_menu_style.h"

namespace {

struct ColorChange {
    int32_t MenuStyle::*Field;
    int32_t Value;
};

constexpr ColorChange kTrayMenuColors[] = {
    {&MenuStyle::SeparatorColor, MenuRgb(181, 136, 206)},
    {&MenuStyle::CheckSel, MenuRgb(255, 255, 255)},
    {&MenuStyle::CheckNormal, MenuRgb(130, 20, 144)},
    {&MenuStyle::CheckSelDisabled, MenuRgb(255, 93, 83)},
    {&MenuStyle::CheckDisabled, MenuRgb(194, 194, 194)},
    {&MenuStyle::CheckBoxSel, MenuRgb(182, 157, 223)},
    {&MenuStyle::CheckBoxNormal, MenuRgb(230, 225, 250)},
    {&MenuStyle::CheckBoxSelDisabled, kMenuColorNone},
    {&MenuStyle::CheckBoxDisabled, kMenuColorNone},
    {&MenuStyle::CheckFrameSel, MenuRgb(147, 131, 150)},
    {&MenuStyle::CheckFrameNormal, MenuRgb(147, 131, 150)},
    {&MenuStyle::CheckFrameSelDisabled, MenuRgb(147, 131, 150)},
    {&MenuStyle::CheckFrameDisabled, MenuRgb(147, 131, 150)},
};

} // namespace

[[gnu::noinline]] void ApplyTrayMenuColors(MenuStyle* style) {
    if (style == nullptr)
        return;
    for (const ColorChange& c : kTrayMenuColors)
        style->*c.Field = c.Value;
}
