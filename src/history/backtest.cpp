#include "history/backtest.h"

#include "history/statistics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

namespace yanchuan {

namespace {

// Places 3 to 8 of a Pk10 draw.
constexpr std::size_t kFirstPlace = 2;
constexpr std::size_t kPlaces = 6;

bool FiveDigitHeld(const HistoryDraw& draw, const HistoryDraw& next)
{
    const int sum = std::accumulate(draw.numbers.begin(), draw.numbers.begin() + 5, 0);
    const int killed = sum / 5;
    return killed != next.numbers[3] && killed != next.numbers[4];
}

bool Pk10Held(const HistoryDraw& draw, const HistoryDraw& next, const HistoryDraw& after)
{
    const auto places = [](const HistoryDraw& d) { return std::span(d.numbers).subspan(kFirstPlace, kPlaces); };
    const std::span<const std::uint8_t> own = places(draw);
    // Six distinct places of 1 to 10 sum to at least 21, so the divisor is never 0.
    const int sum = std::accumulate(own.begin(), own.end(), 0);
    const int remainder = 3949 % sum % 10;
    const int forecast = remainder == 0 ? 10 : remainder;
    const auto among = [&](const HistoryDraw& d) {
        const auto shown = places(d);
        return std::find(shown.begin(), shown.end(), forecast) != shown.end();
    };
    return among(next) || among(after);
}

std::string Fixed4(double value)
{
    std::array<char, 64> buffer {};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 4);
    return std::string(buffer.data(), end.ptr);
}

// The same text as printf's "%.3g".
std::string General3(double value)
{
    std::array<char, 64> buffer {};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 3);
    return std::string(buffer.data(), end.ptr);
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
    BacktestResult result;
    result.kind = kind;
    FailedRuns runs;
    // Keys are unique and sorted, and no key can fall between a period and the
    // next, so a stored next period is always the next element.
    const auto follows = [&](std::size_t i, std::size_t j) {
        return j < draws.size() && draws[j].key == NextPeriod(kind, draws[i].key);
    };
    for (std::size_t i = 0; i < draws.size(); ++i) {
        bool held = false;
        if (kind == LotteryKind::Pk10) {
            if (!follows(i, i + 1) || !follows(i + 1, i + 2)) {
                continue;
            }
            held = Pk10Held(draws[i], draws[i + 1], draws[i + 2]);
        } else {
            if (!follows(i, i + 1)) {
                continue;
            }
            held = FiveDigitHeld(draws[i], draws[i + 1]);
        }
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

std::string FormatBacktest(const BacktestResult& result)
{
    const double chance = ChanceOf(result.kind);
    std::string rate = "-";
    std::string low = "-";
    std::string high = "-";
    std::string p = "-";
    if (result.judged > 0) {
        rate = Fixed4(static_cast<double>(result.held) / static_cast<double>(result.judged));
        const Interval interval = WilsonInterval(result.held, result.judged);
        low = Fixed4(interval.low);
        high = Fixed4(interval.high);
        p = General3(BinomialTestP(result.held, result.judged, chance));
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
