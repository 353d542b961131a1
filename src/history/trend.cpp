/*
 * Computes each position's figures over a run of draws and the series a trend chart shows. Each
 * position's counts, omissions and longest gaps are gathered per number. The counts are then
 * tested against a uniform draw with Pearson's chi-square. Its p is the regularized upper
 * incomplete gamma function, taken by series or continued fraction depending on where x falls.
 * RollingHitRate turns judgements into sliding-window rates, and Thinned picks evenly spaced
 * points of such a series.
 */
#include "history/trend.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yanchuan {

namespace {

// Enough terms for double precision for every a and x the window meets.
constexpr int kMaxIterations = 1000;
constexpr double kEpsilon = 1e-15;
// The Lentz method puts this in place of a denominator that comes out zero, so no division yields
// infinity.
constexpr double kTiny = std::numeric_limits<double>::min() / kEpsilon;

// P(a, x) by its series: e^-x x^a / Γ(a + 1) Σ x^n / ((a + 1) ... (a + n)).
double LowerBySeries(double a, double x)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < kMaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * kEpsilon) {
            break;
        }
    }
    // The sum starts at 1/a, so the Γ(a + 1) of the series becomes Γ(a). The prefactor is formed
    // in logs so that large x^a and Γ(a) do not overflow.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by Legendre's continued fraction, evaluated by the modified Lentz method.
double UpperByFraction(double a, double x)
{
    // Lentz starts with c huge and d = 1/b, so h begins as the fraction's first term.
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMaxIterations; ++i) {
        // The partial numerators of the fraction; each denominator grows by 2.
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::abs(d) < kTiny) {
            d = kTiny;
        }
        c = b + an / c;
        if (std::abs(c) < kTiny) {
            c = kTiny;
        }
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1.0) < kEpsilon) {
            break;
        }
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

} // namespace

// Every lottery has ten numbers at each position, counted from its lowest.
NumberSpan NumbersOf(LotteryKind kind) { return NumberSpan {LotteryOf(kind).lowest, 10}; }

double RegularizedUpperGamma(double a, double x)
{
    if (x <= 0) {
        return 1.0;
    }
    // Below a + 1 the series converges quickly, above it the fraction does. The clamp keeps
    // rounding from taking 1 - P just outside [0, 1].
    if (x < a + 1.0) {
        return std::clamp(1.0 - LowerBySeries(a, x), 0.0, 1.0);
    }
    return std::clamp(UpperByFraction(a, x), 0.0, 1.0);
}

// A chi-square with k degrees is a gamma with shape k/2 and scale 2: ten numbers give 9 degrees
// and Q(4.5, χ²/2).
double ChiSquareSurvival(double chiSquare, double degrees) { return RegularizedUpperGamma(degrees / 2, chiSquare / 2); }

DrawStatistics ComputeStatistics(LotteryKind kind, std::span<const HistoryDraw> draws)
{
    const NumberSpan numbers = NumbersOf(kind);
    const auto width = static_cast<std::size_t>(numbers.count);
    DrawStatistics statistics;
    statistics.kind = kind;
    statistics.draws = static_cast<std::int64_t>(draws.size());
    statistics.positions.resize(NumberCount(kind));
    for (std::size_t position = 0; position < statistics.positions.size(); ++position) {
        PositionStatistics& figures = statistics.positions[position];
        figures.omission.assign(width, 0);
        figures.longestGap.assign(width, 0);
        figures.count.assign(width, 0);
        // The running absence of each number, ended by its coming.
        for (const HistoryDraw& draw : draws) {
            // The number becomes an index from 0: Pk10's number 1 is index 0.
            const int drawn = draw.numbers[position] - numbers.first;
            for (std::size_t n = 0; n < width; ++n) {
                if (static_cast<int>(n) == drawn) {
                    ++figures.count[n];
                    figures.omission[n] = 0;
                } else {
                    // A number absent three draws, drawn, then absent again has omissions 1, 2, 3,
                    // 0, 1 and longest gap 3.
                    figures.longestGap[n] = std::max(figures.longestGap[n], ++figures.omission[n]);
                }
            }
        }
        // Without draws the expected count would be 0, so chi-square and p keep their defaults.
        if (draws.empty()) {
            continue;
        }
        // For example 30 draws over 10 numbers expect 3 each.
        const double expected = static_cast<double>(draws.size()) / static_cast<double>(width);
        double chiSquare = 0;
        for (const std::int64_t count : figures.count) {
            const double off = static_cast<double>(count) - expected;
            chiSquare += off * off / expected;
        }
        figures.chiSquare = chiSquare;
        figures.p = ChiSquareSurvival(chiSquare, static_cast<double>(width - 1));
    }
    return statistics;
}

std::vector<double> RollingHitRate(const std::vector<bool>& judgements, std::size_t window)
{
    std::vector<double> rates;
    if (window == 0 || judgements.size() < window) {
        return rates;
    }
    rates.reserve(judgements.size() - window + 1);
    // The first window is counted outright; each later one adds the newest judgement and drops the
    // oldest. For example 250 judgements in windows of 100 give 151 rates.
    std::int64_t held = std::count(judgements.begin(), judgements.begin() + static_cast<std::ptrdiff_t>(window), true);
    rates.push_back(static_cast<double>(held) / static_cast<double>(window));
    for (std::size_t i = window; i < judgements.size(); ++i) {
        held += (judgements[i] ? 1 : 0) - (judgements[i - window] ? 1 : 0);
        rates.push_back(static_cast<double>(held) / static_cast<double>(window));
    }
    return rates;
}

std::vector<SeriesPoint> Thinned(std::span<const double> series, std::size_t most)
{
    std::vector<SeriesPoint> points;
    if (series.empty() || most == 0) {
        return points;
    }
    const std::size_t n = series.size();
    // When the series fits, every point is kept. When only one point is allowed, the step of n
    // stops the loop after the last point.
    if (n <= most || most == 1) {
        const std::size_t step = n <= most ? 1 : n;
        for (std::size_t i = (n <= most ? 0 : n - 1); i < n; i += step) {
            points.push_back({static_cast<std::int64_t>(i), series[i]});
        }
        return points;
    }
    points.reserve(most);
    for (std::size_t k = 0; k < most; ++k) {
        // From the first to the last, evenly.
        const std::size_t i = k * (n - 1) / (most - 1);
        points.push_back({static_cast<std::int64_t>(i), series[i]});
    }
    return points;
}

} // namespace yanchuan
