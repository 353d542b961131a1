/*
 * Checks that a DrawTable keeps every read and write inside its own bounds. Cell texts, the
 * cursor, font heights, centring and column widths are each aimed at cells just outside, far
 * outside and inside a table built from a lottery's layout. The getters then show that stray
 * writes changed nothing, while in-range writes landed exactly and byte for byte.
 */
#include "model/draw_table.h"
#include "model/layouts.h"

#include <gtest/gtest.h>

#include <limits>

namespace yanchuan {
namespace {

// Used as is and negated, it gives a row or column far past either edge, not just one step beyond
// it.
constexpr Int kFar = std::numeric_limits<Int>::max();

struct Cell {
    Int row;
    Int column;
};

// Every cell holds a text of its own, so that a stray write shows.
void FillEveryCell(DrawTable& table)
{
    for (Int r = 0; r < table.RowCount(); ++r) {
        for (Int c = 0; c < table.ColumnCount(); ++c) {
            // Row times 100 plus column gives each cell a distinct text as long as there are fewer
            // than 100 columns. For example, cell (2, 5) holds "205".
            table.SetCellText(r, c, IntToText(r * 100 + c));
        }
    }
}

TEST(DrawTable, CellsOutsideTheTableAreNeitherWrittenNorRead)
{
    DrawTable table(LayoutOf(LotteryKind::Pk10));
    FillEveryCell(table);
    // The Pk10 table has 11 rows and 13 columns, so row 11 and column 13 are one past the end and
    // -1 is one before the start. Each case has at least one index out of range.
    const Cell outside[] = {{11, 1}, {1, 13}, {-1, 1}, {1, -1}, {0, 13}, {11, 0}, {-1, -1}, {kFar, 1}, {1, -kFar}};

    for (const Cell& cell : outside) {
        table.SetCellText(cell.row, cell.column, "x");
        // An out-of-range read gives the empty text, even right after a write to the same cell.
        EXPECT_EQ(table.CellText(cell.row, cell.column), "") << cell.row << ", " << cell.column;
    }

    // After all the stray writes, every real cell must still hold the text FillEveryCell gave it.
    for (Int r = 0; r < table.RowCount(); ++r) {
        for (Int c = 0; c < table.ColumnCount(); ++c) {
            EXPECT_EQ(table.CellText(r, c), IntToText(r * 100 + c)) << r << ", " << c;
        }
    }
}

TEST(DrawTable, CellsKeepTheirTextsByteForByte)
{
    DrawTable table(LayoutOf(LotteryKind::Chongqing));
    // Covers leading and trailing blanks, a tab, a line break, two high bytes, a lone high byte
    // and the empty text. None of them may be trimmed or changed.
    const std::string_view texts[] = {"  3 ", "\t1\r\n", "\xB0\xA1", "\xB0", ""};
    for (const std::string_view text : texts) {
        // Cell (6, 7) is the last cell of the 7-row, 8-column Chongqing table.
        table.SetCellText(6, 7, text);
        EXPECT_EQ(table.CellText(6, 7), text);
    }
}

struct CursorCase {
    Cell target;
    Cell expected;
};

TEST(DrawTable, CursorIsRaisedIntoTheDataAreaOrLeftWhereItWas)
{
    DrawTable table(LayoutOf(LotteryKind::VietOne)); // 5 rows, 7 columns
    // On a fresh table, row 5 is one past the last row, so the cursor stays unset at -1.
    table.SetCursor(5, 1);
    EXPECT_EQ(table.CurrentRow(), -1) << "a cell outside the table gives no cursor";

    // A target in row 0 or column 0 is moved to row or column 1. For example, (3, 0) becomes (3,
    // 1). A target outside the table, such as row 5 or column 7, leaves the cursor at (2, 3).
    const CursorCase cases[] = {
        {{0, 0}, {1, 1}},
        {{0, 1}, {1, 1}}, // a click on the period header
        {{3, 0}, {3, 1}}, // a click on row number 3
        {{4, 6}, {4, 6}},
        {{5, 1}, {2, 3}},
        {{1, 7}, {2, 3}},
        {{-1, 1}, {2, 3}},
        {{1, -1}, {2, 3}},
    };
    for (const CursorCase& c : cases) {
        // Putting the cursor at (2, 3) before each case is what makes "left where it was" visible.
        table.SetCursor(2, 3);
        table.SetCursor(c.target.row, c.target.column);
        EXPECT_EQ(table.CurrentRow(), c.expected.row) << c.target.row << ", " << c.target.column;
        EXPECT_EQ(table.CurrentColumn(), c.expected.column) << c.target.row << ", " << c.target.column;
    }
}

struct RectangleCase {
    Cell first;
    Cell last;
    bool covers; // whether anything is left after the cut
    Cell coveredLast;
};

TEST(DrawTable, RectanglesAreCutToTheTableOrIgnored)
{
    // IndoFive has rows 0 to 5 and columns 0 to 6. An end past the table is cut back: (1, 2) to
    // (11, 99) becomes (1, 2) to (5, 6). A negative start, a start outside the table, or a start
    // after its end drops the whole rectangle.
    const RectangleCase cases[] = {
        {{1, 1}, {11, 1}, true, {5, 1}},
        {{1, 2}, {11, 99}, true, {5, 6}},
        {{0, 0}, {5, 6}, true, {5, 6}},
        {{2, 3}, {2, 3}, true, {2, 3}},
        {{-1, 0}, {3, 3}, false, {}},
        {{0, -1}, {3, 3}, false, {}},
        {{3, 1}, {2, 1}, false, {}},
        {{1, 4}, {1, 3}, false, {}},
        {{6, 0}, {11, 6}, false, {}},
        {{0, 7}, {5, 9}, false, {}},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "(" << c.first.row << ", " << c.first.column << ") to (" << c.last.row << ", " << c.last.column << ")");
        DrawTable table(LayoutOf(LotteryKind::IndoFive)); // 6 rows, 7 columns
        // Font height and centring take the same rectangle, so both must follow the same cutting
        // rule. A cell outside the rectangle keeps font height 0.
        table.SetFontHeight(c.first.row, c.first.column, c.last.row, c.last.column, 30);
        table.CentreCells(c.first.row, c.first.column, c.last.row, c.last.column);
        for (Int r = 0; r < table.RowCount(); ++r) {
            for (Int col = 0; col < table.ColumnCount(); ++col) {
                // The expected region runs from the first cell to the cut-back last cell, and is
                // empty when nothing is covered.
                const bool inside = c.covers && r >= c.first.row && r <= c.coveredLast.row && col >= c.first.column
                    && col <= c.coveredLast.column;
                EXPECT_EQ(table.FontHeight(r, col), inside ? 30 : 0) << r << ", " << col;
                EXPECT_EQ(table.IsCentred(r, col), inside) << r << ", " << col;
            }
        }
    }
}

TEST(DrawTable, WidthsOfColumnsOutsideTheTableAreIgnored)
{
    DrawTable table(LayoutOf(LotteryKind::Chongqing));
    // Chongqing's columns run from 0 to 7, so column 8 and column -1 are out of range and their
    // widths are dropped.
    table.SetColumnWidth(8, 999);
    table.SetColumnWidth(-1, 999);
    table.SetColumnWidth(7, 120);
    // Columns 0 to 6 keep 70, so the stray widths reached none of them. Only column 7 takes the
    // new width.
    for (Int c = 0; c < 7; ++c) {
        EXPECT_EQ(table.ColumnWidth(c), 70) << c;
    }
    EXPECT_EQ(table.ColumnWidth(7), 120);
}

} // namespace
} // namespace yanchuan
