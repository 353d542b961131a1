#pragma once

#include "base/lottery.h"
#include "history/backtest.h"
#include "history/history_store.h"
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

// Everything the statistics window shows of one lottery, as plain values that
// can cross from the thread that reads the store to the one that shows them.
struct StatisticsReport {
    LotteryKind kind = LotteryKind::IndoOne;
    std::int64_t range = 0;
    // The newest `range` stored draws, in period order.
    std::vector<HistoryDraw> shown;
    DrawStatistics statistics; // of `shown`
    BacktestResult backtest; // of every stored draw
    // The backtest's rolling hit rate over kRollingWindow judgements, thinned
    // to kRollingPoints, each point at the index of its last judgement.
    std::vector<SeriesPoint> rolling;
    std::optional<ForecastTotals> forecasts;
    std::string error; // why the store could not be read; empty when it could
};

// Reads the lottery's history from the store once and computes the report.
StatisticsReport ReportOf(HistoryStore& store, LotteryKind kind, std::int64_t range);

// The same from draws already read, in period order, and the forecasts' totals.
StatisticsReport ReportOf(LotteryKind kind, std::int64_t range, std::span<const HistoryDraw> inPeriodOrder,
    std::optional<ForecastTotals> forecasts);

} // namespace yanchuan
