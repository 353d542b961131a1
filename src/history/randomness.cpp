/*
 * Tests whether each number position of the stored draws behaves like fair, independent draws.
 * Each position gets four tests: the chi-square of uniformity from ComputeStatistics, a runs test
 * on big against small, a runs test on odd against even, and a chi-square of each value against
 * the next. RandomnessChecks then Holm-adjusts every p of every position as one family.
 * FormatRandomness prints those lines. VerdictOf reduces the adjusted p-values to whether any
 * counts as evidence.
 */
#include "history/randomness.h"

#include "history/statistics.h"
#include "history/trend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace yanchuan {

namespace {

// These entries follow the order of RandomnessTest, since TestName indexes them by the enum's
// value.
constexpr std::array<std::string_view, kRandomnessTestsPerPosition> kTestNames
    = {"uniform", "bigsmall", "oddeven", "lag1"};

} // namespace

std::vector<double> HolmAdjusted(std::span<const double> p)
{
    std::vector<std::size_t> order(p.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    // The sort puts indices in ascending order of p. It is stable, so equal p-values keep the
    // order they were given in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    std::vector<double> adjusted(p.size());
    double running = 0;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        // Rank counts from 0, so the factor m - rank is m - k + 1. For p = {0.01, 0.04, 0.03}:
        // 0.01 becomes 0.03, 0.03 becomes 0.06, and 0.04 becomes 0.04 but is raised to 0.06. That
        // gives {0.03, 0.06, 0.06}.
        const double scaled = static_cast<double>(p.size() - rank) * p[order[rank]];
        running = std::min(1.0, std::max(running, scaled));
        adjusted[order[rank]] = running;
    }
    return adjusted;
}

// erfc(|z|/√2) is the two-sided normal tail; z = 1.96 gives about 0.05.
double NormalTwoSidedP(double z) { return std::erfc(std::abs(z) / std::sqrt(2.0)); }

TestFigure RunsTest(const std::vector<bool>& sequence)
{
    const auto ones = static_cast<double>(std::count(sequence.begin(), sequence.end(), true));
    const double n = static_cast<double>(sequence.size());
    const double zeros = n - ones;
    // With one of each the count of runs is always 2: no spread to stand against.
    if (ones == 0 || zeros == 0 || n < 3) {
        return {};
    }
    // The count starts at one run and adds one at each change of value: 1,1,0,1 has 3 runs.
    double runs = 1;
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        runs += sequence[i] != sequence[i - 1] ? 1 : 0;
    }
    // For two ones and two zeros: product 8, mean 8/4 + 1 = 3, and variance 8·4/(16·3) ≈ 0.667.
    // With both values present and n ≥ 3, product exceeds n, so the variance is positive.
    const double product = 2 * ones * zeros;
    const double mean = product / n + 1;
    const double variance = product * (product - n) / (n * n * (n - 1));
    const double z = (runs - mean) / std::sqrt(variance);
    return {z, NormalTwoSidedP(z)};
}

TestFigure LagOneIndependence(std::span<const int> values, int width)
{
    const auto w = static_cast<std::size_t>(width);
    std::vector<double> table(w * w, 0.0);
    std::vector<double> rows(w, 0.0);
    std::vector<double> columns(w, 0.0);
    double pairs = 0;
    // There are n - 1 consecutive pairs. Rows are indexed by the earlier value and columns by the
    // later one.
    for (std::size_t i = 1; i < values.size(); ++i) {
        const auto from = static_cast<std::size_t>(values[i - 1]);
        const auto to = static_cast<std::size_t>(values[i]);
        table[from * w + to] += 1;
        rows[from] += 1;
        columns[to] += 1;
        pairs += 1;
    }
    const auto used = [](const std::vector<double>& sums) {
        return static_cast<double>(std::count_if(sums.begin(), sums.end(), [](double s) { return s > 0; }));
    };
    // Degrees of freedom count only rows and columns that occur. If a position always draws one
    // value, this is 0, and the test gives statistic 0 and p 1.
    const double degrees = (used(rows) - 1) * (used(columns) - 1);
    if (degrees <= 0) {
        return {};
    }
    double chiSquare = 0;
    for (std::size_t r = 0; r < w; ++r) {
        for (std::size_t c = 0; c < w; ++c) {
            if (rows[r] == 0 || columns[c] == 0) {
                continue;
            }
            // The expected count under independence is the row sum times the column sum over all
            // pairs.
            const double expected = rows[r] * columns[c] / pairs;
            const double off = table[r * w + c] - expected;
            chiSquare += off * off / expected;
        }
    }
    return {chiSquare, ChiSquareSurvival(chiSquare, degrees)};
}

