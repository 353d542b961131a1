#include "desk/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

namespace yanchuan {
namespace {

DateTime At(int hour, int minute, int second) { return DateTime {2026, 12, 11, hour, minute, second}; }

std::vector<std::string> OperationsAt(const DateTime& now)
{
    std::vector<std::string> names;
    for (const Operation& operation : ScheduledOperations(now)) {
        names.emplace_back(OperationName(operation));
    }
    return names;
}

TEST(Schedule, ClockTextIsTwoDigitsEach)
{
    EXPECT_EQ(ClockText(At(9, 5, 7)), "09:05:07");
    EXPECT_EQ(ClockText(At(0, 0, 0)), "00:00:00");
    EXPECT_EQ(ClockText(At(23, 59, 59)), "23:59:59");
}

TEST(Schedule, TimetableRunsTheRulesInOrder)
{
    const std::vector<std::string> ruleA {
        "ReadIndoOne", "AnalyseLastTwo(IndoOne)", "ReadVietOne", "AnalyseLastTwo(VietOne)"};
    const std::vector<std::string> ruleB {
        "ReadIndoFive", "AnalyseLastTwo(IndoFive)", "ReadVietFive", "AnalyseLastTwo(VietFive)"};
    const std::vector<std::string> chongqing {"ReadChongqing", "AnalyseLastTwo(Chongqing)"};
    const std::vector<std::string> pk10 {"ReadPk10"};
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        DateTime at;
        std::vector<std::string> expected;
    } cases[] = {
        {At(10, 11, 5), plus(ruleA, chongqing)},
        {At(10, 15, 16), ruleB},
        {At(10, 15, 5), ruleA},
        {At(21, 51, 5), plus(ruleA, chongqing)},
        {At(21, 56, 5), ruleA},
        {At(22, 6, 5), plus(ruleA, chongqing)},
        {At(1, 56, 5), plus(ruleA, chongqing)},
        {At(2, 1, 5), ruleA},
        {At(9, 2, 45), pk10},
        {At(23, 57, 45), pk10},
        {At(0, 2, 45), {}},
        {At(8, 57, 45), {}},
        {At(0, 0, 16), ruleB},
        {At(0, 0, 5), ruleA},
        {At(10, 1, 6), {}},
        {At(12, 30, 30), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OperationsAt(c.at), c.expected) << ClockText(c.at);
    }
}

TEST(Schedule, ADayRunsEachLotteryAsOftenAsItDraws)
{
    std::map<std::string, int> runs;
    for (int s = 0; s < 86400; ++s) {
        for (const std::string& name : OperationsAt(At(s / 3600, s / 60 % 60, s % 60))) {
            ++runs[name];
        }
    }
    EXPECT_EQ(runs["ReadIndoOne"], 1440);
    EXPECT_EQ(runs["AnalyseLastTwo(VietOne)"], 1440);
    EXPECT_EQ(runs["ReadIndoFive"], 288);
    EXPECT_EQ(runs["AnalyseLastTwo(VietFive)"], 288);
    EXPECT_EQ(runs["ReadChongqing"], 120);
    EXPECT_EQ(runs["AnalyseLastTwo(Chongqing)"], 120);
    EXPECT_EQ(runs["ReadPk10"], 180);
    // The PK10 forecast runs only from its button.
    EXPECT_EQ(runs.count("AnalysePk10"), 0u);
}

bool ReadsAt(LotteryKind kind, const DateTime& at)
{
    const std::vector<Operation> operations = ScheduledOperations(at);
    return std::ranges::find(operations, Operation {Operation::Verb::Read, kind}) != operations.end();
}

TEST(Schedule, NextReadIsTheFirstScheduledSecondAtOrAfterNow)
{
    using enum LotteryKind;
    const struct {
        LotteryKind kind;
        DateTime now;
        DateTime at;
        long long secondsLeft;
    } cases[] = {
        {Chongqing, At(2, 0, 0), At(10, 1, 5), 8 * 3600 + 65},
        {Chongqing, At(21, 59, 59), At(22, 1, 5), 66}, // the late-night rule takes over
        {Chongqing, At(1, 56, 6), At(10, 1, 5), 8 * 3600 + 4 * 60 + 59}, // a second late for the last one
        {Pk10, At(23, 58, 0), {2026, 12, 12, 9, 2, 45}, 2 * 60 + 9 * 3600 + 2 * 60 + 45},
        {Pk10, {2026, 12, 31, 23, 57, 46}, {2027, 1, 1, 9, 2, 45}, 9 * 3600 + 5 * 60 - 1},
        {IndoOne, At(10, 15, 5), At(10, 15, 5), 0}, // the second itself
        {VietOne, At(10, 15, 6), At(10, 16, 5), 59},
        {IndoFive, At(10, 14, 0), At(10, 15, 16), 76},
    };
    for (const auto& c : cases) {
        const auto next = NextScheduledRead(c.kind, c.now);
        ASSERT_TRUE(next) << KindName(c.kind) << ' ' << ClockText(c.now);
        EXPECT_EQ(next->at, c.at) << KindName(c.kind) << ' ' << ClockText(c.now) << " -> " << ClockText(next->at);
        EXPECT_EQ(next->secondsLeft, c.secondsLeft) << KindName(c.kind) << ' ' << ClockText(c.now);
    }
}

// Second by second, nothing between now and the next read reads the lottery.
TEST(Schedule, NoReadComesBeforeTheNextRead)
{
    for (const LotteryKind kind : kAllLotteries) {
        for (const DateTime& now : {At(0, 0, 0), At(9, 30, 17), At(21, 50, 6), At(23, 59, 59)}) {
            const auto next = NextScheduledRead(kind, now);
            ASSERT_TRUE(next);
            ASSERT_TRUE(ReadsAt(kind, next->at)) << KindName(kind) << ' ' << ClockText(now);
            const WallTime start = WallTimeOf(now);
            for (long long s = 0; s < next->secondsLeft; ++s) {
                const DateTime between = LocalDateTime(start + std::chrono::seconds(s));
                ASSERT_FALSE(ReadsAt(kind, between)) << KindName(kind) << ' ' << ClockText(between);
            }
        }
    }
}

} // namespace
} // namespace yanchuan
