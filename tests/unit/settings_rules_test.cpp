/*
 * Tests the rules that turn stored settings into what the settings window shows, and its controls
 * back into stored settings. The usual round trip is Defaults, then ViewOfSettings, then Untouched
 * with a few inputs changed, then TakeSettings, which writes to the state and to a fade request.
 * Further tests cover clearing the traffic totals, the steps and typed text of the limit spin, the
 * fade preview and the autorun value. The popup's controls and the thread starts live in the fake
 * platform, which is shared by the tests, so a test that reads them calls fake::Reset first. Most
 * of the checks are tables of cases, and a failed case does not stop the ones after it.
 */
#include "app/settings_rules.h"

#include "fakes/fake_platform.h"
#include "store/autorun.h"
#include "traffic/monitor_tick.h"
#include "ui/popup_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The settings of a first start.
AppState Defaults() {
    // Fields not set below keep the value that AppState's own initialisation gives them. The limit
    // of 450 matters to other tests, which use that number as the unchanged limit.
    AppState s{};
    s.DoubleClickToggle = 1;
    s.PopupMode = 2;
    s.Opacity = 230;
    s.AutoRun = 0;
    s.LimitEnabled = 1;
    s.LimitMB = 450;
    s.LimitTrafficType = 0;
    s.ShowDelay = 1;
    s.HideDelay = 2;
    return s;
}

// What the controls hold when the user saves without touching them.
SettingsInput Untouched(const SettingsView& v) {
    // The free hours and the pace warning are not copied from the view, so a test about them has
    // to fill those inputs itself.
    SettingsInput in{};
    // Options are numbered 2 to 5 in the view but 0 to 3 in the input: PopupMode 2 shows as option
    // 4 and ticks index 2. A SelectedOption outside 2 to 5 would write past the array, so this
    // relies on the view correcting a bad mode first.
    in.OptionChecked[v.SelectedOption - 2] = true;
    in.DoubleClickChecked = v.DoubleClickChecked;
    in.TrackPosition = v.TrackPosition;
    in.AutoRunChecked = v.AutoRunChecked;
    in.LimitChecked = v.LimitChecked;
    // Takes the spin's Position and not the Number shown as text. For a stored limit of 2000000
    // the text says 2000000 but the spin holds 1000000, and the spin's value is what gets saved.
    in.Limit = v.Limit.Position;
    in.ShowDelay = v.ShowDelay.Position;
    in.HideDelay = v.HideDelay.Position;
    // May be -1, when the stored type matches no item of the list.
    in.TrafficTypeIndex = v.TrafficTypeIndex;
    in.IconBarChecked = v.IconBarChecked;
    in.WarnShare = v.WarnShare.Position;
    return in;
}

// Gives the popup's control as the fake platform holds it, so a test can read back the text and
// colour that the code under test set. It is a reference into the fake's state, not a copy.
const fake::Control& PopupField(int32_t id) {
    return fake::g.Controls[platform::kPopupWindow][id];
}

