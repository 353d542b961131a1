#pragma once

#include "base/lottery.h"
#include "history/backtest.h"
#include "history/draw_gaps.h"
#include "history/history_store.h"
#include "history/randomness.h"
#include "history/statistics.h"
#include "history/trend.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yanchuan {

// The rolling hit rate is taken over this many judgements, and a chart gets
// at most this many of its points.
inline constexpr std::size_t kRollingWindow = 100;
inline constexpr std::size_t kRollingPoints = 1000;

// The seed of the random forecast beside the rule: fixed, so that the control
// shown is the same control every time and anyone can replay it.
inline constexpr std::uint64_t kControlSeed = 20260101;

// A record of judgements against the rule's chance: the exact binomial test
// of its hits and the probability of a failed run at least as long as its
// longest, each raw and adjusted (Holm) with the record's other tests.
struct RecordTest {
    std::int64_t held = 0;
    std::int64_t judged = 0;
    std::int64_t longestFailedRun = 0;
    double rateP = 1;
    double rateHolm = 1;
    double runP = 1;
    double runHolm = 1;
};

// Everything the statistics window shows of one lottery, as plain values that
// can cross from the thread that reads the store to the one that shows them.
struct StatisticsReport {
    LotteryKind kind = LotteryKind::IndoOne;
    std::int64_t range = 0;
    // The newest `range` stored draws, in period order.
    std::vector<HistoryDraw> shown;
    // The periods missing among `shown`, oldest first: its figures run over
    // the stored draws only, and say so.
    std::vector<DrawGap> gaps;
    DrawStatistics statistics; // of `shown`
    BacktestResult backtest; // of every stored draw
    // The backtest's rolling hit rate over kRollingWindow judgements, thinned
    // to kRollingPoints, each point at the index of its last judgement.
    std::vector<SeriesPoint> rolling;
    std::optional<LedgerTally> forecasts; // the forecast ledger's record
    // The uniformity tests of `statistics`, one a position, adjusted together.
    std::vector<double> uniformHolm;
    // The randomness checks of `shown`, adjusted together.
    std::vector<RandomnessLine> randomness;
    // The seeded random forecast over the same draws as `backtest`.
    BacktestResult control;
    // The hits chance alone gives in kRollingWindow judgements, 95% of the time.
    CountBand chanceBand;
    // The backtest's and, once any is judged, the forecasts' tests, one family.
    RecordTest ruleTest;
    std::optional<RecordTest> forecastsTest;
    std::string error; // why the store could not be read; empty when it could
};

// Reads the lottery's history from the store once and computes the report.
StatisticsReport ReportOf(HistoryStore& store, LotteryKind kind, std::int64_t range);

// The same from draws already read, in period order, and the forecasts' totals.
StatisticsReport ReportOf(LotteryKind kind, std::int64_t range, std::span<const HistoryDraw> inPeriodOrder,
    std::optional<LedgerTally> forecasts);

} // namespace yanchuan
