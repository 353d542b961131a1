#include "model/draw_tables.h"
#include "readers/lottery_readers.h"
#include "support/reader_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// What a read gives besides the cells: each row's typed draw, checked once as
// the read ends, or nothing for a row that is no draw.
namespace yanchuan {
namespace {

using testing::FakeEvents;
using testing::FakeFetch;
using testing::ReadFixture;

constexpr std::string_view kHost = "results.test";

struct ReadPage {
    LotteryKind kind;
    const char* fixture;
    std::vector<Int> noDraw; // rows the page fills with what is no draw
};

// Each of the six lotteries read from its service's page. The Chongqing page
// holds a draw of three numbers in its third entry.
const ReadPage kPages[] = {
    {LotteryKind::Pk10, "pk10_trax.html", {}},
    {LotteryKind::Chongqing, "chongqing_getnum.html", {3}},
    {LotteryKind::VietFive, "offshore_draw.json", {}},
    {LotteryKind::IndoFive, "offshore_draw.json", {}},
    {LotteryKind::VietOne, "offshore_draw_ffc.json", {}},
    {LotteryKind::IndoOne, "offshore_draw_ffc.json", {}},
};

TEST(LotteryReaders, EachRowReadGivesTheTypedDrawItsCellsShowAndABrokenRowNone)
{
    for (const ReadPage& page : kPages) {
        SCOPED_TRACE(KindName(page.kind));
        FakeFetch fetch;
        fetch.Serve(ReaderOf(page.kind, kHost).url, {ReadFixture(page.fixture)});
        FakeEvents events;
        ReaderContext ctx {fetch, events};
        NoEvents none;
        DrawTables tables;
        SetUpDrawTables(tables, none);
        DrawTable& table = tables[page.kind];
        ASSERT_EQ(ReadInPlace(page.kind, table, kHost, ctx), ReadResult::Refreshed);

        RowDraws draws = DrawsOf(page.kind, table);
        ASSERT_EQ(draws.size(), static_cast<std::size_t>(table.RowCount() - 1));
        for (Int r = 1; r < table.RowCount(); ++r) {
            const std::optional<HistoryDraw>& draw = draws[static_cast<std::size_t>(r - 1)];
            const bool noDraw = std::ranges::find(page.noDraw, r) != page.noDraw.end();
            ASSERT_EQ(draw.has_value(), !noDraw) << "row " << r;
            if (noDraw) {
                continue;
            }
            // The typed draw gives the row's cells back, period first.
            EXPECT_EQ(PeriodText(page.kind, draw->key), table.CellText(r, 1)) << "row " << r;
            const std::vector<std::string> cells = DrawCells(page.kind, *draw);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                EXPECT_EQ(cells[c], table.CellText(r, static_cast<Int>(c + 1))) << "row " << r << " column " << c + 1;
            }
        }

        // A cell that is no number leaves that row without a draw, and only it.
        table.SetCellText(1, 2, "x");
        draws = DrawsOf(page.kind, table);
        EXPECT_FALSE(draws[0].has_value());
        EXPECT_TRUE(draws[1].has_value());
    }
}

} // namespace
} // namespace yanchuan
