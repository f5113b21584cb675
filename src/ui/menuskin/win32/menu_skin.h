#pragma once
// MenuSkin: paints Win32 menus itself (owner-drawn items) from one current
// style shared by every attached menu. Call everything on the thread that owns
// the menus' owner window, and pass every message of that window to
// MenuSkinCallback.

#include "ui/menuskin/menu_style.h"

#include <windows.h>

#include <cstdint>

// Column width 20, no menus attached, the system menu font made, preset 2.
int32_t InitMenuSkin();

// mode 1 attaches the menu (kind 0 = a window's menu bar, 1 or 2 = a popup),
// mode 0 detaches it; the menu's items and those of its submenus down to nine
// levels are made owner-drawn, or plain again. `window` is the window whose
// menu bar it is, or nullptr. Returns 1, or 0 on invalid arguments.
int32_t AttachMenu(HMENU menu, int32_t mode, int32_t kind, HWND window);

// Returns 1 for presets 0..6, else 0 with nothing changed.
int32_t SetMenuPreset(int32_t preset);

// The icon drawn in the item's column (as the item's data). Ignored for a
// handle that is no menu or an icon of 0. Returns 0.
int32_t SetMenuItemIcon(HMENU menu, UINT command, HICON icon);

int32_t GetMenuStyle(MenuStyle* style);
// Applies from the next measuring and painting; nothing is redrawn. Returns 0.
int32_t SetMenuStyle(const MenuStyle* style);

// Answers WM_INITMENU, WM_MEASUREITEM and WM_DRAWITEM of menu items. Always
// returns 0: the caller goes on with its own processing of the message.
LRESULT MenuSkinCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints one owner-drawn menu item; `owner` is the window the menu belongs to.
void DrawMenuItem(HWND owner, const DRAWITEMSTRUCT* item, bool selected);
