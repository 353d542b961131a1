#include "base/gbk_texts.h"
#include "desk/desk.h"
#include "support/reader_fakes.h"
#include "support/real_time_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The desk in real time: reads side by side, one queue a results service,
// driven by their fetches' ends and their pauses; nothing runs inside
// anything else.
namespace yanchuan {
namespace {

using namespace std::chrono_literals;
using testing::FakeEvents;
using testing::FakeTimers;
using testing::HeldFetch;

const std::string kIndoOne = "http://127.0.0.1:47301/others/draw_ffc.php";
const std::string kIndoFive = "http://127.0.0.1:47301/others/draw.php";
const std::string kVietOne = "http://127.0.0.1:47302/others/draw_ffc.php";
const std::string kVietFive = "http://127.0.0.1:47302/others/draw.php";
const std::string kChongqing = "http://127.0.0.1:47303/Game/GetNum.aspx?iType=3";
const std::string kPk10 = "http://127.0.0.1:47304/bulletin/trax.html";

// An offshore page whose newest draw is `number`; a number that begins with
// a minus sign is a pending draw.
std::string OffshorePage(const std::string& number, const std::string& digits = "1,2,3,4,5")
{
    return R"({"code":0,"history":[{"num":")" + number + R"(","result":")" + digits
        + R"(","time":"2026-12-11 10:11:00"},{"num":"20261211-0610","result":"5,4,3,2,1","time":"x"}]})";
}

struct Trace final : DeskListener {
    void OperationStarted(const Operation& operation) override { names.emplace_back(OperationName(operation)); }
    void ScheduledAnalysisSkipped(LotteryKind kind) override { skipped.push_back(kind); }
    void RanNested(int depth) override { nested.push_back(depth); }
    std::vector<std::string> names;
    std::vector<int> nested;
    std::vector<LotteryKind> skipped;
};

struct DeskRealTime : ::testing::Test {
    DeskRealTime() { desk.SetListener(&trace); }

    // Start-up with its reads of every lottery answered, so that a test begins
    // with every service idle.
    void StartUp()
    {
        desk.OnMainWindowCreated();
        for (const std::string& url : {kPk10, kChongqing, kVietFive, kIndoFive, kVietOne, kIndoOne}) {
            EXPECT_TRUE(fetch.Answer(url, std::string())) << url;
        }
        EXPECT_TRUE(fetch.Waiting().empty());
        fetch.ForgetStarted();
        trace.names.clear();
        eventsAtStart = events.Calls();
    }

    void Tick(const DateTime& at)
    {
        clock.Set(at);
        desk.ClockTick(at);
    }

    HeldFetch fetch;
    FixedClock clock {{2026, 12, 11, 10, 10, 0}};
    FakeEvents events;
    FakeTimers timers;
    Desk desk {fetch, clock, events, {DefaultSources(), kWatchedPendingPause, nullptr, &timers}};
    Trace trace;
    int eventsAtStart = 0;
};

TEST_F(DeskRealTime, StartUpReadsEveryLotteryInPageOrderWithoutAnalysis)
{
    desk.OnMainWindowCreated();
    // One read at a time per service: VietOne and IndoOne wait for the
    // five-minute reads of their services.
    EXPECT_EQ(fetch.Waiting(), (std::vector<std::string> {kPk10, kChongqing, kVietFive, kIndoFive}));
    EXPECT_TRUE(desk.IsReading(LotteryKind::IndoOne));
    // A rule that falls due meanwhile queues behind them too.
    Tick({2026, 12, 11, 10, 10, 5});
    EXPECT_TRUE(fetch.Answer(kVietFive, OffshorePage("20261211-0122")));
    EXPECT_TRUE(fetch.Answer(kIndoFive, OffshorePage("20261211-0122")));
    EXPECT_EQ(fetch.Waiting(), (std::vector<std::string> {kPk10, kChongqing, kVietOne, kIndoOne}));
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("20261211-0611")));
    EXPECT_EQ(trace.names,
        (std::vector<std::string> {"ReadPk10", "ReadChongqing", "ReadVietFive", "ReadIndoFive", "ReadVietOne",
            "ReadIndoOne", "AnalyseLastTwo(IndoOne)"}));
    EXPECT_EQ(desk.Table(LotteryKind::IndoFive).CellText(1, 1), "20261211-122");
}

