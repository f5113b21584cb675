#pragma once
// The settings window's decisions, apart from its controls: what the controls
// show for AppState, what they mean when saved, the steps of the limit spin,
// which typed limit text stands, and what a chosen display mode asks of the
// popup.

#include "store/app_state.h"
#include "store/free_hours.h"

#include <cstdint>

// Ranges of the controls.
constexpr int32_t kOpacityMin = 50;
constexpr int32_t kOpacityMax = 255;
constexpr int32_t kLimitMin = 10;
constexpr int32_t kLimitMax = 1000000;
constexpr int32_t kDelayMin = 0;
constexpr int32_t kDelayMax = 90;
constexpr int32_t kWarnShareMin = 1;
constexpr int32_t kWarnShareMax = kMaxWarnShare;

// A spin shows its number as text, which may lie outside the range, while its
// position (its value) stays within it.
struct SpinView {
    int32_t Position;
    int32_t Number;
};

struct SettingsView {
    bool DoubleClickChecked;   // check box 6
    int32_t SelectedOption;    // option button 2..5
    int32_t TrackPosition;     // track bar 8
    uint8_t PopupAlpha;        // the popup's alpha: Opacity itself, not the track's
    bool AutoRunChecked;       // check box 10
    bool LimitChecked;         // check box 11
    SpinView Limit;            // spin 12
    bool LimitControlsEnabled; // spin 12, text 19 and combo box 20
    SpinView ShowDelay;        // spin 17
    SpinView HideDelay;        // spin 18
    bool DelaySpinsEnabled;    // spins 17 and 18
    int32_t TrafficTypeIndex;  // combo box 20; -1: no item selected
    bool FreeHoursChecked;     // check box 23
    ClockText FreeFrom;        // fields 24 and 26, "HH:MM"
    ClockText FreeTo;
    bool FreeFieldsEnabled;
    bool PaceWarningChecked; // check box 27
    bool IconBarChecked;     // check box 28
    SpinView WarnShare;      // spin 30, % of the limit left
};

// What the controls show for `state`. A display mode the window cannot show
// is set back to 0 in `state` at once, whatever the user does next.
SettingsView ViewOfSettings(AppState& state);

// What the controls hold when the user saves.
struct SettingsInput {
    bool OptionChecked[4]; // option buttons 2..5
    bool DoubleClickChecked;
    int32_t TrackPosition;
    bool AutoRunChecked;
    bool LimitChecked;
    int32_t Limit; // the spins' values, that is their positions
    int32_t ShowDelay;
    int32_t HideDelay;
    int32_t TrafficTypeIndex; // -1 when no item is selected
    bool FreeHoursChecked;
    const char* FreeFrom; // the fields' texts
    const char* FreeTo;
    bool PaceWarningChecked;
    bool IconBarChecked;
    int32_t WarnShare;
};

// Takes the controls into `state` and the opacity into the fade request. A
// new limit starts its warnings afresh: the warning state goes back to 0 and
// the popup's total fields back to black. A free hours' time that is not
// "HH:MM" keeps the one it had (or 01:00 to 07:00). Returns whether the
// limit changed.
bool TakeSettings(const SettingsInput& input, AppState& state, FadeRequest& fade);

// A step of the limit spin, up or down, from the value the up-down control
// has already moved by one in the direction of the click: by 10 up to 10,000 MB, by 100
// up to 100,000 and by 1,000 above.
int32_t LimitStep(int32_t value, bool up);

// Whether text typed into the limit field may stand: digits only, or nothing.
bool IsLimitText(const char* text);

// Choosing display mode `mode` shows the popup at once for kPopupAlways and
// hides it for kPopupNever, through the shared fade request; other modes and
// a popup already in that state start no fade.
void PreviewPopupFade(int32_t mode);
