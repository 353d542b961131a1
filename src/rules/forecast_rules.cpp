/*
 * Computes and judges the two forecast rules. ForecastFrom copies the needed part of a stored draw
 * into a fixed span and calls LastTwoKillDigit or Pk10Number. Judge compares a value with the
 * fourth and fifth digits of one target, or with places 3 to 8 of up to two targets.
 */
#include "rules/forecast_rules.h"

#include <algorithm>

namespace yanchuan {

namespace {

// Places 3 to 8 of a Pk10 draw, and the two last digits of a five-digit draw.
constexpr std::size_t kFirstPlace = 2;
constexpr std::size_t kPlaces = 6;
constexpr std::size_t kFourth = 3;
constexpr std::size_t kFifth = 4;

bool AmongPlaces(Int value, const DrawNumbers& numbers)
{
    const auto places = std::span(numbers).subspan(kFirstPlace, kPlaces);
    return std::ranges::find(places, value) != places.end();
}

} // namespace

Int LastTwoKillDigit(std::span<const Int, 5> digits)
{
    // Summed as a real number, as the kill log's digit always was, so that
    // numbers past a digit's range give the same figure they gave.
    double sum = 0;
    for (const Int digit : digits) {
        sum += static_cast<double>(digit);
    }
    // Digits 3, 7, 9, 1, 5 sum to 25, and 25 / 5 gives 5.
    return IntegerPart(sum / 5);
}

Int Pk10Number(std::span<const Int, 6> places)
{
    double sum = 0;
    for (const Int place : places) {
        sum += static_cast<double>(place);
    }
    Int remainder = 0;
    // Places summing to 30 give 3949 mod 30 = 19, then 19 mod 10 = 9; a sum of 30 would give 0 and
    // so 10, and so does a sum of 0.
    if (sum != 0) {
        const Int v = AsInteger(Remainder(3949, sum));
        remainder = AsInteger(AbsoluteValue(Remainder(static_cast<double>(v), 10)));
    }
    return remainder == 0 ? 10 : remainder;
}

Int ForecastFrom(ForecastRule rule, const DrawNumbers& numbers)
{
    if (rule == ForecastRule::LastTwoKill) {
        std::array<Int, 5> digits {};
        std::ranges::copy(std::span(numbers).first<5>(), digits.begin());
        return LastTwoKillDigit(digits);
    }
    std::array<Int, 6> places {};
    std::ranges::copy(std::span(numbers).subspan<kFirstPlace, kPlaces>(), places.begin());
    return Pk10Number(places);
}

Outcome Judge(ForecastRule rule, Int value, std::span<const DrawNumbers* const> targets)
{
    if (rule == ForecastRule::LastTwoKill) {
        const DrawNumbers* target = targets.empty() ? nullptr : targets.front();
        if (target == nullptr) {
            return Outcome::Open;
        }
        // Value 4 against a draw whose fourth and fifth digits are 4 and 7 fails; value 2 holds.
        return value == (*target)[kFourth] || value == (*target)[kFifth] ? Outcome::Failed : Outcome::Held;
    }
    // Passing fewer targets than the rule names leaves the forecast open even if every target
    // passed is stored; a null target does not stop the others from being checked.
    bool allStored = targets.size() == static_cast<std::size_t>(TargetCount(rule));
    for (const DrawNumbers* target : targets) {
        if (target == nullptr) {
            allStored = false;
        } else if (AmongPlaces(value, *target)) {
            return Outcome::Held;
        }
    }
    return allStored ? Outcome::Failed : Outcome::Open;
}

} // namespace yanchuan
