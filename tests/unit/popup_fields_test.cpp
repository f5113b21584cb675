/*
 * Checks what the popup's fields show and how they are coloured, from an AppState built in each
 * test. Text goes through PopupFieldText, the limit decision through DecideStartupLimitMark, and
 * colouring through ColourPopupFields followed by MarkLimit. Fields are addressed by their control
 * numbers: 42, 44 and 46 hold the incoming, outgoing and combined totals, and 48 the excess over
 * the limit.
 */
#include "ui/popup_fields.h"

#include "fakes/fake_platform.h"
#include "store/app_state.h"
#include "traffic/limit.h"
#include "traffic/monitor_tick.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t MB = kBytesPerMB;

// An unknown id yields an empty field instead of a dangling reference; the static object lives on
// after the return.
const PopupField& Field(int32_t id) {
    for (const PopupField& f : kPopupFields)
        if (f.Id == id)
            return f;
    static const PopupField none{};
    return none;
}

// The text may lie in scratch, which ends with this function, so it is copied into the returned
// string first.
std::string Text(int32_t id, const AppState& s) {
    NumberText scratch{};
    return PopupFieldText(Field(id), s, &scratch);
}

const fake::Control& Control(int32_t id) {
    return fake::g.Controls[platform::kPopupWindow][id];
}

TEST(PopupFields, FirstTextsAreLabelsWholeMegabytesAndAZeroExcess) {
    AppState s{};
    s.TotalIn = MB - 1;
    s.TotalOut = MB;
    s.TotalAll = -MB - 1; // never shown negative
    EXPECT_EQ(Text(42, s), "0");
    EXPECT_EQ(Text(44, s), "1");
    EXPECT_EQ(Text(46, s), "0");
    EXPECT_EQ(Text(48, s), "0");
    EXPECT_EQ(Text(32, s), "");
    EXPECT_EQ(Text(38, s), "");
    // "Пр. лимита" in Windows-1251.
    EXPECT_EQ(Text(47, s), "\xCF\xF0. \xEB\xE8\xEC\xE8\xF2\xE0");

    s.TotalIn = 5000000 * MB + 7;
    EXPECT_EQ(Text(42, s), "5000000");
    s.TotalAll = INT64_MAX; // a saturated total: the largest figure, not its low 32 bits ("-1")
    EXPECT_EQ(Text(46, s), "2147483647");
}

// The decision uses whole megabytes of the counted total: 101 MB less one byte counts as 100 and
// does not pass a limit of 100. The excess is the difference, so 101 MB gives "1". Type 1 counts
// incoming, 2 outgoing and 0 both. An empty total is not over even a limit of -5, though a single
// byte is, with 0 - (-5) = 5 shown. 2^52 bytes are 2^32 MB, whose low 32 bits are 0, yet the mark
// is still set.
TEST(PopupFields, TheCountedTotalIsOverTheLimitOnlyWhenItsMegabytesExceedIt) {
    struct Case {
        const char* What;
        uint8_t Enabled, Type;
        int32_t LimitMB;
        int64_t In, Out, All;
        bool Exceeded;
        int32_t Field;
        const char* Excess;
    };
    const Case cases[] = {
        {"limit off", 0, 1, 100, 500 * MB, 0, 500 * MB, false, 0, ""},
        {"exactly at the limit", 1, 1, 100, 100 * MB, 0, 100 * MB, false, 0, ""},
        {"one byte short of a further MB", 1, 1, 100, 101 * MB - 1, 0, 101 * MB, false, 0, ""},
        {"one MB over, incoming", 1, 1, 100, 101 * MB, 0, 101 * MB, true, 42, "1"},
        {"outgoing", 1, 2, 10, 0, 15 * MB, 15 * MB, true, 44, "5"},
        {"all", 1, 0, 10, 0, 0, 30 * MB, true, 46, "20"},
        {"only the counted total matters", 1, 2, 10, 900 * MB, 0, 900 * MB, false, 0, ""},
        {"an unknown type marks nothing", 1, 3, 10, 900 * MB, 900 * MB, 900 * MB, false, 0, ""},
        {"an empty total is never over", 1, 0, -5, 0, 0, 0, false, 0, ""},
        {"a negative limit is passed by any traffic", 1, 0, -5, 0, 0, 1, true, 46, "5"},
        {"a huge excess shows its low 32 bits", 1, 0, 0, 0, 0, (int64_t{1} << 52), true, 46, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        AppState s{};
        s.LimitEnabled = c.Enabled;
        s.LimitTrafficType = c.Type;
        s.LimitMB = c.LimitMB;
        s.TotalIn = c.In;
        s.TotalOut = c.Out;
        s.TotalAll = c.All;
        const StartupLimitMark mark = DecideStartupLimitMark(s);
        EXPECT_EQ(mark.Exceeded, c.Exceeded);
        // Rows that are not over the limit carry filler for the field and excess, so these are
        // compared only when a mark is expected.
        if (c.Exceeded) {
            EXPECT_EQ(mark.TotalField, c.Field);
            EXPECT_STREQ(mark.Excess.Text, c.Excess);
        }
    }
}

// MarkLimit must come after ColourPopupFields, which gives field 42 its ordinary colour and would
// wipe out the mark if it ran last.
TEST(PopupFields, ColouringGivesEveryValueFieldItsColourAndMarksTheLimit) {
    fake::Reset();
    AppState s{};
    s.TotalIn = 101 * MB;
    ColourPopupFields(); // limit off: nothing marked
    MarkLimit(s);
    EXPECT_EQ(Control(30).TextColor, platform::Rgb(0, 0, 255));
    EXPECT_EQ(Control(40).TextColor, platform::Rgb(0, 0, 255));
    EXPECT_EQ(Control(32).TextColor, platform::Rgb(143, 4, 114));
    EXPECT_EQ(Control(38).TextColor, platform::Rgb(105, 4, 152));
    EXPECT_EQ(Control(42).TextColor, platform::Rgb(34, 92, 78));
    EXPECT_EQ(Control(46).TextColor, platform::Rgb(0, 120, 0));
    // Field 48 is in this list because its colour comes from MarkLimit, not from the general
    // colouring.
    for (int32_t label : {31, 33, 35, 37, 41, 43, 45, 47, 48})
        EXPECT_FALSE(Control(label).HasTextColor) << label;
    EXPECT_EQ(Control(48).TextWrites, 0u);

    // Clears the colours and write counts of the first pass, so the checks below cannot be met by
    // leftovers.
    fake::Reset();
    s.LimitEnabled = 1;
    s.LimitTrafficType = 1;
    s.LimitMB = 100;
    ColourPopupFields();
    MarkLimit(s);
    EXPECT_EQ(Control(42).TextColor, kOverLimitTotalColor);
    EXPECT_EQ(Control(48).TextColor, kOverLimitColor);
    EXPECT_STREQ(fake::ControlText(platform::kPopupWindow, 48), "1");
    EXPECT_EQ(Control(46).TextColor, platform::Rgb(0, 120, 0)); // not the counted total

    // Missing fields are skipped.
    fake::Reset();
    fake::g.Controls[platform::kPopupWindow][42].Exists = false;
    fake::g.Controls[platform::kPopupWindow][48].Exists = false;
    ColourPopupFields();
    MarkLimit(s);
    EXPECT_FALSE(Control(42).HasTextColor);
    EXPECT_EQ(Control(48).TextWrites, 0u);
}

} // namespace
