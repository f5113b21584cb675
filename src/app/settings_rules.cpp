#include "app/settings_rules.h"

#include "store/added_settings.h"
#include "traffic/limit.h"
#include "ui/fade.h"

namespace {

constexpr int32_t kFirstOption = 2;
constexpr int32_t kModeCount = kPopupAlways + 1;
constexpr int32_t kTrafficTypeCount = kLimitTrafficOut + 1;

constexpr FreeHours kTypicalFreeHours{false, 60, 7 * 60};

int32_t Clamp(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : v > high ? high : v;
}

SpinView Spin(int32_t number, int32_t low, int32_t high) {
    return SpinView{Clamp(number, low, high), number};
}

} // namespace

SettingsView ViewOfSettings(AppState& state) {
    if (state.PopupMode >= kModeCount)
        state.PopupMode = kPopupNever;
    SettingsView v{};
    v.DoubleClickChecked = state.DoubleClickToggle != 0;
    v.SelectedOption = kFirstOption + state.PopupMode;
    v.TrackPosition = Clamp(state.Opacity, kOpacityMin, kOpacityMax);
    v.PopupAlpha = state.Opacity;
    v.AutoRunChecked = state.AutoRun != 0;
    v.LimitChecked = state.LimitEnabled != 0;
    v.Limit = Spin(state.LimitMB, kLimitMin, kLimitMax);
    // Any value but 0 ticks the box; only exactly 1 lets the user edit the limit.
    v.LimitControlsEnabled = state.LimitEnabled == 1;
    v.ShowDelay = Spin(state.ShowDelay, kDelayMin, kDelayMax);
    v.HideDelay = Spin(state.HideDelay, kDelayMin, kDelayMax);
    v.DelaySpinsEnabled = state.PopupMode != kPopupNever;
    v.TrafficTypeIndex = state.LimitTrafficType < kTrafficTypeCount ? state.LimitTrafficType : -1;
    // Off, the fields offer the night hours most tariffs leave free.
    const FreeHours shown = state.Free.On ? state.Free : kTypicalFreeHours;
    v.FreeHoursChecked = state.Free.On;
    v.FreeFrom = FormatClock(shown.From);
    v.FreeTo = FormatClock(shown.To);
    v.FreeFieldsEnabled = state.Free.On;
    v.PaceWarningChecked = state.PaceWarning == 1;
    v.IconBarChecked = state.TrayIconBar == 1;
    v.WarnShare = Spin(WarnShareOf(state.LimitWarnShare), kWarnShareMin, kWarnShareMax);
    return v;
}

bool TakeSettings(const SettingsInput& input, AppState& state, FadeRequest& fade) {
    state.PopupMode = kPopupWhileTraffic; // when no option is selected
    for (int32_t m = 0; m < kModeCount; ++m) {
        if (input.OptionChecked[m]) {
            state.PopupMode = static_cast<uint8_t>(m);
            break;
        }
    }
    state.DoubleClickToggle = input.DoubleClickChecked ? 1 : 0;
    state.Opacity = static_cast<uint8_t>(input.TrackPosition);
    fade.Alpha = state.Opacity;
    state.AutoRun = input.AutoRunChecked ? 1 : 0;
    state.LimitEnabled = input.LimitChecked ? 1 : 0;

    const bool limitChanged = state.LimitMB != input.Limit;
    if (limitChanged) {
        state.LimitMB = input.Limit;
        state.LimitMessageCount = 0;
        UnmarkLimit();
    }
    state.ShowDelay = static_cast<uint8_t>(input.ShowDelay);
    state.HideDelay = static_cast<uint8_t>(input.HideDelay);
    state.LimitTrafficType = static_cast<uint8_t>(input.TrafficTypeIndex & 0xFF);
    FreeHours free = state.Free.On ? state.Free : kTypicalFreeHours;
    int16_t minutes = 0;
    if (ParseClockText(input.FreeFrom, &minutes))
        free.From = minutes;
    if (ParseClockText(input.FreeTo, &minutes))
        free.To = minutes;
    free.On = input.FreeHoursChecked;
    state.Free = free.On ? free : FreeHours{};
    state.PaceWarning = input.PaceWarningChecked ? 1 : 0;
    state.TrayIconBar = input.IconBarChecked ? 1 : 0;
    const uint8_t share = WarnShareOf(static_cast<uint8_t>(
        input.WarnShare >= kWarnShareMin && input.WarnShare <= kWarnShareMax ? input.WarnShare
                                                                             : 0));
    // A warning given at another share is given again at the new one.
    if (share != WarnShareOf(state.LimitWarnShare) && state.LimitMessageCount == 1)
        state.LimitMessageCount = 0;
    state.LimitWarnShare = share;
    AcceptSettingsWindowSave(); // the window's values now stand, also over refused ones
    return limitChanged;
}

// The step of a click that leaves the value: 10 up to 10,000 MB, 100 up to
// 100,000, 1,000 above; a step down from a bound is the smaller one. Up, the
// value is rounded down to a multiple of the step and raised by it; down,
// rounded up and lowered by it, so a click moves the limit by a step either
// way (450 to 440 as 450 to 460) and a typed 455 goes to 450 as it goes to
// 460.
int32_t LimitStep(int32_t value, bool up) {
    int32_t v = value;
    if (v >= kLimitMin && v < kLimitMax) {
        const int32_t from = up ? v - 1 : v;
        const int32_t step = from < 10000 ? 10 : from < 100000 ? 100 : 1000;
        const int32_t rest = v % step;
        v -= rest;
        if (up)
            v += step;
        else if (rest == 0)
            v -= step;
    }
    if (up)
        return v > kLimitMax ? kLimitMax : v;
    return v < kLimitMin ? kLimitMin : v;
}

bool IsLimitText(const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

void PreviewPopupFade(int32_t mode) {
    if (mode == kPopupNever && g_PopupHidden == 0) {
        RequestFade(g_FadeRequest, 1, HiddenFollows::StartedFade, WhileFading::Overtake);
    } else if (mode == kPopupAlways && g_PopupHidden == 1) {
        // Counted as shown even when no thread starts, as at start-up.
        RequestFade(g_FadeRequest, 0, HiddenFollows::Request, WhileFading::Overtake);
    }
}