// ViewOfSettings gets a state it may change: an unknown PopupMode is put right in the state
// itself, while other values out of range are only limited in the view and stay stored until a
// save.
TEST(SettingsView, ShowsTheStoredSettingsAndCorrectsOnlyTheDisplayMode) {
    AppState s = Defaults();
    SettingsView v = ViewOfSettings(s);
    EXPECT_TRUE(v.DoubleClickChecked);
    EXPECT_EQ(v.SelectedOption, 4);
    EXPECT_EQ(v.TrackPosition, 230);
    EXPECT_EQ(v.PopupAlpha, 230);
    EXPECT_FALSE(v.AutoRunChecked);
    EXPECT_TRUE(v.LimitChecked);
    EXPECT_EQ(v.Limit.Position, 450);
    EXPECT_EQ(v.Limit.Number, 450);
    EXPECT_TRUE(v.LimitControlsEnabled);
    EXPECT_EQ(v.ShowDelay.Position, 1);
    EXPECT_EQ(v.HideDelay.Number, 2);
    EXPECT_TRUE(v.DelaySpinsEnabled);
    EXPECT_EQ(v.TrafficTypeIndex, 0);

    // Values out of the controls' ranges, as a hand-edited registry gives them.
    struct Case {
        // Holds also gets the state as it is after the view was made, so a case can tell a value
        // limited for display from one changed in the state. Both members are plain function
        // pointers, so the lambdas below cannot capture anything.
        const char* What;
        void (*Set)(AppState&);
        bool (*Holds)(const SettingsView&, const AppState&);
    };
    // Together the cases fix the ranges: the limit's spin stops at 10 and 1000000, the delay's
    // upper end is 90 and the track starts at 50, while the popup itself keeps the stored alpha of
    // 44.
    const Case cases[] = {
        {"PopupMode 7 selects 'never' and is set to 0 at once",
         [](AppState& a) { a.PopupMode = 7; },
         [](const SettingsView& w, const AppState& a) {
             return w.SelectedOption == 2 && a.PopupMode == 0 && !w.DelaySpinsEnabled;
         }},
        {"PopupMode 3 stays, delay spins enabled", [](AppState& a) { a.PopupMode = 3; },
         [](const SettingsView& w, const AppState& a) {
             return w.SelectedOption == 5 && a.PopupMode == 3 && w.DelaySpinsEnabled;
         }},
        {"PopupMode 0 disables the delay spins", [](AppState& a) { a.PopupMode = 0; },
         [](const SettingsView& w, const AppState&) { return !w.DelaySpinsEnabled; }},
        {"LimitMB 50000 (50 GB) stands", [](AppState& a) { a.LimitMB = 50000; },
         [](const SettingsView& w, const AppState&) {
             return w.Limit.Number == 50000 && w.Limit.Position == 50000;
         }},
        {"LimitMB 2000000: text 2000000, position 1000000",
         [](AppState& a) { a.LimitMB = 2000000; },
         [](const SettingsView& w, const AppState& a) {
             return w.Limit.Number == 2000000 && w.Limit.Position == 1000000 &&
                    a.LimitMB == 2000000;
         }},
        {"LimitMB -5: position 10", [](AppState& a) { a.LimitMB = -5; },
         [](const SettingsView& w, const AppState&) {
             return w.Limit.Number == -5 && w.Limit.Position == 10;
         }},
        {"ShowDelay 200: text 200, position 90", [](AppState& a) { a.ShowDelay = 200; },
         [](const SettingsView& w, const AppState&) {
             return w.ShowDelay.Number == 200 && w.ShowDelay.Position == 90;
         }},
        {"Opacity 44: track at 50, popup at 44", [](AppState& a) { a.Opacity = 44; },
         [](const SettingsView& w, const AppState& a) {
             return w.TrackPosition == 50 && w.PopupAlpha == 44 && a.Opacity == 44;
         }},
        {"LimitTrafficType 5: no item selected", [](AppState& a) { a.LimitTrafficType = 5; },
         [](const SettingsView& w, const AppState&) { return w.TrafficTypeIndex == -1; }},
        {"LimitTrafficType 2: the last item", [](AppState& a) { a.LimitTrafficType = 2; },
         [](const SettingsView& w, const AppState&) { return w.TrafficTypeIndex == 2; }},
        {"LimitEnabled 2: box ticked, limit controls disabled",
         [](AppState& a) { a.LimitEnabled = 2; },
         [](const SettingsView& w, const AppState&) {
             // The box is ticked for a value other than 0, but the limit's controls are enabled
             // only for exactly 1, so a stored 2 gives a ticked box over disabled controls.
             return w.LimitChecked && !w.LimitControlsEnabled;
         }},
        {"LimitEnabled 0: box clear, limit controls disabled",
         [](AppState& a) { a.LimitEnabled = 0; },
         [](const SettingsView& w, const AppState&) {
             return !w.LimitChecked && !w.LimitControlsEnabled;
         }},
        {"DoubleClickToggle 9 ticks check box 6", [](AppState& a) { a.DoubleClickToggle = 9; },
         [](const SettingsView& w, const AppState&) { return w.DoubleClickChecked; }},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, because both Set and ViewOfSettings can change it.
        AppState a = Defaults();
        c.Set(a);
        const SettingsView w = ViewOfSettings(a);
        EXPECT_TRUE(c.Holds(w, a)) << c.What;
    }
}

