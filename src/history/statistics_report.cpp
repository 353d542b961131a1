#include "history/statistics_report.h"

#include <algorithm>

namespace yanchuan {

StatisticsReport ReportOf(
    LotteryKind kind, std::int64_t range, std::span<const HistoryDraw> draws, std::optional<ForecastTotals> forecasts)
{
    StatisticsReport report;
    report.kind = kind;
    report.range = range;
    const std::size_t shown = std::min(draws.size(), static_cast<std::size_t>(std::max<std::int64_t>(range, 0)));
    report.shown.assign(draws.end() - static_cast<std::ptrdiff_t>(shown), draws.end());
    report.statistics = ComputeStatistics(kind, report.shown);
    std::vector<bool> judgements;
    report.backtest = Backtest(kind, draws, &judgements);
    const std::vector<double> rates = RollingHitRate(judgements, kRollingWindow);
    report.rolling = Thinned(rates, kRollingPoints);
    // Each rate stands at its window's last judgement.
    for (SeriesPoint& point : report.rolling) {
        point.index += static_cast<std::int64_t>(kRollingWindow) - 1;
    }
    report.forecasts = forecasts;
    return report;
}

StatisticsReport ReportOf(HistoryStore& store, LotteryKind kind, std::int64_t range)
{
    DbResult<std::vector<HistoryDraw>> draws = store.InPeriodOrder(kind);
    DbResult<ForecastTotals> totals = store.Totals(kind);
    std::string error;
    if (!draws.Ok()) {
        error = draws.Error().message;
    } else if (!totals.Ok()) {
        error = totals.Error().message;
    }
    const std::vector<HistoryDraw> none;
    StatisticsReport report = ReportOf(kind, range, draws.Ok() ? std::span<const HistoryDraw>(draws.Value()) : none,
        totals.Ok() ? std::optional<ForecastTotals>(totals.Value()) : std::nullopt);
    report.error = std::move(error);
    return report;
}

} // namespace yanchuan
