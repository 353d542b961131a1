/*
 * Tests CheckDrawRow, which turns a row of cells into a HistoryDraw or gives the reason it is not
 * one, along with the helpers that work from a draw's key: DrawCells rebuilds the cells,
 * NextPeriod steps to the following period, PeriodText prints the label and NumbersText joins the
 * numbers. The row builders make a valid row in each layout: a period and five digits, Chongqing's
 * extra draw-time column, and Pk10's ten places plus a time. The cases change one cell at a time
 * to cover each malformed shape, and each well-formed case must also give back exactly its row.
 */
#include "model/draw_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yanchuan {
namespace {

using Cells = std::vector<std::string>;

struct RowCase {
    LotteryKind kind;
    Cells cells;
    PeriodKey key; // 0 when the row is not a well-formed draw
    const char* what;
};

// The period comes first, then one cell per digit; the defaults make a valid row so that a case
// changes only what it tests, and passing fewer or more digits builds a row of the wrong width.
Cells Digits(std::string period, std::vector<std::string> digits = {"2", "8", "1", "4", "6"})
{
    digits.insert(digits.begin(), std::move(period));
    return digits;
}

// Chongqing rows carry a seventh column, a draw time in the form MM-DD hh:mm; the default time is
// valid.
Cells ChongqingRow(std::string period, std::vector<std::string> digits = {"2", "8", "1", "4", "6"})
{
    Cells cells = Digits(std::move(period), std::move(digits));
    cells.push_back("03-11 16:50");
    return cells;
}

// The default places are 01 to 10, each used once and written with two digits, followed by a draw
// time in the form YYYY-MM-DD hh:mm.
Cells Pk10Row(
    std::string period, std::vector<std::string> places = {"03", "07", "10", "01", "05", "09", "02", "06", "08", "04"})
{
    places.insert(places.begin(), std::move(period));
    places.push_back("2026-03-11 09:57");
    return places;
}

// The row with another draw time in its last column.
Cells WithTime(Cells cells, std::string time)
{
    cells.back() = std::move(time);
    return cells;
}

TEST(DrawRules, WellFormedRowsOfEachKindAndEachMalformedShape)
{
    using enum LotteryKind;
    // Dated keys are the date times 10000 plus the number within the day, so 20260311-0590 gives
    // 202603110590, and Chongqing's two-digit year is read as 20YY, so 260311042 gives
    // 202603110042. One-minute kinds number 1 to 1440 in four digits, five-minute kinds 1 to 288
    // in three, and Chongqing 1 to 120 in three; a Pk10 period is exactly six digits, and its key
    // is the period's value.
    const std::vector<RowCase> cases = {
        {IndoOne, Digits("20260311-0590"), 202603110590, "a one-minute draw"},
        {VietOne, Digits("20260311-1440"), 202603111440, "the day's last minute"},
        {IndoOne, Digits("20240229-0001"), 202402290001, "a leap day"},
        {IndoFive, Digits("20260311-001"), 202603110001, "a five-minute draw"},
        {VietFive, Digits("20260311-288"), 202603110288, "the day's last five minutes"},
        {Chongqing, ChongqingRow("260311042"), 202603110042, "Chongqing, its date of this century"},
        {Chongqing, Cells {"260311120", "0", "0", "0", "0", "0", ""}, 202603110120, "an empty kept column"},
        {Pk10, Pk10Row("504719"), 504719, "ten distinct places"},
        {Pk10, Pk10Row("000001"), 1, "a period of leading zeros"},
        {Chongqing, WithTime(ChongqingRow("240229001"), "02-29 00:00"), 202402290001, "Chongqing's time on a leap day"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "12-31 23:59"), 202603110042, "the year's last minute"},
        {Pk10, WithTime(Pk10Row("504719"), "2024-02-29 23:59"), 504719, "Pk10's time on a leap day"},
        {Pk10, WithTime(Pk10Row("504719"), ""), 504719, "Pk10's empty time"},

        {IndoOne, Digits("20260311-0000"), 0, "number 0"},
        {IndoOne, Digits("20260311-1441"), 0, "past the day's last minute"},
        {IndoFive, Digits("20260311-289"), 0, "past the day's last five minutes"},
        {IndoOne, Digits("20260311-590"), 0, "three digits where four belong"},
        {VietFive, Digits("20260311-0001"), 0, "four digits where three belong"},
        {IndoOne, Digits("20260230-0001"), 0, "February 30"},
        {IndoOne, Digits("20250229-0001"), 0, "February 29 of a common year"},
        {IndoOne, Digits("20261301-0001"), 0, "month 13"},
        {IndoOne, Digits("20260311_0590"), 0, "another separator"},
        {IndoOne, Digits("2026031a-0590"), 0, "a letter in the date"},
        {IndoOne, Digits("20260311-059 "), 0, "a space in the number"},
        {IndoOne, Digits("-0590"), 0, "no date"},
        {IndoOne, Digits("20260311-0590", {"2", "8", "1", "4", "10"}), 0, "two digits in a cell"},
        {IndoOne, Digits("20260311-0590", {"2", "8", "", "4", "6"}), 0, "an empty number cell"},
        {IndoOne, Digits("20260311-0590", {"2", "8", "-", "4", "6"}), 0, "a minus for a digit"},
        {IndoOne, Digits("20260311-0590", {"2", "8", "1", "4"}), 0, "five cells"},
        {IndoOne, Digits("20260311-0590", {"2", "8", "1", "4", "6", "0"}), 0, "seven cells"},
        {IndoOne, Cells {}, 0, "no cells"},
        {Chongqing, ChongqingRow("260311000"), 0, "Chongqing number 0"},
        {Chongqing, ChongqingRow("260311121"), 0, "past Chongqing's 120"},
        {Chongqing, ChongqingRow("260231001"), 0, "Chongqing February 31"},
        {Chongqing, ChongqingRow("20260311042"), 0, "a Chongqing period with the century"},
        {Chongqing, Digits("260311042"), 0, "Chongqing without its kept column"},
        {Pk10, Pk10Row("50471"), 0, "five digits"},
        {Pk10, Pk10Row("5047190"), 0, "seven digits"},
        {Pk10, Pk10Row("504719", {"03", "07", "10", "01", "05", "09", "02", "06", "08", "03"}), 0, "a repeated place"},
        {Pk10, Pk10Row("504719", {"03", "07", "11", "01", "05", "09", "02", "06", "08", "04"}), 0, "a place of 11"},
        {Pk10, Pk10Row("504719", {"03", "07", "00", "01", "05", "09", "02", "06", "08", "04"}), 0, "a place of 00"},
        {Pk10, Pk10Row("504719", {"3", "07", "10", "01", "05", "09", "02", "06", "08", "04"}), 0, "one digit"},
        {Pk10, Pk10Row("504719", {"003", "07", "10", "01", "05", "09", "02", "06", "08", "04"}), 0, "three digits"},
        {Pk10, Cells {"504719", "03", "07", "10", "01", "05", "09", "02", "06", "08", "04"}, 0, "no kept column"},

        // The draw time is kept as it stands, so only a time of the page's form is.
        {Chongqing, WithTime(ChongqingRow("260311042"), std::string(10 << 20, '1')), 0, "a time of 10 MB"},
        {Chongqing, WithTime(ChongqingRow("260311042"), std::string("03-11 16:50").replace(5, 1, 1, '\0')), 0,
            "a NUL in the time"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "2026-03-11 "), 0, "a Chongqing time with the year"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "03-11 16:5"), 0, "a Chongqing time cut short"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "03/11 16:50"), 0, "another date separator"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "13-11 16:50"), 0, "a Chongqing time in month 13"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "02-30 16:50"), 0, "a Chongqing time on February 30"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "03-11 16:60"), 0, "minute 60"},
        {Chongqing, WithTime(ChongqingRow("260311042"), "\xB4\xFD"), 0, "a word for the time"},
        {Pk10, WithTime(Pk10Row("504719"), "20261399"), 0, "a Pk10 time of digits only"},
        {Pk10, WithTime(Pk10Row("504719"), "2026-13-11 09:57"), 0, "a Pk10 time in month 13"},
        {Pk10, WithTime(Pk10Row("504719"), "2025-02-29 09:57"), 0, "a Pk10 time on February 29 of a common year"},
        {Pk10, WithTime(Pk10Row("504719"), "2026-03-11 24:00"), 0, "hour 24"},
        {Pk10, WithTime(Pk10Row("504719"), "2026-03-11 9:57 "), 0, "an hour of one digit"},
        {Pk10, WithTime(Pk10Row("504719"), "2026-03-11 09:57:00"), 0, "a Pk10 time with seconds"},
        {Pk10, WithTime(Pk10Row("504719"), "04"), 0, "an eleventh place where the time belongs"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RowCheck check = CheckDrawRow(c.kind, c.cells);
        // WellFormed must agree with whether the case expects a key; on a mismatch the problem
        // text is printed to show why.
        EXPECT_EQ(check.WellFormed(), c.key != 0) << check.problem;
        if (c.key == 0) {
            continue;
        }
        EXPECT_EQ(check.draw.key, c.key);
        // The draw gives back exactly the row it came from.
        EXPECT_EQ(DrawCells(c.kind, check.draw), c.cells);
    }
}