// A load followed by a save with nothing touched is not neutral for values out of range: the
// limited value replaces the stored one.
TEST(SettingsSave, OutOfRangeLoadsAreStoredAsTheControlsHoldThem) {
    struct Case {
        const char* What;
        void (*Set)(AppState&);
        bool (*Holds)(const AppState&);
    };
    // Lowering 2000000 to 1000000 counts as a changed limit, so the warning count goes back to 0
    // although the user typed nothing. A type with no item selected has index -1, which is stored
    // as 255, the same bits in an unsigned byte.
    const Case cases[] = {
        {"LimitMB 2000000 -> 1000000", [](AppState& a) { a.LimitMB = 2000000; },
         [](const AppState& a) { return a.LimitMB == 1000000 && a.LimitMessageCount == 0; }},
        {"ShowDelay 200 -> 90", [](AppState& a) { a.ShowDelay = 200; },
         [](const AppState& a) { return a.ShowDelay == 90; }},
        {"Opacity 44 -> 50", [](AppState& a) { a.Opacity = 44; },
         [](const AppState& a) { return a.Opacity == 50; }},
        {"LimitTrafficType 5 -> 255", [](AppState& a) { a.LimitTrafficType = 5; },
         [](const AppState& a) { return a.LimitTrafficType == 255; }},
        {"PopupMode 7 -> 0", [](AppState& a) { a.PopupMode = 7; },
         [](const AppState& a) { return a.PopupMode == 0; }},
        {"LimitEnabled 2 -> 1", [](AppState& a) { a.LimitEnabled = 2; },
         [](const AppState& a) { return a.LimitEnabled == 1; }},
        {"DoubleClickToggle 9 -> 1", [](AppState& a) { a.DoubleClickToggle = 9; },
         [](const AppState& a) { return a.DoubleClickToggle == 1; }},
    };
    for (const Case& c : cases) {
        fake::Reset();
        AppState a = Defaults();
        // Not 0, so that a reset of the count can be seen.
        a.LimitMessageCount = 495;
        c.Set(a);
        // Starts with an alpha of 1, which none of the cases ends with, so the check below proves
        // that TakeSettings wrote the new opacity here.
        FadeRequest fade{0, 1, platform::kPopupWindow};
        TakeSettings(Untouched(ViewOfSettings(a)), a, fade);
        EXPECT_TRUE(c.Holds(a)) << c.What;
        EXPECT_EQ(fade.Alpha, a.Opacity) << c.What;
    }
}

TEST(SettingsSave, OnlyAChangedLimitResetsTheWarningsAndTheFieldColours) {
    // 450 is the limit Defaults stores, so the first round saves it unchanged and the second
    // changes it.
    for (const int32_t newLimit : {450, 460}) {
        fake::Reset();
        // The fields start in a colour other than black, since black is what a changed limit sets
        // and would otherwise prove nothing.
        for (int32_t f : kTotalFields)
            platform::SetControlTextColor(platform::kPopupWindow, f, platform::Rgb(227, 6, 1));
        AppState a = Defaults();
        a.LimitMessageCount = 495;
        SettingsInput in = Untouched(ViewOfSettings(a));
        in.Limit = newLimit;
        FadeRequest fade{};
        // The result says whether the limit changed, not whether some other setting did.
        const bool changed = TakeSettings(in, a, fade);

        const bool expectChanged = newLimit != 450;
        EXPECT_EQ(changed, expectChanged);
        EXPECT_EQ(a.LimitMB, newLimit);
        EXPECT_EQ(a.LimitMessageCount, expectChanged ? 0 : 495);
        for (int32_t f : kTotalFields)
            EXPECT_EQ(PopupField(f).TextColor,
                      expectChanged ? platform::Rgb(0, 0, 0) : platform::Rgb(227, 6, 1))
                << "field " << f << ", limit " << newLimit;
    }
}

