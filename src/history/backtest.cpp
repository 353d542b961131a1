#include "history/backtest.h"

#include "history/statistics.h"
#include "history/trend.h"
#include "rules/forecast_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <random>

namespace yanchuan {

namespace {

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
    const ForecastRule rule = RuleOf(kind);
    const bool pk10 = TargetCount(rule) == 2;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        // Only a row whose every target period is stored is judged: a gap
        // leaves its forecast open, never paired with a later draw.
        if (!follows(i, i + 1) || (pk10 && !follows(i + 1, i + 2))) {
            continue;
        }
        const std::array<const DrawNumbers*, 2> targets
            = {&draws[i + 1].numbers, pk10 ? &draws[i + 2].numbers : nullptr};
        const bool held
            = Judge(rule, forecastOf(draws[i]), std::span(targets).first(TargetCount(rule))) == Outcome::Held;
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

BacktestResult Backtest(LotteryKind kind, std::span<const HistoryDraw> draws, std::vector<bool>* judgements)
{
    return Replay(
        kind, draws, [kind](const HistoryDraw& draw) { return ForecastFrom(RuleOf(kind), draw.numbers); }, judgements);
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
            return numbers.first + static_cast<Int>(engine() % static_cast<std::uint64_t>(numbers.count));
        },
        judgements);
}

std::string RateFields(std::int64_t held, std::int64_t judged, double chance)
{
    std::string rate = "-";
    std::string low = "-";
    std::string high = "-";
    std::string p = "-";
    if (judged > 0) {
        rate = FixedText(static_cast<double>(held) / static_cast<double>(judged), 4);
        const Interval interval = WilsonInterval(held, judged);
        low = FixedText(interval.low, 4);
        high = FixedText(interval.high, 4);
        p = SignificantText(BinomialTestP(held, judged, chance), 3);
    }
    return std::string("rate=")
        .append(rate)
        .append(" chance=")
        .append(Shortest(chance))
        .append(" low=")
        .append(low)
        .append(" high=")
        .append(high)
        .append(" p=")
        .append(p);
}

std::string FormatBacktest(const BacktestResult& result)
{
    return std::string("backtest ")
        .append(KindName(result.kind))
        .append(" judged=")
        .append(std::to_string(result.judged))
        .append(" held=")
        .append(std::to_string(result.held))
        .append(" failed=")
        .append(std::to_string(result.failed))
        .append(" ")
        .append(RateFields(result.held, result.judged, ChanceOf(result.kind)))
        .append(" longest_failed_run=")
        .append(std::to_string(result.longestFailedRun));
}

} // namespace yanchuan
