/*
 * Checks the conversion between byte counts and the decimal text of the popup, in both directions.
 * Each test feeds a table of inputs to one function and compares the exact result, with rows on
 * either side of the points where rounding, precision or range changes. The formatters do not
 * share a rounding rule, so one cannot stand in for another. Parsing is judged by its verdict and
 * by what it leaves in the output variable.
 */
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    int64_t Value;
    const char* Expected;
};

// The cap has to act on the 64-bit quotient before any narrowing: 2^32 + 5 megabytes keeps just 5
// in its low 32 bits. A negative count such as -1048577 divides to -1 and must be raised to 0.
TEST(NumberFormat, MegabytesTruncateAndStopAtTheLargestAFieldShows) {
    const Case cases[] = {
        {0, "0"},
        {1048575, "0"},
        {1048576, "1"},
        {14 * kBytesPerMB + 1048575, "14"},
        {-1048577, "0"}, // never negative
        {((int64_t{1} << 31) - 1) * kBytesPerMB, "2147483647"},
        {(int64_t{1} << 31) * kBytesPerMB, "2147483647"}, // once wrapped to negative
        {(int64_t{1} << 32) * kBytesPerMB + 5 * kBytesPerMB, "2147483647"}, // once "5"
        {INT64_MAX, "2147483647"},                                          // once "-1"
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatMB(c.Value).Text, c.Expected) << c.Value;
}

// Adding a half and truncating would fail here: 2560 / 1024 is 2.5 and must give 2, while 3584 /
// 1024 is 3.5 and gives 4.
TEST(NumberFormat, KilobytesRoundHalvesToEven) {
    const Case cases[] = {
        {0, "0"},    {511, "0"},        {512, "0"},  // 0.5 -> 0
        {513, "1"},  {1536, "2"},       {2560, "2"}, // 1.5 -> 2, 2.5 -> 2
        {3584, "4"}, {1048576, "1024"}, {4294967295, "4194304"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatKB(c.Value).Text, c.Expected) << c.Value;
}

// Decimals end just past 1024, and from there the value is truncated, so 2047 reads 1. Below that,
// 320 / 1024 is 0.3125 and must give 0.313, where rounding halves to even would give 0.312.
TEST(NumberFormat, SpeedHasThreeDecimalsUpTo1024AndWholeKBAbove) {
    const Case cases[] = {
        {101, "0.099"},  {512, "0.500"},
        {1000, "0.977"}, {1023, "0.999"},
        {1024, "1.000"}, {1025, "1"},
        {2047, "1"},     {2048, "2"},
        {192, "0.188"},  {320, "0.313"}, // exact halves round away from zero
        {0, "0.000"},    {10 * 1024 * 1024 + 5, "10240"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatSpeed(c.Value).Text, c.Expected) << c.Value;
}

// INT64_MIN has no positive counterpart in int64_t, so its digits cannot be had by simply negating
// it.
TEST(NumberFormat, DecimalCoversTheWholeRange) {
    EXPECT_STREQ(FormatDecimal(INT64_MIN).Text, "-9223372036854775808");
    EXPECT_STREQ(FormatDecimal(INT64_MAX).Text, "9223372036854775807");
    EXPECT_STREQ(FormatDecimal(-46).Text, "-46");
}

// A space counts as a group separator only singly and before exactly three digits. The upper limit
// takes the fraction into account: 2147483647,0 passes but 2147483647,01 does not.
TEST(NumberFormat, TypedMegabytesTakeADecimalCommaOrPoint) {
    constexpr int64_t MB = 1048576;
    constexpr MegabytesRead kFigure = MegabytesRead::Figure, kNone = MegabytesRead::NotAFigure,
                            kLarge = MegabytesRead::TooLarge;
    // The \xA0 literal is split in two because a hex escape would otherwise take in the digits 500
    // after it.
    const struct {
        const char* Text;
        MegabytesRead Read;
        int64_t Bytes;
    } cases[] = {
        {"1500", kFigure, 1500 * MB},
        {"1500,5", kFigure, 1500 * MB + MB / 2},
        {" 12.25 ", kFigure, 12 * MB + MB / 4},
        {"0,1", kFigure, 104858}, // to the nearest byte
        {",5", kFigure, MB / 2},
        {"7,", kFigure, 7 * MB},
        {"0,0000001", kFigure, 0},
        // digit groups apart, as operators' pages print them
        {"1 500,5", kFigure, 1500 * MB + MB / 2},
        {"1\xA0"
         "500.5",
         kFigure, 1500 * MB + MB / 2},
        {"12 345 678", kFigure, 12345678 * MB},
        {"2 147 483 647", kFigure, 2147483647 * MB},
        {"2147483647,0", kFigure, 2147483647 * MB},
        {"2147483647,01", kLarge, 0}, // more than the popup shows
        {"2147483648", kLarge, 0},
        {"999999999999", kLarge, 0},
        {"", kNone, 0},
        {" ", kNone, 0},
        {",", kNone, 0},
        {"-5", kNone, 0},
        {"1 50", kNone, 0},
        {"1500 5", kNone, 0},
        {"1  500", kNone, 0},
        {"1 500 ,5", kNone, 0},
        {"1 5000", kNone, 0},
        {"12,5,1", kNone, 0},
        {"12 Мб", kNone, 0},
        {"1?500", kNone, 0}, // what an unknown character is read as
    };
    for (const auto& c : cases) {
        // No row expects -1 from a figure, so finding it afterwards proves that a rejected text
        // left the output untouched.
        int64_t bytes = -1;
        EXPECT_EQ(ParseMegabytes(c.Text, &bytes), c.Read) << '"' << c.Text << '"';
        EXPECT_EQ(bytes, c.Read == kFigure ? c.Bytes : -1) << '"' << c.Text << '"';
    }
}

} // namespace
