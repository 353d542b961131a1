#pragma once

#include "base/lottery.h"
#include "model/draw_table.h"
#include "readers/reader_context.h"
#include "readers/sources.h"

#include <array>
#include <string_view>

namespace yanchuan {

// Where one of the four offshore lotteries publishes its draws, and how many of
// them its table shows. The Indonesian and the Vietnamese draw services share
// one page format.
struct OffshoreSource {
    LotteryKind kind;
    SourceId service;
    std::string_view path;
    int rows; // the table's data rows
    int periodWidth; // digits of a period within the day: 288 or 1440 draws a day
    std::string_view zeros; // periodWidth - 1 zeros, to pad a short period number
};

// The lottery's service, path and period width as its description gives them,
// with the rows its page shows.
constexpr OffshoreSource Offshore(LotteryKind kind, int rows)
{
    const Lottery& lottery = LotteryOf(kind);
    return {kind, lottery.source, lottery.path, rows, lottery.periodWidth,
        std::string_view("000").substr(0, static_cast<std::size_t>(lottery.periodWidth - 1))};
}

// clang-format off
inline constexpr std::array<OffshoreSource, 4> kOffshoreSources = {{
    //        kind                  rows N
    Offshore(LotteryKind::IndoFive,  5),
    Offshore(LotteryKind::VietFive,  4),
    Offshore(LotteryKind::VietOne,   4),
    Offshore(LotteryKind::IndoOne,  10),
}};
// clang-format on

// The source of IndoFive, VietFive, VietOne or IndoOne; any other lottery is a
// caller's mistake and ends the program.
const OffshoreSource& OffshoreSourceOf(LotteryKind kind);

// Fetches the source's page from `host` (again while its newest draw is still
// pending, or while no fetch has brought a page) and parses the last page
// that arrived; when none did, the rows stay as they were.
ReadResult ReadOffshoreDraws(DrawTable& table, const OffshoreSource& source, std::string_view host, ReaderContext& ctx);

// The page's newest draw is not drawn yet: its draw number begins with a minus sign.
bool ShowsPendingDraw(const Text& page);

// Writes the page's first N draws into rows 1 to N and puts the cursor on
// (1, 1). Nothing on the page is checked: a missing marker flows on as -1.
ReadResult ParseOffshoreDraws(DrawTable& table, const OffshoreSource& source, const Text& page, ReaderContext& ctx);

} // namespace yanchuan
