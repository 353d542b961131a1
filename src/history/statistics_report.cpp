/*
 * Builds the statistics report of one lottery. The shown draws are the newest `range` stored ones,
 * while the backtest, its rolling hit rate and the seeded control run over every stored draw. The
 * rule's record and, once any forecast is judged, the ledger's record each get an exact binomial
 * test and a longest-failed-run probability. Those two or four p values are Holm-adjusted as one
 * family. The store overload reads the draws and the tally once and keeps the draws' error ahead
 * of the tally's. A failed read yields no draws or no forecasts.
 */
#include "history/statistics_report.h"

#include <algorithm>

namespace yanchuan {

namespace {

// With nothing judged, both p values keep the RecordTest default of 1, since neither test takes
// zero trials.
RecordTest TestOf(std::int64_t held, std::int64_t judged, std::int64_t longestFailedRun, double chance)
{
    RecordTest test;
    test.held = held;
    test.judged = judged;
    test.longestFailedRun = longestFailedRun;
    if (judged > 0) {
        test.rateP = BinomialTestP(held, judged, chance);
        test.runP = LongestFailedRunP(longestFailedRun, judged, chance);
    }
    return test;
}

} // namespace

StatisticsReport ReportOf(
    LotteryKind kind, std::int64_t range, std::span<const HistoryDraw> draws, std::optional<LedgerTally> forecasts)
{
    StatisticsReport report;
    report.kind = kind;
    report.range = range;
    // A negative range shows nothing, and a range past the store shows every draw: 1000 over 250
    // stored draws shows 250.
    const std::size_t shown = std::min(draws.size(), static_cast<std::size_t>(std::max<std::int64_t>(range, 0)));
    report.shown.assign(draws.end() - static_cast<std::ptrdiff_t>(shown), draws.end());
    report.gaps = GapsAmong(kind, report.shown);
    report.statistics = ComputeStatistics(kind, report.shown);
    std::vector<bool> judgements;
    report.backtest = Backtest(kind, draws, &judgements);
    const std::vector<double> rates = RollingHitRate(judgements, kRollingWindow);
    report.rolling = Thinned(rates, kRollingPoints);
    // Each rate stands at its window's last judgement.
    for (SeriesPoint& point : report.rolling) {
        // Rate i covers judgements i to i + 99, so the first rate moves from index 0 to 99.
        point.index += static_cast<std::int64_t>(kRollingWindow) - 1;
    }
    report.forecasts = forecasts;

    std::vector<double> uniform;
    for (const PositionStatistics& position : report.statistics.positions) {
        uniform.push_back(position.p);
    }
    report.uniformHolm = HolmAdjusted(uniform);
    report.randomness = RandomnessChecks(kind, report.shown);
    report.control = ControlBacktest(kind, draws, kControlSeed);
    const double chance = ChanceOf(kind);
    report.chanceBand = ChanceBand(static_cast<std::int64_t>(kRollingWindow), chance);
    report.ruleTest = TestOf(report.backtest.held, report.backtest.judged, report.backtest.longestFailedRun, chance);
    if (forecasts && forecasts->Judged() > 0) {
        report.forecastsTest = TestOf(forecasts->held, forecasts->Judged(), forecasts->longestFailedRun, chance);
    }
    // The order here fixes the indices read back below: 0 and 1 are the rule's, 2 and 3 the
    // forecasts'.
    std::vector<double> family = {report.ruleTest.rateP, report.ruleTest.runP};
    if (report.forecastsTest) {
        family.push_back(report.forecastsTest->rateP);
        family.push_back(report.forecastsTest->runP);
    }
    const std::vector<double> holm = HolmAdjusted(family);
    report.ruleTest.rateHolm = holm[0];
    report.ruleTest.runHolm = holm[1];
    if (report.forecastsTest) {
        report.forecastsTest->rateHolm = holm[2];
        report.forecastsTest->runHolm = holm[3];
    }
    return report;
}

StatisticsReport ReportOf(HistoryStore& store, LotteryKind kind, std::int64_t range)
{
    DbResult<std::vector<HistoryDraw>> draws = store.InPeriodOrder(kind);
    DbResult<LedgerTally> totals = store.Tally(kind);
    std::string error;
    if (!draws.Ok()) {
        error = draws.Error().message;
    } else if (!totals.Ok()) {
        error = totals.Error().message;
    }
    // The span points at this empty vector when the draws could not be read, so the report is then
    // of no draws.
    const std::vector<HistoryDraw> none;
    StatisticsReport report = ReportOf(kind, range, draws.Ok() ? std::span<const HistoryDraw>(draws.Value()) : none,
        totals.Ok() ? std::optional<LedgerTally>(totals.Value()) : std::nullopt);
    report.error = std::move(error);
    return report;
}

} // namespace yanchuan
