// The daily history's own rules: calendar days, history.csv's text, billing
// periods and the forecast.

#include "history/calendar.h"
#include "history/chart_geometry.h"
#include "history/day_history.h"
#include "history/export_text.h"
#include "history/forecast.h"
#include "history/history_text.h"
#include "history/periods.h"
#include "history/statistics_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Lets the cases below be written as dates while the code under test works in plain day numbers.
// Day 0 is 1 January 1970, so subtracting two results gives the days between them, and a span's
// length with both ends counted is the difference plus one.
int32_t D(int32_t y, int32_t m, int32_t d) {
    return DayNumber(CivilDate{y, m, d});
}

// Copies the text into a string of its own, so nothing refers to the temporary that FormatDayIso
// returns. Comparing dates through it also makes a failed check print dates instead of day
// numbers.
std::string Iso(int32_t day) {
    return FormatDayIso(day).Text;
}

struct Parsed {
    std::vector<DayTraffic> Days;
    int32_t Skipped;
    // Holds only the day, in and out, which is enough for lines of three fields. A check on the
    // free bytes or the correction has to read Days instead.
    std::vector<std::string> Kept; // the days as "date in out"
};

// The text fed in pieces of `piece` bytes, as a file is read.
Parsed Parse(const std::string& text, size_t piece = 7) {
    // One reader takes the whole text over many Feed calls, so a line, a field or a line end cut
    // between two pieces has to come out as if it had never been cut.
    HistoryReader reader;
    // The last piece is whatever remains: 25 bytes in pieces of 7 go as 7, 7, 7 and 4. A piece of
    // 0 must not be passed, since the position would never move.
    for (size_t at = 0; at < text.size(); at += piece)
        reader.Feed(text.data() + at, std::min(piece, text.size() - at));
    // A last line without a line end is known to be complete only here. The days and the skipped
    // count are therefore read after this call and not before it.
    reader.Finish();
    Parsed p{{}, reader.Skipped, {}};
    for (int32_t i = 0; i < reader.Days.Count; ++i) {
        const DayTraffic& d = reader.Days.Days[i];
        p.Days.push_back(d);
        p.Kept.push_back(Iso(d.Day) + " " + std::to_string(d.In) + " " + std::to_string(d.Out));
    }
    return p;
}

// Builds the text of a whole file under the plain three-column header, so it suits days without
// free bytes or a correction. Each formatted line brings its own CR LF.
std::string Format(const std::vector<DayTraffic>& days) {
    std::string text = std::string(kHistoryHeader) + "\r\n";
    // One buffer serves every line. FormatHistoryLine fills it and returns the length before
    // append copies that many bytes, so the text needs no terminating zero.
    char line[kMaxHistoryLineLength];
    for (const DayTraffic& d : days)
        text.append(line, FormatHistoryLine(d, line));
    return text;
}

// Differences across the end of February show the leap year rule: 2024 has a 29th, 2100 is
// divisible by 100 but not by 400 and has none, and 2000 is divisible by 400 and has one.
TEST(Calendar, DayNumbersRunThroughMonthsAndLeapYears) {
    EXPECT_EQ(D(1970, 1, 1), 0);
    EXPECT_EQ(D(2024, 3, 1) - D(2024, 2, 28), 2); // leap year
    EXPECT_EQ(D(2100, 3, 1) - D(2100, 2, 28), 1); // not one
    EXPECT_EQ(D(2000, 3, 1) - D(2000, 2, 28), 2); // a leap year again
    // A step of 37 days is longer than a month, so the day of the month shifts by 6 to 9 each time
    // and the samples spread over all parts of the months. Turning a number into a date and back
    // must return the same number.
    for (int32_t day = D(1970, 1, 1); day <= D(2199, 12, 31); day += 37) {
        const CivilDate c = DateOfDay(day);
        ASSERT_EQ(DayNumber(c), day);
        ASSERT_TRUE(IsHistoryDate(c));
    }
    EXPECT_EQ(std::string(FormatDayDotted(D(2027, 3, 5)).Text), "05.03.2027");
    EXPECT_EQ(Iso(D(2027, 3, 5)), "2027-03-05");
    // A day its month lacks, a month past 12, and the day just before day number 0. Negative day
    // numbers stay free this way for -1, which the tests below pass for "no day".
    EXPECT_FALSE(IsHistoryDate({2027, 2, 29}));
    EXPECT_FALSE(IsHistoryDate({2027, 13, 1}));
    EXPECT_FALSE(IsHistoryDate({1969, 12, 31}));
}

// Writing, reading and writing again must give the same bytes. The days cross a year's end and
// include zero counts and 9223372036854775807, the largest value of int64_t, which must be read
// without being taken for an overflow.
TEST(HistoryText, DaysWrittenAreReadBackByteForByte) {
    const std::vector<DayTraffic> days = {
        {D(2026, 12, 30), 0, 5},
        {D(2026, 12, 31), 9223372036854775807, 1048576},
        {D(2027, 1, 1), 123, 0},
    };
    const std::string text = Format(days);
    EXPECT_EQ(text, "date,in_bytes,out_bytes\r\n"
                    "2026-12-30,0,5\r\n"
                    "2026-12-31,9223372036854775807,1048576\r\n"
                    "2027-01-01,123,0\r\n");
    const Parsed p = Parse(text);
    EXPECT_EQ(p.Skipped, 0);
    // Stops here if a day was lost, before the days are formatted again, so that the failure names
    // the count and not a long difference between two texts.
    ASSERT_EQ(p.Days.size(), 3u);
    EXPECT_EQ(Format(p.Days), text);
}

