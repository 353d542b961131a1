#include "base/gbk_texts.h"
#include "desk/desk.h"
#include "support/reader_fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yanchuan {
namespace {

using testing::FakeEvents;
using testing::FakeFetch;

struct Trace final : DeskListener {
    void OperationStarted(const Operation& operation) override { names.emplace_back(OperationName(operation)); }
    void ClockTextChanged(const Text& text) override { clock.push_back(text); }
    void Message(LotteryKind kind, std::string_view message) override
    {
        messages.push_back(JoinTexts(KindName(kind), ":", message));
    }
    void HistoryMessage(LotteryKind, std::string_view message) override { history.emplace_back(message); }
    void RanNested(int depth) override { nested.push_back(depth); }
    void RecordChanged(LotteryKind kind) override { records.push_back(kind); }
    std::vector<std::string> names;
    std::vector<LotteryKind> records;
    std::vector<int> nested;
    std::vector<std::string> clock;
    std::vector<std::string> messages;
    std::vector<std::string> history;
};

struct DeskTest : ::testing::Test {
    DeskTest()
    {
        desk.SetListener(&trace);
        desk.OnMainWindowCreated();
    }

    // An empty page for every lottery: each read then writes its rows.
    void ServeEmptyPages()
    {
        for (const LotteryKind kind : kAllLotteries) {
            fetch.Serve(ReaderOf(kind, desk.GetSources().Host(SourceOf(kind))).url, {""});
        }
    }

