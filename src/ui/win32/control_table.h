#pragma once
// The one format of the tables the program's windows are built from: a row
// per control, in the order the controls are made, which is also the order
// of the keyboard focus. Every control is WS_CHILD | WS_VISIBLE besides the
// style its row gives.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>

enum class ControlKind : uint8_t {
    Plain,       // one window of the given class
    Spin,        // an edit field with an up-down control to its right
    Separator,   // a picture of the etched line above the buttons
    ImageButton, // a push button with an icon
};

// The window classes of the tables' controls, one after another, each
// ended by its '\0'. A row names its class by where the name starts here: a
// byte, where a pointer would take four bytes and a relocation.
inline constexpr char kControlClassNames[] =
    "Button\0Static\0Edit\0ComboBox\0" TRACKBAR_CLASSA "\0" WC_LISTVIEWA "\0" UPDOWN_CLASSA;

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `name` stands in kControlClassNames, its letters in any case (class
// names are). A class not in the list stops the build: the function named
// in its place is declared only.
uint8_t ClassNotInTheTable();
constexpr uint8_t TableClass(const char* name) {
    for (uint32_t at = 0; at < sizeof kControlClassNames;) {
        uint32_t i = 0;
        while (name[i] != '\0' && Lower(name[i]) == Lower(kControlClassNames[at + i]))
            ++i;
        if (name[i] == '\0' && kControlClassNames[at + i] == '\0')
            return static_cast<uint8_t>(at);
        while (kControlClassNames[at] != '\0')
            ++at;
        ++at;
    }
    return ClassNotInTheTable();
}

// Ids, dialog units, image numbers and the extended styles the tables use
// all fit in 16 bits: the tables stay small.
struct ControlSpec {
    int16_t Id;
    ControlKind Kind;
    uint8_t Class; // where the window class's name starts in kControlClassNames
    DWORD Style;
    uint16_t ExStyle;
    int16_t X, Y, Width, Height;
    int16_t Image; // image number of an image button's icon
    const char* Text;

    const char* ClassName() const { return kControlClassNames + Class; }
};

// An extended style as a row holds it. One the row has no room for stops
// the build: the function named in its place is declared only.
uint16_t ExStyleTooWideForTheTable();
constexpr uint16_t TableExStyle(DWORD exStyle) {
    return exStyle <= 0xFFFF ? static_cast<uint16_t>(exStyle) : ExStyleTooWideForTheTable();
}

// A row for one window of the given class (where its name stands in
// kControlClassNames). A row made while the program runs takes its class so:
// a name is looked up in constant rows only.
constexpr ControlSpec Plain(int16_t id, uint8_t tableClass, DWORD style, DWORD exStyle, int16_t x,
                            int16_t y, int16_t width, int16_t height, const char* text) {
    return ControlSpec{
        id,  ControlKind::Plain, tableClass, style, TableExStyle(exStyle), x, y, width, height, 0,
        text};
}

constexpr ControlSpec Plain(int16_t id, const char* className, DWORD style, DWORD exStyle,
                            int16_t x, int16_t y, int16_t width, int16_t height, const char* text) {
    return Plain(id, TableClass(className), style, exStyle, x, y, width, height, text);
}
inline constexpr uint8_t kStaticClass = TableClass("Static");
// The names of the classes the program's code names itself, from the same
// string: no second copy of a name.
inline constexpr const char* kButtonClassName = kControlClassNames + TableClass("Button");
inline constexpr const char* kStaticClassName = kControlClassNames + kStaticClass;
inline constexpr const char* kListViewClassName = kControlClassNames + TableClass(WC_LISTVIEWA);
inline constexpr const char* kUpDownClassName = kControlClassNames + TableClass(UPDOWN_CLASSA);

// A rectangle of the design (96 dots per inch) at the layout's scale, by its
// edges.
struct ScaledRect {
    int32_t X, Y, Width, Height;
};
ScaledRect ScaledBounds(int32_t x, int32_t y, int32_t width, int32_t height);

// Keeps a control's design rectangle with it, for laying it out again at
// another scale.
void KeepDesignBounds(HWND control, int32_t x, int32_t y, int32_t width, int32_t height);

// Lays the controls of `window` out again at the layout's scale, from their
// design rectangles, in the controls' font of the scale, their pictures
// redrawn at their new sizes and their list columns rescaled from `oldDpi`.
void LayOutControlsAgain(HWND window, int32_t oldDpi);

// Makes window `className` for row `c` at `x`, `width` wide, with the row's
// id, top and height, all at the parent's scale, in the controls' font of that scale;
// nullptr when it cannot be made. The rows hold the design's positions and
// sizes: a row is laid out at every scale as it is.
HWND CreateControlWindow(HWND parent, const ControlSpec& c, const char* className, DWORD style,
                         DWORD exStyle, int32_t x, int32_t width);
// A Plain row's control, as its row gives it.
HWND CreatePlainControl(HWND parent, const ControlSpec& c);

// One column of a report list view; its width is the design's, scaled.
struct ListColumn {
    const char* Title;
    int32_t Width;
};
// Gives a report list view its extended style and `count` columns; the first
// `leftAligned` are aligned left, the rest right.
void SetUpListView(HWND list, DWORD exStyle, const ListColumn* columns, int32_t count,
                   int32_t leftAligned);
template <size_t N>
void SetUpListView(HWND list, DWORD exStyle, const ListColumn (&columns)[N], int32_t leftAligned) {
    SetUpListView(list, exStyle, columns, static_cast<int32_t>(N), leftAligned);
}
