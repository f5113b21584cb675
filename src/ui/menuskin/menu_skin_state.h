#pragma once
// The menu renderer's module state and the rules that need no window system:
// the list of attached menus, presets and styles with the column width and
// font they bring, and the bookkeeping of the frame drawn around a menu.
// Menu handles are kept as plain numbers.

#include "ui/menuskin/menu_style.h"

#include <cstdint>

enum MenuKind : int32_t {
    kMenuKindBar = 0,   // the menu bar of a window
    kMenuKindPopup = 1, // a popup menu
    kMenuKindPopupToo = 2,
};

// AttachMenu's and PlanAttachMenu's mode.
enum MenuAttachMode : int32_t {
    kMenuDetach = 0, // the items plain again
    kMenuAttach = 1, // the items owner-drawn
};

struct MenuListEntry {
    uintptr_t Menu;
    int32_t Kind;
};

// Menus attached at once: the program attaches its tray menu alone.
constexpr int32_t kMaxListedMenus = 8;

struct MenuSkinState {
    MenuStyle Style;
    int32_t ColumnWidth;     // icon column width in use by measuring and painting
    MenuFontHandle ItemFont; // the item font in use
    MenuFontHandle SystemFont;
    MenuListEntry List[kMaxListedMenus]; // in order of attachment
    int32_t ListCount;
    uintptr_t CurrentMenu;
    uintptr_t FrameMenu; // the last menu and drawing action the frame was considered for
    uint32_t FrameAction;
};

extern MenuSkinState g_MenuSkin;

// g_MenuSkin by a pointer the optimiser does not follow to its address: code
// that reads or writes many of its fields (a preset, the painting) then
// reaches each a few bytes from one register, not at an address of its own
// that the exe must also relocate.
inline MenuSkinState& SkinState() {
    MenuSkinState* state = &g_MenuSkin;
#if defined(__GNUC__)
    asm("" : "+r"(state));
#endif
    return *state;
}

// Empty list, column width 20, kMenuPresetSilver with `systemFont` as the font.
void ResetMenuSkin(MenuFontHandle systemFont, const MenuSystemColors& system);

// Presets up to kMenuPresetGraphite also set the column width to their icon
// column width; kMenuPresetLilac and kMenuPresetSand keep it. Returns false and changes nothing for
// other numbers. Always inlined: the program applies fixed presets only, each
// then written field by field, not copied from a table of all of them.
[[gnu::always_inline]] inline bool ApplyMenuPreset(int32_t preset, const MenuSystemColors& system) {
    MenuSkinState& m = SkinState();
    if (!FillMenuPreset(preset, system, m.SystemFont, &m.Style))
        return false;
    m.ItemFont = m.SystemFont;
    if (preset <= kMenuPresetGraphite)
        m.ColumnWidth = m.Style.IconColumnWidth;
    return true;
}

// The style becomes current with its icon column width and item font.
void ApplyMenuStyle(const MenuStyle& style);

// What AttachMenu does to the items once the list has been updated.
struct AttachPlan {
    int32_t OwnItemsMode; // a MenuAttachMode: owner-drawn or plain strings and separators
    int32_t SubmenuMode;
    bool RedrawMenuBar;
};

// Updates the list for attaching or detaching a menu (a MenuAttachMode).
// Returns false, with the list unchanged, when `isMenu` is false, mode or kind
// is out of range, an unlisted menu is detached, or a new one finds the list full.
bool PlanAttachMenu(uintptr_t menu, bool isMenu, int32_t mode, int32_t kind, bool hasWindow,
                    AttachPlan* plan);

// Kind of the menu's first entry in the list; -1 when it is not listed.
int32_t ListedMenuKind(uintptr_t menu);

constexpr uint32_t kDrawActionSelect = 2; // ODA_SELECT

// Called for each item drawn while a menu frame colour is set: true when the
// frame around the item's menu window is to be drawn now, that is, when the
// menu or the drawing action changed since the last call and the action is
// not a selection change.
bool MenuFrameDue(uintptr_t menu, uint32_t action);
