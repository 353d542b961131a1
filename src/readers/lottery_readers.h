#pragma once

#include "base/lottery.h"
#include "model/draw_table.h"
#include "readers/page_read.h"
#include "readers/reader_context.h"
#include "readers/sources.h"

#include <string_view>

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

// The lottery's whole read in place, as its read button runs it in a script.
ReadResult ReadInPlace(LotteryKind kind, DrawTable& table, std::string_view host, ReaderContext& ctx);

} // namespace yanchuan
