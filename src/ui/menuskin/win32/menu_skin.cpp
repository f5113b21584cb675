// MenuSkin's set-up operations, the conversion of menu items and the message
// handler with the measuring of items.

#include "ui/menuskin/win32/menu_skin.h"

#include "platform/win32/screen_scale.h"
#include "ui/menuskin/win32/menu_skin_internal.h"

#include <cstring>

using namespace menuskin;

namespace {

// Submenus below an attached menu that are converted with it.
constexpr int kSubmenuLevels = 9;

// The structure size of the metrics before Windows Vista added a field; the
// newer size is refused by Windows XP.
constexpr UINT kNonClientMetricsSize = 340;
static_assert(sizeof(NONCLIENTMETRICSA) >= kNonClientMetricsSize, "metrics structure");

MenuSystemColors SystemColors() {
    MenuSystemColors c{};
    c.Highlight = static_cast<int32_t>(GetSysColor(COLOR_HIGHLIGHT));
    c.Menu = static_cast<int32_t>(GetSysColor(COLOR_MENU));
    c.HighlightText = static_cast<int32_t>(GetSysColor(COLOR_HIGHLIGHTTEXT));
    c.MenuText = static_cast<int32_t>(GetSysColor(COLOR_MENUTEXT));
    c.GrayText = static_cast<int32_t>(GetSysColor(COLOR_GRAYTEXT));
    return c;
}

HFONT CreateSystemMenuFont() {
    NONCLIENTMETRICSA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = kNonClientMetricsSize;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
        return nullptr;
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

MENUITEMINFOA ItemInfo(UINT mask) {
    MENUITEMINFOA info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

// The text of the item being converted, measured or drawn. Kept out of the
// frames of the painting functions, whose other locals stay near their
// frame pointer so.
char g_ItemText[kTextCapacity];

bool ItemText(HMENU menu, UINT item, BOOL byPosition) {
    char* text = g_ItemText;
    MENUITEMINFOA info = ItemInfo(MIIM_STRING);
    info.dwTypeData = text;
    info.cch = kTextCapacity;
    text[0] = '\0';
    if (menu == nullptr || !GetMenuItemInfoA(menu, item, byPosition, &info)) {
        text[0] = '\0';
        return false;
    }
    text[kTextCapacity - 1] = '\0';
    return true;
}

// kMenuAttach makes every item owner-drawn, keeping its text (a separator has
// none); kMenuDetach makes them plain strings and separators again. Either way the
// item data, where an icon may have been, is cleared.
void ConvertMenuItems(HMENU menu, int32_t mode) {
    const int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = ItemInfo(MIIM_TYPE | MIIM_DATA);
        info.dwItemData = 0;
        char* text = g_ItemText;
        if (mode == kMenuAttach) {
            info.fType = MFT_OWNERDRAW;
        } else {
            ItemText(menu, static_cast<UINT>(pos), TRUE);
            if (text[0] == '\0') {
                info.fType = MFT_SEPARATOR;
            } else {
                info.fType = MFT_STRING;
                info.dwTypeData = text;
                info.cch = static_cast<UINT>(std::strlen(text));
            }
        }
        SetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info);
    }
}

void ConvertSubmenus(HMENU parent, int32_t mode, int levelsLeft) {
    if (levelsLeft == 0)
        return;
    const int count = GetMenuItemCount(parent);
    for (int pos = 0; pos < count; ++pos) {
        HMENU sub = GetSubMenu(parent, pos);
        if (sub == nullptr)
            continue;
        ConvertMenuItems(sub, mode);
        ConvertSubmenus(sub, mode, levelsLeft - 1);
    }
}

// While measuring, an item belongs to a menu bar when the current menu is
// attached as a bar, is the owner's bar, and the item opens one of its submenus.
bool IsBarItemToMeasure(HWND owner, UINT item) {
    const HMENU current = AsMenu(g_MenuSkin.CurrentMenu);
    if (ListedMenuKind(g_MenuSkin.CurrentMenu) != kMenuKindBar || owner == nullptr ||
        GetMenu(owner) != current)
        return false;
    const int count = GetMenuItemCount(current);
    for (int pos = 0; pos < count; ++pos) {
        HMENU sub = GetSubMenu(current, pos);
        if (sub != nullptr && static_cast<UINT>(MenuNumber(sub)) == item)
            return true;
    }
    return false;
}

void RemoveAmpersands(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (*in != '&')
            *out++ = *in;
    *out = '\0';
}

void MeasureMenuItem(HWND owner, MEASUREITEMSTRUCT* item) {
    HDC dc = GetDC(owner);
    char* text = ReadItemText(item->itemID);
    // The style's widths and margins are the design's (96 dots per inch),
    // measured at the screen's scale; the font is the system's for it.
    const int32_t column = win32::Scaled(g_MenuSkin.ColumnWidth);
    if (text[0] == '\0') {
        item->itemWidth = static_cast<UINT>(column + win32::Scaled(4));
        item->itemHeight = static_cast<UINT>(win32::Scaled(5));
    } else {
        const bool bar = IsBarItemToMeasure(owner, item->itemID);
        if (bar)
            RemoveAmpersands(text);
        const HFONT font = AsFont(bar ? g_MenuSkin.Style.BarFont : g_MenuSkin.ItemFont);
        const HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        item->itemWidth = static_cast<UINT>(bar ? size.cx : size.cx + column + win32::Scaled(10));
        item->itemHeight = static_cast<UINT>(size.cy + win32::Scaled(g_MenuSkin.Style.ItemPadding));
        if (previous != nullptr)
            SelectObject(dc, previous);
    }
    if (dc != nullptr)
        ReleaseDC(owner, dc);
}

// The selection look also goes to a hot-tracked item that the system draws
// without keyboard cues, active or not.
bool DrawnSelected(UINT state) {
    if (state & ODS_SELECTED)
        return true;
    return state == (ODS_HOTLIGHT | ODS_NOACCEL) ||
           state == (ODS_HOTLIGHT | ODS_INACTIVE | ODS_NOACCEL);
}

} // namespace

