/*
 * These tests check the trend statistics: the chi-square and incomplete-gamma tails against closed
 * forms, and per-position counts, omissions and longest gaps built from small hand-made draw
 * lists. They also check the rolling hit rate, the thinning of a long series, and how ReportOf
 * combines the newest draws, a backtest over all draws and a ledger tally.
 */
#include "history/statistics_report.h"
#include "history/trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace yanchuan {
namespace {

// Builds a draw from a key and numbers in place order. Places past the end of the list keep the
// default value of draws.numbers.
HistoryDraw Draw(PeriodKey key, std::vector<int> numbers)
{
    HistoryDraw draw;
    draw.key = key;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        draw.numbers[i] = static_cast<std::uint8_t>(numbers[i]);
    }
    return draw;
}

TEST(Trend, ChiSquareSurvivalMatchesKnownValues)
{
    // R: pchisq(x, df, lower.tail = FALSE).
    EXPECT_NEAR(ChiSquareSurvival(9.0, 9), 0.4372742, 1e-7);
    EXPECT_NEAR(ChiSquareSurvival(16.919, 9), 0.05, 1e-5);
    EXPECT_NEAR(ChiSquareSurvival(21.666, 9), 0.01, 1e-5);
    EXPECT_NEAR(ChiSquareSurvival(3.841459, 1), 0.05, 1e-7);
    // With 2 degrees of freedom the survival function is e^(-x/2), so x = 2 gives e^-1 exactly.
    EXPECT_NEAR(ChiSquareSurvival(2.0, 2), std::exp(-1.0), 1e-12);
    EXPECT_NEAR(ChiSquareSurvival(1.0, 9), 0.9994, 1e-4);
    // Odd degrees have a closed form: Q(4.5, 25) = erfc(5) + e^-25 Σ 25^(j-1/2) / Γ(j+1/2), j = 1..4.
    EXPECT_NEAR(ChiSquareSurvival(50.0, 9), 1.0772382022574717e-07, 1e-18);
    // A statistic of zero means no deviation from uniform, so the whole distribution lies above
    // it.
    EXPECT_DOUBLE_EQ(ChiSquareSurvival(0.0, 9), 1.0);
}

TEST(Trend, RegularizedUpperGammaAtBothSidesOfItsSwitch)
{
    // Q(1, x) = e^-x; Q(0.5, x) = erfc(sqrt x).
    for (const double x : {0.1, 0.9, 1.0, 1.5, 2.0, 7.0, 30.0}) {
        // The x values run from well below a to far above it, so both ways of computing Q are
        // checked against exact forms.
        EXPECT_NEAR(RegularizedUpperGamma(1.0, x), std::exp(-x), 1e-13) << x;
        EXPECT_NEAR(RegularizedUpperGamma(0.5, x), std::erfc(std::sqrt(x)), 1e-13) << x;
    }
}

TEST(Trend, OmissionGapAndCountPerPositionAndDigit)
{
    // The first place reads 3, 1, 1, 5, 3. Digits never drawn get an omission and longest gap
    // equal to the draw count, 5.
    const std::vector<HistoryDraw> draws = {
        Draw(1, {3, 0, 0, 0, 0}),
        Draw(2, {1, 0, 0, 0, 0}),
        Draw(3, {1, 0, 0, 0, 0}),
        Draw(4, {5, 0, 0, 0, 0}),
        Draw(5, {3, 0, 0, 0, 9}),
    };
    const DrawStatistics statistics = ComputeStatistics(LotteryKind::IndoOne, draws);
    ASSERT_EQ(statistics.positions.size(), 5U);
    EXPECT_EQ(statistics.draws, 5);
    const PositionStatistics& first = statistics.positions[0];
    EXPECT_EQ(first.count, (std::vector<std::int64_t> {0, 2, 0, 2, 0, 1, 0, 0, 0, 0}));
    // Omission counts the draws since a digit last came: 1 last came in draw 3 of 5, so it is 2; 5
    // came in draw 4, so it is 1.
    EXPECT_EQ(first.omission, (std::vector<std::int64_t> {5, 2, 5, 0, 5, 1, 5, 5, 5, 5}));
    // 3 came first and last, 3 draws apart; 1 was absent once before, twice since.
    EXPECT_EQ(first.longestGap, (std::vector<std::int64_t> {5, 2, 5, 3, 5, 3, 5, 5, 5, 5}));
    const PositionStatistics& last = statistics.positions[4];
    // In the last place, 0 came in draws 1–4 and 9 only in draw 5. So 9 had been absent for 4
    // draws and 0 for 1.
    EXPECT_EQ(last.omission[0], 1);
    EXPECT_EQ(last.longestGap[0], 1);
    EXPECT_EQ(last.omission[9], 0);
    EXPECT_EQ(last.longestGap[9], 4);
    // 4 draws of 0 and 1 of 9 at an expected 0.5 each: (3.5² + 0.5² + 8 · 0.5²) / 0.5.
    EXPECT_NEAR(last.chiSquare, (3.5 * 3.5 + 0.25 + 8 * 0.25) / 0.5, 1e-12);
    EXPECT_NEAR(last.p, ChiSquareSurvival(last.chiSquare, 9), 1e-15);
}

