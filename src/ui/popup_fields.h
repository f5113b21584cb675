#pragma once
// What PopupWindow shows: its text fields with their places, first texts
// and colours, its three bars, and the one way a text or colour reaches a
// field (the limit's marks are made by the limit). The window itself is made
// in ui/win32/popup_window.cpp; this part is the same everywhere.

#include "base/number_format.h"
#include "platform/platform.h"

#include <cstdint>

struct AppState;

// A text colour of "none": the system's default text colour.
constexpr uint32_t kDefaultTextColor = 0xFFFFFFFF;
constexpr uint32_t kPopupBackColor = platform::Rgb(225, 225, 225);
constexpr int32_t kPopupFieldHeight = 15;
// The fields' control numbers: a label or heading, then the value it names.
enum PopupFieldId : int32_t {
    kFieldConnHeading = 30,
    kFieldConnInLabel = 31,
    kFieldConnIn = 32,
    kFieldConnOutLabel = 33,
    kFieldConnOut = 34,
    kFieldSpeedInLabel = 35,
    kFieldSpeedIn = 36,
    kFieldSpeedOutLabel = 37,
    kFieldSpeedOut = 38,
    kFieldTotalHeading = 40,
    kFieldTotalInLabel = 41,
    kFieldTotalIn = 42,
    kFieldTotalOutLabel = 43,
    kFieldTotalOut = 44,
    kFieldTotalAllLabel = 45,
    kFieldTotalAll = 46,
    kFieldOverLimitLabel = 47,
    kFieldOverLimit = 48,
};

// The fields that show the totals and the excess over the limit.
inline constexpr int32_t kTotalFields[] = {kFieldTotalIn, kFieldTotalOut, kFieldTotalAll,
                                           kFieldOverLimit};

// The range of the fields' numbers.
constexpr int32_t kFirstPopupField = kFieldConnHeading;
constexpr int32_t kLastPopupField = kFieldOverLimit;

// Where a field's first text comes from.
enum class FieldText : uint8_t { Label, Empty, TotalIn, TotalOut, TotalAll, Zero };

// 16 bytes a row: the numbers are as small as they can be, the pointer and
// the colour first.
struct PopupField {
    const char* Label; // the text of a Label field
    uint32_t Color;    // text colour, kDefaultTextColor for none
    int16_t Id, X, Width;
    uint8_t Y;
    FieldText Source;
};

constexpr PopupField PopupFieldRow(int32_t id, int16_t x, uint8_t y, int16_t width,
                                   FieldText source, const char* label, uint32_t color) {
    return PopupField{label, color, static_cast<int16_t>(id), x, width, y, source};
}

constexpr uint32_t kHeadingColor = platform::Rgb(0, 0, 255);
constexpr uint32_t kConnectionColor = platform::Rgb(143, 4, 114);
constexpr uint32_t kSpeedColor = platform::Rgb(105, 4, 152);
constexpr uint32_t kTotalColor = platform::Rgb(34, 92, 78);
constexpr uint32_t kTotalAllColor = platform::Rgb(0, 120, 0);

// In the order the fields are made.
inline constexpr PopupField kPopupFields[] = {
    PopupFieldRow(kFieldConnHeading, 4, 2, 140, FieldText::Label, "Текущее соединение в Кб",
                  kHeadingColor),
    PopupFieldRow(kFieldConnInLabel, 4, 20, 68, FieldText::Label, "Входящий", kDefaultTextColor),
    PopupFieldRow(kFieldConnIn, 74, 20, 68, FieldText::Empty, nullptr, kConnectionColor),
    PopupFieldRow(kFieldConnOutLabel, 4, 40, 68, FieldText::Label, "Исходящий", kDefaultTextColor),
    PopupFieldRow(kFieldConnOut, 74, 40, 68, FieldText::Empty, nullptr, kConnectionColor),
    PopupFieldRow(kFieldSpeedInLabel, 4, 60, 68, FieldText::Label, "Вх. скор.", kDefaultTextColor),
    PopupFieldRow(kFieldSpeedIn, 74, 60, 68, FieldText::Empty, nullptr, kSpeedColor),
    PopupFieldRow(kFieldSpeedOutLabel, 4, 80, 68, FieldText::Label, "Исход. скор.",
                  kDefaultTextColor),
    PopupFieldRow(kFieldSpeedOut, 74, 80, 68, FieldText::Empty, nullptr, kSpeedColor),
    PopupFieldRow(kFieldTotalHeading, 158, 2, 108, FieldText::Label, "Общий трафик в Мб",
                  kHeadingColor),
    PopupFieldRow(kFieldTotalInLabel, 154, 20, 68, FieldText::Label, "Входящий", kDefaultTextColor),
    PopupFieldRow(kFieldTotalIn, 220, 20, 60, FieldText::TotalIn, nullptr, kTotalColor),
    PopupFieldRow(kFieldTotalOutLabel, 154, 40, 68, FieldText::Label, "Исходящий",
                  kDefaultTextColor),
    PopupFieldRow(kFieldTotalOut, 220, 40, 60, FieldText::TotalOut, nullptr, kTotalColor),
    PopupFieldRow(kFieldTotalAllLabel, 154, 60, 68, FieldText::Label, "Общий", kDefaultTextColor),
    PopupFieldRow(kFieldTotalAll, 220, 60, 60, FieldText::TotalAll, nullptr, kTotalAllColor),
    PopupFieldRow(kFieldOverLimitLabel, 154, 80, 68, FieldText::Label, "Пр. лимита",
                  kDefaultTextColor),
    PopupFieldRow(kFieldOverLimit, 220, 80, 60, FieldText::Zero, nullptr, kDefaultTextColor),
};

struct PopupBar {
    uint32_t Color;
    int16_t X, Y, Width, Height; // 16 bits keep the table small
};

// In the order they are made: the divider between the columns, the rule
// between byte counts and speeds, the rule above the limit line.
inline constexpr PopupBar kPopupBars[] = {
    {platform::Rgb(57, 209, 181), 145, 20, 2, 74},
    {platform::Rgb(196, 96, 0), 10, 57, 110, 1},
    {platform::Rgb(177, 2, 19), 158, 76, 110, 1},
};

// The text a field is made with; a figure is written into *scratch.
const char* PopupFieldText(const PopupField& field, const AppState& state, NumberText* scratch);

// Gives the fields of PopupWindow, just made, their text colours.
void ColourPopupFields();

// Every write of a text or text colour into a popup field goes through these.
// The last text and colour set on each field are kept, and a write of what
// the field already shows makes no call: an unchanged field is not repainted.
void SetPopupFieldText(int32_t field, const char* text);
void SetPopupFieldColor(int32_t field, uint32_t color);
// Forgets what the fields were given, so the next write of each goes out.
void ForgetPopupFieldWrites();
