#include "base/lottery.h"
#include "forecast/last_two_kill.h"
#include "model/draw_rules.h"
#include "readers/lottery_readers.h"
#include "readers/offshore_reader.h"
#include "support/forecast_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace yanchuan {
namespace {

using testing::ForecastFixture;

// The period text of number n on 2026-12-11, as the description shapes it.
std::string PeriodOn(const Lottery& lottery, int n, std::string_view date = "20261211")
{
    std::string number = std::to_string(n);
    number.insert(0, static_cast<std::size_t>(lottery.periodWidth) - number.size(), '0');
    return std::string(date.substr(date.size() - static_cast<std::size_t>(lottery.dateDigits)))
        .append(lottery.separator)
        .append(number);
}

// Each lottery's row of the description against what the readers, the draw
// rules and the forecasters do with it, so that a fact changed in the table
// shows where the code it feeds disagrees.
TEST(LotteryDescription, FeedsTheReadersTheRulesAndTheForecasters)
{
    for (const Lottery& lottery : kLotteries) {
        SCOPED_TRACE(std::string(lottery.name));
        const LotteryKind kind = lottery.kind;
        EXPECT_EQ(KindFromName(lottery.name), kind);

        // The reader fetches the description's page from the source's host.
        const LotteryReader reader = ReaderOf(kind, "host:1");
        EXPECT_EQ(reader.url, "http://host:1" + std::string(lottery.path));
        const bool offshore = kind != LotteryKind::Pk10 && kind != LotteryKind::Chongqing;
        EXPECT_EQ(reader.pending != nullptr, offshore);
        if (offshore) {
            const OffshoreSource& source = OffshoreSourceOf(kind);
            EXPECT_EQ(source.service, lottery.source);
            EXPECT_EQ(source.periodWidth, lottery.periodWidth);
            EXPECT_EQ(static_cast<int>(source.zeros.size()), lottery.periodWidth - 1);
        }

        if (lottery.rule == ForecastRule::Pk10Places) {
            // A bare period number that runs on from day to day.
            EXPECT_EQ(lottery.lastOfDay, 0);
            EXPECT_EQ(PeriodText(kind, 123456), "123456");
            EXPECT_EQ(NextPeriod(kind, 999), 1000);
            continue;
        }

        // The draw rules keep the day's last period and roll over after it.
        const PeriodKey last = 20261211LL * 10000 + lottery.lastOfDay;
        EXPECT_EQ(PeriodText(kind, last), PeriodOn(lottery, lottery.lastOfDay));
        EXPECT_EQ(NextPeriod(kind, last), 20261212LL * 10000 + 1);
        EXPECT_EQ(NextPeriod(kind, last - 1), last);

        // The forecaster titles its line with the caption and, after the day's
        // last period, forecasts period 1 of today (the fixture's 2026-12-11).
        const LastTwoProfile& profile = LastTwoProfileOf(kind);
        EXPECT_EQ(profile.kind, kind);
        EXPECT_EQ(profile.title, lottery.caption);
        for (const auto& [n, forecast] : {std::pair {lottery.lastOfDay - 1, PeriodOn(lottery, lottery.lastOfDay)},
                 std::pair {lottery.lastOfDay, PeriodOn(lottery, 1)}}) {
            ForecastFixture t(kind);
            t.SetRow(1, {PeriodOn(lottery, n), "1", "2", "3", "4", "5"});
            AnalyseLastTwo(profile, t.table, t.log, t.Context());
            EXPECT_EQ(t.log.KillLogText(), JoinTexts(lottery.caption, forecast, gbk::kLastTwoKill, "3,3"));
        }
    }
}

// The draw times: each lottery's first and last draw of the day, and how many.
TEST(LotteryDescription, DrawTimes)
{
    const struct {
        LotteryKind kind;
        int first;
        int last;
        int count;
    } cases[] = {
        {LotteryKind::Pk10, ClockAt(9, 7), ClockAt(23, 57), 179},
        {LotteryKind::Chongqing, ClockAt(0, 5), ClockAt(24, 0), 120},
        {LotteryKind::VietFive, ClockAt(0, 5), ClockAt(24, 0), 288},
        {LotteryKind::IndoFive, ClockAt(0, 5), ClockAt(24, 0), 288},
        {LotteryKind::VietOne, ClockAt(0, 1), ClockAt(24, 0), 1440},
        {LotteryKind::IndoOne, ClockAt(0, 1), ClockAt(24, 0), 1440},
    };
    for (const auto& c : cases) {
        const auto draws = LotteryOf(c.kind).draws;
        EXPECT_EQ(draws.front().first, c.first) << KindName(c.kind);
        EXPECT_EQ(draws.back().first + draws.back().step * (draws.back().count - 1), c.last) << KindName(c.kind);
        EXPECT_EQ(DrawsPerDay(c.kind), c.count) << KindName(c.kind);
    }
}

} // namespace
} // namespace yanchuan