TEST(Trend, Pk10PlacesCountNumbersOneToTen)
{
    const std::vector<HistoryDraw> draws = {
        Draw(100, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
        Draw(101, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
    };
    const DrawStatistics statistics = ComputeStatistics(LotteryKind::Pk10, draws);
    ASSERT_EQ(statistics.positions.size(), 10U);
    // PK10 numbers start at 1, so number 10 is counted at index 9 and number 1 at index 0.
    EXPECT_EQ(statistics.positions[0].count[9], 1); // number 10 at place 1
    EXPECT_EQ(statistics.positions[0].count[0], 1);
    EXPECT_EQ(statistics.positions[0].omission[9], 1);
    // Draw 101 ends with 10 in place 10, so its omission there is 0. In place 1, 10 last came one
    // draw earlier.
    EXPECT_EQ(statistics.positions[9].omission[9], 0);
    EXPECT_EQ(NumbersOf(LotteryKind::Pk10).first, 1);
    EXPECT_EQ(NumbersOf(LotteryKind::Chongqing).first, 0);
}

TEST(Trend, NoDrawsHaveNoCountsAndAPOfOne)
{
    // With no draws the positions still exist, counts are zero, and the test reports a p of 1,
    // meaning no evidence of bias.
    const DrawStatistics statistics = ComputeStatistics(LotteryKind::Chongqing, {});
    ASSERT_EQ(statistics.positions.size(), 5U);
    EXPECT_EQ(statistics.positions[2].count, std::vector<std::int64_t>(10, 0));
    EXPECT_EQ(statistics.positions[2].p, 1.0);
}

TEST(Trend, RollingHitRateSlidesOverTheJudgements)
{
    const std::vector<bool> judgements = {true, false, true, true, false};
    // Window 2 over T F T T F gives the pairs TF, FT, TT, TF, so 5−2+1 = 4 rates. Window 5 takes
    // all, 3 of 5 = 0.6. A window longer than the judgements yields nothing.
    EXPECT_EQ(RollingHitRate(judgements, 2), (std::vector<double> {0.5, 0.5, 1.0, 0.5}));
    EXPECT_EQ(RollingHitRate(judgements, 5), (std::vector<double> {0.6}));
    EXPECT_TRUE(RollingHitRate(judgements, 6).empty());
}

TEST(Trend, ThinnedKeepsTheEndsAndAtMostTheCount)
{
    std::vector<double> series(1001);
    for (std::size_t i = 0; i < series.size(); ++i) {
        series[i] = static_cast<double>(i);
    }
    // Thinning 1001 values to 11 points steps by 100, keeping indices 0, 100, …, 1000 with both
    // ends.
    const std::vector<SeriesPoint> points = Thinned(series, 11);
    ASSERT_EQ(points.size(), 11U);
    EXPECT_EQ(points.front().index, 0);
    EXPECT_EQ(points[1].index, 100);
    EXPECT_EQ(points.back().index, 1000);
    EXPECT_EQ(points.back().value, 1000.0);
    // A series shorter than the count comes back whole.
    EXPECT_EQ(Thinned(std::vector<double> {1, 2, 3}, 5).size(), 3U);
}

TEST(Trend, ReportTakesTheNewestDrawsAndBacktestsThemAll)
{
    std::vector<HistoryDraw> draws;
    PeriodKey key = 202603110001;
    // Keys come from NextPeriod, so the 300 draws form a run of consecutive periods. The numbers
    // vary by place so that the counts differ between positions.
    for (int i = 0; i < 300; ++i) {
        draws.push_back(Draw(key, {i % 10, (i * 3) % 10, (i * 7) % 10, (i / 10) % 10, (i * i) % 10}));
        key = NextPeriod(LotteryKind::IndoOne, key);
    }
    const StatisticsReport report
        = ReportOf(LotteryKind::IndoOne, 100, draws, LedgerTally {LotteryKind::IndoOne, 3, 1, 0, 0, 0, 1});
    ASSERT_EQ(report.shown.size(), 100U);
    EXPECT_EQ(report.shown.front(), draws[200]);
    EXPECT_EQ(report.shown.back(), draws.back());
    const DrawStatistics expected = ComputeStatistics(LotteryKind::IndoOne, std::span(draws).subspan(200));
    EXPECT_EQ(report.statistics.positions[3].count, expected.positions[3].count);
    std::vector<bool> judgements;
    const BacktestResult backtest = Backtest(LotteryKind::IndoOne, draws, &judgements);
    EXPECT_EQ(report.backtest.held, backtest.held);
    // The backtest covers all 300 draws, not only those shown, and judges 299 of them.
    EXPECT_EQ(report.backtest.judged, 299);
    ASSERT_EQ(judgements.size(), 299U);
    EXPECT_EQ(std::count(judgements.begin(), judgements.end(), true), backtest.held);
    const std::vector<double> rates = RollingHitRate(judgements, kRollingWindow);
    ASSERT_EQ(report.rolling.size(), rates.size());
    EXPECT_EQ(report.rolling.front().index, 99);
    EXPECT_EQ(report.rolling.back().value, rates.back());
    // The ledger tally passed in reaches the report: its count of 3 reads back as the forecasts
    // held.
    EXPECT_EQ(report.forecasts->held, 3);
}

} // namespace
} // namespace yanchuan
