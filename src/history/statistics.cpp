#include "history/statistics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace yanchuan {

namespace {

// The normal quantile of 0.975.
constexpr double kZ = 1.959964;

// Outcomes this close to the observed one in likelihood count as just as likely,
// so that rounding does not decide whether a mirror outcome is in the sum.
constexpr double kRelativeTolerance = 1 + 1e-7;

// log P(X = k) for X binomial(n, p).
double LogProbability(std::int64_t k, std::int64_t n, double p)
{
    const auto kk = static_cast<double>(k);
    const auto nn = static_cast<double>(n);
    return std::lgamma(nn + 1) - std::lgamma(kk + 1) - std::lgamma(nn - kk + 1) + kk * std::log(p)
        + (nn - kk) * std::log1p(-p);
}

// log P(X <= k) when k is below the mode, or log P(X >= k) when above: the
// terms shrink away from the mode, so the sum walks outward from k until they
// no longer count, as ratios of the first term so that nothing underflows.
double LogTail(std::int64_t k, std::int64_t n, double p, bool lower)
{
    const double odds = lower ? (1 - p) / p : p / (1 - p);
    double sum = 1;
    double term = 1;
    for (std::int64_t i = k; lower ? i > 0 : i < n; lower ? --i : ++i) {
        const double ratio = lower ? static_cast<double>(i) / static_cast<double>(n - i + 1) * odds
                                   : static_cast<double>(n - i) / static_cast<double>(i + 1) * odds;
        term *= ratio;
        sum += term;
        if (term < sum * 1e-17) {
            break;
        }
    }
    return LogProbability(k, n, p) + std::log(sum);
}

// The first k in [from, to] for which the test holds, where it fails up to
// some k and holds from there on; to + 1 when it never holds.
template <typename Test> std::int64_t FirstWhere(std::int64_t from, std::int64_t to, Test test)
{
    std::int64_t low = from;
    std::int64_t high = to + 1;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (test(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

} // namespace

double BinomialTestP(std::int64_t successes, std::int64_t trials, double chance)
{
    const std::int64_t x = successes;
    const std::int64_t n = trials;
    const double p = chance;
    const double mean = static_cast<double>(n) * p;
    if (static_cast<double>(x) == mean) {
        return 1;
    }
    const double logLimit = LogProbability(x, n, p) + std::log(kRelativeTolerance);
    const auto asUnlikely = [&](std::int64_t k) { return LogProbability(k, n, p) <= logLimit; };
    // The probability rises up to the mean and falls after it, so the outcomes
    // as unlikely as x are x's own tail and a tail on the mean's other side.
    double lower = 0;
    double upper = 0;
    if (static_cast<double>(x) < mean) {
        lower = std::exp(LogTail(x, n, p, true));
        const std::int64_t edge = FirstWhere(static_cast<std::int64_t>(std::ceil(mean)), n, asUnlikely);
        upper = edge <= n ? std::exp(LogTail(edge, n, p, false)) : 0;
    } else {
        const std::int64_t firstLikely = FirstWhere(
            0, static_cast<std::int64_t>(std::floor(mean)), [&](std::int64_t k) { return !asUnlikely(k); });
        lower = firstLikely > 0 ? std::exp(LogTail(firstLikely - 1, n, p, true)) : 0;
        upper = std::exp(LogTail(x, n, p, false));
    }
    return std::min(1.0, lower + upper);
}

Interval WilsonInterval(std::int64_t successes, std::int64_t trials)
{
    const auto n = static_cast<double>(trials);
    const double rate = static_cast<double>(successes) / n;
    const double z2 = kZ * kZ;
    const double centre = (rate + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ / (1 + z2 / n) * std::sqrt(rate * (1 - rate) / n + z2 / (4 * n * n));
    // Rounding must not take the bounds past 0 or 1, nor print "-0.0000".
    return Interval {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double LongestFailedRunP(std::int64_t run, std::int64_t trials, double chance)
{
    if (run <= 0) {
        return 1;
    }
    if (run > trials) {
        return 0;
    }
    // reached(n): such a run within the first n judgements. It is first
    // reached at n when judgements n - run + 1 to n fail, the one before them
    // held, and none was reached before that one: a sum of positive terms, so
    // that a small probability keeps its digits. reached(n - run - 1) is the
    // slot that n's value replaces in a ring of run + 1.
    const double failRun = std::pow(1 - chance, static_cast<double>(run));
    const auto k = static_cast<std::size_t>(run);
    std::vector<double> ring(k + 1, 0.0);
    double last = failRun;
    ring[k] = last;
    for (auto n = k + 1; n <= static_cast<std::size_t>(trials); ++n) {
        double& slot = ring[n % (k + 1)];
        last += chance * failRun * (1 - slot);
        slot = last;
    }
    return std::min(1.0, last);
}

CountBand ChanceBand(std::int64_t window, double chance)
{
    // The sums carry rounding; a quantile that lands on a boundary stays there.
    constexpr double kFuzz = 1 - 1e-12;
    CountBand band {-1, -1};
    double cumulative = 0;
    for (std::int64_t k = 0; k <= window; ++k) {
        cumulative += std::exp(LogProbability(k, window, chance));
        if (band.low < 0 && cumulative >= 0.025 * kFuzz) {
            band.low = k;
        }
        if (cumulative >= 0.975 * kFuzz) {
            band.high = k;
            break;
        }
    }
    if (band.high < 0) {
        band.high = window;
    }
    return band;
}

std::string FixedText(double value, int decimals)
{
    std::array<char, 64> buffer {};
    const auto end
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), end.ptr);
}

std::string SignificantText(double value, int digits)
{
    std::array<char, 64> buffer {};
    const auto end
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, digits);
    return std::string(buffer.data(), end.ptr);
}

} // namespace yanchuan