// At 10:11:05 the one-minute lotteries and Chongqing are read at once; each
// analysis follows its own read, whatever order the services answer in.
TEST_F(DeskRealTime, ReadsOfDifferentServicesRunSideBySide)
{
    StartUp();
    Tick({2026, 12, 11, 10, 11, 5});
    EXPECT_EQ(fetch.Waiting(), (std::vector<std::string> {kIndoOne, kVietOne, kChongqing}));
    EXPECT_TRUE(fetch.Answer(kChongqing, std::string()));
    EXPECT_TRUE(fetch.Answer(kVietOne, OffshorePage("20261211-0611")));
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("20261211-0611")));
    EXPECT_EQ(trace.names,
        (std::vector<std::string> {"ReadIndoOne", "ReadVietOne", "ReadChongqing", "AnalyseLastTwo(Chongqing)",
            "AnalyseLastTwo(VietOne)", "AnalyseLastTwo(IndoOne)"}));
    EXPECT_EQ(events.Calls(), eventsAtStart) << "an operation let events run inside it";
    EXPECT_TRUE(fetch.WaitedInPlace().empty());
    EXPECT_TRUE(trace.nested.empty());
}

// A service that never answers holds only its own reads: the other service's
// read of the next minute starts on its second, and the stalled lottery's own
// rule starts no second read while the first still runs.
TEST_F(DeskRealTime, AStalledServiceHoldsOnlyItsOwnReads)
{
    StartUp();
    Tick({2026, 12, 11, 10, 11, 5});
    EXPECT_TRUE(fetch.Answer(kVietOne, OffshorePage("20261211-0611")));
    EXPECT_TRUE(fetch.Answer(kChongqing, std::string()));
    timers.Advance(60s);
    Tick({2026, 12, 11, 10, 12, 5});
    EXPECT_EQ(fetch.Waiting(), (std::vector<std::string> {kIndoOne, kVietOne}));
    EXPECT_EQ(fetch.Started(kIndoOne), 1);
    EXPECT_TRUE(fetch.Answer(kVietOne, OffshorePage("20261211-0612")));
    EXPECT_EQ(desk.Table(LotteryKind::VietOne).CellText(1, 1), "20261211-0612");
    // The stalled read ends at last: one analysis serves both rules.
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("20261211-0612")));
    EXPECT_EQ(trace.names,
        (std::vector<std::string> {"ReadIndoOne", "ReadVietOne", "ReadChongqing", "AnalyseLastTwo(VietOne)",
            "AnalyseLastTwo(Chongqing)", "ReadVietOne", "AnalyseLastTwo(VietOne)", "AnalyseLastTwo(IndoOne)"}));
    // The button of a lottery whose read runs does nothing.
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(fetch.Started(kIndoOne), 2);
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(fetch.Started(kIndoOne), 2);
}

// A dropped request does not throw the read away: after the pause it fetches
// again, and parses what comes.
TEST_F(DeskRealTime, ADroppedRequestIsFetchedAgainAfterThePause)
{
    StartUp();
    Tick({2026, 12, 11, 10, 11, 5});
    EXPECT_TRUE(fetch.Drop(kIndoOne));
    timers.Advance(999ms);
    EXPECT_EQ(fetch.Started(kIndoOne), 1);
    timers.Advance(1ms);
    EXPECT_EQ(fetch.Started(kIndoOne), 2);
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("20261211-0611")));
    EXPECT_EQ(desk.Table(LotteryKind::IndoOne).CellText(1, 1), "20261211-0611");
    EXPECT_FALSE(desk.IsStale(LotteryKind::IndoOne));
    EXPECT_NE(desk.Log(LotteryKind::IndoOne).KillLogText().find("20261211-0612"), std::string::npos);
}

