#include "traffic/limit.h"

#include "base/number_format.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"

const char kBalloonNearTitle[] = "Лимит трафика заканчивается!";
const char kBalloonNearText[] = "Осталось менее 10% до окончания лимита";
const char kBalloonUsedTitle[] = "Лимит трафика закончился!";
const char kBalloonExceededTitle[] = "Лимит закончился, теперь вы тлатите за трафик!";

namespace {

void Balloon(const char* title, const char* text) {
    ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, title, text, kLimitBalloonTimeout,
                    platform::kNiifWarning);
}

// The warning marks live in a 32-bit value; a stored limit near its top
// must not wrap the mark back below the "used up" state.
int32_t Saturate(int64_t v) {
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

bool Watched(int64_t countedTotal) {
    return g_AppState.LimitEnabled == 1 && countedTotal > 0;
}

} // namespace

int64_t CountedOf(uint8_t trafficType, int64_t all, int64_t in, int64_t out, int64_t other) {
    switch (trafficType) {
    case kLimitTrafficAll:
        return all;
    case kLimitTrafficIn:
        return in;
    case kLimitTrafficOut:
        return out;
    default:
        return other;
    }
}

CountedTotalOf CountedTotal(const AppState& state) {
    const int64_t bytes =
        CountedOf(state.LimitTrafficType, state.TotalAll, state.TotalIn, state.TotalOut, 0);
    const int32_t field = static_cast<int32_t>(
        CountedOf(state.LimitTrafficType, kFieldTotalAll, kFieldTotalIn, kFieldTotalOut, 0));
    return CountedTotalOf{bytes, field};
}

int64_t LimitExcess(int64_t usedMB, int32_t limitMB) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(usedMB - limitMB)));
}

void EvaluateLimit(int64_t countedTotal, int32_t countedTotalLabel) {
    AppState& s = g_AppState;
    if (!Watched(countedTotal))
        return;
    const int64_t usedMB = countedTotal / kBytesPerMB;
    const int64_t limitMB = s.LimitMB;
    const int64_t step = s.LimitMB / 10;

    if (limitMB - step < usedMB && s.LimitMessageCount < 1) {
        Balloon(kBalloonNearTitle, kBalloonNearText);
        s.LimitMessageCount = 1;
    }
    if (usedMB > limitMB) {
        SetPopupFieldColor(kFieldOverLimit, kOverLimitColor);
        if (countedTotalLabel != 0 &&
            platform::ControlExists(platform::kPopupWindow, countedTotalLabel))
            SetPopupFieldColor(countedTotalLabel, kOverLimitTotalColor);
        const int64_t excess = LimitExcess(usedMB, s.LimitMB);
        SetPopupFieldText(kFieldOverLimit, FormatDecimal(excess).Text);
        char text[96];
        if (s.LimitMessageCount < 2) {
            s.LimitMessageCount = Saturate(limitMB + step);
            JoinText(text, "Исчерпан весь лимит - ", FormatDecimal(s.LimitMB).Text, " Мб");
            Balloon(kBalloonUsedTitle, text);
        } else if (s.LimitMessageCount < usedMB) {
            s.LimitMessageCount = Saturate(int64_t{s.LimitMessageCount} + step);
            JoinText(text, "Лимит превышен на ", FormatDecimal(excess).Text, " Мб");
            Balloon(kBalloonExceededTitle, text);
        }
    }
}

bool LimitTooltipLine(int64_t countedTotal, char (&line)[48]) {
    line[0] = '\0';
    if (!Watched(countedTotal))
        return false;
    const int64_t usedMB = countedTotal / kBytesPerMB;
    if (usedMB <= g_AppState.LimitMB)
        return false;
    JoinText(line, "Пр. лимита ", FormatDecimal(LimitExcess(usedMB, g_AppState.LimitMB)).Text, "");
    return true;
}