namespace menuskin {

char* ReadItemText(UINT command) {
    if (ItemText(AsMenu(g_MenuSkin.CurrentMenu), command, FALSE))
        return g_ItemText;
    for (int32_t i = 0; i < g_MenuSkin.ListCount; ++i) {
        const MenuListEntry& entry = g_MenuSkin.List[i];
        if (ItemText(AsMenu(entry.Menu), command, FALSE)) {
            g_MenuSkin.CurrentMenu = entry.Menu;
            return g_ItemText;
        }
    }
    return g_ItemText; // ItemText left it empty
}

} // namespace menuskin

void InitMenuSkin() {
    // The font is made once and lives as long as the program.
    static const HFONT systemMenuFont = CreateSystemMenuFont();
    ResetMenuSkin(systemMenuFont, SystemColors());
}

int32_t AttachMenu(HMENU menu, int32_t mode, int32_t kind, HWND window) {
    AttachPlan plan{};
    if (!PlanAttachMenu(MenuNumber(menu), menu != nullptr && IsMenu(menu), mode, kind,
                        window != nullptr, &plan))
        return 0;
    ConvertMenuItems(menu, plan.OwnItemsMode);
    ConvertSubmenus(menu, plan.SubmenuMode, kSubmenuLevels);
    if (plan.RedrawMenuBar)
        DrawMenuBar(window);
    return 1;
}

int32_t SetMenuPreset(int32_t preset) {
    return ApplyMenuPreset(preset, SystemColors()) ? 1 : 0;
}

void SetMenuItemIcon(HMENU menu, UINT command, HICON icon) {
    if (menu == nullptr || !IsMenu(menu) || reinterpret_cast<intptr_t>(icon) <= 0)
        return;
    MENUITEMINFOA info = ItemInfo(MIIM_DATA);
    info.dwItemData = reinterpret_cast<ULONG_PTR>(icon);
    SetMenuItemInfoA(menu, command, FALSE, &info);
}

void GetMenuStyle(MenuStyle* style) {
    if (style != nullptr)
        *style = g_MenuSkin.Style;
}

void SetMenuStyle(const MenuStyle* style) {
    if (style != nullptr)
        ApplyMenuStyle(*style);
}

void MenuSkinCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITMENU:
        g_MenuSkin.CurrentMenu = static_cast<uintptr_t>(wParam);
        break;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item != nullptr && item->CtlType == ODT_MENU)
            MeasureMenuItem(window, item);
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item != nullptr && item->CtlType == ODT_MENU) {
            SetBkMode(item->hDC, TRANSPARENT);
            g_MenuSkin.CurrentMenu = reinterpret_cast<uintptr_t>(item->hwndItem);
            DrawMenuItem(window, item, DrawnSelected(item->itemState));
        }
        break;
    }
    default:
        break;
    }
}
