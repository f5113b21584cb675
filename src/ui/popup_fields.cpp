#include "ui/popup_fields.h"

#include "store/app_state.h"
#include "traffic/limit.h"
#include "traffic/monitor_tick.h"

const char* PopupFieldText(const PopupField& field, const AppState& state, NumberText* scratch) {
    switch (field.Source) {
    case FieldText::Label:
        return field.Label;
    case FieldText::Empty:
        return "";
    case FieldText::TotalIn:
        *scratch = FormatMB(state.TotalIn);
        break;
    case FieldText::TotalOut:
        *scratch = FormatMB(state.TotalOut);
        break;
    case FieldText::TotalAll:
        *scratch = FormatMB(state.TotalAll);
        break;
    case FieldText::Zero:
        return "0";
    }
    return scratch->Text;
}

StartupLimitMark DecideStartupLimitMark(const AppState& state) {
    StartupLimitMark mark{};
    if (state.LimitEnabled != 1)
        return mark;
    int64_t total = 0;
    switch (state.LimitTrafficType) {
    case 0:
        total = state.TotalAll;
        mark.TotalField = kFieldTotalAll;
        break;
    case 1:
        total = state.TotalIn;
        mark.TotalField = kFieldTotalIn;
        break;
    case 2:
        total = state.TotalOut;
        mark.TotalField = kFieldTotalOut;
        break;
    default:
        break;
    }
    const int64_t usedMB = total / kBytesPerMB;
    if (total <= 0 || usedMB <= int64_t{state.LimitMB})
        return mark;
    mark.Exceeded = true;
    // The 64-bit difference, shown as the 32-bit number it fits in.
    const int64_t excess = static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(usedMB - int64_t{state.LimitMB})));
    mark.Excess = FormatDecimal(excess);
    return mark;
}

void ColourPopupFields(const AppState& state) {
    for (const PopupField& field : kPopupFields)
        if (field.Color != kDefaultTextColor)
            platform::SetControlTextColor(platform::kPopupWindow, field.Id, field.Color);

    const StartupLimitMark mark = DecideStartupLimitMark(state);
    if (!mark.Exceeded)
        return;
    if (mark.TotalField != 0)
        platform::SetControlTextColor(platform::kPopupWindow, mark.TotalField,
                                      kOverLimitTotalColor);
    platform::SetControlTextColor(platform::kPopupWindow, kFieldOverLimit, kOverLimitColor);
    platform::SetControlText(platform::kPopupWindow, kFieldOverLimit, mark.Excess.Text);
}
