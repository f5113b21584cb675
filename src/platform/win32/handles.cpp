/*
 * Keeps fixed tables, indexed by small numbers, that turn the program's window, control and image
 * numbers into Win32 handles and hold the colours set for controls. Windows and images must be
 * registered before a lookup finds them; control handles are found through their window and
 * remembered. Colours are stored by number, so they can be set before the window exists, and are
 * applied when a paint message leads back from the handles to the numbers. Numbers outside a table
 * are ignored or yield nothing.
 */
#include "platform/win32/handles.h"

namespace win32 {

namespace {

constexpr int kMaxWindows = 5;
constexpr int kMaxImages = 13;
constexpr int kMaxControls = 64;

HWND g_Windows[kMaxWindows];
HICON g_Images[kMaxImages];

// The flags are needed because 0 is a valid COLORREF (black), so no colour value could stand for
// "not set".
struct ControlColors {
    bool HasText;
    bool HasBack;
    COLORREF Text;
    COLORREF Back;
    HBRUSH Brush; // solid brush of Back, made when Back is set
};

ControlColors g_Colors[kMaxWindows][kMaxControls];

// The one bounds check for the colour table. It also takes the -1 that WindowNumber gives for an
// unknown window, so callers need only test for nullptr.
ControlColors* Colors(int32_t window, int32_t control) {
    if (window < 0 || window >= kMaxWindows || control < 0 || control >= kMaxControls)
        return nullptr;
    return &g_Colors[window][control];
}

int g_OpenMessageBoxes = 0;

// Control handles found so far (main thread only). A control lives as long
// as its window, so each is asked of the system once (GetDlgItem is a round
// trip to the server), and again only when its window or the control itself
// is gone.
struct KnownControl {
    HWND Parent;
    int32_t Id;
    HWND Handle;
};
constexpr int kKnownControls = 64;
KnownControl g_KnownControls[kKnownControls];
int g_KnownCount = 0;

} // namespace

void RegisterWindow(int32_t number, HWND window) {
    if (number >= 0 && number < kMaxWindows)
        g_Windows[number] = window;
}

HWND WindowHandle(int32_t number) {
    if (number < 0 || number >= kMaxWindows)
        return nullptr;
    HWND w = g_Windows[number];
    // The table is not told when a window is destroyed, so a stale handle is caught here and
    // treated as no window.
    return (w != nullptr && IsWindow(w)) ? w : nullptr;
}

HWND ControlHandle(int32_t window, int32_t control) {
    HWND parent = WindowHandle(window);
    if (parent == nullptr)
        return nullptr;
    KnownControl* slot = nullptr;
    for (int i = 0; i < g_KnownCount; ++i) {
        KnownControl& k = g_KnownControls[i];
        if (k.Parent == parent && k.Id == control) {
            if (IsWindow(k.Handle))
                return k.Handle;
            // The control was destroyed while its window lived on: its entry is reused for the new
            // handle, so that one control never fills two.
            slot = &k;
            break;
        }
    }
    HWND handle = GetDlgItem(parent, control);
    if (handle == nullptr)
        return nullptr;
    // With all 64 entries taken the handle is still returned, just not remembered, and the next
    // call asks the system again.
    if (slot == nullptr && g_KnownCount < kKnownControls)
        slot = &g_KnownControls[g_KnownCount++];
    if (slot != nullptr)
        *slot = KnownControl{parent, control, handle};
    return handle;
}

int32_t WindowNumber(HWND window) {
    // Unused entries are null, so without the null test a null window would match the first of
    // them.
    for (int i = 0; i < kMaxWindows; ++i)
        if (window != nullptr && g_Windows[i] == window)
            return i;
    return -1;
}

void RegisterImage(int32_t number, HICON icon) {
    if (number >= 0 && number < kMaxImages)
        g_Images[number] = icon;
}

HICON ImageHandle(int32_t number) {
    if (number < 0 || number >= kMaxImages)
        return nullptr;
    return g_Images[number];
}

// The table owns the registered icons. Entries are cleared as they are destroyed, so ImageHandle
// then gives nullptr and a second call does nothing.
void DestroyImages() {
    for (HICON& icon : g_Images) {
        if (icon != nullptr)
            DestroyIcon(icon);
        icon = nullptr;
    }
}

void SetControlBackColor(int32_t window, int32_t control, COLORREF color) {
    ControlColors* c = Colors(window, control);
    if (c == nullptr)
        return;
    // The brush is replaced only when the colour changes; setting the same colour again keeps it,
    // and no GDI object is leaked.
    if (c->Brush != nullptr && c->Back != color) {
        DeleteObject(c->Brush);
        c->Brush = nullptr;
    }
    c->HasBack = true;
    c->Back = color;
    if (c->Brush == nullptr)
        c->Brush = CreateSolidBrush(color);
}

void StoreControlTextColor(int32_t window, int32_t control, COLORREF color) {
    ControlColors* c = Colors(window, control);
    if (c == nullptr)
        return;
    c->HasText = true;
    c->Text = color;
}

HBRUSH ControlColorBrush(HWND parent, HWND control, HDC dc) {
    ControlColors* c = Colors(WindowNumber(parent), GetDlgCtrlID(control));
    if (c == nullptr || (!c->HasText && !c->HasBack))
        return nullptr;
    if (c->HasText)
        SetTextColor(dc, c->Text);
    if (c->HasBack) {
        SetBkColor(dc, c->Back);
        return c->Brush;
    }
    // Only a text colour is set: the text is drawn without a background of its own, over the
    // system's button-face brush. That brush belongs to the system and must not be deleted.
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

void NoteMessageBox(bool open) {
    // A count, not a flag, because boxes can overlap: after two openings and one closing it is 1,
    // and MessageBoxOpen still says true. Each true needs its matching false.
    g_OpenMessageBoxes += open ? 1 : -1;
}

bool MessageBoxOpen() {
    return g_OpenMessageBoxes > 0;
}

} // namespace win32
