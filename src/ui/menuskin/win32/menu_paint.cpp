// Painting of owner-drawn menu items from the current style: the icon column,
// the selection gradient with its frame, separators, check marks, icons, the
// flat frame around a popup menu, and menu-bar items.

#include "ui/menuskin/win32/menu_skin.h"

#include "platform/win32/screen_scale.h"
#include "ui/menuskin/menu_geometry.h"
#include "ui/menuskin/win32/menu_skin_internal.h"

#include <cstddef>
#include <cstring>

using namespace menuskin;

namespace {

// The scratch images: the column strip of the last item drawn and the last
// gradient. Each is released when the next one is made.
HBITMAP g_StripImage;
HBITMAP g_GradientImage;

// FillRect or FrameRect with a brush of the colour.
void Brushed(int(WINAPI* paint)(HDC, const RECT*, HBRUSH), HDC dc, const RECT& rect,
             int32_t color) {
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
    paint(dc, &rect, brush);
    DeleteObject(brush);
}

void FillSolid(HDC dc, const RECT& rect, int32_t color) {
    Brushed(FillRect, dc, rect, color);
}

void FrameSolid(HDC dc, const RECT& rect, int32_t color) {
    Brushed(FrameRect, dc, rect, color);
}

// A pen of the colour selected into dc; DropPen puts `previous` back and
// deletes the pen.
HGDIOBJ UsePen(HDC dc, int width, int32_t color) {
    return SelectObject(dc, CreatePen(PS_SOLID, width, static_cast<COLORREF>(color)));
}

void DropPen(HDC dc, HGDIOBJ previous) {
    DeleteObject(SelectObject(dc, previous));
}

void Line(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const POINT ends[] = {{x0, y0}, {x1, y1}};
    Polyline(dc, ends, 2);
}

int32_t SysColor(int index) {
    return static_cast<int32_t>(GetSysColor(index));
}

// A memory device context drawing into a fresh scratch image.
struct Scratch {
    HDC Dc = nullptr;
    HGDIOBJ Previous = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;

