/*
 * Tests the CSV round trip of stored draws: rows are checked into draws by CheckDrawRow, written
 * by ExportCsv under the kind's CsvHeader line, and read back by ParseCsv. ParseCsv returns the
 * well-formed draws together with each skipped line's number, counted from 1, and its reason. The
 * cases fix the exact exported text, show which lines are skipped and why, and show that an empty
 * or header-only input yields neither draws nor skips.
 */
#include "history/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yanchuan {
namespace {

using Cells = std::vector<std::string>;

TEST(Csv, ExportThenImportGivesTheSameDraws)
{
    const std::vector<Cells> rows = {
        {"100000", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "2026-03-11 09:07"},
        {"100001", "10", "09", "08", "07", "06", "05", "04", "03", "02", "01", "2026-03-11 09:12"},
        {"100002", "03", "07", "10", "01", "05", "09", "02", "06", "08", "04", ""},
    };
    std::vector<HistoryDraw> draws;
    for (const Cells& row : rows) {
        // Every row here is well formed, so the draw is taken without looking at the problem text.
        draws.push_back(CheckDrawRow(LotteryKind::Pk10, row).draw);
    }
    const std::string text = ExportCsv(LotteryKind::Pk10, draws);
    // An empty draw time is written as an empty last cell, so the third draw's line ends with a
    // comma.
    EXPECT_EQ(text,
        "period,first,second,third,fourth,fifth,sixth,seventh,eighth,ninth,tenth,draw_time\n"
        "100000,01,02,03,04,05,06,07,08,09,10,2026-03-11 09:07\n"
        "100001,10,09,08,07,06,05,04,03,02,01,2026-03-11 09:12\n"
        "100002,03,07,10,01,05,09,02,06,08,04,\n");

    const CsvImport imported = ParseCsv(LotteryKind::Pk10, text);
    // Comparing whole draws shows that the period, the places and the time, empty or not, all
    // survive the round trip.
    EXPECT_EQ(imported.draws, draws);
    EXPECT_TRUE(imported.skipped.empty());
}

TEST(Csv, HeadersOfEachKind)
{
    EXPECT_EQ(CsvHeader(LotteryKind::IndoFive), "period,ten_thousands,thousands,hundreds,tens,units");
    EXPECT_EQ(CsvHeader(LotteryKind::Chongqing), "period,ten_thousands,thousands,hundreds,tens,units,time");
}

TEST(Csv, ImportSkipsEachMalformedLineWithItsNumberAndWhy)
{
    const std::string text = "20260311-0001,1,2,3,4,5\r\n" // no header: the first line is a draw
                             "20260311-0002,1,2,3,4\n"
                             "\n"
                             "20260311-1441,1,2,3,4,5\n"
                             "period,ten_thousands,thousands,hundreds,tens,units\n"
                             "20260311-0003,1,2,3,4,5"; // the last line needs no line end
    const CsvImport imported = ParseCsv(LotteryKind::IndoOne, text);
    EXPECT_EQ(imported.draws,
        WellFormedDraws(LotteryKind::IndoOne,
            std::vector<Cells> {
                {"20260311-0001", "1", "2", "3", "4", "5"}, {"20260311-0003", "1", "2", "3", "4", "5"}}));
    ASSERT_EQ(imported.skipped.size(), 4U);
    EXPECT_EQ(imported.skipped[0].line, 2);
    EXPECT_EQ(imported.skipped[0].why, "5 cells instead of 6");
    EXPECT_EQ(imported.skipped[1].line, 3);
    EXPECT_EQ(imported.skipped[2].line, 4);
    EXPECT_EQ(imported.skipped[2].why, "column 1's number within the day is not 1 to 1440");
    // Only a first line is taken for a header.
    EXPECT_EQ(imported.skipped[3].line, 5);
}

TEST(Csv, AHeaderOnlyOrEmptyFileHoldsNothing)
{
    for (const std::string_view text : {"", "period,a,b\n", "\n"}) {
        const CsvImport imported = ParseCsv(LotteryKind::Chongqing, text);
        EXPECT_TRUE(imported.draws.empty());
        EXPECT_TRUE(imported.skipped.empty());
    }
}

} // namespace
} // namespace yanchuan
