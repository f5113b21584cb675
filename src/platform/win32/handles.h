#pragma once
// The Win32 side's tables: which window handle a window number names, which
// icon an image number names, and the colours set on numbered controls.

#include <windows.h>

#include <cstdint>

namespace win32 {

// A control's number as CreateWindowEx takes it, in the place of a menu.
inline HMENU ControlIdAsMenu(int32_t id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

void RegisterWindow(int32_t number, HWND window);
HWND WindowHandle(int32_t number); // nullptr when the number names no window
int32_t WindowNumber(HWND window); // -1 when the window has no number
// Control `control` of window `window`; nullptr when either is not there.
HWND ControlHandle(int32_t window, int32_t control);

void RegisterImage(int32_t number, HICON icon);
HICON ImageHandle(int32_t number); // nullptr when the image is missing
void DestroyImages();

// Control colours. A control without an entry keeps the system's colours.
void SetControlBackColor(int32_t window, int32_t control, COLORREF color);
void StoreControlTextColor(int32_t window, int32_t control, COLORREF color);
// For WM_CTLCOLORSTATIC (and the other WM_CTLCOLOR* messages) of a numbered
// window: sets the colours into `dc` and returns the background brush, or
// nullptr when the control has no colours of its own.
HBRUSH ControlColorBrush(HWND parent, HWND control, HDC dc);

// How many of the program's message boxes are open: ShowMessage counts them,
// and the event loop drops the tray icon's clicks meanwhile.
void NoteMessageBox(bool open);
bool MessageBoxOpen();

} // namespace win32
