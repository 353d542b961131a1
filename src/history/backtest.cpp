#include "history/backtest.h"

#include "history/statistics.h"
#include "history/trend.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <random>

namespace yanchuan {

namespace {

// Places 3 to 8 of a Pk10 draw.
constexpr std::size_t kFirstPlace = 2;
constexpr std::size_t kPlaces = 6;

// The rule's forecast from a draw: the digit killed, or the PK10 number.
int RuleForecast(LotteryKind kind, const HistoryDraw& draw)
{
    if (kind != LotteryKind::Pk10) {
        return std::accumulate(draw.numbers.begin(), draw.numbers.begin() + 5, 0) / 5;
    }
    const auto own = std::span(draw.numbers).subspan(kFirstPlace, kPlaces);
    // Six distinct places of 1 to 10 sum to at least 21, so the divisor is never 0.
    const int sum = std::accumulate(own.begin(), own.end(), 0);
    const int remainder = 3949 % sum % 10;
    return remainder == 0 ? 10 : remainder;
}

// Whether a forecast held against the draws after it (`after` only for PK10).
bool Holds(LotteryKind kind, int forecast, const HistoryDraw& next, const HistoryDraw* after)
{
    if (kind != LotteryKind::Pk10) {
        return forecast != next.numbers[3] && forecast != next.numbers[4];
    }
    const auto among = [&](const HistoryDraw& d) {
        const auto shown = std::span(d.numbers).subspan(kFirstPlace, kPlaces);
        return std::find(shown.begin(), shown.end(), forecast) != shown.end();
    };
    return among(next) || among(*after);
}

// Judges the forecast `forecastOf` makes from each draw whose following
// periods are stored.
template <typename Forecast>
BacktestResult Replay(
    LotteryKind kind, std::span<const HistoryDraw> draws, Forecast forecastOf, std::vector<bool>* judgements)
{
    BacktestResult result;
    result.kind = kind;
    FailedRuns runs;
    // Keys are unique and sorted, and no key can fall between a period and the
    // next, so a stored next period is always the next element.
    const auto follows = [&](std::size_t i, std::size_t j) {
        return j < draws.size() && draws[j].key == NextPeriod(kind, draws[i].key);
    };
    const bool pk10 = kind == LotteryKind::Pk10;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (!follows(i, i + 1) || (pk10 && !follows(i + 1, i + 2))) {
            continue;
        }
        const bool held = Holds(kind, forecastOf(draws[i]), draws[i + 1], pk10 ? &draws[i + 2] : nullptr);
        ++result.judged;
        ++(held ? result.held : result.failed);
        runs.Add(held);
        if (judgements != nullptr) {
            judgements->push_back(held);
        }
    }
    result.longestFailedRun = runs.Longest();
    return result;
}

std::string Shortest(double value)
{
    std::array<char, 64> buffer {};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end.ptr);
}

} // namespace

// Written out rather than computed, so that the printed chance is exactly these digits.
double ChanceOf(LotteryKind kind) { return kind == LotteryKind::Pk10 ? 0.84 : 0.81; }

BacktestResult Backtest(LotteryKind kind, std::span<const HistoryDraw> draws, std::vector<bool>* judgements)
{
    return Replay(
        kind, draws, [kind](const HistoryDraw& draw) { return RuleForecast(kind, draw); }, judgements);
}

BacktestResult ControlBacktest(
    LotteryKind kind, std::span<const HistoryDraw> draws, std::uint64_t seed, std::vector<bool>* judgements)
{
    // The engine's sequence is fixed by the language for every seed, unlike
    // the library's distributions; the remainder's bias is below 1e-18.
    std::mt19937_64 engine(seed);
    const NumberSpan numbers = NumbersOf(kind);
    return Replay(
        kind, draws,
        [&](const HistoryDraw&) {
            return numbers.first + static_cast<int>(engine() % static_cast<std::uint64_t>(numbers.count));
        },
        judgements);
}

std::string FormatBacktest(const BacktestResult& result)
{
    const double chance = ChanceOf(result.kind);
    std::string rate = "-";
    std::string low = "-";
    std::string high = "-";
    std::string p = "-";
    if (result.judged > 0) {
        rate = FixedText(static_cast<double>(result.held) / static_cast<double>(result.judged), 4);
        const Interval interval = WilsonInterval(result.held, result.judged);
        low = FixedText(interval.low, 4);
        high = FixedText(interval.high, 4);
        p = SignificantText(BinomialTestP(result.held, result.judged, chance), 3);
    }
    return std::string("backtest ")
        .append(KindName(result.kind))
        .append(" judged=")
        .append(std::to_string(result.judged))
        .append(" held=")
        .append(std::to_string(result.held))
        .append(" failed=")
        .append(std::to_string(result.failed))
        .append(" rate=")
        .append(rate)
        .append(" chance=")
        .append(Shortest(chance))
        .append(" low=")
        .append(low)
        .append(" high=")
        .append(high)
        .append(" p=")
        .append(p)
        .append(" longest_failed_run=")
        .append(std::to_string(result.longestFailedRun));
}

} // namespace yanchuan