TEST(HistoryText, DamagedLinesAreSkippedAndTheRestKept) {
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Days; // what is kept, "date in out"
        int32_t Skipped;
    };
    const std::string h = "date,in_bytes,out_bytes\r\n";
    // A header in the first line and blank lines are not counted as skipped, and neither is a day
    // that appears twice: its counts are added, 1 + 10 = 11 and 1 + 20 = 21. A line with 100,000
    // digits counts as one skipped line and must not swallow the good line after it. The string
    // with the NUL byte gives its length of 17, because a string built from the bare literal would
    // end at that byte.
    const Case cases[] = {
        {"no header",
         "2027-01-02,1,2\r\n2027-01-03,3,4\r\n",
         {"2027-01-02 1 2", "2027-01-03 3 4"},
         0},
        {"LF line ends, no end on the last",
         h + "2027-01-02,1,2\n2027-01-03,3,4",
         {"2027-01-02 1 2", "2027-01-03 3 4"},
         0},
        {"blank lines", h + "\r\n2027-01-02,1,2\r\n\r\n", {"2027-01-02 1 2"}, 0},
        {"damaged lines",
         h + "2027-01-02,1,2\r\n"
             "garbage\r\n"
             "2027-02-30,1,1\r\n"   // no such day
             "2027-01-04,-1,1\r\n"  // a negative count
             "2027-01-05,1\r\n"     // a column short
             "2027-01-06,1,2,3\r\n" // a column more
             "2027-01-07,1x,2\r\n"
             "2027-01-08,99999999999999999999,1\r\n" // above 64 bits
             "2027-1-09,1,2\r\n"
             "date,in_bytes,out_bytes\r\n" // a header not in the first line
             "2027-01-10,5,6\r\n",
         {"2027-01-02 1 2", "2027-01-10 5 6"},
         9},
        {"a line far too long",
         h + std::string(100000, '7') + "\r\n2027-01-02,1,2\r\n",
         {"2027-01-02 1 2"},
         1},
        {"days out of order and twice",
         h + "2027-01-05,1,1\r\n2027-01-02,2,2\r\n2027-01-05,10,20\r\n",
         {"2027-01-02 2 2", "2027-01-05 11 21"},
         0},
        {"a day in dotted form, in a column of its own",
         h + "05.01.2027,1,2\r\n2027.01.06,1,2\r\n5.1.2027,1,2\r\n",
         {"2027-01-05 1 2"},
         2},
        {"a NUL byte",
         h + std::string("2027-01-02,1\0,2\r\n", 17) + "2027-01-03,1,2\r\n",
         {"2027-01-03 1 2"},
         1},
    };
    for (const Case& c : cases) {
        // Pieces of 1 put a cut between all bytes and pieces of 7 cut inside fields. Pieces of
        // 4096 hold each text whole except the one with the overlong line, whose 100,043 bytes
        // take 25 pieces. The result must not depend on the piece size.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
            const Parsed p = Parse(c.Text, piece);
            EXPECT_EQ(p.Kept, c.Days) << c.Name << ", pieces of " << piece;
            EXPECT_EQ(p.Skipped, c.Skipped) << c.Name;
        }
    }
}

// Each text is another spelling of the same two days, so one expected list serves all the cases
// and nothing may be counted as skipped.
TEST(HistoryText, WhatSpreadsheetsAndEditorsSaveIsReadAsItsDays) {
    const std::vector<std::string> days = {"2027-01-02 1 2", "2027-01-03 30 40"};
    struct Case {
        const char* Name;
        std::string Text;
    };
    // The Russian headers must pass as headers too, so the reader cannot go by the English column
    // names alone. The byte order mark stands in a literal of its own because a hex escape takes
    // in all hex digits after it: "\xBF" directly followed by "date" would swallow "da". The last
    // case mixes CR, CR LF and LF line ends within one text.
    const Case cases[] = {
        {"CR LF", "date,in_bytes,out_bytes\r\n2027-01-02,1,2\r\n2027-01-03,30,40\r\n"},
        {"LF", "date,in_bytes,out_bytes\n2027-01-02,1,2\n2027-01-03,30,40\n"},
        {"CR alone", "date,in_bytes,out_bytes\r2027-01-02,1,2\r2027-01-03,30,40\r"},
        {"\";\" between the fields",
         "date;in_bytes;out_bytes\r\n2027-01-02;1;2\r\n2027-01-03;30;40\r\n"},
        {"quoted fields", "\"date\",\"in_bytes\",\"out_bytes\"\r\n\"2027-01-02\",\"1\",\"2\"\r\n"
                          "\"2027-01-03\",\"30\",\"40\"\r\n"},
        {"spaces around the fields", "date, in_bytes, out_bytes\r\n 2027-01-02 , 1,\t2 \r\n"
                                     "2027-01-03, 30, 40\r\n"},
        {"a byte order mark", "\xEF\xBB\xBF"
                              "date,in_bytes,out_bytes\r\n2027-01-02,1,2\r\n2027-01-03,30,40"},
        {"a byte order mark, no header", "\xEF\xBB\xBF"
                                         "2027-01-02,1,2\r\n2027-01-03,30,40\r\n"},
        {"dates as DD.MM.YYYY",
         "Дата;Входящий;Исходящий\r\n02.01.2027;1;2\r\n03.01.2027;30;40\r\n"},
        {"all at once, as a Russian spreadsheet saves",
         "\xEF\xBB\xBF\"Дата\" ; \"Вход\" ; \"Выход\"\r\"02.01.2027\" ; \"1\" ; \"2\"\r\n"
         "03.01.2027 ;30; \"40\"\n\r\n"},
    };
    for (const Case& c : cases) {
        // Pieces of 1 and 2 bytes cut the three-byte order mark itself, so it has to be recognised
        // across Feed calls and not only at the start of a full buffer.
        for (size_t piece : {size_t{1}, size_t{2}, size_t{4096}}) {
            const Parsed p = Parse(c.Text, piece);
            EXPECT_EQ(p.Kept, days) << c.Name << ", pieces of " << piece;
            EXPECT_EQ(p.Skipped, 0) << c.Name << ", pieces of " << piece;
        }
    }
}

