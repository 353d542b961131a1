/*
 * Checks the forecast rules against hand-computed numbers. Judge turns a rule, its value and the
 * stored target draws into held, failed or open. LastTwoKillDigit, ForecastFrom and Pk10Number
 * derive a forecast from a draw's numbers, and ChanceOf gives each rule's and each lottery's
 * chance of holding.
 */
#include "rules/forecast_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace yanchuan {
namespace {

DrawNumbers Digits(std::array<std::uint8_t, 5> digits)
{
    // Copies the five digits to the front and leaves the remaining entries zero.
    DrawNumbers numbers {};
    std::ranges::copy(digits, numbers.begin());
    return numbers;
}

DrawNumbers Places(DrawNumbers places) { return places; }

struct Case {
    const char* what;
    ForecastRule rule;
    Int value;
    // A nullopt target is a draw not yet stored, passed to Judge as a null pointer.
    std::vector<std::optional<DrawNumbers>> targets;
    Outcome expected;
};

TEST(ForecastRules, JudgeATableOfHandComputedCases)
{
    const DrawNumbers withFive = Places({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); // 5 at place 5
    const DrawNumbers fiveFirst = Places({5, 2, 3, 4, 1, 6, 7, 8, 9, 10}); // 5 at place 1 only
    const DrawNumbers fiveLast = Places({1, 2, 3, 4, 6, 7, 8, 9, 10, 5}); // 5 at place 10 only
    // A last-two kill fails when its digit is the fourth or fifth. A Pk10 forecast holds if either
    // of its two periods holds, even with the first missing. It fails only when both miss, and
    // stays open while a missed first period waits for its second.
    const std::vector<Case> cases = {
        {"kill absent from both last digits", ForecastRule::LastTwoKill, 3, {Digits({3, 3, 3, 1, 2})}, Outcome::Held},
        {"kill is the fourth digit", ForecastRule::LastTwoKill, 1, {Digits({0, 0, 0, 1, 2})}, Outcome::Failed},
        {"kill is the fifth digit", ForecastRule::LastTwoKill, 2, {Digits({0, 0, 0, 1, 2})}, Outcome::Failed},
        {"kill of 0 against a 0 last", ForecastRule::LastTwoKill, 0, {Digits({9, 9, 9, 9, 0})}, Outcome::Failed},
        {"target not stored", ForecastRule::LastTwoKill, 4, {std::nullopt}, Outcome::Open},
        {"Pk10 held in its first period", ForecastRule::Pk10Places, 5, {withFive, std::nullopt}, Outcome::Held},
        {"Pk10 held in its second period", ForecastRule::Pk10Places, 5, {fiveFirst, withFive}, Outcome::Held},
        {"Pk10 held in its second, the first missing", ForecastRule::Pk10Places, 5, {std::nullopt, withFive},
            Outcome::Held},
        {"Pk10 failed in both", ForecastRule::Pk10Places, 5, {fiveFirst, fiveLast}, Outcome::Failed},
        {"Pk10 missed in the first, the second to come", ForecastRule::Pk10Places, 5, {fiveLast, std::nullopt},
            Outcome::Open},
        {"Pk10 10 among the places", ForecastRule::Pk10Places, 10, {Places({1, 2, 10, 3, 4, 5, 6, 7, 8, 9}), fiveFirst},
            Outcome::Held},
    };
    for (const Case& c : cases) {
        std::vector<const DrawNumbers*> targets;
        for (const std::optional<DrawNumbers>& target : c.targets) {
            // Points into the case's own optional, which outlives the Judge call.
            targets.push_back(target ? &*target : nullptr);
        }
        EXPECT_EQ(Judge(c.rule, c.value, targets), c.expected) << c.what;
    }
}

TEST(ForecastRules, ForecastsFromTheNumbers)
{
    // The kill digit is the digit sum divided by 5 with integer division: 45 / 5 = 9, and 3 / 5 =
    // 0.
    EXPECT_EQ(LastTwoKillDigit(std::array<Int, 5> {9, 9, 9, 9, 9}), 9);
    EXPECT_EQ(LastTwoKillDigit(std::array<Int, 5> {1, 2, 3, 9, 0}), 3); // 15 / 5
    EXPECT_EQ(LastTwoKillDigit(std::array<Int, 5> {0, 0, 0, 1, 2}), 0); // 3 / 5
    EXPECT_EQ(ForecastFrom(ForecastRule::LastTwoKill, Digits({5, 5, 5, 5, 4})), 4); // 24 / 5

    // Places 3 to 8 sum to 33; 3949 % 33 = 22, by 10: 2.
    EXPECT_EQ(ForecastFrom(ForecastRule::Pk10Places, Places({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})), 2);
    // Sum 21; 3949 % 21 = 1.
    EXPECT_EQ(Pk10Number(std::array<Int, 6> {1, 2, 3, 4, 5, 6}), 1);
    // Sum 43; 3949 % 43 = 36, by 10: 6.
    EXPECT_EQ(Pk10Number(std::array<Int, 6> {10, 9, 8, 7, 5, 4}), 6);
    // Sum 39; 3949 % 39 = 10, by 10: 0, which is 10.
    EXPECT_EQ(Pk10Number(std::array<Int, 6> {10, 9, 8, 7, 3, 2}), 10);
    EXPECT_EQ(Pk10Number(std::array<Int, 6> {0, 0, 0, 0, 0, 0}), 10) << "no divisor counts as 0, written 10";
}

TEST(ForecastRules, ChanceByConstruction)
{
    // The kill must miss each of two digits, with 0.9 each. A Pk10 forecast fails only if both
    // periods miss, with 0.4 each.
    EXPECT_DOUBLE_EQ(ChanceOf(ForecastRule::LastTwoKill), 0.9 * 0.9);
    EXPECT_DOUBLE_EQ(ChanceOf(ForecastRule::Pk10Places), 1 - 0.4 * 0.4);
    // A lottery kind takes the chance of the rule it uses.
    EXPECT_EQ(ChanceOf(LotteryKind::Pk10), 0.84);
    EXPECT_EQ(ChanceOf(LotteryKind::VietFive), 0.81);
}

} // namespace
} // namespace yanchuan
