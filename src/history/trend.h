#pragma once

#include "base/lottery.h"
#include "model/draw_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What the statistics window shows of a run of stored draws: per position and
// number, how long since it came and its longest absence, how often it came,
// and how far each position stands from a uniform draw. Standard library only.
namespace yanchuan {

// The ranges of draws the statistics are taken over.
inline constexpr std::array<std::int64_t, 4> kStatisticsRanges = {30, 100, 300, 1000};

// The numbers a position of the lottery can hold: 0 to 9 at each of the five
// digit lotteries' positions 万千百十个, 1 to 10 at each of Pk10's places 1 to 10.
struct NumberSpan {
    int first = 0;
    int count = 10;
};
NumberSpan NumbersOf(LotteryKind kind);

// One position's figures; every vector has one entry per number, the first
// number first.
struct PositionStatistics {
    // Draws since the number last came at this position: 0 when the newest draw
    // has it, all of the draws when none does.
    std::vector<std::int64_t> omission;
    // The longest run of draws without it, the runs before its first coming and
    // since its last one included.
    std::vector<std::int64_t> longestGap;
    std::vector<std::int64_t> count;
    // Pearson's chi-square of the counts against a uniform draw, and its p with
    // count - 1 degrees of freedom; p is 1 over no draws.
    double chiSquare = 0;
    double p = 1;
};

struct DrawStatistics {
    LotteryKind kind = LotteryKind::IndoOne;
    std::int64_t draws = 0;
    std::vector<PositionStatistics> positions; // NumberCount(kind) of them
};

// The figures of the draws given, in period order (the caller takes the last N).
DrawStatistics ComputeStatistics(LotteryKind kind, std::span<const HistoryDraw> inPeriodOrder);

// Q(a, x) = Γ(a, x) / Γ(a), the regularized upper incomplete gamma function,
// for a > 0 and x >= 0: by its series below a + 1, by its continued fraction above.
double RegularizedUpperGamma(double a, double x);

// P(X >= chiSquare) for X chi-square distributed with `degrees` degrees of freedom.
double ChiSquareSurvival(double chiSquare, double degrees);

// The hit rate over each window of `window` judgements in order, one value for
// each judgement from the window-th on; nothing when there are fewer.
std::vector<double> RollingHitRate(const std::vector<bool>& judgements, std::size_t window);

// Up to `most` points of a series, evenly spaced over it, the last one always
// among them, each as its index and value: what a chart of it can show.
struct SeriesPoint {
    std::int64_t index = 0;
    double value = 0;
};
std::vector<SeriesPoint> Thinned(std::span<const double> series, std::size_t most);

} // namespace yanchuan
