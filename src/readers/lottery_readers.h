#pragma once

#include "base/lottery.h"
#include "model/draw_rules.h"
#include "model/draw_table.h"
#include "readers/page_read.h"
#include "readers/reader_context.h"
#include "readers/sources.h"

#include <optional>
#include <string_view>
#include <vector>

namespace yanchuan {

// A lottery's reader, as a driver of its fetches needs it: the page, whether a
// page still shows the pending draw, and the parse of the page into the table.
struct LotteryReader {
    Text url;
    PageRead::PendingTest pending = nullptr;
    LotteryKind kind;

    ReadResult Parse(DrawTable& table, const Text& page, ReaderContext& ctx) const;
};

LotteryReader ReaderOf(LotteryKind kind, std::string_view host);

// What a read gives besides the table's cells: for each row below the header,
// the typed draw it holds, or nothing when the row is no well-formed draw (an
// empty row, or a page's odd bytes written as the cells say). The rows are
// checked here, once, as a read ends; the desk and the history take the typed
// draws and never read a cell again.
using RowDraws = std::vector<std::optional<HistoryDraw>>;
RowDraws DrawsOf(LotteryKind kind, const DrawTable& table);

// The lottery's whole read in place, as its read button runs it in a script.
ReadResult ReadInPlace(LotteryKind kind, DrawTable& table, std::string_view host, ReaderContext& ctx);

} // namespace yanchuan