// A pending page is fetched again; a dropped request after it does not
// replace it; when the time is up, the last page that arrived is parsed.
TEST_F(DeskRealTime, APendingDrawIsFetchedAgainUntilTheBoundAndAFailureNeverReplacesAPage)
{
    StartUp();
    Tick({2026, 12, 11, 10, 11, 5});
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("-20261211-0611")));
    for (int fetches = 2; fetches <= 30; ++fetches) {
        timers.Advance(1000ms);
        ASSERT_EQ(fetch.Started(kIndoOne), fetches);
        EXPECT_TRUE(fetch.Drop(kIndoOne));
    }
    timers.Advance(1000ms);
    EXPECT_EQ(fetch.Started(kIndoOne), 30) << "a fetch started once 30 s had passed";
    EXPECT_FALSE(desk.IsReading(LotteryKind::IndoOne));
    // The pending page is parsed as it is: behind its pending draw comes the drawn one.
    EXPECT_EQ(desk.Table(LotteryKind::IndoOne).CellText(2, 1), "20261211-0610");
    EXPECT_FALSE(desk.IsStale(LotteryKind::IndoOne));
}

// Only failed fetches until the time is up: the table stays, the cursor goes
// to row 1, and the schedule's analysis is left out.
TEST_F(DeskRealTime, OnlyFailedFetchesKeepTheTableAndLeaveOutTheAnalysis)
{
    StartUp();
    Tick({2026, 12, 11, 10, 11, 5});
    EXPECT_TRUE(fetch.Answer(kVietOne, OffshorePage("20261211-0611")));
    EXPECT_TRUE(fetch.Answer(kChongqing, std::string()));
    const std::string before = desk.Table(LotteryKind::IndoOne).CellText(1, 1);
    desk.ClickCell(LotteryKind::IndoOne, 2, 3);
    int drops = 0;
    while (fetch.Drop(kIndoOne)) {
        ++drops;
        timers.Advance(1000ms);
    }
    EXPECT_EQ(drops, 30); // at 0 s, 1 s, ... 29 s: none once 30 s have passed
    EXPECT_EQ(desk.Table(LotteryKind::IndoOne).CellText(1, 1), before);
    EXPECT_EQ(desk.Table(LotteryKind::IndoOne).CurrentRow(), 1);
    EXPECT_TRUE(desk.IsStale(LotteryKind::IndoOne));
    EXPECT_EQ(trace.skipped, std::vector<LotteryKind> {LotteryKind::IndoOne});
    EXPECT_EQ(desk.Log(LotteryKind::IndoOne).KillLogText(), "");
}

// The five-minute read of a service waits for its one-minute read, then runs.
TEST_F(DeskRealTime, AReadWaitsForItsServicesRunningRead)
{
    StartUp();
    Tick({2026, 12, 11, 10, 15, 5});
    EXPECT_TRUE(fetch.Answer(kVietOne, OffshorePage("20261211-0615")));
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("-20261211-0615")));
    timers.Advance(10s);
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("-20261211-0615")));
    timers.Advance(1s);
    Tick({2026, 12, 11, 10, 15, 16});
    EXPECT_EQ(fetch.Waiting(), (std::vector<std::string> {kIndoOne, kVietFive}));
    EXPECT_TRUE(desk.IsReading(LotteryKind::IndoFive));
    EXPECT_TRUE(fetch.Answer(kIndoOne, OffshorePage("20261211-0615")));
    EXPECT_EQ(fetch.Waiting(), (std::vector<std::string> {kVietFive, kIndoFive}));
    EXPECT_EQ(events.Calls(), eventsAtStart);
    EXPECT_TRUE(trace.nested.empty());
}

// Once the program is ending, a fetch or a pause that ends writes nothing.
TEST_F(DeskRealTime, AbandonedReadsWriteNothingMore)
{
    StartUp();
    Tick({2026, 12, 11, 10, 11, 5});
    EXPECT_TRUE(fetch.Drop(kVietOne));
    desk.Abandon();
    timers.Advance(2s);
    EXPECT_EQ(fetch.Started(kVietOne), 1);
    EXPECT_TRUE(fetch.Waiting().empty());
    Tick({2026, 12, 11, 10, 12, 5});
    EXPECT_TRUE(fetch.Waiting().empty());
}

} // namespace
} // namespace yanchuan
