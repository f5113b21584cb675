/*
 * Describes the settings window as constant data: one row for each control, with its number, kind,
 * style, place in design units and text. settings_window.cpp walks kSettingsControls once, when
 * the window is first built, and picks by Kind how to make the row. The control number then ties a
 * row to its notifications, to the lists of what gets greyed and, for a spin, to its entry in
 * kSpinSpecs. A spin row without such an entry is passed over and makes no control.
 */
#pragma once
// The controls of the settings window, in the order they are created, which
// is also the order of the keyboard focus. Every control is WS_CHILD |
// WS_VISIBLE besides the style given here.

#include <windows.h>
#include <commctrl.h>

#include "platform/platform.h"
#include "ui/win32/control_table.h"

#include <cstdint>

// Control numbers.
constexpr int32_t kCtlPopupGroup = 1;
// The four must stay consecutive and in this order: reading the window adds 0..3 to the first,
// CheckRadioButton takes first and last as a range, and a click on 4 becomes mode 4 - 2 = 2.
constexpr int32_t kCtlModeNever = 2; // option buttons 2..5: display mode = number - 2
constexpr int32_t kCtlModeConnected = 3;
constexpr int32_t kCtlModeTraffic = 4;
constexpr int32_t kCtlModeAlways = 5;
constexpr int32_t kCtlDoubleClick = 6;
constexpr int32_t kCtlOpacityLabel = 7;
constexpr int32_t kCtlOpacity = 8;
constexpr int32_t kCtlResetHistory = 9;
constexpr int32_t kCtlAutoRun = 10;
// Clicking it enables or greys the limit's spin, the traffic type and the warning share, with
// their labels.
constexpr int32_t kCtlLimitEnabled = 11;
constexpr int32_t kCtlLimit = 12;
constexpr int32_t kCtlShowDelay = 17;
constexpr int32_t kCtlHideDelay = 18;
constexpr int32_t kCtlTrafficTypeLabel = 19;
constexpr int32_t kCtlTrafficType = 20;
constexpr int32_t kCtlSave = 21;
constexpr int32_t kCtlCancel = 22;
constexpr int32_t kCtlFreeHours = 23; // "Бесплатно с" HH:MM "до" HH:MM
constexpr int32_t kCtlFreeFrom = 24;
constexpr int32_t kCtlFreeToLabel = 25;
constexpr int32_t kCtlFreeTo = 26;
constexpr int32_t kCtlPaceWarning = 27;
constexpr int32_t kCtlIconBar = 28;
constexpr int32_t kCtlWarnShareLabel = 29; // "Предупреждать, когда осталось" N "% лимита"
constexpr int32_t kCtlWarnShare = 30;
constexpr int32_t kCtlWarnShareUnit = 31;
// Not 0, because 0 ends the lists that EnableControls walks.
constexpr int32_t kCtlNoNumber = -1; // the separator picture

// As wide as the window's client area in program_windows.cpp, so the two must change together.
constexpr int32_t kSeparatorWidth = 358;
constexpr int32_t kSeparatorHeight = 2;
constexpr COLORREF kSeparatorShadow = RGB(120, 120, 120);
constexpr COLORREF kSeparatorLight = RGB(255, 255, 255);

// No WS_GROUP here: the first option button adds it, and the next control that has it ends the
// group. Within the group the arrow keys move and checking one button clears the others.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
constexpr DWORD kSpinEdit = ES_RIGHT | WS_TABSTOP;
// Without UDS_AUTOBUDDY or an alignment style, the control neither finds nor joins its edit field
// by itself; BuildSpin sets the buddy and the place. UDS_NOTHOUSANDS keeps 1000000 as plain
// digits.
constexpr DWORD kSpinUpDown = UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD kClockEdit = ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;

// The makers of the table's rows, one per kind of control (Plain with the
// table's own format).
constexpr ControlSpec Button(int16_t id, DWORD style, int16_t x, int16_t y, int16_t width,
                             int16_t height, const char* text) {
    // Group boxes, option buttons, check boxes and push buttons are all of this one class; the
    // style tells them apart.
    return Plain(id, "Button", style, 0, x, y, width, height, text);
}
constexpr ControlSpec Label(int16_t id, int16_t x, int16_t y, int16_t width, int16_t height,
                            const char* text) {
    return Plain(id, "Static", kLabel, 0, x, y, width, height, text);
}
constexpr ControlSpec TrackBar(int16_t id, int16_t x, int16_t y, int16_t width, int16_t height) {
    return Plain(id, TRACKBAR_CLASSA, WS_TABSTOP, 0, x, y, width, height, "");
}
// The rectangle covers both windows of the spin, while the style is the edit field's alone.
// BuildSpin gives the arrows half the height: for the limit, 70 by 20 at x 180, the arrows are 10
// wide at x 240 and the field keeps 60.
constexpr ControlSpec SpinField(int16_t id, DWORD editStyle, int16_t x, int16_t y, int16_t width,
                                int16_t height) {
    return ControlSpec{id,
                       ControlKind::Spin,
                       TableClass("EDIT"),
                       editStyle,
                       WS_EX_CLIENTEDGE,
                       x,
                       y,
                       width,
                       height,
                       0,
                       ""};
}
// The row carries no picture; BuildSeparator draws the bitmap at the window's scale, and makes no
// control if that fails.
constexpr ControlSpec Separator(int16_t x, int16_t y, int16_t width, int16_t height) {
    return ControlSpec{kCtlNoNumber,
                       ControlKind::Separator,
                       TableClass("STATIC"),
                       SS_BITMAP,
                       0,
                       x,
                       y,
                       width,
                       height,
                       0,
                       ""};
}
// The image is a number, not a handle, so the icon can be looked up again when the window's scale
// changes.
constexpr ControlSpec ImageButton(int16_t id, int16_t x, int16_t y, int16_t width, int16_t height,
                                  const char* text, int16_t image) {
    return ControlSpec{id,
                       ControlKind::ImageButton,
                       TableClass("Button"),
                       BS_RIGHT,
                       0,
                       x,
                       y,
                       width,
                       height,
                       image,
                       text};
}