TEST(HistoryText, FreeHoursAndCorrectionsTakeThreeFieldsMoreAndOldLinesReadAsBefore) {
    // Written: only a day that needs them has the three fields more, and the
    // header then names them.
    DayHistory days;
    AppendDay(days, DayTraffic{D(2027, 1, 2), 1, 2});
    AppendDay(days, DayTraffic{D(2027, 1, 3), 30, 40, 5, 6, -7});
    AppendDay(days, DayTraffic{D(2027, 1, 4), 0, 0, 0, 0, 9223372036854775807});
    // The header depends on the whole list: one day with free bytes or a correction is enough for
    // the six names, while the plain days below it keep their short lines.
    std::string text = std::string(HistoryHeaderFor(days)) + "\r\n";
    char line[kMaxHistoryLineLength];
    for (int32_t i = 0; i < days.Count; ++i)
        text.append(line, FormatHistoryLine(days.Days[i], line));
    EXPECT_EQ(text, "date,in_bytes,out_bytes,free_in_bytes,free_out_bytes,correction_bytes\r\n"
                    "2027-01-02,1,2\r\n2027-01-03,30,40,5,6,-7\r\n"
                    "2027-01-04,0,0,0,0,9223372036854775807\r\n");
    // With the wide days gone the header must fall back to the three names, so a history that
    // never used the extra fields is written exactly as it was before they existed.
    ClearDayHistory(days);
    AppendDay(days, DayTraffic{D(2027, 1, 2), 1, 2});
    EXPECT_STREQ(HistoryHeaderFor(days), kHistoryHeader);
    ClearDayHistory(days);

    // Parsed::Kept leaves out the last three fields, so the days are spelled out here with all six
    // values. Old lines must show zeros for the fields they lack.
    const auto wide = [](const Parsed& p) {
        std::vector<std::string> w;
        for (const DayTraffic& d : p.Days)
            w.push_back(Iso(d.Day) + " " + std::to_string(d.In) + " " + std::to_string(d.Out) +
                        " " + std::to_string(d.FreeIn) + " " + std::to_string(d.FreeOut) + " " +
                        std::to_string(d.Correction));
        return w;
    };
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Days;
        int32_t Skipped;
    };
    // A line may have three, five or six fields, and only the sixth, the correction, may carry a
    // sign. Decimal commas are the trap: if "2027-01-03;7,5;3,2" were split at both characters it
    // would give five fields and pass for 7 in, 5 out, 3 and 2 free, so such a line must be
    // skipped whole. For a repeated day the corrections add up with their signs: -1 + 3 = 2.
    const Case cases[] = {
        {"as written",
         text,
         {"2027-01-02 1 2 0 0 0", "2027-01-03 30 40 5 6 -7",
          "2027-01-04 0 0 0 0 9223372036854775807"},
         0},
        {"old lines and wide ones mixed, as a spreadsheet saves them",
         "\"Дата\";\"Вх\";\"Исх\"\r02.01.2027;1;2\r\n\"03.01.2027\" ; 30;40; \"5\";6;\"-7\"\n",
         {"2027-01-02 1 2 0 0 0", "2027-01-03 30 40 5 6 -7"},
         0},
        {"five fields: free bytes without a correction",
         "2027-01-03,30,40,5,6\r\n",
         {"2027-01-03 30 40 5 6 0"},
         0},
        {"the same day twice adds every field",
         "2027-01-03,1,1,1,1,-1\r\n2027-01-03,1,1,1,1,3\r\n",
         {"2027-01-03 2 2 2 2 2"},
         0},
        {"megabytes with a decimal comma are no free bytes",
         "2027-01-03;7,5;3,2\r\n2027-01-03;7;3,2;1\r\n2027-01-04;1;1\r\n",
         {"2027-01-04 1 1 0 0 0"},
         2},
        {"four or seven fields, a signed free count, a lone sign",
         "2027-01-03,1,1,1\r\n2027-01-03,1,1,1,1,1,1\r\n2027-01-03,1,1,-1,1,0\r\n"
         "2027-01-03,1,1,1,1,-\r\n2027-01-04,1,1\r\n",
         {"2027-01-04 1 1 0 0 0"},
         4},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.Text, 3);
        EXPECT_EQ(wide(p), c.Days) << c.Name;
        EXPECT_EQ(p.Skipped, c.Skipped) << c.Name;
    }
}

TEST(HistoryText, AHugeTextKeepsOnlyItsDistinctDays) {
    // Two million lines over the same ten years, as a file appended to by
    // mistake again and again: memory stays with the 3,653 days.
    std::string text;
    // Ten years with the leap days of 2020 and 2024 make 10 * 365 + 2 = 3,652 distinct days, the
    // count expected below as last - first + 1.
    const int32_t first = D(2017, 1, 1), last = D(2026, 12, 31);
    char line[kMaxHistoryLineLength];
    int64_t lines = 0;
    // Each pass runs from the newest day back to the oldest, so the lines are out of order as well
    // as repeated. Two million lines are 547 whole passes and part of another, which is why the
    // inner loop checks the line count too.
    while (lines < 2000000) {
        for (int32_t day = last; day >= first && lines < 2000000; --day, ++lines)
            text.append(line, FormatHistoryLine(DayTraffic{day, 1, 2}, line));
    }
    HistoryReader reader;
    // The whole text, 16 bytes a line and so 32,000,000 bytes, goes in with a single call, which
    // leaves it to the reader to merge repeated days while it is still reading.
    reader.Feed(text.data(), text.size());
    reader.Finish();
    ASSERT_EQ(reader.Days.Count, last - first + 1);
    // The bound leaves ample room above 3,652 days but lies far below two million. A reader that
    // stored every line first and merged only at the end would exceed it.
    EXPECT_LE(reader.Days.Capacity, 262144);
    int64_t in = 0;
    for (int32_t i = 0; i < reader.Days.Count; ++i) {
        in += reader.Days.Days[i].In;
        // Strictly ascending, so the days are sorted and none is listed twice. The first entry has
        // no neighbour to compare with.
        if (i > 0) {
            ASSERT_LT(reader.Days.Days[i - 1].Day, reader.Days.Days[i].Day);
        }
    }
    // Every line carries 1 byte in, so the sum over the merged days must equal the number of
    // lines. A line lost or added twice in merging would show here.
    EXPECT_EQ(in, lines);
}

// AddDayTraffic is called with days in no order, and the list must stay sorted with one entry for
// each day. It returns the day the bytes were put under. The 2nd of January gets 10 + 30 = 40 in
// and 1 + 3 = 4 out.
TEST(DayHistory, TrafficGoesToItsOwnDayWhereverItStandsAndNoDayIsListedTwice) {
    DayHistory h;
    EXPECT_EQ(AddDayTraffic(h, D(2027, 1, 2), 10, 1), D(2027, 1, 2));
    EXPECT_EQ(AddDayTraffic(h, D(2027, 1, 5), 20, 2), D(2027, 1, 5)); // forward: a new day
    EXPECT_EQ(AddDayTraffic(h, D(2027, 1, 2), 30, 3), D(2027, 1, 2)); // back: to its own day
    EXPECT_EQ(AddDayTraffic(h, D(2027, 1, 3), 40, 4), D(2027, 1, 3)); // between: in its place
    EXPECT_EQ(AddDayTraffic(h, D(2000, 1, 1), 50, 5), D(2000, 1, 1)); // years back: first
    ASSERT_EQ(h.Count, 4);
    const std::vector<std::string> want = {"2000-01-01 50 5", "2027-01-02 40 4", "2027-01-03 40 4",
                                           "2027-01-05 20 2"};
    for (int32_t i = 0; i < h.Count; ++i)
        EXPECT_EQ(Iso(h.Days[i].Day) + " " + std::to_string(h.Days[i].In) + " " +
                      std::to_string(h.Days[i].Out),
                  want[static_cast<size_t>(i)]);
    // The day already holds 20 bytes, so adding the largest int64_t value would pass the top of
    // the range. The sum stops at INT64_MAX instead of wrapping round.
    AddDayTraffic(h, D(2027, 1, 5), INT64_MAX, 0); // held at the top, never negative
    EXPECT_EQ(h.Days[3].In, INT64_MAX);
    ClearDayHistory(h);
}

