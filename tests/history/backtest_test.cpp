#include "history/backtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace yanchuan {
namespace {

using Cells = std::vector<std::string>;

std::vector<HistoryDraw> Draws(LotteryKind kind, const std::vector<Cells>& rows)
{
    std::vector<HistoryDraw> draws;
    for (const Cells& row : rows) {
        const RowCheck check = CheckDrawRow(kind, row);
        EXPECT_TRUE(check.WellFormed()) << row.front() << ": " << check.problem;
        draws.push_back(check.draw);
    }
    return draws;
}

void ExpectResult(const BacktestResult& result, std::int64_t held, std::int64_t failed, std::int64_t longest)
{
    EXPECT_EQ(result.judged, held + failed);
    EXPECT_EQ(result.held, held);
    EXPECT_EQ(result.failed, failed);
    EXPECT_EQ(result.longestFailedRun, longest);
}

TEST(Backtest, FiveDigitDrawsAreJudgedByTheNextPeriodAcrossTheDayEnd)
{
    const auto draws = Draws(LotteryKind::IndoOne,
        {
            {"20260311-1439", "9", "9", "9", "9", "9"}, // kills 9: the next has 9 fourth, failed
            {"20260311-1440", "1", "2", "3", "9", "0"}, // kills 3: the next day's first lacks it, held
            {"20260312-0001", "0", "0", "0", "1", "2"}, // its next, 0002, is missing: not judged
            {"20260312-0003", "5", "5", "5", "5", "5"}, // kills 5: the next has 5 fourth, failed
            {"20260312-0004", "0", "0", "0", "5", "0"}, // kills 1: the next has 1 fifth, failed
            {"20260312-0005", "0", "0", "0", "0", "1"}, // the newest: not judged
        });
    ExpectResult(Backtest(LotteryKind::IndoOne, draws), 1, 3, 2);
}

TEST(Backtest, ChongqingAndFiveMinuteDaysEndAtTheirOwnLastPeriod)
{
    const auto chongqing = Draws(LotteryKind::Chongqing,
        {
            {"260311119", "1", "1", "1", "1", "1", "03-11 23:55"}, // kills 1: failed
            {"260311120", "0", "0", "0", "0", "1", "03-12 00:00"}, // kills 0: failed by the next day's 001
            {"260312001", "0", "0", "0", "0", "0", "03-12 00:05"},
        });
    ExpectResult(Backtest(LotteryKind::Chongqing, chongqing), 0, 2, 2);

    const auto vietFive = Draws(LotteryKind::VietFive,
        {
            {"20261231-287", "1", "1", "1", "1", "1"}, // kills 1: held
            {"20261231-288", "4", "4", "4", "4", "4"}, // kills 4: held by the new year's first
            {"20270101-001", "4", "4", "4", "0", "0"},
        });
    ExpectResult(Backtest(LotteryKind::VietFive, vietFive), 2, 0, 0);
}

TEST(Backtest, Pk10DrawsNeedBothNextPeriods)
{
    const auto draws = Draws(LotteryKind::Pk10,
        {
            // Places 3 to 8 sum to 33; 3949 % 33 = 22: forecast 2, among the next draw's places: held.
            {"100000", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", ""},
            // Sum 32; 3949 % 32 = 13: forecast 3, in neither next draw's places 3 to 8: failed.
            {"100001", "01", "03", "02", "04", "05", "06", "07", "08", "09", "10", ""},
            // Sum 29; 3949 % 29 = 5: forecast 5, in neither: failed.
            {"100002", "03", "04", "01", "02", "05", "06", "07", "08", "09", "10", ""},
            // 100005 is missing, so these two are not judged.
            {"100003", "03", "01", "02", "04", "06", "07", "08", "09", "10", "05", ""},
            {"100004", "05", "01", "02", "03", "04", "06", "07", "08", "09", "10", ""},
            // Sum 39; 3949 % 39 = 10: forecast 10, among the second next draw's places: held.
            {"100010", "01", "04", "10", "09", "08", "07", "03", "02", "05", "06", ""},
            {"100011", "10", "01", "02", "03", "04", "05", "06", "07", "08", "09", ""},
            {"100012", "01", "02", "10", "03", "04", "05", "06", "07", "08", "09", ""},
        });
    ExpectResult(Backtest(LotteryKind::Pk10, draws), 2, 2, 2);
}

// Consecutive draws of the lottery from a generator of the test's own.
std::vector<HistoryDraw> RandomDraws(LotteryKind kind, PeriodKey first, int count, unsigned seed)
{
    std::minstd_rand engine(seed);
    std::vector<HistoryDraw> draws;
    PeriodKey key = first;
    for (int i = 0; i < count; ++i) {
        HistoryDraw draw;
        draw.key = key;
        if (kind == LotteryKind::Pk10) {
            std::array<std::uint8_t, 10> places = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
            std::shuffle(places.begin(), places.end(), engine);
            draw.numbers = places;
        } else {
            for (std::size_t p = 0; p < 5; ++p) {
                draw.numbers[p] = static_cast<std::uint8_t>(engine() % 10);
            }
        }
        draws.push_back(draw);
        key = NextPeriod(kind, key);
    }
    return draws;
}

TEST(Backtest, TheControlIsReplayedFromItsSeed)
{
    const auto draws = RandomDraws(LotteryKind::IndoOne, 202603100001, 3000, 5);
    std::vector<bool> first;
    std::vector<bool> again;
    const BacktestResult control = ControlBacktest(LotteryKind::IndoOne, draws, 42, &first);
    const BacktestResult replayed = ControlBacktest(LotteryKind::IndoOne, draws, 42, &again);
    EXPECT_EQ(first, again);
    EXPECT_EQ(control.held, replayed.held);
    EXPECT_EQ(control.longestFailedRun, replayed.longestFailedRun);
    // Of the same shape as the rule: the same draws judged.
    EXPECT_EQ(control.judged, Backtest(LotteryKind::IndoOne, draws).judged);

    // Anyone can replay it from the seed: the engine's n-th output, modulo 10,
    // is the digit killed for the n-th judged draw.
    std::mt19937_64 engine(42);
    std::vector<bool> byHand;
    for (std::size_t i = 0; i + 1 < draws.size(); ++i) {
        const auto killed = static_cast<int>(engine() % 10);
        byHand.push_back(killed != draws[i + 1].numbers[3] && killed != draws[i + 1].numbers[4]);
    }
    EXPECT_EQ(first, byHand);

    std::vector<bool> otherSeed;
    ControlBacktest(LotteryKind::IndoOne, draws, 43, &otherSeed);
    EXPECT_NE(first, otherSeed);
    // A random kill holds about 81% of the time.
    EXPECT_NEAR(static_cast<double>(control.held) / static_cast<double>(control.judged), 0.81, 0.03);

    const auto races = RandomDraws(LotteryKind::Pk10, 700000, 3000, 9);
    const BacktestResult pk10 = ControlBacktest(LotteryKind::Pk10, races, 42);
    EXPECT_EQ(pk10.judged, 2998);
    EXPECT_NEAR(static_cast<double>(pk10.held) / static_cast<double>(pk10.judged), 0.84, 0.03);
    EXPECT_EQ(pk10.held, ControlBacktest(LotteryKind::Pk10, races, 42).held);
}

TEST(Backtest, FormatsTheLine)
{
    EXPECT_EQ(FormatBacktest({LotteryKind::IndoOne, 100, 81, 19, 3}),
        "backtest IndoOne judged=100 held=81 failed=19 rate=0.8100 chance=0.81 low=0.7222 high=0.8749 p=1 "
        "longest_failed_run=3");
    EXPECT_EQ(FormatBacktest({LotteryKind::Chongqing, 100, 70, 30, 4}),
        "backtest Chongqing judged=100 held=70 failed=30 rate=0.7000 chance=0.81 low=0.6042 high=0.7811 p=0.00723 "
        "longest_failed_run=4");
    // %.3g switches to an exponent below 1e-4.
    EXPECT_EQ(FormatBacktest({LotteryKind::VietOne, 10, 0, 10, 10}),
        "backtest VietOne judged=10 held=0 failed=10 rate=0.0000 chance=0.81 low=0.0000 high=0.2775 p=6.13e-08 "
        "longest_failed_run=10");
    EXPECT_EQ(FormatBacktest({LotteryKind::Pk10, 0, 0, 0, 0}),
        "backtest Pk10 judged=0 held=0 failed=0 rate=- chance=0.84 low=- high=- p=- longest_failed_run=0");
}

// A Qt front end sets the C locale from the environment; a decimal comma there
// must not reach the line.
TEST(Backtest, FormatIgnoresTheCLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const std::string line = FormatBacktest({LotteryKind::IndoOne, 100, 70, 30, 4});
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_NE(line.find("rate=0.7000 chance=0.81 low=0.6042 high=0.7811 p=0.00723"), std::string::npos) << line;
}

} // namespace
} // namespace yanchuan
