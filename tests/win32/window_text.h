#pragma once
// Reading a window's class name and text in the Windows tests.

#include <windows.h>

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