    Scratch(HDC target, HBITMAP* image, int32_t width, int32_t height) {
        if (width <= 0 || height <= 0)
            return;
        HBITMAP fresh = CreateCompatibleBitmap(target, width, height);
        if (fresh == nullptr)
            return;
        DeleteObject(*image); // null the first time, which GDI refuses harmlessly
        *image = fresh;
        Dc = CreateCompatibleDC(target);
        if (Dc == nullptr)
            return;
        Previous = SelectObject(Dc, fresh);
        Width = width;
        Height = height;
    }
    ~Scratch() {
        if (Dc != nullptr) {
            SelectObject(Dc, Previous);
            DeleteDC(Dc);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    void CopyTo(HDC target, int32_t x, int32_t y) const {
        if (Dc != nullptr)
            BitBlt(target, x, y, Width, Height, Dc, 0, 0, SRCCOPY);
    }
};

// A gradient from `from` towards `to` in a fresh scratch image, one row
// (or, `across`, one column) at a time.
void FillGradient(Scratch& image, int32_t from, int32_t to, bool across) {
    const int32_t w = image.Width, h = image.Height;
    const int32_t steps = across ? w : h;
    for (int32_t i = 0; i < steps; ++i) {
        const RECT line = across ? RECT{i, 0, i + 1, h} : RECT{0, i, w, i + 1};
        FillSolid(image.Dc, line, GradientColor(from, to, i, steps));
    }
}

// Top-to-bottom gradient copied to (x, y).
void PaintVerticalGradient(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t top,
                           int32_t bottom) {
    Scratch image(dc, &g_GradientImage, width, height);
    FillGradient(image, top, bottom, false);
    image.CopyTo(dc, x, y);
}

// The menu window's own border is painted over with a flat frame in the
// menu frame colour, the item background inside it, and the icon column
// colour carried up to the border. The lines go through the menu window's
// own window device context, in window coordinates: the same pixels as on
// the screen's, but a composing desktop (and Wine's) shows only what a
// window draws into its own.
[[gnu::noinline]] void DrawMenuFrame(HWND owner, HDC itemDc) {
    HWND menuWindow = WindowFromDC(itemDc);
    if (menuWindow == nullptr || menuWindow == owner)
        return;
    RECT screen;
    if (!GetWindowRect(menuWindow, &screen))
        return;
    const RECT r = {0, 0, screen.right - screen.left, screen.bottom - screen.top};
    const MenuStyle& s = SkinState().Style;
    HDC dc = GetWindowDC(menuWindow);
    if (dc == nullptr)
        return;
    for (int32_t k = 0; k < 3; ++k)
        FrameSolid(dc, {r.left + k, r.top + k, r.right - k, r.bottom - k},
                   k == 0 ? s.MenuFrame : s.ItemBack);
    const HGDIOBJ previous = UsePen(dc, 2, s.ColumnLeft);
    Line(dc, r.left + 2, r.top + 3, r.left + 2, r.bottom - 3);
    DropPen(dc, previous);
    ReleaseDC(menuWindow, dc);
}

// The check mark's colours of an item state: the mark, the box's fill and
// the box's frame, each a run of four fields in the style (selected,
// normal, selected and greyed, greyed).
static_assert(offsetof(MenuStyle, CheckBoxSel) == offsetof(MenuStyle, CheckSel) + 16 &&
                  offsetof(MenuStyle, CheckFrameSel) == offsetof(MenuStyle, CheckSel) + 32 &&
                  offsetof(MenuStyle, CheckDisabled) == offsetof(MenuStyle, CheckSel) + 12,
              "check mark colours by state");

// A box in the icon column and a tick of six one-pixel lines; x is where the
// item's icon is placed from.
[[gnu::noinline]] void DrawCheckMark(HDC dc, const RECT& item, int32_t x, bool selected,
                                     bool greyed) {
    const MenuStyle& s = SkinState().Style;
    const int32_t* colors = &s.CheckSel + (selected ? 0 : 1) + (greyed ? 2 : 0);
    const int32_t w = s.IconColumnWidth;
    const RECT box = {x - w - 3, item.top + 1, item.left + w - 2, item.bottom - 1};
    if (colors[4] >= 0)
        FillSolid(dc, box, colors[4]);
    if (colors[8] >= 0)
        FrameSolid(dc, box, colors[8]);
    const int32_t x0 = x - (box.right - item.left + 16) / 2;
    const int32_t y0 = box.top + (box.bottom - box.top) / 2 - 12;
    const HGDIOBJ previous = UsePen(dc, 1, colors[0]);
    for (int32_t k = 0; k < 3; ++k) {
        Line(dc, x0 - 1, y0 + 11 + k, x0 + 2, y0 + 14 + k);
        Line(dc, x0 + 2, y0 + 14 - k, x0 + 6, y0 + 10 - k);
    }
    DropPen(dc, previous);
}

void PaintText(HDC dc, const char* text, int length, RECT rect, UINT flags, int32_t color) {
    SetTextColor(dc, static_cast<COLORREF>(color));
    DrawTextA(dc, text, length, &rect, DT_SINGLELINE | DT_VCENTER | flags);
}

// A label and, after a tab, a right-aligned shortcut; greyed text gets a white
// copy one pixel down and right first.
// `indent` is where the text starts from the item's left.
[[gnu::noinline]] void DrawItemText(HDC dc, const char* text, const RECT& item, int32_t indent,
                                    bool greyed, int32_t textColor, int32_t accelColor) {
    const int32_t l = item.left + indent, t = item.top, r = item.right, b = item.bottom;
    const char* tab = std::strchr(text, '\t');
    int length = static_cast<int>(tab != nullptr ? tab - text : std::strlen(text));
    // The label, then the shortcut: its right edge 10 pixels in, the white
    // copy's 3 and 9.
    UINT flags = 0;
    int32_t inset = 0, whiteInset = 3, color = textColor;
    for (;;) {
        // The white copy (shift 1) where greyed, then the text itself.
        for (int32_t shift = greyed ? 1 : 0; shift >= 0; --shift) {
            RECT rect = {l + shift, t + shift, r - (shift != 0 ? whiteInset : inset), b + shift};
            SetTextColor(dc, static_cast<COLORREF>(shift != 0 ? MenuRgb(255, 255, 255) : color));
            DrawTextA(dc, text, length, &rect, DT_SINGLELINE | DT_VCENTER | flags);
        }
        if (tab == nullptr || flags != 0)
            return;
        text = tab + 1;
        length = static_cast<int>(std::strlen(text));
        flags = DT_RIGHT;
        inset = 10;
        whiteInset = 9;
        color = accelColor;
    }
}

// ---- Menu-bar items ---------------------------------------------------------

// The part of the owner's menu bar that no item covers.
void PaintBarBand(HWND owner, HMENU bar, int32_t color) {
    if (owner == nullptr || GetMenu(owner) != bar)
        return;
    MENUBARINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    RECT window;
    if (!GetMenuBarInfo(owner, OBJID_MENU, 0, &info) || !GetWindowRect(owner, &window))
        return;
    HRGN band = CreateRectRgn(info.rcBar.left - window.left, info.rcBar.top - window.top,
                              info.rcBar.right - window.left, info.rcBar.bottom - window.top);
    const int count = GetMenuItemCount(bar);
    for (int pos = 0; pos < count; ++pos) {
        RECT r;
        if (!GetMenuItemRect(owner, bar, static_cast<UINT>(pos), &r))
            continue;
        HRGN item = CreateRectRgn(r.left - window.left, r.top - window.top, r.right - window.left,
                                  r.bottom - window.top);
        CombineRgn(band, band, item, RGN_DIFF);
        DeleteObject(item);
    }
    HDC dc = GetWindowDC(owner);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
    FillRgn(dc, band, brush);
    DeleteObject(brush);
    ReleaseDC(owner, dc);
    DeleteObject(band);
}

// Left, top and right lines of an open bar item drawn as a tab, with an
// optional shadow of two grey lines along its right side.
void FrameTab(HDC dc, const RECT& r, int32_t color, bool shadow) {
    FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, color);
    FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, color);
    FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, color);
    for (int32_t k = 0; shadow && k < 2; ++k) { // grey 100, then 150 one pixel further
        const int32_t grey = 100 + 50 * k;
        FillSolid(dc, {r.right + k, r.top + 1 + k, r.right + 1 + k, r.bottom},
                  MenuRgb(grey, grey, grey));
    }
}