// Start is the first day of the period that holds Day, and Next is the first day of the one after
// it. A month too short for the start day begins its period on its own last day.
TEST(Periods, AStartDayPastAMonthsEndMeansItsLastDay) {
    struct Case {
        int32_t Day;
        uint8_t StartDay;
        int32_t Start, Next;
    };
    const Case cases[] = {
        // start day 31: February and April end before it
        {D(2027, 2, 27), 31, D(2027, 1, 31), D(2027, 2, 28)},
        {D(2027, 2, 28), 31, D(2027, 2, 28), D(2027, 3, 31)},
        {D(2028, 2, 29), 31, D(2028, 2, 29), D(2028, 3, 31)}, // a leap year
        {D(2027, 3, 30), 31, D(2027, 2, 28), D(2027, 3, 31)},
        {D(2027, 4, 30), 31, D(2027, 4, 30), D(2027, 5, 31)},
        {D(2027, 4, 29), 31, D(2027, 3, 31), D(2027, 4, 30)},
        {D(2027, 5, 31), 31, D(2027, 5, 31), D(2027, 6, 30)},
        {D(2027, 3, 29), 30, D(2027, 2, 28), D(2027, 3, 30)},
        // an ordinary day, across the year's end
        {D(2027, 1, 4), 5, D(2026, 12, 5), D(2027, 1, 5)},
        {D(2027, 1, 5), 5, D(2027, 1, 5), D(2027, 2, 5)},
        // off: the calendar month; a stored value above 31 is off too
        {D(2027, 2, 14), 0, D(2027, 2, 1), D(2027, 3, 1)},
        {D(2027, 2, 14), 200, D(2027, 2, 1), D(2027, 3, 1)},
    };
    for (const Case& c : cases) {
        // The start day is converted to int for the message because a uint8_t would be printed as
        // a character.
        EXPECT_EQ(Iso(PeriodStartOf(c.Day, c.StartDay)), Iso(c.Start))
            << Iso(c.Day) << " start day " << int(c.StartDay);
        // Goes on from the period's start, not from the day. With start day 31 a period that began
        // on 28 February must be followed by one from 31 March, so the step has to use the set
        // start day and not the 28 it was shortened to.
        EXPECT_EQ(Iso(NextPeriodStart(c.Start, c.StartDay)), Iso(c.Next))
            << Iso(c.Day) << " start day " << int(c.StartDay);
    }
}