std::string_view TestName(RandomnessTest test) { return kTestNames[static_cast<std::size_t>(test)]; }

std::vector<RandomnessLine> RandomnessChecks(LotteryKind kind, std::span<const HistoryDraw> draws)
{
    std::vector<RandomnessLine> lines;
    // With no lines, FormatRandomness prints its "too few draws" line.
    if (draws.size() < 2) {
        return lines;
    }
    const NumberSpan numbers = NumbersOf(kind);
    // The upper half of the numbers is big: 5 to 9, or 6 to 10 for Pk10.
    const int firstBig = numbers.first + numbers.count / 2;
    // The uniformity figures are computed once for all positions and then read per position.
    const DrawStatistics uniform = ComputeStatistics(kind, draws);
    // These three buffers are reused for every position, and each pass overwrites them all.
    std::vector<bool> big(draws.size());
    std::vector<bool> odd(draws.size());
    std::vector<int> values(draws.size());
    for (std::size_t position = 0; position < NumberCount(kind); ++position) {
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const int value = draws[i].numbers[position];
            big[i] = value >= firstBig;
            odd[i] = value % 2 == 1;
            // Values are shifted to start at 0, the range LagOneIndependence indexes its table by.
            values[i] = value - numbers.first;
        }
        const PositionStatistics& counts = uniform.positions[position];
        // The array order matches RandomnessTest, so the index t casts straight to the test.
        const std::array<TestFigure, kRandomnessTestsPerPosition> figures = {TestFigure {counts.chiSquare, counts.p},
            RunsTest(big), RunsTest(odd), LagOneIndependence(values, numbers.count)};
        for (std::size_t t = 0; t < figures.size(); ++t) {
            // The holm of 1 holds only until the whole family is adjusted below.
            lines.push_back({position, static_cast<RandomnessTest>(t), figures[t], 1});
        }
    }
    std::vector<double> p;
    p.reserve(lines.size());
    for (const RandomnessLine& line : lines) {
        p.push_back(line.figure.p);
    }
    // All lines of all positions form one family. With five positions there are twenty p-values,
    // and the smallest is multiplied by 20.
    const std::vector<double> holm = HolmAdjusted(p);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].holm = holm[i];
    }
    return lines;
}

std::string FormatRandomness(LotteryKind kind, std::span<const RandomnessLine> lines)
{
    const std::string head = std::string("randomness ").append(KindName(kind));
    if (lines.empty()) {
        return head + " too few draws\n";
    }
    std::string text;
    for (const RandomnessLine& line : lines) {
        // Positions are printed counting from 1.
        text.append(head)
            .append(" ")
            .append(std::to_string(line.position + 1))
            .append(" ")
            .append(TestName(line.test))
            .append(" stat=")
            .append(FixedText(line.figure.statistic, 4))
            .append(" p=")
            .append(SignificantText(line.figure.p, 3))
            .append(" holm=")
            .append(SignificantText(line.holm, 3))
            .append("\n");
    }
    return text;
}

Verdict VerdictOf(std::span<const double> holm)
{
    Verdict verdict;
    verdict.tests = holm.size();
    if (holm.empty()) {
        return verdict;
    }
    // On a tie the first smallest is taken. Evidence needs strictly less than kEvidenceLevel. An
    // empty span gives zero tests and no evidence.
    const auto smallest = std::min_element(holm.begin(), holm.end());
    verdict.smallest = static_cast<std::size_t>(smallest - holm.begin());
    verdict.smallestHolm = *smallest;
    verdict.evidence = *smallest < kEvidenceLevel;
    return verdict;
}

} // namespace yanchuan
