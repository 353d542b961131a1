/*
 * Finds the stretches of missing periods between consecutive stored draws, and totals how many
 * periods those stretches miss.
 */
#include "history/draw_gaps.h"

#include <numeric>

namespace yanchuan {

std::vector<DrawGap> GapsAmong(LotteryKind kind, std::span<const HistoryDraw> draws)
{
    std::vector<DrawGap> gaps;
    for (std::size_t i = 1; i < draws.size(); ++i) {
        const std::int64_t before = PeriodPlace(kind, draws[i - 1].key);
        const std::int64_t after = PeriodPlace(kind, draws[i].key);
        // Places 100 and 103 give a gap from 101 to 102 with 2 missing. Equal or decreasing
        // places, from duplicate or misordered draws, add no gap.
        if (after - before > 1) {
            gaps.push_back({PeriodAt(kind, before + 1), PeriodAt(kind, after - 1), after - before - 1});
        }
    }
    return gaps;
}

std::int64_t MissingIn(std::span<const DrawGap> gaps)
{
    return std::accumulate(gaps.begin(), gaps.end(), std::int64_t {0},
        [](std::int64_t sum, const DrawGap& gap) { return sum + gap.missing; });
}

} // namespace yanchuan
