#pragma once
// Shared between the set-up and the painting halves of MenuSkin.

#include "ui/menuskin/menu_skin_state.h"

#include <windows.h>

#include <cstdint>

namespace menuskin {

constexpr int32_t kTextCapacity = 1024;

inline HMENU AsMenu(uintptr_t menu) {
    return reinterpret_cast<HMENU>(menu);
}
inline uintptr_t MenuNumber(HMENU menu) {
    return reinterpret_cast<uintptr_t>(menu);
}
inline HFONT AsFont(MenuFontHandle font) {
    return static_cast<HFONT>(font);
}

// The item's text by command identifier: asked of the current menu, then of
// every attached menu in order (the first that has the item becomes current).
// Empty when no menu has the item. The text lies in one buffer that the next
// reading of an item's text overwrites (menus are measured and drawn on one
// thread, one item at a time).
char* ReadItemText(UINT command);

} // namespace menuskin