// Columns are counted from 1, with the period as column 1, so the third digit is column 4, Pk10's
// tenth place is column 11, and the draw times are columns 7 and 12; each message names the range
// or form that its kind expects.
TEST(DrawRules, TellsWhyARowIsNoDraw)
{
    // The count of 6 includes the period cell.
    EXPECT_EQ(CheckDrawRow(LotteryKind::IndoOne, Digits("20260311-0590", {"2", "8", "1", "4"})).problem,
        "5 cells instead of 6");
    EXPECT_EQ(CheckDrawRow(LotteryKind::IndoOne, Digits("20260311-0590", {"2", "8", "x", "4", "6"})).problem,
        "column 4 is not one digit");
    EXPECT_EQ(CheckDrawRow(LotteryKind::VietFive, Digits("20260311-289")).problem,
        "column 1's number within the day is not 1 to 288");
    EXPECT_EQ(
        CheckDrawRow(LotteryKind::Chongqing, ChongqingRow("26031104")).problem, "column 1 is not a period YYMMDDNNN");
    EXPECT_EQ(
        CheckDrawRow(LotteryKind::Pk10, Pk10Row("504719", {"03", "07", "10", "01", "05", "09", "02", "06", "08", "07"}))
            .problem,
        "column 11 repeats an earlier number");
    EXPECT_EQ(CheckDrawRow(LotteryKind::Chongqing, WithTime(ChongqingRow("260311042"), "20261399")).problem,
        "column 7 is not a draw time MM-DD hh:mm");
    EXPECT_EQ(CheckDrawRow(LotteryKind::Pk10, WithTime(Pk10Row("504719"), "20261399")).problem,
        "column 12 is not a draw time YYYY-MM-DD hh:mm");
}