void DrawMenuBarItem(HWND owner, const DRAWITEMSTRUCT* item, bool selected) {
    const MenuStyle& s = SkinState().Style;
    HDC dc = item->hDC;
    const RECT& rc = item->rcItem;
    const bool open = (item->itemState & ODS_SELECTED) != 0;
    const bool hot = selected && !open;
    const bool greyed = (item->itemState & ODS_GRAYED) != 0;
    const int32_t back = s.BarBack >= 0 ? s.BarBack : SysColor(COLOR_BTNFACE);
    if (s.BarBack >= 0)
        PaintBarBand(owner, reinterpret_cast<HMENU>(item->hwndItem), s.BarBack);
    FillSolid(dc, rc, back);

    // Bar items are one pixel shorter at the top and the bottom.
    RECT r = {rc.left, rc.top + 1, rc.right, rc.bottom - 1};
    int32_t textColor = s.BarText;
    if (hot) {
        PaintVerticalGradient(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, s.BarHotTop,
                              s.BarHotBottom);
        FrameSolid(dc, r, s.BarHotFrame);
        textColor = s.BarHotText;
    } else if (open) {
        const bool shadow = s.BarOpenAsTab == 1 && s.BarOpenShadow == 1;
        if (shadow)
            r.right -= 2;
        PaintVerticalGradient(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, s.BarOpenTop,
                              s.BarOpenBottom);
        if (s.BarOpenAsTab == 1)
            FrameTab(dc, {r.left, r.top, r.right, rc.bottom}, s.BarOpenFrame, shadow);
        else
            FrameSolid(dc, r, s.BarOpenFrame);
        textColor = s.BarOpenText;
    }
    if (greyed)
        textColor = SysColor(COLOR_GRAYTEXT);

    const char* text = ReadItemText(item->itemID);
    if (text[0] == '\0')
        return;
    if (s.BarFont != nullptr)
        SelectObject(dc, AsFont(s.BarFont));
    PaintText(dc, text, -1, {rc.left + 6, rc.top, rc.right, rc.bottom}, 0, textColor);
}

// ---- Popup items ------------------------------------------------------------

