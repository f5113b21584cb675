#include "ui/menuskin/menu_skin_state.h"

MenuSkinState g_MenuSkin;

void ResetMenuSkin(MenuFontHandle systemFont, const MenuSystemColors& system) {
    g_MenuSkin.ColumnWidth = 20;
    g_MenuSkin.List.clear();
    g_MenuSkin.SystemFont = systemFont;
    g_MenuSkin.CurrentMenu = 0;
    g_MenuSkin.FrameMenu = 0;
    g_MenuSkin.FrameAction = 0;
    ApplyMenuPreset(kMenuPresetSilver, system);
}

bool ApplyMenuPreset(int32_t preset, const MenuSystemColors& system) {
    if (!FillMenuPreset(preset, system, g_MenuSkin.SystemFont, &g_MenuSkin.Style))
        return false;
    g_MenuSkin.ItemFont = g_MenuSkin.SystemFont;
    if (preset <= kMenuPresetGraphite)
        g_MenuSkin.ColumnWidth = g_MenuSkin.Style.IconColumnWidth;
    return true;
}

void ApplyMenuStyle(const MenuStyle& style) {
    g_MenuSkin.Style = style;
    g_MenuSkin.ColumnWidth = style.IconColumnWidth;
    g_MenuSkin.ItemFont = style.ItemFont;
}

namespace {

std::vector<MenuListEntry>::iterator FindListed(uintptr_t menu) {
    auto it = g_MenuSkin.List.begin();
    while (it != g_MenuSkin.List.end() && it->Menu != menu)
        ++it;
    return it;
}

} // namespace

bool PlanAttachMenu(uintptr_t menu, bool isMenu, int32_t mode, int32_t kind, bool hasWindow,
                    AttachPlan* plan) {
    if (!isMenu || (mode != kMenuDetach && mode != kMenuAttach) || kind < kMenuKindBar ||
        kind > kMenuKindPopupToo || plan == nullptr)
        return false;
    const auto listed = FindListed(menu);
    if (mode == kMenuAttach) {
        // A menu attached again keeps its first kind; its items are converted again.
        if (listed == g_MenuSkin.List.end())
            g_MenuSkin.List.push_back({menu, kind});
    } else {
        if (listed == g_MenuSkin.List.end())
            return false;
        g_MenuSkin.List.erase(listed);
    }
    // A menu bar named without its window keeps its own items plain: only what
    // drops down from it is drawn by us.
    plan->OwnItemsMode = (kind > kMenuKindBar || hasWindow) ? mode : kMenuDetach;
    plan->SubmenuMode = mode;
    plan->RedrawMenuBar = kind == kMenuKindBar && hasWindow;
    return true;
}

int32_t ListedMenuKind(uintptr_t menu) {
    const auto listed = FindListed(menu);
    return listed == g_MenuSkin.List.end() ? -1 : listed->Kind;
}

bool MenuFrameDue(uintptr_t menu, uint32_t action) {
    if (menu == g_MenuSkin.FrameMenu && action == g_MenuSkin.FrameAction)
        return false;
    g_MenuSkin.FrameMenu = menu;
    g_MenuSkin.FrameAction = action;
    return action != kDrawActionSelect;
}
