#pragma once

#include "ui/menuskin/menu_style.h"

// The tray menu's colours over kMenuPresetLilac: a lilac separator line and the
// check-mark colours (the menu shows no check mark, but its style carries them).
void ApplyTrayMenuColors(MenuStyle* style);
