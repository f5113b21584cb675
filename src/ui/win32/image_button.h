#pragma once
// A push button that shows a small icon beside its text (16 x 16 at 100%,
// scaled with the screen like the button itself). The button paints
// itself as usual; its subclass procedure then draws the icon on top, one
// pixel down and right while the button is held, embossed grey when disabled.

#include <windows.h>

#include <cstdint>

struct ImageButtonData {
    WNDPROC PrevProc; // the button's own procedure; every message goes to it first
    HICON Icon;       // nullptr: nothing is drawn
};

// Creates the button as a child of `parent` with the control number `id`, at
// the design's position and size (96 dots per inch) scaled to the screen.
// Returns the button, or nullptr when it could not be made.
HWND CreateImageButton(HWND parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                       const char* text, HICON icon, uint32_t flags);

// The button shows `icon` from now on; returns the one it showed.
HICON SetButtonIcon(HWND button, HICON icon);

LRESULT CALLBACK ImageButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void DrawButtonIcon(HWND window, const ImageButtonData* data, bool pressed);

// Where the icon's top-left corner goes in a client area of width x height for
// the button style `style`; the alignment bit decides the side.
POINT ButtonIconOrigin(LONG style, int width, int height, bool pressed);

// Draws the icon at `origin` into `dc`: in colour, or, when disabled, twice in
// one colour (a light shadow one pixel down and right, grey on top).
void PaintButtonIcon(HDC dc, HICON icon, POINT origin, bool disabled);