TEST(SettingsSave, TheWarningShareAndTheIconsBarAreShownAndTaken) {
    struct Case {
        uint8_t Stored; // LimitWarnShare as loaded
        int32_t Shown;
        int32_t Typed; // the spin's value when saved
        uint8_t Taken;
        int32_t CountBefore, CountAfter; // LimitMessageCount
    };
    // A new share takes the count from 1 back to 0, but a count of 495 is left alone. In the last
    // row the stored 200 counts as 10 and the typed 60 also becomes 10, so nothing has changed and
    // the count of 1 stays.
    const Case cases[] = {
        {10, 10, 10, 10, 1, 1},     // unchanged: the warning given stands
        {10, 10, 30, 30, 1, 0},     // another share: its warning comes anew
        {30, 30, 10, 10, 495, 495}, // used up: the later warnings go on
        {0, 10, 50, 50, 0, 0},      // a share out of range shows the tenth
        {200, 10, 60, 10, 1, 1},    // a value no spin holds is the tenth
    };
    for (const Case& c : cases) {
        fake::Reset();
        AppState a = Defaults();
        a.LimitWarnShare = c.Stored;
        a.LimitMessageCount = c.CountBefore;
        // Off for the row with share 30 and on for the others, so that flipping the box below is
        // tested in both directions.
        a.TrayIconBar = c.Stored == 30 ? 0 : 1;
        const SettingsView v = ViewOfSettings(a);
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(v.WarnShare.Position, c.Shown) << int(c.Stored);
        EXPECT_EQ(v.IconBarChecked, a.TrayIconBar == 1);
        SettingsInput in = Untouched(v);
        in.WarnShare = c.Typed;
        in.IconBarChecked = !v.IconBarChecked;
        FadeRequest fade{};
        TakeSettings(in, a, fade);
        EXPECT_EQ(a.LimitWarnShare, c.Taken) << int(c.Stored);
        EXPECT_EQ(a.LimitMessageCount, c.CountAfter) << int(c.Stored);
        EXPECT_EQ(a.TrayIconBar, v.IconBarChecked ? 0 : 1);
    }
}

TEST(SettingsSave, TheFirstSelectedOptionGivesTheModeAndNoneGivesTwo) {
    struct Case {
        bool Checked[4];
        uint8_t Mode;
    };
    // The mode is the index of the first ticked option: with 1 and 3 both ticked, 1 wins. With
    // none ticked the mode is 2, whatever was stored before.
    const Case cases[] = {
        {{true, false, false, false}, 0},  {{false, true, false, false}, 1},
        {{false, false, false, true}, 3},  {{false, true, false, true}, 1},
        {{false, false, false, false}, 2},
    };
    for (const Case& c : cases) {
        AppState a = Defaults();
        a.PopupMode = 3;
        SettingsInput in = Untouched(ViewOfSettings(a));
        // Writes all four flags, because Untouched has already ticked index 3 for the stored mode
        // 3.
        for (int i = 0; i < 4; ++i)
            in.OptionChecked[i] = c.Checked[i];
        FadeRequest fade{};
        TakeSettings(in, a, fade);
        EXPECT_EQ(a.PopupMode, c.Mode);
    }
}

