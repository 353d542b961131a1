#pragma once

#include "base/lottery.h"
#include "model/draw_rules.h"

#include <cstdint>
#include <span>
#include <vector>

// The periods missing from a run of stored draws: when the tool was closed or
// a results source failed, the history holds no draw for them, and a figure
// over the run must not read its draws as consecutive.
namespace yanchuan {

// A stretch of periods missing between two stored draws.
struct DrawGap {
    PeriodKey first = 0; // the first missing period
    PeriodKey last = 0; // the last one, which may be `first`
    std::int64_t missing = 0;

    friend bool operator==(const DrawGap&, const DrawGap&) = default;
};

// The gaps between the draws given, in period order, oldest first: the
// statistics pass the newest N stored draws. A gap before the first draw or
// after the last is not among them, since nothing here says where the lottery
// began or what period is due now.
std::vector<DrawGap> GapsAmong(LotteryKind kind, std::span<const HistoryDraw> inPeriodOrder);

// The periods missing in all of the gaps.
std::int64_t MissingIn(std::span<const DrawGap> gaps);

} // namespace yanchuan
