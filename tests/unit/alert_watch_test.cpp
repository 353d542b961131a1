#include "desk/alert_watch.h"
#include "desk/desk.h"
#include "model/draw_rules.h"
#include "support/reader_fakes.h"
#include "support/real_time_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

// The draw clock and the alerts on a clock the test sets: each condition is
// told once as it begins and once as it ends, whatever the ticks between.
namespace yanchuan {
namespace {

using namespace std::chrono_literals;
using Cells = std::vector<std::vector<std::string>>;
// A read's draws, typed as the desk hands them on.
using Rows = std::vector<HistoryDraw>;

DateTime At(int hour, int minute, int second, int day = 11) { return {2026, 12, day, hour, minute, second}; }

// An offshore table's rows: periods `newest` down, one digit row each, with
// the numbers in `skip` left out.
Rows OneMinuteRows(int newest, int count, std::vector<int> skip = {})
{
    Cells rows;
    for (int n = newest; n > newest - count; --n) {
        if (std::find(skip.begin(), skip.end(), n) == skip.end()) {
            std::string number = std::to_string(n);
            rows.push_back({"20261211-" + std::string(4 - number.size(), '0') + number, "1", "2", "3", "4", "5"});
        }
    }
    return WellFormedDraws(LotteryKind::IndoOne, rows);
}

struct Watch : ::testing::Test {
    AlertWatch watch {[this](const Alert& alert) { alerts.push_back(AlertText(alert)); }};
    std::vector<std::string> alerts;

