#pragma once
// Reading a window's class name and text, and a list view's cells, in the
// Windows tests.

#include <windows.h>
#include <commctrl.h>

#include <string>

inline std::string ClassOf(HWND w) {
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND w) {
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// The text of a list view's cell (row, column).
inline std::string ListCellText(HWND list, int row, int column) {
    char cell[256] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = cell;
    item.cchTextMax = sizeof cell;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return cell;
}
