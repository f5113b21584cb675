#pragma once
// MenuSkin: paints Win32 menus itself (owner-drawn items) from one current
// style shared by every attached menu. Call everything on the thread that owns
// the menus' owner window, and pass every message of that window to
// MenuSkinCallback.

#include "ui/menuskin/menu_skin_state.h"
#include "ui/menuskin/menu_style.h"

#include <windows.h>

#include <cstdint>

// Column width 20, no menus attached, the system menu font made, kMenuPresetSilver.
void InitMenuSkin();

// kMenuAttach attaches the menu (of a MenuKind), kMenuDetach detaches it; the menu's items and
// those of its submenus down to nine levels are made owner-drawn, or plain again. `window` is the
// window whose menu bar it is, or nullptr. Returns 1, or 0 on invalid arguments.
int32_t AttachMenu(HMENU menu, int32_t mode, int32_t kind, HWND window);

// Returns 1 for a MenuPreset, else 0 with nothing changed.
int32_t SetMenuPreset(int32_t preset);

// The icon drawn in the item's column (as the item's data). Ignored for a
// handle that is no menu or an icon of 0.
void SetMenuItemIcon(HMENU menu, UINT command, HICON icon);

void GetMenuStyle(MenuStyle* style);
// Applies from the next measuring and painting; nothing is redrawn.
void SetMenuStyle(const MenuStyle* style);

// Answers WM_INITMENU, WM_MEASUREITEM and WM_DRAWITEM of menu items; the
// caller goes on with its own processing of the message.
void MenuSkinCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints one owner-drawn menu item; `owner` is the window the menu belongs to.
// The texts are drawn in the device context's background mode, which
// MenuSkinCallback makes transparent before it calls this.
void DrawMenuItem(HWND owner, const DRAWITEMSTRUCT* item, bool selected);
