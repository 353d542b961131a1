/*
 * Binds each lottery to its page URL, pending-draw test and parser, runs a full read through the
 * generic in-place reader, and afterwards turns table rows into typed draws.
 */
#include "readers/lottery_readers.h"

#include "readers/chongqing_reader.h"
#include "readers/offshore_reader.h"
#include "readers/pk10_reader.h"

namespace yanchuan {

LotteryReader ReaderOf(LotteryKind kind, std::string_view host)
{
    // Only the offshore pages list a draw before it is drawn.
    const Lottery& lottery = LotteryOf(kind);
    const bool listsPending = lottery.page == PageForm::OffshoreJson;
    return {JoinTexts("http://", host, lottery.path), listsPending ? &ShowsPendingDraw : nullptr, kind};
}

ReadResult LotteryReader::Parse(DrawTable& table, const Text& page, ReaderContext& ctx) const
{
    switch (LotteryOf(kind).page) {
    case PageForm::Pk10Html:
        return ParsePk10(table, page, ctx);
    case PageForm::ChongqingHtml:
        return ParseChongqing(table, page, ctx);
    case PageForm::OffshoreJson:
        break;
    }
    // Offshore pages fall through to here; OffshoreSourceOf aborts for a kind without an offshore
    // source.
    return ParseOffshoreDraws(table, OffshoreSourceOf(kind), page, ctx);
}

ReadResult ReadInPlace(LotteryKind kind, DrawTable& table, std::string_view host, ReaderContext& ctx)
{
    const LotteryReader reader = ReaderOf(kind, host);
    return ReadInPlace(
        reader.url, reader.pending, table, ctx, [&](const Text& page) { return reader.Parse(table, page, ctx); });
}

RowDraws DrawsOf(LotteryKind kind, const DrawTable& table)
{
    RowDraws draws;
    std::vector<std::string> cells;
    // Row and column 0 are skipped, so a table of 7 rows and 8 columns gives 6 entries of 7 cells
    // each.
    for (Int r = 1; r < table.RowCount(); ++r) {
        cells.clear();
        for (Int c = 1; c < table.ColumnCount(); ++c) {
            cells.push_back(table.CellText(r, c));
        }
        RowCheck check = CheckDrawRow(kind, cells);
        // A malformed row still takes its slot as nullopt, so entry r-1 stays aligned with table
        // row r.
        draws.push_back(check.WellFormed() ? std::optional(std::move(check.draw)) : std::nullopt);
    }
    return draws;
}

} // namespace yanchuan
