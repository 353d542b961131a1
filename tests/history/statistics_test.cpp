/*
 * These tests check the binomial test, the Wilson interval, the longest-failed-run counter and its
 * probability, and the chance band. They check each against fixed reference values or against a
 * slow, independent computation here. PlainBinomialTest and BruteForceRunP serve as those
 * references, and the tests sweep several chances and trial counts through both.
 */
#include "history/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace yanchuan {
namespace {

// The same test by plain summation over every outcome, the probabilities
// built as products in long double: fine for small trials, and independent of
// the library's log-space walk and its search for the far tail.
double PlainBinomialTest(int x, int n, double p)
{
    // Holds the probability of each count 0..n. C(n,k) is built up step by step: for n=4 and k=2
    // the value goes 1·3/1 = 3, then 3·4/2 = 6.
    std::vector<long double> probability(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        long double value = 1;
        for (int i = 1; i <= k; ++i) {
            value = value * (n - k + i) / i;
        }
        probability[static_cast<std::size_t>(k)]
            = value * std::pow(static_cast<long double>(p), k) * std::pow(1.0L - p, n - k);
    }
    // The test is two-sided: every outcome no more likely than x counts. The 1e-7 relative slack
    // lets outcomes whose probability ties with x's, but differs by rounding, still count.
    const long double limit = probability[static_cast<std::size_t>(x)] * (1 + 1e-7L);
    long double sum = 0;
    for (const long double value : probability) {
        if (value <= limit) {
            sum += value;
        }
    }
    // Summing every outcome can come out a little above 1 by rounding. For {81, 100, 0.81}, x is
    // the most likely count, so every outcome counts and the sum clamps to 1.
    return static_cast<double>(std::min(1.0L, sum));
}

TEST(Statistics, BinomialTestMatchesKnownValues)
{
    // Worked out to 12 digits with 50-digit arithmetic.
    struct Known {
        std::int64_t x;
        std::int64_t n;
        double p;
        double value;
    };
    const std::vector<Known> known = {
        {81, 100, 0.81, 1},
        {70, 100, 0.81, 0.0072326053123},
        {90, 100, 0.81, 0.0210639163022},
        {0, 10, 0.81, 6.1310662578e-8},
        {10, 10, 0.81, 0.225502759918},
        {8, 10, 0.81, 1},
        {3, 4, 0.84, 0.50212864},
        {5, 20, 0.84, 7.94105301878e-9},
        {20, 20, 0.84, 0.0609615737176},
        {790, 1000, 0.81, 0.107013239619},
        {809000, 1000000, 0.81, 0.0108407592313},
        {812000, 1000000, 0.81, 3.33884239747e-7},
        {805000, 1000000, 0.81, 5.65453641727e-37},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(std::to_string(k.x) + " of " + std::to_string(k.n));
        // The tolerance is relative, so the 5.65e-37 tail is held to its own digits rather than
        // passing as roughly zero.
        EXPECT_NEAR(BinomialTestP(k.x, k.n, k.p), k.value, k.value * 1e-8);
    }
}

TEST(Statistics, BinomialTestAgreesWithPlainSummationOnEveryOutcome)
{
    // Each pair of p and n tries every x from 0 to n, so both tails and the mode are compared.
    for (const double p : {0.81, 0.84, 0.5, 0.1}) {
        for (const int n : {1, 2, 7, 30, 60}) {
            for (int x = 0; x <= n; ++x) {
                const double expected = PlainBinomialTest(x, n, p);
                EXPECT_NEAR(BinomialTestP(x, n, p), expected, expected * 1e-9) << x << " of " << n << " at " << p;
            }
        }
    }
}

TEST(Statistics, WilsonIntervalMatchesKnownValues)
{
    struct Known {
        std::int64_t x;
        std::int64_t n;
        double low;
        double high;
    };
    // 0 of 10 and 10 of 10 are mirror images: 0.277532803 + 0.722467197 = 1, with the open end
    // clamped to 0 or 1.
    const std::vector<Known> known = {
        {81, 100, 0.7222115454, 0.8748524853},
        {400, 500, 0.7627108944, 0.8327145013},
        {0, 10, 0.0, 0.277532803},
        {10, 10, 0.722467197, 1.0},
        {1, 1, 0.2065493118, 1.0},
    };
    for (const Known& k : known) {
        const Interval interval = WilsonInterval(k.x, k.n);
        EXPECT_NEAR(interval.low, k.low, 1e-9) << k.x << " of " << k.n;
        EXPECT_NEAR(interval.high, k.high, 1e-9) << k.x << " of " << k.n;
    }
}

TEST(Statistics, FailedRunsCountsTheLongestRunOfFailures)
{
    FailedRuns runs;
    EXPECT_EQ(runs.Longest(), 0);
    // The failures come in runs of 2, 3 and 1, each broken by a held result, so the longest is 3.
    for (const bool held : {false, false, true, false, false, false, true, false}) {
        runs.Add(held);
    }
    EXPECT_EQ(runs.Longest(), 3);
}

// P(a failed run of `run` or more) by weighing every one of the 2^n sequences.
double BruteForceRunP(int run, int n, double chance)
{
    double total = 0;
    // Bit i set means trial i held. With n at most 14, this weighs at most 16384 sequences.
    for (unsigned bits = 0; bits < (1U << n); ++bits) {
        int current = 0;
        int longest = 0;
        double weight = 1;
        for (int i = 0; i < n; ++i) {
            const bool held = ((bits >> i) & 1U) != 0;
            weight *= held ? chance : 1 - chance;
            current = held ? 0 : current + 1;
            longest = std::max(longest, current);
        }
        // For run 0 every sequence counts, giving 1. For run n+1 none can, giving 0.
        total += longest >= run ? weight : 0;
    }
    return total;
}

TEST(Statistics, LongestFailedRunProbabilityMatchesABruteForceCount)
{
    for (const double chance : {0.81, 0.84, 0.5, 0.1}) {
        for (int n = 0; n <= 14; ++n) {
            for (int run = 0; run <= n + 1; ++run) {
                SCOPED_TRACE(std::to_string(run) + " in " + std::to_string(n) + " at " + std::to_string(chance));
                EXPECT_NEAR(LongestFailedRunP(run, n, chance), BruteForceRunP(run, n, chance), 1e-13);
            }
        }
    }
    // A small probability keeps its digits rather than vanishing into 1 - 1.
    const double rare = LongestFailedRunP(40, 100000, 0.81);
    EXPECT_GT(rare, 0);
    EXPECT_LT(rare, 1e-20);
}

TEST(Statistics, ChanceBandIsTheBinomialsQuantiles)
{
    // scipy.stats.binom.ppf(0.025, n, p) and ppf(0.975, n, p), SciPy 1.10.
    struct Known {
        std::int64_t window;
        double chance;
        std::int64_t low;
        std::int64_t high;
    };
    for (const Known& k : std::vector<Known> {
             {100, 0.81, 73, 88}, {100, 0.84, 77, 91}, {30, 0.81, 20, 28}, {1000, 0.81, 785, 834}, {7, 0.5, 1, 6}}) {
        // The band runs from the 2.5% to the 97.5% quantile of the count in the window.
        const CountBand band = ChanceBand(k.window, k.chance);
        EXPECT_EQ(band.low, k.low) << k.window << " at " << k.chance;
        EXPECT_EQ(band.high, k.high) << k.window << " at " << k.chance;
    }
}

} // namespace
} // namespace yanchuan