TEST(SettingsSave, TakesEveryControl) {
    fake::Reset();
    AppState a = Defaults();
    a.TotalAll = 7;
    // Built by hand and not with Untouched, so the values taken differ from the defaults, apart
    // from the limit, which stays at 450.
    SettingsInput in{};
    in.OptionChecked[3] = true;
    in.DoubleClickChecked = false;
    in.TrackPosition = 120;
    in.AutoRunChecked = true;
    in.LimitChecked = false;
    in.Limit = 450;
    in.ShowDelay = 90;
    in.HideDelay = 0;
    in.TrafficTypeIndex = 1;
    // Hide starts at 1, so the check below can show that a save leaves it alone while the alpha
    // goes from 230 to 120.
    FadeRequest fade{1, 230, platform::kPopupWindow};
    TakeSettings(in, a, fade);
    EXPECT_EQ(a.PopupMode, 3);
    EXPECT_EQ(a.DoubleClickToggle, 0);
    EXPECT_EQ(a.Opacity, 120);
    EXPECT_EQ(fade.Alpha, 120);
    EXPECT_EQ(fade.Hide, 1); // only the alpha of the shared request is the window's business
    EXPECT_EQ(a.AutoRun, 1);
    EXPECT_EQ(a.LimitEnabled, 0);
    EXPECT_EQ(a.ShowDelay, 90);
    EXPECT_EQ(a.HideDelay, 0);
    EXPECT_EQ(a.LimitTrafficType, 1);
    // The traffic counted so far is no setting, and a save must leave it as it is.
    EXPECT_EQ(a.TotalAll, 7);
}

TEST(SettingsFreeHours, TheBoxAndTheTimesAreShownAndTakenAsTyped) {
    fake::Reset();
    AppState a = Defaults();
    SettingsView v = ViewOfSettings(a);
    // Off: the fields offer the usual night hours, greyed.
    EXPECT_FALSE(v.FreeHoursChecked);
    EXPECT_FALSE(v.FreeFieldsEnabled);
    EXPECT_STREQ(v.FreeFrom.Text, "01:00");
    EXPECT_STREQ(v.FreeTo.Text, "07:00");
    EXPECT_FALSE(v.PaceWarningChecked);
    struct Case {
        bool Checked;
        const char* From;
        const char* To;
        const char* Stored; // FormatFreeHours of what is taken
    };
    // The rows build on each other, so their order matters. In the third, 25:00 is refused and
    // 23:30 stays from the second; in the fourth, the spaces around 00:05 are ignored and 06:15
    // stays. The fifth switches the hours off and stores nothing of 02:00-03:00, so the sixth
    // falls back to 01:00-07:00.
    const Case cases[] = {
        {true, "01:00", "07:00", "01:00-07:00"}, {true, "23:30", "06:15", "23:30-06:15"},
        {true, "25:00", "06:15", "23:30-06:15"}, // a wrong time keeps the one before
        {true, " 00:05 ", "bad", "00:05-06:15"}, {false, "02:00", "03:00", ""},
        {true, "?", "?", "01:00-07:00"}, // nothing to keep: the usual hours
    };
    // The state is deliberately not renewed between the rounds.
    for (const Case& c : cases) {
        SettingsInput in = Untouched(ViewOfSettings(a));
        in.FreeHoursChecked = c.Checked;
        in.FreeFrom = c.From;
        in.FreeTo = c.To;
        in.PaceWarningChecked = c.Checked;
        FadeRequest fade{};
        TakeSettings(in, a, fade);
        EXPECT_STREQ(FormatFreeHours(a.Free).Text, c.Stored) << c.From << "-" << c.To;
        EXPECT_EQ(a.PaceWarning, c.Checked ? 1 : 0);
        v = ViewOfSettings(a);
        EXPECT_EQ(v.FreeHoursChecked, c.Checked);
        EXPECT_EQ(v.FreeFieldsEnabled, c.Checked);
        // With the hours off the stored text is empty while the fields still offer times, so the
        // two can be compared only when the box is ticked.
        if (c.Checked) {
            EXPECT_EQ(std::string(v.FreeFrom.Text) + "-" + v.FreeTo.Text, c.Stored);
        }
    }
}