// After the day's last number, the next period is number 1 of the next calendar date, carrying
// over month ends, February 29 in a leap year and year ends; a Pk10 period only gains one.
TEST(DrawRules, NextPeriodRunsOverDayMonthAndYearEnds)
{
    using enum LotteryKind;
    struct NextCase {
        LotteryKind kind;
        PeriodKey key;
        PeriodKey next;
    };
    const std::vector<NextCase> cases = {
        {IndoOne, 202603110590, 202603110591},
        {IndoOne, 202603111440, 202603120001},
        {VietOne, 202602281440, 202603010001},
        {IndoOne, 202402281440, 202402290001},
        {VietFive, 202612310288, 202701010001},
        {IndoFive, 202603110287, 202603110288},
        {Chongqing, 202603110120, 202603120001},
        {Pk10, 504719, 504720},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(PeriodText(c.kind, c.key));
        EXPECT_EQ(NextPeriod(c.kind, c.key), c.next);
        // The key grows at every step, so sorting draws by key puts them in period order across
        // day ends.
        EXPECT_LT(c.key, c.next);
    }
    // The day's last period sorts before the next day's first.
    const PeriodKey last = CheckDrawRow(Chongqing, ChongqingRow("260311120")).draw.key;
    const PeriodKey first = CheckDrawRow(Chongqing, ChongqingRow("260312001")).draw.key;
    EXPECT_LT(last, first);
    EXPECT_EQ(PeriodText(Chongqing, first), "260312001");
}

TEST(DrawRules, NumbersTextJoinsTheNumberCells)
{
    // The digits are joined by commas with no padding, while Pk10 places keep their two-digit
    // form; neither the period nor the time is included.
    EXPECT_EQ(NumbersText(LotteryKind::VietOne, CheckDrawRow(LotteryKind::VietOne, Digits("20260311-0590")).draw),
        "2,8,1,4,6");
    EXPECT_EQ(NumbersText(LotteryKind::Pk10, CheckDrawRow(LotteryKind::Pk10, Pk10Row("504719")).draw),
        "03,07,10,01,05,09,02,06,08,04");
}

} // namespace
} // namespace yanchuan