    void TickThrough(DateTime from, DateTime to)
    {
        for (DateTime t = from; t != to; t = DrawTimeStep(t)) {
            watch.Tick(t);
        }
        watch.Tick(to);
    }
    static DateTime DrawTimeStep(DateTime t)
    {
        if (++t.second == 60) {
            t.second = 0;
            if (++t.minute == 60) {
                t.minute = 0;
                ++t.hour;
            }
        }
        return t;
    }
};

TEST(DrawClock, DueDrawsFollowTheDrawTimes)
{
    const struct {
        LotteryKind kind;
        DateTime now;
        std::int64_t key; // of the due period; Pk10's: its draw time
        DateTime drawn;
    } cases[] = {
        {LotteryKind::IndoOne, At(10, 11, 59), 202612110611, At(10, 11, 0)},
        {LotteryKind::VietFive, At(10, 14, 59), 202612110122, At(10, 10, 0)},
        // Chongqing's runs: 023 at 01:55, then nothing until 024 at 10:00.
        {LotteryKind::Chongqing, At(9, 59, 59), 202612110023, At(1, 55, 0)},
        {LotteryKind::Chongqing, At(10, 0, 0), 202612110024, At(10, 0, 0)},
        // The day's last draw at 24:00 counts in the day before.
        {LotteryKind::Chongqing, At(0, 4, 59, 12), 202612110120, At(0, 0, 0, 12)},
        {LotteryKind::IndoFive, At(0, 0, 0, 12), 202612110288, At(0, 0, 0, 12)},
    };
    for (const auto& c : cases) {
        const std::int64_t due = DueDraw(c.kind, c.now);
        EXPECT_EQ(PeriodAt(c.kind, due), c.key) << KindName(c.kind);
        EXPECT_EQ(PeriodPlace(c.kind, c.key), due) << KindName(c.kind);
        EXPECT_EQ(DrawTimeOf(c.kind, due), c.drawn) << KindName(c.kind);
    }
    // Pk10: 09:07 to 23:57; at 08:00 the due draw is the day before's last.
    EXPECT_EQ(DrawTimeOf(LotteryKind::Pk10, DueDraw(LotteryKind::Pk10, At(8, 0, 0))), At(23, 57, 0, 10));
}

TEST_F(Watch, ALateDrawIsToldOnceAndItsEndOnce)
{
    const Rows first = OneMinuteRows(610, 10);
    watch.ReadEnded(LotteryKind::IndoOne, &first, At(10, 10, 5));
    // 0611 is drawn at 10:11:00 and late 90 s later.
    TickThrough(At(10, 10, 6), At(10, 12, 29));
    EXPECT_TRUE(alerts.empty());
    TickThrough(At(10, 12, 30), At(10, 15, 0));
    // A read that brings nothing new and one that fails say nothing more.
    const Rows same = OneMinuteRows(610, 10);
    watch.ReadEnded(LotteryKind::IndoOne, &same, At(10, 13, 5));
    watch.ReadEnded(LotteryKind::IndoOne, nullptr, At(10, 14, 5));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne late 20261211-0611"}));
    ASSERT_TRUE(watch.Active(LotteryKind::IndoOne));
    EXPECT_EQ(watch.Active(LotteryKind::IndoOne)->since, At(10, 11, 0));

    const Rows caughtUp = OneMinuteRows(615, 10);
    watch.ReadEnded(LotteryKind::IndoOne, &caughtUp, At(10, 15, 5));
    TickThrough(At(10, 15, 6), At(10, 16, 29));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne late 20261211-0611", "IndoOne normal"}));
    EXPECT_FALSE(watch.Active(LotteryKind::IndoOne));
}

TEST_F(Watch, AMissedDrawIsToldOnceAndEndsWithTheNextDrawReadInTurn)
{
    const Rows first = OneMinuteRows(610, 10);
    watch.ReadEnded(LotteryKind::IndoOne, &first, At(10, 10, 5));
    // 0612 came before 0611's grace ended, and 0611 never did.
    const Rows gap = OneMinuteRows(612, 10, {611});
    watch.ReadEnded(LotteryKind::IndoOne, &gap, At(10, 12, 5));
    TickThrough(At(10, 12, 6), At(10, 13, 4));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne missed 20261211-0611"}));
    const Rows next = OneMinuteRows(613, 10, {611});
    watch.ReadEnded(LotteryKind::IndoOne, &next, At(10, 13, 5));
    TickThrough(At(10, 13, 6), At(10, 14, 0));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne missed 20261211-0611", "IndoOne normal"}));

    // A jump past everything the table shows is one alert for all of it.
    alerts.clear();
    const Rows jump = OneMinuteRows(630, 10);
    watch.ReadEnded(LotteryKind::IndoOne, &jump, At(10, 30, 5));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne missed 20261211-0614\tand 6 more"}));
}

TEST_F(Watch, LateByPk10sDrawTimesAndAcrossMidnight)
{
    // Pk10's period numbers run on: the one after 123456, drawn at 10:02, is
    // drawn at 10:07.
    const Rows pk10 = WellFormedDraws(LotteryKind::Pk10,
        Cells {{"123456", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "2026-12-11 10:02"}});
    watch.ReadEnded(LotteryKind::Pk10, &pk10, At(10, 2, 45));
    watch.Tick(At(10, 8, 29));
    EXPECT_TRUE(alerts.empty());
    watch.Tick(At(10, 8, 30));
    EXPECT_EQ(alerts, (std::vector<std::string> {"Pk10 late 123457"}));
    // Chongqing's 120 is drawn at 24:00; 001 of the next day at 00:05.
    const Rows chongqing
        = WellFormedDraws(LotteryKind::Chongqing, Cells {{"261211120", "1", "2", "3", "4", "5", "12-12 00:00"}});
    watch.ReadEnded(LotteryKind::Chongqing, &chongqing, At(0, 1, 5, 12));
    watch.Tick(At(0, 6, 29, 12));
    EXPECT_EQ(alerts.size(), 1U);
    watch.Tick(At(0, 6, 30, 12));
    EXPECT_EQ(alerts, (std::vector<std::string> {"Pk10 late 123457", "Chongqing late 261212001"}));
}

TEST_F(Watch, AFailingSourceIsToldOnceAtTheThresholdAndItsEndOnce)
{
    FetchOutcome refused;
    refused.status = FetchOutcome::Status::Refused;
    refused.elapsed = 3ms;
    FetchOutcome ok;
    ok.status = FetchOutcome::Status::Ok;
    ok.httpStatus = 200;
    ok.elapsed = 12ms;
    for (int second = 0; second < 5; ++second) {
        watch.FetchEnded(SourceId::Viet, refused, At(10, 10, second));
        if (second == 1) {
            EXPECT_TRUE(alerts.empty()) << "failing after two failures";
        }
    }
    EXPECT_EQ(alerts, (std::vector<std::string> {"viet failing 3\trefused"}));
    EXPECT_EQ(watch.Failing(SourceId::Viet)->since, At(10, 10, 0));
    watch.FetchEnded(SourceId::Viet, ok, At(10, 10, 9));
    watch.FetchEnded(SourceId::Viet, refused, At(10, 10, 10));
    EXPECT_EQ(alerts, (std::vector<std::string> {"viet failing 3\trefused", "viet normal"}));
    const SourceState& state = watch.Source(SourceId::Viet);
    EXPECT_EQ(state.failuresInARow, 1);
    EXPECT_EQ(state.lastSuccess, At(10, 10, 9));
    EXPECT_EQ(state.latencies, (std::deque<std::chrono::milliseconds> {3ms, 3ms, 3ms, 12ms, 3ms}));
}

TEST_F(Watch, AKindTurnedOffIsNeverToldAndEndsWhatItHadTold)
{
    AlertSettings settings;
    settings.graceSeconds = 30;
    settings.missed = false;
    watch.SetSettings(settings, At(10, 0, 0));
    const Rows first = OneMinuteRows(610, 10);
    watch.ReadEnded(LotteryKind::IndoOne, &first, At(10, 10, 5));
    const Rows gap = OneMinuteRows(612, 10, {611});
    watch.ReadEnded(LotteryKind::IndoOne, &gap, At(10, 12, 5));
    watch.Tick(At(10, 13, 30));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne late 20261211-0613"}));
    settings.late = false;
    watch.SetSettings(settings, At(10, 13, 31));
    watch.Tick(At(10, 20, 0));
    EXPECT_EQ(alerts, (std::vector<std::string> {"IndoOne late 20261211-0613", "IndoOne normal"}));
}

// The desk in real time: the start-up reads and a rule that falls due while
// they wait. Nothing is judged before a lottery's first read ends, and the
// rule's read, joined to the start-up's, tells nothing twice.
struct AlertsOfTheDesk final : DeskListener {
    void AlertRaised(const Alert& alert) override { alerts.push_back(AlertText(alert)); }
    std::vector<std::string> alerts;
};

std::string OneMinutePage(int newest, int count)
{
    std::string page = R"({"code":0,"history":[)";
    for (const HistoryDraw& draw : OneMinuteRows(newest, count)) {
        page += R"({"num":")" + PeriodText(LotteryKind::IndoOne, draw.key) + R"(","result":"1,2,3,4,5","time":"x"},)";
    }
    page.back() = ']';
    return page + "}";
}

TEST(DeskAlerts, ARuleFallingDueDuringTheStartUpReadsTellsNothingTwice)
{
    const std::string indoOne = "http://127.0.0.1:47301/others/draw_ffc.php";
    const std::string indoFive = "http://127.0.0.1:47301/others/draw.php";
    testing::HeldFetch fetch;
    FixedClock clock {At(10, 10, 0)};
    testing::FakeEvents events;
    testing::FakeTimers timers;
    Desk desk {fetch, clock, events, {DefaultSources(), kWatchedPendingPause, nullptr, &timers}};
    AlertsOfTheDesk listener;
    desk.SetListener(&listener);
    desk.OnMainWindowCreated();
    // The grace of 10:10's draw passes with the start-up reads held, and
    // IndoOne's rule falls due at 10:10:05 and 10:11:05.
    for (DateTime t = At(10, 10, 1); t != At(10, 12, 0); t = Watch::DrawTimeStep(t)) {
        clock.Set(t);
        desk.ClockTick(t);
    }
    EXPECT_TRUE(listener.alerts.empty());
    ASSERT_TRUE(fetch.Answer(
        indoFive, std::string(R"({"code":0,"history":[{"num":"20261211-122","result":"1,2,3,4,5","time":"x"}]})")));
    ASSERT_TRUE(fetch.Answer(indoOne, OneMinutePage(609, 10)));
    EXPECT_EQ(fetch.Started(indoOne), 1);
    desk.ClockTick(At(10, 12, 1));
    EXPECT_EQ(listener.alerts, (std::vector<std::string> {"IndoOne late 20261211-0610"}));
    clock.Set(At(10, 13, 5));
    desk.ClockTick(At(10, 13, 5));
    ASSERT_TRUE(fetch.Answer(indoOne, OneMinutePage(613, 10)));
    EXPECT_EQ(listener.alerts, (std::vector<std::string> {"IndoOne late 20261211-0610", "IndoOne normal"}));
}

} // namespace
} // namespace yanchuan