TEST(SettingsHistory, ResetZeroesTheTotalsAndTheWarningsAndBlanksThePopupToZero) {
    fake::Reset();
    for (int32_t f : kTotalFields) {
        platform::SetControlText(platform::kPopupWindow, f, "123");
        platform::SetControlTextColor(platform::kPopupWindow, f, platform::Rgb(173, 5, 1));
    }
    // This field is outside kTotalFields and serves as the control that the reset must not touch.
    platform::SetControlText(platform::kPopupWindow, kFieldConnIn, "5");
    AppState a = Defaults();
    a.TotalAll = 3 * 1048576;
    a.TotalIn = 2 * 1048576;
    a.TotalOut = 1048576;
    a.LimitMessageCount = 540;
    ClearTrafficHistory(a);
    EXPECT_EQ(a.TotalAll, 0);
    EXPECT_EQ(a.TotalIn, 0);
    EXPECT_EQ(a.TotalOut, 0);
    EXPECT_EQ(a.LimitMessageCount, 0);
    // Clearing the history zeroes what was counted but keeps the limit itself.
    EXPECT_EQ(a.LimitMB, 450);
    for (int32_t f : kTotalFields) {
        EXPECT_STREQ(PopupField(f).Text, "0") << f;
        EXPECT_EQ(PopupField(f).TextColor, platform::Rgb(0, 0, 0)) << f;
    }
    EXPECT_STREQ(PopupField(kFieldConnIn).Text, "5"); // the connection's own figures stay
}

// The up-down control has already moved the value by one when the step runs.
TEST(LimitSpin, StepsOfTenHundredAndThousandFromTheMovedValue) {
    struct Case {
        int32_t Shown; // before the click
        int32_t Moved; // after the control's own step
        int32_t Result;
    };
    // The result is the next multiple of the step strictly above the moved value. From 449 the
    // control moves to 450, so the answer is 460 and not 450. The step is 10 below 10000, 100
    // below 100000 and 1000 from there on, and the result stops at 1000000.
    const Case up[] = {
        {450, 451, 460},
        {455, 456, 460},
        {449, 450, 460},
        {10, 11, 20},
        {9990, 9991, 10000},
        {9995, 9996, 10000},
        {10000, 10001, 10100},
        {10050, 10051, 10100},
        {99900, 99901, 100000},
        {100000, 100001, 101000},
        {999500, 999501, 1000000},
        {1000000, 1000000, 1000000}, // at the top the control does not move
    };
    for (const Case& c : up)
        EXPECT_EQ(LimitStep(c.Moved, true), c.Result) << "up from " << c.Shown;
    // Downwards it is the next multiple strictly below the moved value, whose size picks the step:
    // 10000 moves to 9999, which still steps by ten and gives 9990, while 10100 moves to 10099 and
    // gives 10000. The result does not go below 10.
    const Case down[] = {
        {450, 449, 440},
        {455, 454, 450},
        {451, 450, 440},
        {20, 19, 10},
        {11, 10, 10},
        {10, 10, 10},
        {10000, 9999, 9990},
        {9995, 9994, 9990},
        {10100, 10099, 10000},
        {10150, 10149, 10100},
        {100000, 99999, 99900},
        {101000, 100999, 100000},
        {1000000, 999999, 999000},
    };
    for (const Case& c : down)
        EXPECT_EQ(LimitStep(c.Moved, false), c.Result) << "down from " << c.Shown;
}

TEST(LimitSpin, TypedTextStandsOnlyWhenItIsDigitsOrNothing) {
    struct Case {
        const char* Text;
        bool Stands;
    };
    // Only the characters are judged, not the range: 0 and 5 stand although the spin's lowest
    // value is 10. Empty text has to stand so that the field can be cleared while typing. A byte
    // above 127 is no digit.
    const Case cases[] = {
        {"450", true},  {"", true},      {"0", true},   {"5", true},    {"20000", true},
        {"12a", false}, {"a12", false},  {"-5", false}, {"4 5", false}, {"+5", false},
        {"1.5", false}, {"\xB9", false}, // a Cyrillic letter in Windows-1251
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLimitText(c.Text), c.Stands) << '"' << c.Text << '"';
}

