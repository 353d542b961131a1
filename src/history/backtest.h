#pragma once

#include "base/lottery.h"
#include "model/draw_rules.h"
#include "rules/forecast_rules.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace yanchuan {

// How a lottery's forecast rule would have fared over the stored draws.
struct BacktestResult {
    LotteryKind kind = LotteryKind::IndoOne;
    std::int64_t judged = 0;
    std::int64_t held = 0;
    std::int64_t failed = 0;
    std::int64_t longestFailedRun = 0;
};

// Replays the rule over a lottery's draws, given in period order. Five digit
// lotteries: each draw whose next period is stored forecasts the integer part
// of its digit sum over 5, which fails when it is the next draw's fourth or
// fifth digit. Pk10: each draw whose next two periods are stored forecasts
// the remainder of 3949 by the sum of its places 3 to 8, by 10 (10 for 0),
// which holds when it is among places 3 to 8 of either next draw. Each
// judgement, held or not, is appended in order to `judgements` when given.
BacktestResult Backtest(
    LotteryKind kind, std::span<const HistoryDraw> inPeriodOrder, std::vector<bool>* judgements = nullptr);

// The control beside the rule: the same replay with each forecast a number
// drawn at random (0 to 9, or 1 to 10 for Pk10) by a Mersenne twister from
// `seed`, so that the same seed gives the same figures everywhere.
BacktestResult ControlBacktest(LotteryKind kind, std::span<const HistoryDraw> inPeriodOrder, std::uint64_t seed,
    std::vector<bool>* judgements = nullptr);

// "backtest KIND judged=N held=H failed=F rate=R chance=C low=L high=U p=P
// longest_failed_run=K": the rate and its 95% Wilson interval to 4 decimals,
// the exact binomial test's p to 3 significant digits, "-" for each of these
// four when nothing was judged. Written without the C library's locale, which
// a Qt front end sets from the environment.
std::string FormatBacktest(const BacktestResult& result);

// "rate=R chance=C low=L high=U p=P" of `held` in `judged` against `chance`,
// as the backtest prints them; the record prints the same fields.
std::string RateFields(std::int64_t held, std::int64_t judged, double chance);

} // namespace yanchuan