// What only the spins have, apart from the rows: the up-down control's
// range and the tooltip over the edit field. The track bar's range is the
// opacity's.
struct SpinSpec {
    int16_t Id;
    int32_t Low, High;
    // nullptr gives the field no tooltip.
    const char* Tooltip;
};
// The order must match SpinIndex and kSpinFields: kCtlHideDelay, at index 2, uses Spins[2] and
// SettingsInput::HideDelay. A fifth entry also needs the count of 4 raised throughout
// settings_window.cpp.
inline constexpr SpinSpec kSpinSpecs[] = {
    {kCtlLimit, 10, 1000000, nullptr},
    {kCtlShowDelay, 0, 90,
     "Через какое время после установки соединения или появления трафика отобразить "
     "окошко над треем"},
    {kCtlHideDelay, 0, 90,
     "Через какое время после пропадания связи с сетью или исчезновения трафика  скрыть "
     "окошко над треем"},
    {kCtlWarnShare, 1, 50, nullptr},
};

// Rows follow the focus order, not the height on screen: the reset button at y 225 precedes the
// limit at y 170. The delay fields are read-only and change by their arrows alone, whereas the
// limit can be typed and is checked by ValidateLimitText. The combo box's height of 80 includes
// its dropped list. The clock texts given here are replaced by RefreshSettingsControls as soon as
// the window is built.
inline constexpr ControlSpec kSettingsControls[] = {
    Button(kCtlPopupGroup, BS_GROUPBOX | WS_GROUP, 10, 10, 335, 150, "Всплывающее окно"),
    Button(kCtlModeNever, kRadio | WS_GROUP, 20, 30, 110, 15, "Не отображать"),
    Button(kCtlModeConnected, kRadio, 20, 50, 215, 15, "Отображать при наличии соединения"),
    Button(kCtlModeTraffic, kRadio, 20, 70, 205, 15, "Отображать при наличии трафика"),
    Button(kCtlModeAlways, kRadio, 20, 90, 190, 15, "Всегда отображать"),
    Button(kCtlDoubleClick, kCheck, 20, 115, 320, 15,
           "Прятать/отображать по двойному клику по значку в трее"),
    Label(kCtlOpacityLabel, 20, 140, 104, 15, "Прозрачность окна"),
    TrackBar(kCtlOpacity, 124, 136, 200, 20),
    Button(kCtlResetHistory, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 195, 225, 150, 24,
           "Сброс истории трафика"),
    Button(kCtlAutoRun, kCheck, 20, 230, 165, 15, "Автозагрузка программы"),
    Button(kCtlLimitEnabled, kCheck, 20, 170, 144, 15, "Допустимый лимит,  Мб"),
    SpinField(kCtlLimit, kSpinEdit, 180, 166, 70, 20),
    SpinField(kCtlShowDelay, kSpinEdit | ES_READONLY, 300, 40, 30, 20),
    SpinField(kCtlHideDelay, kSpinEdit | ES_READONLY, 300, 70, 30, 20),
    Label(kCtlTrafficTypeLabel, 20, 200, 100, 15, "Учитывать трафик"),
    Plain(kCtlTrafficType, "ComboBox",
          CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
          WS_EX_CLIENTEDGE, 140, 194, 90, 80, ""),
    Button(kCtlFreeHours, kCheck, 20, 262, 90, 15, "Бесплатно с"),
    Plain(kCtlFreeFrom, "Edit", kClockEdit, WS_EX_CLIENTEDGE, 112, 259, 45, 20, "01:00"),
    Label(kCtlFreeToLabel, 164, 262, 20, 15, "до"),
    Plain(kCtlFreeTo, "Edit", kClockEdit, WS_EX_CLIENTEDGE, 186, 259, 45, 20, "07:00"),
    Button(kCtlPaceWarning, kCheck, 20, 287, 250, 15, "Предупреждать о перерасходе"),
    Label(kCtlWarnShareLabel, 20, 312, 180, 15, "Предупреждать, когда осталось"),
    SpinField(kCtlWarnShare, kSpinEdit | ES_NUMBER, 202, 308, 40, 20),
    Label(kCtlWarnShareUnit, 248, 312, 60, 15, "% лимита"),
    Button(kCtlIconBar, kCheck, 20, 337, 320, 15, "Показывать расход лимита на значке в трее"),
    Separator(0, 358, kSeparatorWidth, kSeparatorHeight),
    ImageButton(kCtlSave, 50, 368, 90, 28, "Сохранить ", platform::kImageSave),
    ImageButton(kCtlCancel, 220, 368, 80, 28, "Отмена  ", platform::kImageExit),
};

// Items of combo box 20; the index is LimitTrafficType.
inline constexpr const char* kTrafficTypeItems[] = {"Общий", "Входящий", "Исходящий"};
