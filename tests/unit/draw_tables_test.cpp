/*
 * Checks SetUpDrawTables on all six lottery tables. Through a FakeEvents hook, it first confirms
 * that waiting events run while the tables are still blank. It then compares each table with its
 * row of kExpected: size, row height, column widths, header texts, row numbers, per-column font
 * heights, centring of every cell, and no cursor.
 */
#include "base/gbk_texts.h"
#include "model/draw_tables.h"
#include "support/reader_fakes.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace yanchuan {
namespace {

using namespace gbk;
using testing::FakeEvents;

// What every table shows after the set-up. Font heights of 0 are the default size.
struct TableExpectation {
    LotteryKind kind;
    Int rows;
    Int columns;
    // The height of each row of the table, read from its layout.
    int rowHeight;
    std::vector<int> widths; // from column 0
    std::vector<std::string_view> headers;
    int periodFont; // column 1 of the data rows
    int digitFont; // columns 2 to 6 of the data rows
};

// The five-digit lotteries share these widths and headers: a number column, a period column and
// five digit places.
const std::vector<int> kDigitWidths = {60, 160, 80, 80, 80, 80, 80};
const std::vector<std::string_view> kDigitHeaders
    = {kHeaderNumber, kHeaderPeriod, kHeaderTenThousands, kHeaderThousands, kHeaderHundreds, kHeaderTens, kHeaderUnits};

// Pk10 has ten place columns plus a draw-time column and sets no fonts. Chongqing adds a time
// column and sets a digit font but leaves the period font at the default.
const TableExpectation kExpected[] = {
    {LotteryKind::Pk10, 11, 13, 25, {50, 100, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 120},
        {kHeaderNumber, kHeaderPeriod, kHeaderFirst, kHeaderSecond, kHeaderThird, kHeaderFourth, kHeaderFifth,
            kHeaderSixth, kHeaderSeventh, kHeaderEighth, kHeaderNinth, kHeaderTenth, kHeaderDrawTime},
        0, 0},
    {LotteryKind::Chongqing, 7, 8, 40, {60, 120, 70, 70, 70, 70, 70, 120},
        {kHeaderNumber, kHeaderPeriod, kHeaderTenThousands, kHeaderThousands, kHeaderHundreds, kHeaderTens,
            kHeaderUnits, kHeaderTime},
        0, 30},
    {LotteryKind::VietFive, 5, 7, 50, kDigitWidths, kDigitHeaders, 22, 30},
    {LotteryKind::IndoFive, 6, 7, 45, kDigitWidths, kDigitHeaders, 22, 30},
    {LotteryKind::VietOne, 5, 7, 50, kDigitWidths, kDigitHeaders, 22, 30},
    {LotteryKind::IndoOne, 11, 7, 25, kDigitWidths, kDigitHeaders, 22, 30},
};

TEST(DrawTables, SetUpRunsWaitingEventsThenWritesEveryTable)
{
    DrawTables tables;
    FakeEvents events;
    bool blankWhenEventsRan = false;
    // The hook fires on the first events call. It records whether the tables still had their fresh
    // values then: an empty IndoOne header, Pk10 column 0 at 45 rather than the 50 set later, and
    // Chongqing cell (0, 0) not centred.
    events.OnCall(1, [&] {
        blankWhenEventsRan = tables[LotteryKind::IndoOne].CellText(0, 6).empty()
            && tables[LotteryKind::Pk10].ColumnWidth(0) == 45 && !tables[LotteryKind::Chongqing].IsCentred(0, 0);
    });

    SetUpDrawTables(tables, events);

    EXPECT_TRUE(blankWhenEventsRan);
    for (const TableExpectation& e : kExpected) {
        SCOPED_TRACE(KindName(e.kind));
        const DrawTable& table = tables[e.kind];
        ASSERT_EQ(table.RowCount(), e.rows);
        ASSERT_EQ(table.ColumnCount(), e.columns);
        EXPECT_EQ(table.Layout().rowHeight, e.rowHeight);
        EXPECT_EQ(table.CurrentRow(), -1);
        for (Int c = 0; c < e.columns; ++c) {
            // Widths are indexed from column 0, with the Int column cast to the vector's index
            // type.
            EXPECT_EQ(table.ColumnWidth(c), e.widths[static_cast<std::size_t>(c)]) << "column " << c;
        }
        for (Int r = 0; r < e.rows; ++r) {
            for (Int c = 0; c < e.columns; ++c) {
                SCOPED_TRACE(::testing::Message() << "cell (" << r << ", " << c << ")");
                // Row 0 holds the headers, column 0 of data row r holds r, and every other cell is
                // empty.
                const Text text = r == 0 ? Text(e.headers[static_cast<std::size_t>(c)]) : c == 0 ? IntToText(r) : "";
                // For example, Chongqing (3, 1) expects 0, (3, 4) expects 30 and (3, 7) expects 0.
                // The header row and number column always keep 0.
                const int font = r == 0 || c == 0 ? 0 : c == 1 ? e.periodFont : c <= 6 ? e.digitFont : 0;
                EXPECT_EQ(table.CellText(r, c), text);
                EXPECT_EQ(table.FontHeight(r, c), font);
                // Every cell is centred, header row and number column included.
                EXPECT_TRUE(table.IsCentred(r, c));
            }
        }
    }
}

} // namespace
} // namespace yanchuan