// SeenStart is the start of the period last noticed. A new period counts as begun when today's
// period starts later than that, so three missed boundaries still give a single yes. With the
// clock set back to 20 November today's period starts on 15 November, before the one seen, and
// nothing is reported. With start day 0 the answer is no even after whole months.
TEST(Periods, ANewPeriodBeginsOnceHoweverManyBoundariesWentBy) {
    struct Case {
        const char* Name;
        int32_t SeenStart, Today;
        uint8_t StartDay;
        bool Began;
    };
    const Case cases[] = {
        {"the day before the start", D(2026, 12, 15), D(2027, 1, 14), 15, false},
        {"the start day", D(2026, 12, 15), D(2027, 1, 15), 15, true},
        {"off across one boundary", D(2026, 12, 15), D(2027, 1, 20), 15, true},
        {"off across three boundaries", D(2026, 10, 15), D(2027, 1, 20), 15, true},
        {"the clock set back", D(2026, 12, 15), D(2026, 11, 20), 15, false},
        {"periods off", D(2026, 12, 1), D(2027, 3, 1), 0, false},
        {"the 31st in February", D(2027, 1, 31), D(2027, 2, 28), 31, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewPeriodBegan(c.SeenStart, c.Today, c.StartDay), c.Began) << c.Name;
}

// The amounts are powers of two, so a period's sum tells exactly which days it took in: 4 + 8 = 12
// for the period from 10 November, and 1 + 2 = 3 for the one from 10 October, which still holds 9
// November.
TEST(Periods, TheListHoldsThePeriodsWithDaysAndTodaysNewestFirst) {
    DayHistory h;
    AddDayTraffic(h, D(2026, 10, 20), 1, 1);
    AddDayTraffic(h, D(2026, 11, 9), 2, 0);  // before the start day: October's period
    AddDayTraffic(h, D(2026, 11, 10), 4, 0); // November's first day
    AddDayTraffic(h, D(2026, 12, 9), 8, 0);
    PeriodSummary list[8];
    const int32_t n = ListPeriods(h, D(2027, 2, 11), 10, list, 8);
    ASSERT_EQ(n, 3); // February's period without traffic, then those with days; January has none
    EXPECT_EQ(Iso(list[0].Start), "2027-02-10");
    EXPECT_EQ(Iso(list[0].End), "2027-03-09");
    EXPECT_EQ(list[0].In, 0);
    EXPECT_EQ(Iso(list[1].Start), "2026-11-10");
    EXPECT_EQ(list[1].In, 12);
    EXPECT_EQ(Iso(list[2].Start), "2026-10-10");
    EXPECT_EQ(list[2].In, 3);
    EXPECT_EQ(list[2].Out, 1);
    // With start day 0 the periods are calendar months. February, December, November and October
    // would qualify, but the list has room for two, so the newest two are kept and the return
    // value is the number written.
    EXPECT_EQ(ListPeriods(h, D(2027, 2, 11), 0, list, 2), 2); // months, the oldest left off
    EXPECT_EQ(Iso(list[1].Start), "2026-12-01");
    EXPECT_EQ(CurrentPeriodIndex(list, 2, D(2027, 2, 11)), 0);

    // A day written on a clock set ahead, none today: today's period still
    // listed, between, and the current one; so too with the clock years back.
    AddDayTraffic(h, D(2027, 6, 1), 16, 0);
    // The day in June falls in the period from 10 May, which stands first as the newest whatever
    // today is. On 1 December 2026 today's period already has traffic and is not listed a second
    // time. On 1 January 2000 it is the oldest, so it comes last, with index 3.
    const struct {
        int32_t Today;
        std::vector<std::string> Starts;
        int32_t Current;
    } cases[] = {
        {D(2027, 2, 11), {"2027-05-10", "2027-02-10", "2026-11-10", "2026-10-10"}, 1},
        {D(2026, 12, 1), {"2027-05-10", "2026-11-10", "2026-10-10"}, 1},
        {D(2000, 1, 1), {"2027-05-10", "2026-11-10", "2026-10-10", "1999-12-10"}, 3},
    };
    for (const auto& c : cases) {
        const int32_t count = ListPeriods(h, c.Today, 10, list, 8);
        std::vector<std::string> starts;
        for (int32_t k = 0; k < count; ++k)
            starts.push_back(Iso(list[k].Start));
        EXPECT_EQ(starts, c.Starts) << Iso(c.Today);
        EXPECT_EQ(CurrentPeriodIndex(list, count, c.Today), c.Current) << Iso(c.Today);
    }
    ClearDayHistory(h);
}

// The period has 31 days and today is its fifth. At 30 MB a day, 150 of 450 MB are used, and 450 /
// 30 = 15 puts the end on the 15th day, 24 January. At 10 MB a day the limit would last 45 days,
// longer than the period. A rate of 0 must give an answer as well, without a division by it.
TEST(Forecast, TheDayTheLimitRunsOutAtThePeriodsOwnPace) {
    constexpr int64_t MB = 1048576;
    const int32_t start = D(2027, 1, 10), end = D(2027, 2, 9);
    struct Case {
        const char* Name;
        int64_t PerDayMB; // on each of the first five days
        uint8_t Enabled;
        int32_t LimitMB;
        ForecastKind Kind;
        std::string Text;
        int64_t LeftMB;
    };
    const Case cases[] = {
        {"no traffic yet", 0, 1, 450, ForecastKind::NotInPeriod,
         "До конца периода лимит не будет исчерпан", 450},
        {"at 30 MB a day 450 MB last to the 15th day", 30, 1, 450, ForecastKind::WithinPeriod,
         "Лимит будет исчерпан примерно 24.01.2027", 300},
        {"at 10 MB a day it lasts the period", 10, 1, 450, ForecastKind::NotInPeriod,
         "До конца периода лимит не будет исчерпан", 400},
        {"already over the limit", 100, 1, 450, ForecastKind::Exhausted, "Лимит уже исчерпан", 0},
        {"limit off", 100, 0, 450, ForecastKind::NoLimit, "Лимит трафика не задан", 0},
    };
    for (const Case& c : cases) {
        // The arguments are the bytes used, the first day counted, the last day of the period and
        // today. Today is counted on both sides: it is the fifth day used and also the first of
        // the 27 days left.
        const Forecast f =
            ForecastPeriod(5 * c.PerDayMB * MB, start, end, start + 4, c.Enabled, c.LimitMB);
        char text[96];
        ForecastText(f, text);
        EXPECT_EQ(f.Kind, c.Kind) << c.Name;
        EXPECT_EQ(std::string(text), c.Text) << c.Name;
        EXPECT_EQ(f.Left / MB, c.LeftMB) << c.Name;
        EXPECT_EQ(f.DaysLeft, 27) << c.Name; // the 14th to the 9th of February
        EXPECT_EQ(f.CountedDays, 5) << c.Name;
        EXPECT_EQ(f.PerDay, c.PerDayMB * MB) << c.Name;
    }
}

// A day's line as a Russian spreadsheet reads it: ";" apart, megabytes to
// hundredths with a decimal comma, "Всего" the day's in and out rounded
// once, the free hours' bytes and the correction (signed) apart, and the
// part of a reset's day it holds.
TEST(Export, ADaysLineInARussianSpreadsheetsLayout) {
    constexpr int64_t MB = 1048576;
    // The columns of Line are in, out, total, free in, free out, correction and note, and the
    // note's column stays, empty, when there is none. In the second case 12.25 MB and just under
    // 0.01 MB give 12,26. In the fifth the hundredths round up into the whole part, 1234.995 to
    // 1235,00. Two counts of INT64_MAX give a total held at INT64_MAX, which therefore reads the
    // same as either count.
    const struct {
        DayTraffic Day;
        SpreadsheetNote Note;
        std::string Line;
    } cases[] = {
        {{0, 0, 0}, SpreadsheetNote::None, "0,00;0,00;0,00;0,00;0,00;0,00;"},
        {{0, 12 * MB + MB / 4, MB / 100},
         SpreadsheetNote::None,
         "12,25;0,01;12,26;0,00;0,00;0,00;"},
        // each under a half, the total over it
        {{0, MB * 5 / 1000, MB * 5 / 1000},
         SpreadsheetNote::None,
         "0,00;0,00;0,01;0,00;0,00;0,00;"},
        {{0, MB - 1, 1}, SpreadsheetNote::None, "1,00;0,00;1,00;0,00;0,00;0,00;"},
        {{0, MB * 1234 + MB * 995 / 1000 + 1, 0},
         SpreadsheetNote::None,
         "1235,00;0,00;1235,00;0,00;0,00;0,00;"},
        {{0, INT64_MAX, INT64_MAX},
         SpreadsheetNote::None,
         "8796093022208,00;8796093022208,00;8796093022208,00;0,00;0,00;0,00;"},
        // a night of free traffic alone, which "Всего" does not count
        {{0, 0, 0, 200 * MB, 10 * MB}, SpreadsheetNote::None, "0,00;0,00;0,00;200,00;10,00;0,00;"},
        // a correction larger than the day's traffic, below zero
        {{0, MB, MB, 0, 0, -5 * MB - MB / 2},
         SpreadsheetNote::None,
         "1,00;1,00;2,00;0,00;0,00;-5,50;"},
        {{0, 0, 0, 0, 0, 3 * MB},
         SpreadsheetNote::BeforeReset,
         "0,00;0,00;0,00;0,00;0,00;3,00;до сброса счётчиков"},
        {{0, MB / 2, 0},
         SpreadsheetNote::AfterReset,
         "0,50;0,00;0,50;0,00;0,00;0,00;после сброса счётчиков"},
    };
    for (const auto& c : cases) {
        char line[kMaxSpreadsheetLineLength];
        DayTraffic day = c.Day;
        // The cases leave the day at 0 because all of them share one date, filled in here. Only
        // the part after the date differs.
        day.Day = D(2026, 12, 25);
        const size_t n = FormatSpreadsheetLine(day, line, c.Note);
        EXPECT_LE(n, sizeof line);
        EXPECT_EQ(std::string(line, n), "25.12.2026;" + c.Line + "\r\n");
    }
    // The longest line there is fits.
    char line[kMaxSpreadsheetLineLength];
    // Every figure has the greatest number of digits, the correction has a sign as well, and the
    // note is the longer of the two. INT64_MIN + 1 is the lowest value whose magnitude still fits
    // in int64_t.
    const DayTraffic top{D(2026, 12, 25), INT64_MAX, INT64_MAX,
                         INT64_MAX,       INT64_MAX, INT64_MIN + 1};
    EXPECT_LE(FormatSpreadsheetLine(top, line, SpreadsheetNote::AfterReset), sizeof line);
}

// A period's line says when the counters were reset by hand within it.
TEST(Periods, APeriodsLineNamesTheResetWithinIt) {
    const PeriodSummary p{D(2026, 12, 1), D(2026, 12, 31), 3 * 1048576, 1048576, 0, 0};
    const struct {
        int32_t ResetDay;
        std::string Note;
    } cases[] = {{D(2026, 12, 24), "сброс 24.12"},
                 {D(2026, 12, 1), "сброс 01.12"},
                 {D(2026, 12, 31), "сброс 31.12"},
                 {D(2026, 11, 30), ""},
                 {D(2027, 1, 1), ""},
                 {-1, ""}};
    for (const auto& c : cases) {
        const PeriodColumns columns = PeriodLineColumns(p, c.ResetDay);
        EXPECT_EQ(std::string(columns.Note), c.Note) << c.ResetDay;
        // The reset only adds a note. The total stays 3 MB + 1 MB, wherever the reset falls.
        EXPECT_EQ(std::string(columns.Total), "4,0 Мб");
    }
    // A date kept as one number, such as 20261224, must turn back into the same day. A number that
    // is no date, like a 32nd of December or a 30th of February, gives -1, the same value
    // PeriodLineColumns takes as no reset.
    EXPECT_EQ(DayOfYmd(YmdOfDay(D(2026, 12, 24))), D(2026, 12, 24));
    for (int32_t bad : {0, -5, 20261232, 20260230, 99999999})
        EXPECT_EQ(DayOfYmd(bad), -1) << bad;
}

// The average counts from the first day the counters count: a new install
// mid-period does not spread its first day over the days before it.
TEST(Forecast, TheAverageCountsFromTheFirstDayCounted) {
    constexpr int64_t MB = 1048576;
    const int32_t start = D(2026, 12, 1), end = D(2026, 12, 31), today = D(2026, 12, 25);
    struct Case {
        const char* Name;
        int32_t HistoryFirst; // -1: an empty history
        int32_t ResetDay;
        int64_t Used;
        int32_t LimitMB;
        int32_t First;
        std::string PerDay, Forecast;
    };
    // Installed on the 23rd, the 25th is the third day counted: 37.25 MB / 3 is 12,4 as shown.
    // Eight days at that pace use 99.3 of 100 MB, so the limit ends on the ninth day, 31 December.
    // With today as the only day counted the average is still shown, but no date is forecast from
    // a single unfinished day.
    const Case cases[] = {
        {"installed today, 9 MB used", today, -1, 9 * MB, 10, today,
         "В среднем за день (1 дн.): 9,0 Мб", "Прогноз будет после первого полного дня"},
        {"installed on the 23rd", D(2026, 12, 23), -1, 37 * MB + MB / 4, 100, D(2026, 12, 23),
         "В среднем за день (3 дн.): 12,4 Мб", "Лимит будет исчерпан примерно 31.12.2026"},
        {"the history holds the whole period", D(2026, 10, 5), -1, 250 * MB, 400, start,
         "В среднем за день (25 дн.): 10,0 Мб", "До конца периода лимит не будет исчерпан"},
        {"an empty history", -1, -1, 0, 400, today, "В среднем за день (1 дн.): 0,0 Мб",
         "Прогноз будет после первого полного дня"},
        {"reset by hand on the 20th", D(2026, 10, 5), D(2026, 12, 20), 60 * MB, 400,
         D(2026, 12, 20), "В среднем за день (6 дн.): 10,0 Мб",
         "До конца периода лимит не будет исчерпан"},
        {"reset before the period", D(2026, 10, 5), D(2026, 11, 20), 250 * MB, 400, start,
         "В среднем за день (25 дн.): 10,0 Мб", "До конца периода лимит не будет исчерпан"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DayHistory h;
        // A negative HistoryFirst leaves the history empty. Otherwise only the days matter here,
        // since the bytes used are handed to ForecastPeriod separately; the 1 MB amounts just make
        // the entries exist.
        if (c.HistoryFirst >= 0) {
            AddDayTraffic(h, c.HistoryFirst, MB, 0);
            AddDayTraffic(h, today, MB, 0);
        }
        // The result takes the place of the period's start in the forecast below, and that is how
        // the number of days averaged over shrinks to the days really counted.
        const int32_t first = AverageFirstDay(h, start, c.ResetDay, today);
        EXPECT_EQ(Iso(first), Iso(c.First));
        const SummaryText t =
            ForecastSummary(ForecastPeriod(c.Used, first, end, today, 1, c.LimitMB));
        EXPECT_EQ(std::string(t.PerDay), c.PerDay);
        EXPECT_EQ(std::string(t.Forecast), c.Forecast);
        ClearDayHistory(h);
    }
}

// The summary's figures by one rule (a tenth below 100 Мб, whole above,
// truncated): what is left is the limit less the used figure as shown, so
// the two lines add up to the limit on the screen, over it too, and today's
// share of it never reads 0 while something is left.
TEST(Forecast, TheSummarysFiguresAddUpToTheLimitAsShown) {
    constexpr int64_t MB = 1048576;
    const int32_t start = D(2026, 12, 1), end = D(2026, 12, 31); // today start + 3: 28 days left
    struct Case {
        int64_t Used;
        int32_t LimitMB; // 0: no limit
        const char *UsedText, *Left, *Today;
        const char* Unit = " Мб"; // the summary's, by the limit or what is used
    };
    // 4.26 MB is shown as 4,2, so 5,8 is left of 10, although the exact rest would read 5,7.
    // Today's share is what is left over 28 days: 49,5 / 28 gives 1,7. A limit or a use of 10,000
    // MB or more switches the whole summary to units of 1024 MB: 12000 MB reads 11,7 and a limit
    // of 9999 MB counts as 9,7, so the excess is 2,0.
    const Case cases[] = {
        {4 * MB + MB * 26 / 100, 10, "4,2", "Осталось: 5,8", "0,2"},
        {MB * 996 / 100, 10, "9,9", "Осталось: 0,1", "0,1"}, // a tenth over 28 days: not 0
        {10 * MB, 10, "10,0", "Осталось: 0,0", "0,0"},
        {11 * MB - 1, 10, "10,9", "Сверх лимита: 0,9", "0,0"},
        {18 * MB + MB / 2, 10, "18,5", "Сверх лимита: 8,5", "0,0"},
        {50 * MB + MB / 2, 100, "50,5", "Осталось: 49,5", "1,7"}, // the operator's "50,5"
        {95 * MB + MB * 3 / 10 + 1, 1000, "95,3", "Осталось: 904,7", "32,3"},
        {350 * MB + MB / 2, 450, "350", "Осталось: 100", "3"},
        {0, 450, "0,0", "Осталось: 450,0", "16,0"},
        {1500 * MB, 1000000, "1,4", "Осталось: 975,1", "34,8", " Гб"},
        {5000000 * MB, 1000000, "4882,8", "Сверх лимита: 3906,3", "0,0", " Гб"},
        {9999 * MB, 9999, "9999", "Осталось: 0", "0"},
        {12000 * MB, 9999, "11,7", "Сверх лимита: 2,0", "0,0", " Гб"},
        {5000 * MB, 102400, "4,8", "Осталось: 95,2", "3,4", " Гб"},
        {5 * MB, 0, "5,0", "Осталось: —", nullptr},
    };
    // Turns a shown figure into whole tenths so that the sums below are exact: "4,2" becomes 42
    // and "350" becomes 3500. A figure has one digit after the comma or no comma at all.
    const auto tenths = [](const std::string& figure) {
        const size_t comma = figure.find(',');
        return comma == std::string::npos
                   ? std::stoll(figure) * 10
                   : std::stoll(figure.substr(0, comma)) * 10 + (figure[comma + 1] - '0');
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Used);
        const Forecast f =
            ForecastPeriod(c.Used, start, end, start + 3, c.LimitMB > 0 ? 1 : 0, c.LimitMB);
        const SummaryText t = ForecastSummary(f);
        EXPECT_EQ(std::string(t.Used), std::string("Использовано: ") + c.UsedText + c.Unit);
        const std::string left = std::string(t.Left);
        EXPECT_EQ(left, std::string(c.Left) + (c.LimitMB > 0 ? c.Unit : ""));
        char today[64];
        TodayAllowanceText(f, today);
        EXPECT_EQ(std::string(today),
                  c.Today != nullptr ? std::string("Сегодня можно ещё: ") + c.Today + c.Unit : "");
        // Without a limit the line has a dash in place of a figure, so there is nothing to add up.
        if (c.LimitMB == 0)
            continue;
        // The figure stands between the colon and the unit. Reading it back from the text, rather
        // than from the forecast, checks what the user sees.
        const size_t colon = left.find(": ");
        const int64_t shown = tenths(left.substr(colon + 2, left.size() - colon - 2 - 3));
        const bool over = left.rfind("Сверх", 0) == 0;
        const bool gb = std::string(c.Unit) == " Гб";
        // Used plus left, or used less the excess, must give the limit in tenths, cut down like
        // the figures. For 1000000 MB that is 10000000 / 1024 = 9765 tenths: 14 + 9751 below the
        // limit, and 48828 - 39063 above it.
        EXPECT_EQ(tenths(c.UsedText) + (over ? -shown : shown),
                  int64_t{c.LimitMB} * 10 / (gb ? 1024 : 1));
    }
    // The average by the same rule.
    const Forecast f = ForecastPeriod(400 * MB, start, end, start + 3, 1, 1000);
    EXPECT_STREQ(ForecastSummary(f).PerDay, "В среднем за день (4 дн.): 100 Мб");
}

} // namespace

