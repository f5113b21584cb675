#include "ui/menuskin/menu_skin_state.h"

MenuSkinState g_MenuSkin;

void ResetMenuSkin(MenuFontHandle systemFont, const MenuSystemColors& system) {
    MenuSkinState& m = SkinState();
    m.ColumnWidth = 20;
    m.ListCount = 0;
    m.SystemFont = systemFont;
    m.CurrentMenu = 0;
    m.FrameMenu = 0;
    m.FrameAction = 0;
    ApplyMenuPreset(kMenuPresetSilver, system);
}

void ApplyMenuStyle(const MenuStyle& style) {
    MenuSkinState& m = SkinState();
    m.Style = style;
    m.ColumnWidth = style.IconColumnWidth;
    m.ItemFont = style.ItemFont;
}

namespace {

// The menu's place in the list; ListCount when it is not listed.
int32_t FindListed(uintptr_t menu) {
    int32_t i = 0;
    while (i < g_MenuSkin.ListCount && g_MenuSkin.List[i].Menu != menu)
        ++i;
    return i;
}

} // namespace

bool PlanAttachMenu(uintptr_t menu, bool isMenu, int32_t mode, int32_t kind, bool hasWindow,
                    AttachPlan* plan) {
    if (!isMenu || (mode != kMenuDetach && mode != kMenuAttach) || kind < kMenuKindBar ||
        kind > kMenuKindPopupToo || plan == nullptr)
        return false;
    MenuSkinState& s = g_MenuSkin;
    const int32_t listed = FindListed(menu);
    if (mode == kMenuAttach) {
        // A menu attached again keeps its first kind; its items are converted again.
        if (listed == s.ListCount) {
            // A full list refuses only new menus; one already listed can still be attached again.
            if (s.ListCount == kMaxListedMenus)
                return false;
            s.List[s.ListCount++] = {menu, kind};
        }
    } else {
        if (listed == s.ListCount)
            return false;
        // Closes the gap and keeps the order: removing B from A, B, C leaves A, C.
        for (int32_t i = listed + 1; i < s.ListCount; ++i)
            s.List[i - 1] = s.List[i];
        --s.ListCount;
    }
    // A menu bar named without its window keeps its own items plain: only what
    // drops down from it is drawn by us.
    plan->OwnItemsMode = (kind > kMenuKindBar || hasWindow) ? mode : kMenuDetach;
    plan->SubmenuMode = mode;
    plan->RedrawMenuBar = kind == kMenuKindBar && hasWindow;
    return true;
}

int32_t ListedMenuKind(uintptr_t menu) {
    const int32_t listed = FindListed(menu);
    return listed == g_MenuSkin.ListCount ? -1 : g_MenuSkin.List[listed].Kind;
}

// True once for each change of menu or action. A selection is remembered but never due, so a draw,
// the same draw again, a selection and the first draw once more on one menu give true, false,
// false, true.
bool MenuFrameDue(uintptr_t menu, uint32_t action) {
    if (menu == g_MenuSkin.FrameMenu && action == g_MenuSkin.FrameAction)
        return false;
    g_MenuSkin.FrameMenu = menu;
    g_MenuSkin.FrameAction = action;
    return action != kDrawActionSelect;
}
