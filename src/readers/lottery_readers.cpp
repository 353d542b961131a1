#include "readers/lottery_readers.h"

#include "readers/chongqing_reader.h"
#include "readers/offshore_reader.h"
#include "readers/pk10_reader.h"

#include <array>

namespace yanchuan {

namespace {

// Which results service serves each lottery, in the order of LotteryKind.
constexpr std::array<SourceId, 6> kSourceOf
    = {SourceId::Pk10, SourceId::Chongqing, SourceId::Viet, SourceId::Indo, SourceId::Viet, SourceId::Indo};

} // namespace

SourceId SourceOf(LotteryKind kind) { return kSourceOf[IndexOf(kind)]; }

LotteryReader ReaderOf(LotteryKind kind, std::string_view host)
{
    switch (kind) {
    case LotteryKind::Pk10:
        return {JoinTexts("http://", host, Pk10Path()), nullptr, kind};
    case LotteryKind::Chongqing:
        return {JoinTexts("http://", host, ChongqingPath()), nullptr, kind};
    default:
        return {JoinTexts("http://", host, OffshoreSourceOf(kind).path), &ShowsPendingDraw, kind};
    }
}

ReadResult LotteryReader::Parse(DrawTable& table, const Text& page, ReaderContext& ctx) const
{
    switch (kind) {
    case LotteryKind::Pk10:
        return ParsePk10(table, page, ctx);
    case LotteryKind::Chongqing:
        return ParseChongqing(table, page, ctx);
    default:
        return ParseOffshoreDraws(table, OffshoreSourceOf(kind), page, ctx);
    }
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
    for (Int r = 1; r < table.RowCount(); ++r) {
        cells.clear();
        for (Int c = 1; c < table.ColumnCount(); ++c) {
            cells.push_back(table.CellText(r, c));
        }
        RowCheck check = CheckDrawRow(kind, cells);
        draws.push_back(check.WellFormed() ? std::optional(std::move(check.draw)) : std::nullopt);
    }
    return draws;
}

} // namespace yanchuan