namespace {

// The scale is the smallest such step that is not below the largest value: exactly 1 MB stays at 1
// MB and one byte more goes to 2 MB. An empty chart still gets 1 MB, so heights are never divided
// by zero. For INT64_MAX the next step would not fit in the type, and the scale stops at that
// value.
TEST(Chart, ScalesAreOneTwoOrFiveTimesAPowerOfTenMegabytes) {
    constexpr int64_t MB = 1048576;
    const struct {
        int64_t Largest, Scale;
    } cases[] = {
        {0, MB},
        {MB, MB},
        {MB + 1, 2 * MB},
        {2 * MB + 1, 5 * MB},
        {5 * MB + 1, 10 * MB},
        {449 * MB, 500 * MB},
        {501 * MB, 1000 * MB},
        {INT64_MAX, INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChartScale(c.Largest), c.Scale) << c.Largest;
}

// Every gridline stands at a round value that its label shows exactly, on
// every scale there is: a 1 MB axis reads 0,0 0,2 0,4 0,6 0,8 1,0.
TEST(Chart, GridlinesStandAtValuesTheirLabelsShowExactly) {
    constexpr int64_t MB = 1048576;
    char text[24];
    std::string labels;
    for (int32_t line = 0; line <= kChartGridSteps; ++line) {
        ChartGridLabel(ChartScale(MB), line, text);
        labels += std::string(text) + " ";
    }
    EXPECT_EQ(labels, "0,0 0,2 0,4 0,6 0,8 1,0 ");
    // Each value is about one and a half times the last, less than the smallest jump between two
    // scales, which is a factor of 2, so no scale in the range is passed over.
    for (int64_t largest = MB; largest <= 50000 * MB; largest = largest * 3 / 2) {
        const int64_t scale = ChartScale(largest);
        for (int32_t line = 0; line <= kChartGridSteps; ++line) {
            ChartGridLabel(scale, line, text);
            std::string label = text;
            // Brings both kinds of label to tenths: "0,2" loses its comma and reads as 2, while
            // "10" gets a zero and reads as 100. On the 1 MB scale the first line is then 2 * MB
            // on both sides of the check.
            const size_t comma = label.find(',');
            if (comma != std::string::npos)
                label.erase(comma, 1);
            else
                label += "0";
            // The label in tenths of a megabyte is the gridline's value.
            EXPECT_EQ(std::stoll(label) * MB, scale * line * 10 / kChartGridSteps)
                << scale / MB << " MB, line " << line << ": " << text;
        }
    }
}

// The plot runs from x 10 to 290 and y 0 to 100, so each of the 28 days has a slot 10 wide and its
// bar keeps 1 free at either side. Y grows downwards: 100 is the base and 0 the full height.
TEST(Chart, BarsFillTheirDaysSlotsAndTheLineEndsWithTheLastShownDay) {
    DayHistory h;
    const int32_t start = DayNumber(CivilDate{2027, 2, 1});
    AddDayTraffic(h, start, 1048576, 0);
    AddDayTraffic(h, start + 27, 0, 1048576);
    // The line stops at the day start + 13, but the bars cover the whole period. The second
    // megabyte, on the last day, therefore shows as a bar and stays out of the line's total and
    // its scale.
    const ChartGeometry g = LayOutChart(h, start, start + 27, start + 13, 0, 10, 0, 290, 100);
    ASSERT_EQ(g.DayCount, 28);
    EXPECT_FALSE(g.HasLimit);
    EXPECT_EQ(g.PointCount, 15); // the corner and 14 days
    for (int32_t d = 0; d < 28; ++d) {
        EXPECT_EQ(g.Bars[d].Left, 10 + d * 10 + 1) << d;
        EXPECT_EQ(g.Bars[d].Right, 10 + d * 10 + 9) << d;
    }
    EXPECT_EQ(g.Bars[0].InTop, 0);   // 1 MB on a scale of 1 MB: the full height
    EXPECT_EQ(g.Bars[1].InTop, 100); // nothing
    EXPECT_EQ(g.Bars[27].InTop, 100);
    EXPECT_EQ(g.Bars[27].OutTop, 0);
    // The first point is the corner at x 10, and each day's point stands at the right edge of its
    // slot: 10 + 14 * 10 = 150.
    EXPECT_EQ(g.Points[14].X, 150);
    EXPECT_EQ(g.Points[14].Y, 0); // the period's 1 MB so far, on its scale of 1 MB
    ClearDayHistory(h);
}

// On a 100-high plot with a 5 MB scale each megabyte is 20 high. The first day's parts are
// stacked, so their tops are 80 after 1 MB in, 60 after 1 MB out and 20 after 2 MB free. Free
// bytes raise the day's scale but not the line.
TEST(Chart, FreeBytesStandOnTopOfTheBarAndTheLineIsTheBilledTotal) {
    constexpr int64_t MB = 1048576;
    DayHistory h;
    const int32_t start = DayNumber(CivilDate{2027, 2, 1});
    AddDayBytes(h, DayTraffic{start, MB, MB, 2 * MB, 0, 0});     // 2 billed, 2 free
    AddDayBytes(h, DayTraffic{start + 1, MB, 0, 0, 0, 2 * MB});  // 1 and a correction of 2
    AddDayBytes(h, DayTraffic{start + 2, 0, 0, 0, 0, -10 * MB}); // no total below 0
    const ChartGeometry g = LayOutChart(h, start, start + 27, start + 1, 0, 10, 0, 290, 100);
    EXPECT_TRUE(g.HasFree);
    EXPECT_EQ(g.DayScale, 5 * MB); // the 4 MB bar with its free bytes
    EXPECT_EQ(g.Bars[0].InTop, 80);
    EXPECT_EQ(g.Bars[0].OutTop, 60);
    EXPECT_EQ(g.Bars[0].FreeTop, 20);
    EXPECT_EQ(g.Bars[1].FreeTop, g.Bars[1].OutTop); // none that day
    EXPECT_EQ(g.PeriodScale, 5 * MB);
    EXPECT_EQ(g.Points[2].Y, 0); // 2 + 1 + 2 MB billed by the 2nd day: its scale's top
    ClearDayHistory(h);
    AddDayTraffic(h, start, MB, 0);
    // The same history object is used again with plain traffic only, so HasFree must come from the
    // days laid out now and not from the earlier ones.
    EXPECT_FALSE(LayOutChart(h, start, start + 27, start, 0, 10, 0, 290, 100).HasFree);
    ClearDayHistory(h);
}

// The period has 20 MB in and 10 MB out, and the total is that sum plus the correction, held at 0
// when it would be negative. The note gives the correction itself with its sign, in megabytes even
// where the total has moved to the larger unit: 10030 MB reads as 9,7.
TEST(StatisticsText, APeriodsLineTellsItsCorrectionAndTheSummaryItsFreeBytes) {
    constexpr int64_t MB = 1048576;
    const struct {
        int64_t Correction;
        int32_t ResetDay;
        const char* Total;
        const char* Note;
    } cases[] = {
        {0, -1, "30,0 Мб", ""},
        {5 * MB + MB / 2, -1, "35,5 Мб", "попр. +5,5"},
        {-120 * MB, -1, "0,0 Мб", "попр. -120"}, // never below 0
        {-10 * MB, 3, "20,0 Мб", "сброс 04.01, попр. -10,0"},
        {10000 * MB, -1, "9,7 Гб", "попр. +10000"}, // 10,000 MB and more in GB of 1024 MB
    };
    for (const auto& c : cases) {
        PeriodSummary p{D(2027, 1, 1), D(2027, 1, 31), 20 * MB, 10 * MB, 0, 0};
        p.Correction = c.Correction;
        // ResetDay in the cases is an offset from the period's first day, so 3 means 4 January. A
        // negative value is passed on as -1 and not added to the start.
        const PeriodColumns col = PeriodLineColumns(p, c.ResetDay < 0 ? -1 : p.Start + c.ResetDay);
        EXPECT_STREQ(col.Total, c.Total) << c.Note;
        EXPECT_STREQ(col.Note, c.Note);
    }
    char line[64];
    // No free bytes give an empty line, so nothing about free traffic is shown in a period that
    // had none.
    FreeTrafficText(0, line);
    EXPECT_STREQ(line, "");
    FreeTrafficText(1536 * MB, line);
    EXPECT_STREQ(line, "Бесплатно за период: 1536 Мб");
}

} // namespace

namespace {

// The largest figure shown, 2097151,9, is also what a limit of INT32_MAX megabytes comes to in
// units of 1024 MB, so every limit the type can hold is still shown as it is. Even the daily
// average of INT64_MAX / 25 lies far above that and is cut to it.
TEST(StatisticsText, FiguresAboveWhatAFieldShowsAreTheLargestItShows) {
    const int64_t top = INT64_MAX;
    Forecast f{top, top, 0, 5, 25, top / 25, ForecastKind::Exhausted, 0, 1000};
    const SummaryText t = ForecastSummary(f);
    EXPECT_STREQ(t.Used, "Использовано: 2097151,9 Гб");
    EXPECT_STREQ(t.Left, "Сверх лимита: 2097151,0 Гб"); // less the limit's 0,9 Гб
    EXPECT_STREQ(t.PerDay, "В среднем за день (25 дн.): 2097151,9 Гб");
    // Only these three fields change. With nothing used, what is left is the limit itself, which
    // reaches the top figure exactly.
    f.Used = 0;
    f.LimitMB = INT32_MAX;
    f.Kind = ForecastKind::NotInPeriod;
    EXPECT_STREQ(ForecastSummary(f).Left, "Осталось: 2097151,9 Гб");
    // In and out are both at the top of the type, so their sum must be held there as well before
    // it is shown.
    const PeriodColumns c = PeriodLineColumns(PeriodSummary{0, 30, top, top, 0, 0}, -1);
    EXPECT_STREQ(c.In, "2097151,9 Гб");
    EXPECT_STREQ(c.Total, "2097151,9 Гб");
    // LimitMB is left out and so is 0. With no limit set, the unit follows the 5.5 MB used.
    Forecast small{5 * 1048576 + 524288,  0, 0, 1, 1, 5 * 1048576 + 524288,
                   ForecastKind::NoLimit, 0};
    EXPECT_STREQ(ForecastSummary(small).PerDay, "В среднем за день (1 дн.): 5,5 Мб");
}

} // namespace