void DrawPopupItem(HWND owner, const DRAWITEMSTRUCT* item, bool selected) {
    MenuSkinState& skin = SkinState();
    const MenuStyle& s = skin.Style;
    HDC dc = item->hDC;
    const int32_t l = item->rcItem.left, t = item->rcItem.top;
    const int32_t r = item->rcItem.right, b = item->rcItem.bottom;
    const int32_t h = b - t;
    // The style's widths and margins are the design's, drawn at the screen's
    // scale; one-pixel lines stay one pixel.
    const int32_t column = win32::Scaled(skin.ColumnWidth);
    const int32_t indent = column + win32::Scaled(4); // where the text starts
    const bool greyed = (item->itemState & ODS_GRAYED) != 0;

    int32_t backTop = s.ItemBack, backBottom = s.ItemBack, frame = s.ItemBack;
    int32_t textColor = s.ItemText, accelColor = s.ItemAccelText;
    if (selected) {
        backTop = s.SelTop;
        backBottom = s.SelBottom;
        frame = s.SelFrame;
        textColor = s.SelText;
        accelColor = s.SelAccelText;
    }

    if (s.MenuFrame >= 0 &&
        MenuFrameDue(reinterpret_cast<uintptr_t>(item->hwndItem), item->itemAction))
        DrawMenuFrame(owner, dc);

    if (greyed) {
        textColor = accelColor = SysColor(COLOR_GRAYTEXT);
        if (selected && frame == SysColor(COLOR_MENU))
            frame = SysColor(COLOR_HIGHLIGHT);
    }

    // The icon column, column by column from its left colour to its right.
    Scratch strip(dc, &g_StripImage, column, h);
    FillGradient(strip, s.ColumnLeft, s.ColumnRight, true);

    if (skin.ItemFont != nullptr)
        SelectObject(dc, AsFont(skin.ItemFont));
    const char* text = ReadItemText(item->itemID);
    const bool isText = text[0] != '\0';
    if (isText) {
        const RECT back = selected ? RECT{l, t, r, b} : RECT{l + column, t, r, b};
        if (backTop == backBottom)
            FillSolid(dc, back, greyed ? s.ItemBack : backTop);
        else if (!greyed)
            PaintVerticalGradient(dc, l + 1, t + 1, r - l - 2, b - t - 2, backTop, backBottom);
        FrameSolid(dc, back, frame);
        // The background mode is already transparent (MenuSkinCallback).
        DrawItemText(dc, text, item->rcItem, indent, greyed, textColor, accelColor);
    } else {
        if (!selected)
            FillSolid(dc, item->rcItem, s.ItemBack);
        if (s.SeparatorColor >= 0) {
            const int32_t line = t + win32::Scaled(2);
            FillSolid(dc, {l + indent, line, r, line + 1}, s.SeparatorColor);
        } else {
            RECT edge = {l + indent, t + 2, r, t + 4};
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        }
    }

    // From the item's left edge, which is 0 in a Windows menu but not in every
    // menu window (Wine's items start inside a 3-pixel margin): from 0, the
    // strip would leave the last pixels of a selection behind there.
    if (!selected || greyed)
        strip.CopyTo(dc, l, t);
    if (selected && isText)
        FrameSolid(dc, {l, t, r, b}, frame);

    const int32_t iconX = isText ? l + indent : l;
    if (item->itemState & ODS_CHECKED)
        DrawCheckMark(dc, item->rcItem, iconX, selected, greyed);
    if (item->itemData != 0) {
        // Placed by the design's column, then at the screen's scale: the same
        // share of the column from the left, on the same middle row.
        // The place is asked from the item's left and top.
        const int32_t designX = isText ? skin.ColumnWidth + 4 : 0;
        const IconPlace p = MenuIconPlace(s.IconColumnWidth, h, s.ScaleIcons == 1, designX, 0);
        const int32_t size = win32::Scaled(p.Size);
        DrawIconEx(dc, l + win32::Scaled(p.Left), t + p.Top + p.Size / 2 - size / 2,
                   reinterpret_cast<HICON>(item->itemData), size, size, 0, nullptr, DI_NORMAL);
    }
}

} // namespace

void DrawMenuItem(HWND owner, const DRAWITEMSTRUCT* item, bool selected) {
    if (item == nullptr || item->hDC == nullptr)
        return;
    // The system wants its device context back as it gave it.
    const int saved = SaveDC(item->hDC);
    if (ListedMenuKind(reinterpret_cast<uintptr_t>(item->hwndItem)) == kMenuKindBar)
        DrawMenuBarItem(owner, item, selected);
    else
        DrawPopupItem(owner, item, selected);
    RestoreDC(item->hDC, saved);
}
