#pragma once

#include "base/lottery.h"
#include "base/text_ops.h"

#include <array>
#include <cstdint>
#include <span>

// The forecast rules, written once: the forecasters, the backtest and the
// forecast ledger make and judge their forecasts with these functions, so
// that no two of them can disagree on what a forecast is or whether it held.
namespace yanchuan {

// How a forecast stands against its targets.
enum class Outcome { Open, Held, Failed };

// A draw's numbers as the history keeps them: the five digits, or the
// numbers of places 1 to 10; the rest are 0.
using DrawNumbers = std::array<std::uint8_t, 10>;

// How many periods a forecast of the rule names: the next one, or the next two.
constexpr int TargetCount(ForecastRule rule) { return rule == ForecastRule::Pk10Places ? 2 : 1; }

// How often the rule holds by pure chance: a killed digit misses two positions
// of a fair draw 0.9 * 0.9 of the time; a PK10 number misses six places of ten
// in both of two draws 0.4 * 0.4 of the time. Written out rather than
// computed, so that the printed chance is exactly these digits.
constexpr double ChanceOf(ForecastRule rule) { return rule == ForecastRule::Pk10Places ? 0.84 : 0.81; }
constexpr double ChanceOf(LotteryKind kind) { return ChanceOf(RuleOf(kind)); }

// The digit to kill in the last two positions of the next period: the integer
// part of the five digits' sum over 5.
Int LastTwoKillDigit(std::span<const Int, 5> digits);

// The number expected among places 3 to 8 over the next two periods: the
// remainder of 3949 by the sum S of places 3 to 8, by 10, as 10 when it is 0.
// Places that sum to 0 leave no divisor: the remainder counts as 0.
Int Pk10Number(std::span<const Int, 6> placesThreeToEight);

// The forecast made from a stored draw's numbers.
Int ForecastFrom(ForecastRule rule, const DrawNumbers& numbers);

// Judges a forecast of `value` against the draws of its targets, in order; a
// target whose draw is not stored is null. Last two: failed when the value is
// the draw's fourth or fifth digit, held otherwise. Pk10: held as soon as a
// stored target shows the value among places 3 to 8, failed when both are
// stored and neither does. A forecast whose draws are missing stays open.
Outcome Judge(ForecastRule rule, Int value, std::span<const DrawNumbers* const> targets);

} // namespace yanchuan