    FakeFetch fetch;
    FixedClock clock;
    FakeEvents events;
    Desk desk {fetch, clock, events};
    Trace trace;
};

TEST_F(DeskTest, TicksRunTheSchedulesOperationsFromOneClockReading)
{
    const struct {
        DateTime at;
        std::string clockText;
        std::vector<std::string> names;
    } cases[] = {
        {{2026, 12, 11, 10, 11, 5}, "10:11:05",
            {"ReadIndoOne", "AnalyseLastTwo(IndoOne)", "ReadVietOne", "AnalyseLastTwo(VietOne)", "ReadChongqing",
                "AnalyseLastTwo(Chongqing)"}},
        {{2026, 12, 11, 22, 6, 5}, "22:06:05",
            {"ReadIndoOne", "AnalyseLastTwo(IndoOne)", "ReadVietOne", "AnalyseLastTwo(VietOne)", "ReadChongqing",
                "AnalyseLastTwo(Chongqing)"}},
        {{2026, 12, 11, 9, 2, 45}, "09:02:45", {"ReadPk10"}},
        {{2026, 12, 11, 9, 5, 7}, "09:05:07", {}},
    };
    ServeEmptyPages();
    for (const auto& c : cases) {
        trace.names.clear();
        clock.Set(c.at);
        desk.ClockTick();
        EXPECT_EQ(desk.ClockLabel(), c.clockText);
        EXPECT_EQ(trace.names, c.names) << c.clockText;
    }
}

TEST_F(DeskTest, ButtonsReadFromTheirSourcesHost)
{
    desk.SetHost(SourceId::Indo, "127.0.0.1:9");
    desk.Read(LotteryKind::IndoOne);
    desk.Read(LotteryKind::VietFive);
    desk.Read(LotteryKind::Chongqing);
    desk.Read(LotteryKind::Pk10);
    // Nothing is served: each read fetches again while no page has come, up
    // to its bound.
    EXPECT_EQ(fetch.Fetches("http://127.0.0.1:9/others/draw_ffc.php"), 60);
    EXPECT_EQ(fetch.Fetches("http://127.0.0.1:47302/others/draw.php"), 60);
    EXPECT_EQ(fetch.Fetches("http://127.0.0.1:47303/Game/GetNum.aspx?iType=3"), 60);
    EXPECT_EQ(fetch.Fetches("http://127.0.0.1:47304/bulletin/trax.html"), 60);
    // The failed reads leave the tables empty: the analysis asks for a read first.
    desk.Analyse(LotteryKind::IndoOne);
    EXPECT_EQ(desk.Log(LotteryKind::IndoOne).KillLogText(), gbk::kReadFirstMessage);
}

TEST_F(DeskTest, ATickDueDuringAReadRunsNestedInIt)
{
    clock.Set({2026, 12, 11, 10, 0, 5});
    ServeEmptyPages();
    // The first ProcessEvents of the tick is its own; the next ones belong to the
    // rule and to the read of IndoOne, between its rows.
    events.OnCall(events.Calls() + 4, [&] {
        clock.Set({2026, 12, 11, 10, 0, 16});
        desk.ClockTick();
        clock.Set({2026, 12, 11, 10, 0, 5});
    });
    desk.ClockTick();
    EXPECT_EQ(trace.names,
        (std::vector<std::string> {"ReadIndoOne", "ReadIndoFive", "AnalyseLastTwo(IndoFive)", "ReadVietFive",
            "AnalyseLastTwo(VietFive)", "AnalyseLastTwo(IndoOne)", "ReadVietOne", "AnalyseLastTwo(VietOne)"}));
    EXPECT_EQ(trace.clock, (std::vector<std::string> {"10:00:05", "10:00:16"}));
    EXPECT_EQ(trace.nested, std::vector<int> {2});
}

// Each fetch's outcome is told with the results source it came from, even
// where two sources share a host, so no front end maps URLs back to sources.
TEST_F(DeskTest, FetchOutcomesComeWithTheirSource)
{
    struct Outcomes final : DeskListener {
        void FetchEnded(SourceId source, const FetchOutcome& outcome) override
        {
            ended.emplace_back(source, outcome.Succeeded());
        }
        std::vector<std::pair<SourceId, bool>> ended;
    } outcomes;
    desk.SetHost(SourceId::Viet, "127.0.0.1:47301");
    fetch.Serve("http://127.0.0.1:47301/others/draw.php", {""});
    desk.SetListener(&outcomes);
    desk.Read(LotteryKind::IndoFive);
    desk.Read(LotteryKind::VietFive);
    desk.Read(LotteryKind::Pk10); // nothing served: failed fetches, up to the bound
    std::vector<std::pair<SourceId, bool>> expected {{SourceId::Indo, true}, {SourceId::Viet, true}};
    expected.resize(62, {SourceId::Pk10, false});
    EXPECT_EQ(outcomes.ended, expected);
    desk.SetListener(&trace);
}

// A click on the read button while that lottery's read waits (here inside
// its fetch) is ignored; the button is told it is busy for the whole read.
TEST_F(DeskTest, AReadButtonIsIgnoredWhileItsReadRuns)
{
    struct Busy final : DeskListener {
        void ReadingChanged(LotteryKind kind, bool reading) override { changes.emplace_back(kind, reading); }
        std::vector<std::pair<LotteryKind, bool>> changes;
    } busy;
    desk.SetListener(&busy);
    const std::string url = "http://127.0.0.1:47304/bulletin/trax.html";
    const std::string chongqing = "http://127.0.0.1:47303/Game/GetNum.aspx?iType=3";
    fetch.Serve(url, {""});
    fetch.Serve(chongqing, {""});
    events.OnCall(events.Calls() + 2, [&] {
        EXPECT_TRUE(desk.IsReading(LotteryKind::Pk10));
        desk.Read(LotteryKind::Pk10);
        desk.Read(LotteryKind::Chongqing); // another lottery reads as usual
    });
    desk.Read(LotteryKind::Pk10);
    EXPECT_EQ(fetch.Fetches(url), 1);
    EXPECT_EQ(fetch.Fetches(chongqing), 1);
    EXPECT_FALSE(desk.IsReading(LotteryKind::Pk10));
    EXPECT_EQ(busy.changes,
        (std::vector<std::pair<LotteryKind, bool>> {{LotteryKind::Pk10, true}, {LotteryKind::Chongqing, true},
            {LotteryKind::Chongqing, false}, {LotteryKind::Pk10, false}}));
    desk.SetListener(&trace);
}

// A read that brings nothing of a page keeps its table, and the schedule's
// analysis after it does not run, so that an outage does not fill the log with
// the same forecast; the message says why. The button's analysis still runs.
TEST_F(DeskTest, NoScheduledAnalysisAfterAReadThatBroughtNoPage)
{
    clock.Set({2026, 12, 11, 10, 11, 5});
    ServeEmptyPages();
    fetch.Serve("http://127.0.0.1:47301/others/draw_ffc.php", {});
    desk.ClockTick();
    EXPECT_EQ(trace.names,
        (std::vector<std::string> {
            "ReadIndoOne", "ReadVietOne", "AnalyseLastTwo(VietOne)", "ReadChongqing", "AnalyseLastTwo(Chongqing)"}));
    EXPECT_TRUE(desk.IsStale(LotteryKind::IndoOne));
    EXPECT_EQ(trace.messages,
        std::vector<std::string> {"IndoOne:no analysis: the read brought no page, the table shows older draws"});
    EXPECT_EQ(desk.Log(LotteryKind::IndoOne).KillLogText(), "");
    desk.Analyse(LotteryKind::IndoOne);
    EXPECT_EQ(desk.Log(LotteryKind::IndoOne).KillLogText(), gbk::kReadFirstMessage);
}

// Once the program is ending, a read under way writes no further row, and
// nothing more runs: not the rest of the tick's rule, nor a later operation.
TEST_F(DeskTest, AbandonStopsTheReadUnderWayAndEverythingAfterIt)
{
    fetch.Serve("http://127.0.0.1:47301/others/draw_ffc.php", {""});
    clock.Set({2026, 12, 11, 10, 0, 5});
    // The tick's own, the rule's, the read's start, rows 1 and 2.
    events.OnCall(events.Calls() + 5, [&] { desk.Abandon(); });
    desk.ClockTick();
    const DrawTable& table = desk.Table(LotteryKind::IndoOne);
    EXPECT_EQ(table.CellText(1, 1), "-000");
    EXPECT_EQ(table.CellText(2, 1), "");
    EXPECT_EQ(trace.names, std::vector<std::string> {"ReadIndoOne"});
    desk.Analyse(LotteryKind::IndoOne);
    EXPECT_EQ(desk.Log(LotteryKind::IndoOne).KillLogText(), "");
}

// An offshore service's page listing these draws, newest first.
std::string IndoOnePage(const std::vector<std::pair<std::string, std::string>>& draws)
{
    std::string page = R"({"code":0,"history":[)";
    for (const auto& [number, digits] : draws) {
        page += R"({"num":")" + number + R"(","result":")" + digits + R"(","time":"2026-03-11 09:50:00"},)";
    }
    return page + "]}";
}

std::vector<std::string> NewestNumbers(HistoryStore& history, LotteryKind kind)
{
    std::vector<std::string> numbers;
    for (const HistoryDraw& draw : history.Newest(kind).Value()) {
        numbers.push_back(PeriodText(kind, draw.key) + " " + NumbersText(kind, draw));
    }
    return numbers;
}

constexpr std::string_view kIndoOneUrl = "http://127.0.0.1:47301/others/draw_ffc.php";

// A period is stored by the first read that brings it; a later read that shows
// it with other numbers is reported, each time, and leaves it as it was. A
// read that brings nothing of a page stores nothing.
TEST_F(DeskTest, ReadsAreRecordedOncePerPeriod)
{
    HistoryStore history = HistoryStore::OpenInMemory().Value();
    Desk desk {fetch, clock, events, {DefaultSources(), {}, &history}};
    desk.SetListener(&trace);
    desk.OnMainWindowCreated();
    const std::string first = IndoOnePage({{"20260311-0590", "2,8,1,4,6"}, {"20260311-0589", "5,5,0,3,9"}});
    const std::string changed = IndoOnePage({{"20260311-0591", "1,1,1,1,1"}, {"20260311-0590", "0,0,0,0,0"}});
    fetch.Serve(std::string(kIndoOneUrl), {first, first, changed, changed});
    desk.Read(LotteryKind::IndoOne);
    desk.Read(LotteryKind::IndoOne);
    EXPECT_TRUE(trace.history.empty());
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(desk.Table(LotteryKind::IndoOne).CellText(2, 2), "0");
    const std::string told = "history: IndoOne 20260311-0590 changed from 2,8,1,4,6 to 0,0,0,0,0";
    EXPECT_EQ(trace.history, std::vector<std::string> {told});
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(trace.history, (std::vector<std::string> {told, told}));
    fetch.Serve(std::string(kIndoOneUrl), {});
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(NewestNumbers(history, LotteryKind::IndoOne),
        (std::vector<std::string> {"20260311-0591 1,1,1,1,1", "20260311-0590 2,8,1,4,6", "20260311-0589 5,5,0,3,9"}));
    EXPECT_TRUE(NewestNumbers(history, LotteryKind::VietOne).empty());
}

// A history that cannot take the draws is reported once per read; the read
// fills its table all the same, and the next read stores them.
TEST_F(DeskTest, AHistoryThatFailsLeavesTheReadAsItIs)
{
    const testing::TempDir dir;
    const std::string file = (dir.Path() / "history.sqlite3").string();
    HistoryStore history = HistoryStore::Open(file).Value();
    Desk desk {fetch, clock, events, {DefaultSources(), {}, &history}};
    desk.SetListener(&trace);
    desk.OnMainWindowCreated();
    DbResult<Database> other = Database::Open(file, 0);
    ASSERT_TRUE(other.Ok());
    ASSERT_FALSE(other.Value().Execute("BEGIN EXCLUSIVE"));
    fetch.Serve(std::string(kIndoOneUrl), {IndoOnePage({{"20260311-0590", "2,8,1,4,6"}})});
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(desk.Table(LotteryKind::IndoOne).CellText(1, 1), "20260311-0590");
    ASSERT_EQ(trace.history.size(), 1U);
    EXPECT_TRUE(trace.history[0].starts_with("history: IndoOne: the draws of this read were not stored: "))
        << trace.history[0];
    ASSERT_FALSE(other.Value().Execute("COMMIT"));
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(NewestNumbers(history, LotteryKind::IndoOne), std::vector<std::string> {"20260311-0590 2,8,1,4,6"});
    EXPECT_EQ(trace.history.size(), 1U);
}

// A clock that moves on one second with every reading.
class RunningClock final : public Clock {
public:
    explicit RunningClock(DateTime start)
        : m_next(start)
    { }
    DateTime CurrentTime() const override
    {
        ++readings;
        const DateTime now = m_next;
        m_next.second = (m_next.second + 1) % 60;
        return now;
    }
    WallTime Now() const override { return WallTimeOf(CurrentTime()); }
    mutable int readings = 0;

private:
    mutable DateTime m_next;
};

TEST(DeskClock, ATickReadsTheClockOnce)
{
    FakeFetch fetch;
    FakeEvents events;
    RunningClock clock({2026, 12, 31, 10, 11, 4});
    Desk desk(fetch, clock, events);
    Trace trace;
    desk.SetListener(&trace);
    desk.ClockTick();
    // Second 04 fires nothing, even though later readings would say 05.
    EXPECT_EQ(desk.ClockLabel(), "10:11:04");
    EXPECT_TRUE(trace.names.empty());
    EXPECT_EQ(clock.readings, 1);
}

// Every forecast an analysis makes is kept in the ledger and judged by the
// stored draw of its own target as it comes in, whatever the log shows: a
// read that skips a period leaves that forecast open until its draw arrives,
// an analysis of the same row again is a repeat, and text a user types is no
// forecast. The whole history's record counts on from what the file held
// before this desk.
TEST_F(DeskTest, TheLedgerJudgesEachForecastByItsOwnTarget)
{
    HistoryStore history = HistoryStore::OpenInMemory().Value();
    // An earlier session's forecast: 9 killed for 0501, which held.
    ASSERT_TRUE(
        history.RecordForecast(LotteryKind::IndoOne, {"2026-03-10 10:00:05", 202603110500, {202603110501}, 9, "old"})
            .Ok());
    ASSERT_TRUE(history
                    .Record(LotteryKind::IndoOne,
                        WellFormedDraws(LotteryKind::IndoOne,
                            std::vector<std::vector<std::string>> {{"20260311-0501", "0", "0", "0", "1", "2"}}))
                    .Ok());
    Desk desk {fetch, clock, events, {DefaultSources(), {}, &history}};
    desk.SetListener(&trace);
    desk.OnMainWindowCreated();
    clock.Set({2026, 3, 11, 9, 51, 5});
    // 0591 kills 2 (digit sum 12), which 0592 holds in its fourth digit: failed.
    // 0592 kills 1 for 0593, which the third page skips: open. 0594 kills 1 for 0595.
    fetch.Serve(std::string(kIndoOneUrl),
        {IndoOnePage({{"20260311-0591", "3,3,3,3,0"}}), IndoOnePage({{"20260311-0592", "0,0,0,2,5"}}),
            IndoOnePage({{"20260311-0594", "1,1,1,1,1"}}),
            IndoOnePage({{"20260311-0594", "1,1,1,1,1"}, {"20260311-0593", "2,2,2,0,0"}})});
    for (int read = 0; read < 3; ++read) {
        desk.Read(LotteryKind::IndoOne);
        desk.Analyse(LotteryKind::IndoOne);
    }
    desk.Analyse(LotteryKind::IndoOne); // 0595 again: a repeat
    desk.EditLog(LotteryKind::IndoOne,
        desk.Log(LotteryKind::IndoOne).KillLogText() + "\r\n"
            + JoinTexts(gbk::kIndoOneName, "20260311-0596", gbk::kLastTwoKill, "4,4"));

    const std::vector<LedgerForecast> kept = history.NewestForecasts(LotteryKind::IndoOne).Value();
    ASSERT_EQ(kept.size(), 5U);
    EXPECT_EQ(kept[1].made, "2026-03-11 09:51:05");
    EXPECT_EQ(kept[1].from, 202603110594);
    EXPECT_EQ(kept[1].targets, std::vector<PeriodKey> {202603110595});
    EXPECT_EQ(kept[1].value, 1);
    EXPECT_EQ(kept[0].standing, Standing::Repeat);
    EXPECT_EQ(kept[2].outcome, Outcome::Open);
    EXPECT_EQ(kept[3].outcome, Outcome::Failed);
    const LedgerTally& session = desk.SessionRecord(LotteryKind::IndoOne);
    EXPECT_EQ((std::array {session.held, session.failed, session.open, session.repeats}),
        (std::array<std::int64_t, 4> {0, 1, 2, 1}));

    // 0593 comes in late: its forecast (kill 1) holds, in the session and the whole history.
    trace.records.clear();
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(trace.records, std::vector {LotteryKind::IndoOne});
    EXPECT_EQ(history.NewestForecasts(LotteryKind::IndoOne).Value()[2].outcome, Outcome::Held);
    EXPECT_EQ(session.held, 1);
    EXPECT_EQ(session.open, 1);
    const std::optional<LedgerTally> whole = desk.HistoryRecord(LotteryKind::IndoOne);
    ASSERT_TRUE(whole);
    EXPECT_EQ((std::array {whole->held, whole->failed, whole->open, whole->repeats}),
        (std::array<std::int64_t, 4> {2, 1, 1, 1}));
    const LedgerTally walked = history.Tally(LotteryKind::IndoOne).Value();
    EXPECT_EQ((std::array {walked.held, walked.failed, walked.open, walked.repeats}),
        (std::array<std::int64_t, 4> {2, 1, 1, 1}));
    EXPECT_FALSE(DeskTest::desk.HistoryRecord(LotteryKind::IndoOne)) << "a desk without history has no such record";
}

// The day's last period forecasts the next day's first, as its line names it,
// and that draw judges it.
TEST_F(DeskTest, TheLedgerFollowsThePeriodOverTheDaysEnd)
{
    HistoryStore history = HistoryStore::OpenInMemory().Value();
    Desk desk {fetch, clock, events, {DefaultSources(), {}, &history}};
    desk.OnMainWindowCreated();
    clock.Set({2026, 3, 12, 0, 0, 5});
    // 1440's digits sum to 20: it kills 4, which the next day's first holds fifth.
    fetch.Serve(std::string(kIndoOneUrl),
        {IndoOnePage({{"20260311-1440", "4,4,4,4,4"}}),
            IndoOnePage({{"20260312-0001", "0,0,0,0,4"}, {"20260311-1440", "4,4,4,4,4"}})});
    desk.Read(LotteryKind::IndoOne);
    desk.Analyse(LotteryKind::IndoOne);
    EXPECT_EQ(
        history.NewestForecasts(LotteryKind::IndoOne).Value().at(0).targets, std::vector<PeriodKey> {202603120001});
    desk.Read(LotteryKind::IndoOne);
    EXPECT_EQ(history.NewestForecasts(LotteryKind::IndoOne).Value().at(0).outcome, Outcome::Failed);
    EXPECT_EQ(desk.SessionRecord(LotteryKind::IndoOne).failed, 1);
}

// A forecast the history cannot keep (the file held by another writer) is
// told at once and leaves the log as it is; the next analysis keeps its own.
TEST_F(DeskTest, AForecastTheHistoryCannotKeepIsTold)
{
    const testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "history.sqlite3";
    HistoryStore history = HistoryStore::Open(file).Value();
    Desk desk {fetch, clock, events, {DefaultSources(), {}, &history}};
    desk.SetListener(&trace);
    desk.OnMainWindowCreated();
    clock.Set({2026, 3, 11, 9, 51, 5});
    const std::string page = IndoOnePage({{"20260311-0591", "3,3,3,3,0"}});
    fetch.Serve(std::string(kIndoOneUrl), {page, page});
    desk.Read(LotteryKind::IndoOne);

    DbResult<Database> other = Database::Open(file.string(), 0);
    ASSERT_TRUE(other.Ok());
    ASSERT_FALSE(other.Value().Begin());
    ASSERT_FALSE(other.Value().Execute("INSERT INTO draws VALUES (9, 9, 9, NULL)"));
    desk.Analyse(LotteryKind::IndoOne);
    const std::string log = desk.Log(LotteryKind::IndoOne).KillLogText();
    EXPECT_NE(log.find(gbk::kLastTwoKill), std::string::npos);
    ASSERT_EQ(trace.history.size(), 1U);
    EXPECT_EQ(trace.history[0].rfind("history: IndoOne: a forecast was not kept: ", 0), 0U) << trace.history[0];
    EXPECT_NE(trace.history[0].find("database is locked"), std::string::npos) << trace.history[0];
    EXPECT_EQ(desk.Log(LotteryKind::IndoOne).KillLogText(), log);

    other.Value().Rollback();
    EXPECT_TRUE(history.NewestForecasts(LotteryKind::IndoOne).Value().empty());
    desk.Read(LotteryKind::IndoOne);
    desk.Analyse(LotteryKind::IndoOne);
    EXPECT_EQ(history.NewestForecasts(LotteryKind::IndoOne).Value().size(), 1U);
    EXPECT_EQ(trace.history.size(), 1U);
}

} // namespace
} // namespace yanchuan