TEST(SettingsPreview, NeverHidesAVisiblePopupAndAlwaysShowsAHiddenOneAtOnce) {
    struct Case {
        int32_t Mode;
        uint8_t Hidden;
        bool RefuseThreads;
        uint32_t Fades;    // threads started
        uint8_t HideAsked; // Hide of the shared request afterwards
        uint8_t HiddenAfter;
    };
    // Only two pairs ask for a fade: mode 0 with a visible popup, which hides it, and mode 3 with
    // a hidden one, which shows it. When the thread is refused, the request is still filled in,
    // but the hidden flag changes only for showing.
    const Case cases[] = {
        {0, 0, false, 1, 1, 1}, {0, 0, true, 0, 1, 0}, // no thread: still counted as visible
        {0, 1, false, 0, 7, 1}, {3, 1, false, 1, 0, 0},
        {3, 1, true, 0, 0, 0}, // counted as shown even without a thread
        {3, 0, false, 0, 7, 0}, {1, 0, false, 0, 7, 0},
        {1, 1, false, 0, 7, 1}, {2, 0, false, 0, 7, 0},
        {2, 1, false, 0, 7, 1},
    };
    for (const Case& c : cases) {
        fake::Reset();
        fake::w.RefuseThreads = c.RefuseThreads;
        g_FadeBusy.store(1); // a fade that runs does not hold the preview back
        // 7 is neither of the two values a fade request uses for Hide, so finding it afterwards
        // proves that the preview did not write a request.
        g_FadeRequest = FadeRequest{7, 230, platform::kPopupWindow};
        g_PopupHidden = c.Hidden;
        PreviewPopupFade(c.Mode);
        const std::string what = "mode " + std::to_string(c.Mode) + " hidden " +
                                 std::to_string(c.Hidden) + (c.RefuseThreads ? " refused" : "");
        EXPECT_EQ(fake::w.ThreadsStarted, c.Fades) << what;
        EXPECT_EQ(g_FadeRequest.Hide, c.HideAsked) << what;
        EXPECT_EQ(g_FadeRequest.Alpha, 230) << what;
        EXPECT_EQ(g_PopupHidden, c.HiddenAfter) << what;
        EXPECT_EQ(g_AppState.PopupMode, 0) << what; // only Save changes the mode
    }
    // The flag is a global that outlives this test, and left at 1 it would tell later code that a
    // fade is still running.
    g_FadeBusy.store(0);
}

TEST(SettingsAutorun, TheRunValueFollowsTheBoxAndAnExistingValueIsKept) {
    struct Case {
        uint8_t AutoRun;
        const char* Current;
        RunValueAction Action;
    };
    // Only 1 means on; 2 is treated like 0 and removes an existing value. With the box on, a value
    // that is already there is kept even when it names another path, and with it off there is
    // nothing to delete if none was read.
    const Case cases[] = {
        {1, "", RunValueAction::Write},
        {1, "\"C:\\Program Files\\pelmora.exe\"", RunValueAction::Keep},
        {1, "\"D:\\other\\path.exe\"", RunValueAction::Keep},
        {1, "Empty", RunValueAction::Keep},
        {0, "", RunValueAction::Keep},
        {0, "\"C:\\pelmora.exe\"", RunValueAction::Delete},
        {0, "Empty", RunValueAction::Delete}, // a value with empty text reads so
        {2, "\"C:\\pelmora.exe\"", RunValueAction::Delete},
        {2, "", RunValueAction::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunValueActionFor(c.AutoRun, c.Current), c.Action)
            << int(c.AutoRun) << " / " << c.Current;
    // The quotes keep a path with spaces together as one program name on a command line.
    EXPECT_STREQ(QuotedPath("C:\\Program Files\\Pelmora\\pelmora.exe").Text,
                 "\"C:\\Program Files\\Pelmora\\pelmora.exe\"");
    // The longest path a process image has, and one longer, cut to that room.
    const std::string longest(kImagePathRoom - 1, 'a');
    // kImagePathRoom includes the terminating null, hence the minus one. The two quotes need room
    // beyond it, so the longest path must come back uncut.
    EXPECT_EQ(QuotedPath(longest.c_str()).Text, "\"" + longest + "\"");
    // Both extra characters are dropped, and the closing quote must still follow the shortened
    // path.
    EXPECT_EQ(QuotedPath((longest + "bc").c_str()).Text, "\"" + longest + "\"");
}

} // namespace
