#include "traffic/limit.h"

#include "base/number_format.h"
#include "history/forecast.h"
#include "history/statistics_text.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"

#include <cstring>

const char kBalloonNearTitle[] = "Лимит трафика заканчивается!";
const char kBalloonUsedTitle[] = "Лимит трафика закончился!";
const char kBalloonExceededTitle[] = "Лимит закончился, теперь вы платите за трафик!";
const char kBalloonPaceTitle[] = "Вы расходуете трафик быстрее, чем позволяет лимит";

namespace {

int32_t g_PaceWarnedAfter = 0; // the day the pace warning was last given, plus 1; 0 for none
uint32_t g_LimitBalloon = 0;   // the number of the last balloon of the limit's

void Balloon(const char* title, const char* text) {
    if (ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, title, text, kLimitBalloonTimeout,
                        platform::kNiifWarning))
        g_LimitBalloon = g_TrayBalloons;
}

// A balloon whose text is `head`, `figure` and `tail`.
void BalloonWith(const char* title, const char* head, const char* figure, const char* tail) {
    char text[96];
    JoinText(text, head, figure, tail);
    Balloon(title, text);
}

// The warning marks live in a 32-bit value; a stored limit near its top
// must not wrap the mark back below the "used up" state.
int32_t AddSaturated32(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT32_MAX : INT32_MIN;
    return sum;
}

// The popup field that shows the counted total; 0 for none.
int32_t CountedTotalField(uint8_t trafficType) {
    return static_cast<int32_t>(
        CountedOf(trafficType, kFieldTotalAll, kFieldTotalIn, kFieldTotalOut, 0));
}

// While the limit is on and `counted` has used it up: the excess as field 48
// and the tooltip write it.
bool ExcessOf(const AppState& s, int64_t counted, NumberText* excess) {
    if (s.LimitEnabled != 1 || !LimitUsedUp(counted, s.LimitMB))
        return false;
    *excess = FormatDecimal(LimitExcess(WholeMB(counted), s.LimitMB));
    return true;
}

// Field 48 red with the excess, the counted total's field dark red.
void ShowExcess(int32_t totalField, const char* excess) {
    SetPopupFieldColor(kFieldOverLimit, kOverLimitColor);
    if (totalField != 0 && platform::ControlExists(platform::kPopupWindow, totalField))
        SetPopupFieldColor(totalField, kOverLimitTotalColor);
    SetPopupFieldText(kFieldOverLimit, excess);
}

} // namespace

void EvaluateLimit(int64_t countedTotal) {
    AppState& s = g_AppState;
    if (s.LimitEnabled != 1 || countedTotal <= 0)
        return;
    if (LimitNearlyUsedUp(countedTotal, s.LimitMB, s.LimitWarnShare) && s.LimitMessageCount < 1) {
        BalloonWith(kBalloonNearTitle, "Осталось менее ",
                    FormatDecimal(WarnShareOf(s.LimitWarnShare)).Text, "% до окончания лимита");
        s.LimitMessageCount = 1;
    }
    NumberText excess;
    if (!ExcessOf(s, countedTotal, &excess))
        return;
    ShowExcess(CountedTotalField(s.LimitTrafficType), excess.Text);
    // The first balloon tells the limit, each later one the excess, once per
    // further tenth of the limit.
    const bool first = s.LimitMessageCount < 2;
    if (!first && s.LimitMessageCount >= WholeMB(countedTotal))
        return;
    s.LimitMessageCount = AddSaturated32(first ? s.LimitMB : s.LimitMessageCount, s.LimitMB / 10);
    BalloonWith(first ? kBalloonUsedTitle : kBalloonExceededTitle,
                first ? "Исчерпан весь лимит - " : "Лимит превышен на ",
                first ? FormatDecimal(s.LimitMB).Text : excess.Text, " Мб");
}

void WarnOfPace() {
    const AppState& s = g_AppState;
    if (s.PaceWarning != 1 || LimitBytesOf(s.LimitEnabled, s.LimitMB) == 0)
        return;
    const int32_t today = HistoryToday();
    if (today + 1 == g_PaceWarnedAfter)
        return;
    const Forecast f = CurrentForecast();
    if (!PaceOverLimit(f))
        return;
    g_PaceWarnedAfter = today + 1;
    char text[96];
    ForecastText(f, text);
    Balloon(kBalloonPaceTitle, text);
}

void ForgetPaceWarning() {
    g_PaceWarnedAfter = 0;
}

bool LimitTooltipLine(int64_t countedTotal, char (&line)[48]) {
    line[0] = '\0';
    NumberText excess;
    if (!ExcessOf(g_AppState, countedTotal, &excess))
        return false;
    JoinText(line, "Пр. лимита ", excess.Text, "");
    return true;
}

bool LimitStandingLine(const AppState& state, char (&line)[48]) {
    line[0] = '\0';
    const int64_t limit = LimitBytesOf(state.LimitEnabled, state.LimitMB);
    if (limit == 0 || state.LimitTrafficType > kLimitTrafficOut)
        return false; // a traffic type outside the three counts nothing
    // The statistics window's figure, by its rule.
    Forecast f{};
    f.Used = CountedTotal(state);
    f.LimitMB = state.LimitMB;
    f.Kind = ForecastKind::WithinPeriod;
    char left[64];
    int32_t percent = 0;
    LimitLeftText(f, left, &percent);
    // Beyond the limit no share is left to tell.
    char share[16] = " (";
    std::strcpy(PutDecimalAt(share + 2, percent), "%)");
    JoinText(line, left, ShownLeftTenths(f) < 0 ? "" : share, "");
    return true;
}

StartupLimitMark DecideStartupLimitMark(const AppState& state) {
    StartupLimitMark mark{};
    if (state.LimitEnabled == 1) {
        mark.TotalField = CountedTotalField(state.LimitTrafficType);
        mark.Exceeded = ExcessOf(state, CountedTotal(state), &mark.Excess);
    }
    return mark;
}

void MarkLimit(const AppState& state) {
    const StartupLimitMark mark = DecideStartupLimitMark(state);
    if (mark.Exceeded)
        ShowExcess(mark.TotalField, mark.Excess.Text);
}

void TakeDownLimitBalloon() {
    if (g_LimitBalloon != 0 && g_LimitBalloon == g_TrayBalloons)
        ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, "", "", 0, 0);
    g_LimitBalloon = 0;
}

// Changes colours only: the excess text stays until a caller overwrites it, as TakeOperatorFigure
// does with "0".
void UnmarkLimit() {
    for (int32_t field : kTotalFields)
        SetPopupFieldColor(field, platform::Rgb(0, 0, 0));
}
