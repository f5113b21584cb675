#include "ui/popup_fields.h"

#include "store/app_state.h"

#include <cstring>
#include <new>

namespace {

// What was last set on each numbered field; a text too long for the room is
// not kept, and its field is written again next time.
struct FieldWrites {
    // Separate from Text, so that a kept empty string differs from nothing kept at all.
    bool HasText;
    bool HasColor;
    uint32_t Color;
    char Text[24];
};

FieldWrites g_FieldWrites[kLastPopupField - kFirstPopupField + 1];

// For a number outside the range there is no record: the setters then write every time and
// remember nothing.
FieldWrites* KeptWrites(int32_t field) {
    if (field < kFirstPopupField || field > kLastPopupField)
        return nullptr;
    return &g_FieldWrites[field - kFirstPopupField];
}

} // namespace

void SetPopupFieldText(int32_t field, const char* text) {
    FieldWrites* kept = KeptWrites(field);
    if (kept != nullptr && kept->HasText && std::strcmp(kept->Text, text) == 0)
        return;
    platform::SetControlText(platform::kPopupWindow, field, text);
    if (kept == nullptr)
        return;
    const size_t length = std::strlen(text);
    // The terminating zero needs room too: 23 characters are kept, 24 are not. Clearing HasText
    // also retires the older text, which would otherwise block a later write of it.
    kept->HasText = length < sizeof kept->Text;
    if (kept->HasText)
        std::memcpy(kept->Text, text, length + 1);
}

void SetPopupFieldColor(int32_t field, uint32_t color) {
    FieldWrites* kept = KeptWrites(field);
    if (kept != nullptr && kept->HasColor && kept->Color == color)
        return;
    platform::SetControlTextColor(platform::kPopupWindow, field, color);
    if (kept != nullptr) {
        kept->HasColor = true;
        kept->Color = color;
    }
}

void ForgetPopupFieldWrites() {
    std::memset(g_FieldWrites, 0, sizeof g_FieldWrites);
}

// Kept out of line, and the number's text made in place: a copy of it
// through a temporary made the caller align its frame to 16 bytes.
[[gnu::noinline]] const char* PopupFieldText(const PopupField& field, const AppState& state,
                                             NumberText* scratch) {
    int64_t bytes;
    switch (field.Source) {
    case FieldText::Label:
        return field.Label;
    case FieldText::Empty:
        return "";
    case FieldText::Zero:
        return "0";
    case FieldText::TotalIn:
        bytes = state.TotalIn;
        break;
    case FieldText::TotalOut:
        bytes = state.TotalOut;
        break;
    default:
        bytes = state.TotalAll;
        break;
    }
    return (new (scratch) NumberText(FormatMB(bytes)))->Text;
}

void ColourPopupFields() {
    // The fields have just been made with their first texts and no colours.
    ForgetPopupFieldWrites();
    for (const PopupField& field : kPopupFields)
        if (field.Color != kDefaultTextColor)
            SetPopupFieldColor(field.Id, field.Color);
}
