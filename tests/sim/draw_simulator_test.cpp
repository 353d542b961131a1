/*
 * Runs a DrawSimulator on loopback ports and drives it over HTTP. CurlPageFetch fetches pages the
 * way a reader would, while Get uses an httplib client for control requests and for answers whose
 * status matters. The tests check that each source serves only its own routes, and that the /_sim
 * controls for the clock, failures, stalls and pending time act on every port and refuse bad
 * arguments. They also check that the request log records one line per request. The fixture starts
 * each simulator and collects log lines under a mutex, because the server's threads write them.
 */
#include "drawsim/draw_pages.h"
#include "drawsim/draw_simulator.h"
#include "net/curl_page_fetch.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace yanchuan::drawsim {
namespace {

using namespace std::chrono_literals;

constexpr DateTime kMorning {2026, 3, 11, 10, 15, 3};

// Port 0 lets the system pick a free port for each of the four sources; the fixed seed makes the
// book's draws repeatable, and a manual clock lets tests set the time.
SimulatorOptions AnyPorts(bool manualClock = true)
{
    SimulatorOptions options;
    options.ports = {0, 0, 0, 0};
    options.seed = 7;
    options.manualClock = manualClock;
    return options;
}

// Builds a loopback URL on the port the simulator actually bound for the source.
std::string Url(const DrawSimulator& simulator, SourceId source, const std::string& target)
{
    return "http://127.0.0.1:" + std::to_string(simulator.Port(source)) + target;
}

// The status and body of one GET, for the answers a reader never looks at;
// -1 when none came within `wait`.
std::pair<int, std::string> Get(
    const DrawSimulator& simulator, SourceId source, const std::string& target, std::chrono::milliseconds wait = 10s)
{
    httplib::Client client("127.0.0.1", simulator.Port(source));
    client.set_read_timeout(wait);
    const httplib::Result result = client.Get(target.c_str());
    // A Result that converts to false, as on a timeout or a failed connection, becomes -1 with an
    // empty body.
    return result ? std::pair {result->status, result->body} : std::pair {-1, std::string()};
}

struct Route {
    SourceId source;
    const char* target;
    LotteryKind kind;
};

// These are the same source paths the readers use, each with the lottery it must render.
constexpr Route kRoutes[] = {
    {SourceId::Indo, "/others/draw_ffc.php", LotteryKind::IndoOne},
    {SourceId::Indo, "/others/draw.php", LotteryKind::IndoFive},
    {SourceId::Viet, "/others/draw_ffc.php", LotteryKind::VietOne},
    {SourceId::Viet, "/others/draw.php", LotteryKind::VietFive},
    {SourceId::Chongqing, "/Game/GetNum.aspx?iType=3", LotteryKind::Chongqing},
    {SourceId::Pk10, "/bulletin/trax.html", LotteryKind::Pk10},
};

class DrawSimulatorTest : public ::testing::Test {
protected:
    void StartSimulator(SimulatorOptions options)
    {
        simulator = std::make_unique<DrawSimulator>(options);
        // The log callback is set before Start so that the first requests are captured; it runs on
        // server threads, hence the lock.
        simulator->SetRequestLog([this](const std::string& line) {
            const std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        const auto problem = simulator->Start();
        ASSERT_FALSE(problem) << *problem;
    }

    std::vector<std::string> Log()
    {
        const std::lock_guard lock(logMutex);
        // Returns a copy under the lock so the caller can read it while the server keeps logging.
        return log;
    }

    std::unique_ptr<DrawSimulator> simulator;
    CurlPageFetch fetch;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// Each source on a port of its own serves its lotteries' pages at the
// simulated time, and nothing of another source.
TEST_F(DrawSimulatorTest, EachPortServesItsSourcesPagesAtTheSimulatedTime)
{
    StartSimulator(AnyPorts());
    ASSERT_TRUE(simulator->SetNow(kMorning));
    std::vector<std::uint16_t> ports;
    for (const SourceId source : kAllSources) {
        ports.push_back(simulator->Port(source));
    }
    std::sort(ports.begin(), ports.end());
    // After sorting, unique returns end only when no two ports are equal.
    EXPECT_EQ(std::unique(ports.begin(), ports.end()), ports.end()) << "two sources share a port";

    const SimTime now = ToSimTime(kMorning);
    for (const Route& route : kRoutes) {
        // Each fetched page must equal RenderPage at the set time with 8 pending seconds, the
        // pending time the simulator starts with here.
        EXPECT_EQ(fetch.FetchPage(Url(*simulator, route.source, route.target)),
            RenderPage(simulator->Book(), route.kind, now, 8))
            << route.target;
    }
    for (const auto& [source, target] : std::vector<std::pair<SourceId, std::string>> {
             {SourceId::Indo, "/bulletin/trax.html"},
             {SourceId::Pk10, "/others/draw.php"},
             {SourceId::Chongqing, "/Game/GetNum.aspx?iType=4"},
             {SourceId::Chongqing, "/Game/GetNum.aspx"},
             {SourceId::Viet, "/"},
         }) {
        // Paths of another source, a different iType and a missing query all get 404.
        EXPECT_EQ(Get(*simulator, source, target).first, 404) << SourceKey(source) << target;
    }
}

TEST_F(DrawSimulatorTest, ClockControlSetsTheTimeOfEveryPort)
{
    StartSimulator(AnyPorts());
    // A control request on any port sets the clock and echoes the new time; a Pk10 page then
    // renders at that time, and /_sim/now without t reads it back.
    EXPECT_EQ(Get(*simulator, SourceId::Viet, "/_sim/now?t=2026-03-11T23:59:59"),
        (std::pair {200, std::string("2026-03-11 23:59:59\n")}));
    EXPECT_EQ(simulator->Now(), (DateTime {2026, 3, 11, 23, 59, 59}));
    EXPECT_EQ(fetch.FetchPage(Url(*simulator, SourceId::Pk10, "/bulletin/trax.html")),
        RenderPage(simulator->Book(), LotteryKind::Pk10, ToSimTime(simulator->Now()), 8));
    EXPECT_EQ(Get(*simulator, SourceId::Pk10, "/_sim/now"), (std::pair {200, std::string("2026-03-11 23:59:59\n")}));

    // An impossible date, a word and an empty value are refused with 400 and leave the clock as it
    // was.
    for (const char* bad : {"/_sim/now?t=2026-02-30T00:00:00", "/_sim/now?t=tomorrow", "/_sim/now?t="}) {
        EXPECT_EQ(Get(*simulator, SourceId::Indo, bad).first, 400) << bad;
    }
    EXPECT_EQ(simulator->Now(), (DateTime {2026, 3, 11, 23, 59, 59}));
}

TEST_F(DrawSimulatorTest, RealClockCannotBeSet)
{
    StartSimulator(AnyPorts(false));
    EXPECT_FALSE(simulator->SetNow(kMorning));
    // With the real clock, the control answers 409 and the time keeps running.
    EXPECT_EQ(Get(*simulator, SourceId::Indo, "/_sim/now?t=2026-03-11T10:15:03").first, 409);
    EXPECT_NE(simulator->Now(), kMorning);
}

// A failed request gives a reader nothing; the controls keep answering.
TEST_F(DrawSimulatorTest, FailureControlDropsThatShareOfPageRequests)
{
    StartSimulator(AnyPorts());
    const std::string page = Url(*simulator, SourceId::Chongqing, "/Game/GetNum.aspx?iType=3");
    // rate=1 drops every page request, and FetchPage then returns an empty string.
    EXPECT_EQ(Get(*simulator, SourceId::Indo, "/_sim/fail?rate=1&seed=3").first, 200);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fetch.FetchPage(page), "");
    }
    // Control paths are not subject to the drop rate.
    EXPECT_EQ(Get(*simulator, SourceId::Chongqing, "/_sim/now").first, 200);
    for (const char* bad :
        {"/_sim/fail?rate=1.5", "/_sim/fail?rate=-0.1", "/_sim/fail", "/_sim/fail?rate=0.1&seed=x"}) {
        EXPECT_EQ(Get(*simulator, SourceId::Indo, bad).first, 400) << bad;
    }
    EXPECT_EQ(fetch.FetchPage(page), "") << "a refused control changed the failures";
    EXPECT_EQ(Get(*simulator, SourceId::Pk10, "/_sim/fail?rate=0").first, 200);
    // rate=0 stops the drops.
    EXPECT_NE(fetch.FetchPage(page), "");
}

TEST_F(DrawSimulatorTest, FailuresFollowTheirSeed)
{
    StartSimulator(AnyPorts());
    const std::string page = Url(*simulator, SourceId::Indo, "/others/draw_ffc.php");
    const auto pattern = [&](std::uint64_t seed) {
        // Setting failures restarts their sequence from the seed, so the same seed gives the same
        // 200-request pattern and another seed gives a different one.
        simulator->SetFailures(0.25, seed);
        std::string failed;
        for (int i = 0; i < 200; ++i) {
            failed += fetch.FetchPage(page).empty() ? 'x' : '.';
        }
        return failed;
    };
    const std::string first = pattern(11);
    EXPECT_EQ(pattern(11), first);
    EXPECT_NE(pattern(12), first);
    // 50 expected, with a standard deviation near 6.
    const auto failures = std::count(first.begin(), first.end(), 'x');
    // The bounds lie about four standard deviations from 50, since sqrt(200 × 0.25 × 0.75) ≈ 6.1.
    EXPECT_GT(failures, 25);
    EXPECT_LT(failures, 75);
}

// A stalled source takes its requests and answers none until the stall ends,
// while the other sources and every port's controls go on answering.
TEST_F(DrawSimulatorTest, StallHoldsThatSourcesRequestsUntilItEnds)
{
    StartSimulator(AnyPorts());
    ASSERT_TRUE(simulator->SetNow(kMorning));
    // The stall for viet is set through Indo's port, because controls work on every port.
    EXPECT_EQ(Get(*simulator, SourceId::Indo, "/_sim/stall?source=viet&seconds=60").first, 200);
    const auto started = std::chrono::steady_clock::now();
    // No answer comes within 500 ms, so the client gives up, yet the server still holds the
    // request and logs it as held later.
    EXPECT_EQ(Get(*simulator, SourceId::Viet, "/others/draw.php", 500ms).first, -1);
    auto held = std::async(std::launch::async, [&] { return Get(*simulator, SourceId::Viet, "/others/draw_ffc.php"); });
    // A second held request must still be waiting after 300 ms.
    EXPECT_EQ(held.wait_for(300ms), std::future_status::timeout);
    // Other sources and viet's own control path keep answering during the stall.
    EXPECT_EQ(Get(*simulator, SourceId::Indo, "/others/draw.php").first, 200);
    EXPECT_EQ(Get(*simulator, SourceId::Viet, "/_sim/now").first, 200);

    // Ending the stall answers what it held, with the page of the moment.
    ASSERT_TRUE(simulator->SetNow({2026, 3, 11, 10, 15, 9}));
    // seconds=0 ends the stall and releases the held request, which gets the page rendered at
    // 10:15:09, the time of release rather than arrival.
    EXPECT_EQ(Get(*simulator, SourceId::Viet, "/_sim/stall?source=viet&seconds=0").first, 200);
    const auto [status, body] = held.get();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, RenderPage(simulator->Book(), LotteryKind::VietOne, ToSimTime(simulator->Now()), 8));
    // The release came well before the 60 s stall would have run out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(Get(*simulator, SourceId::Viet, "/others/draw.php", 2s).first, 200);

    // Each held request is logged at the second it came, with how long it waited.
    const std::vector<std::string> lines = Log();
    // Both held requests, the timed-out one and the async one, arrived at 10:15:03 and must be
    // logged as held.
    const auto heldLines = std::ranges::count_if(lines, [](const std::string& line) {
        return line.starts_with("2026-03-11 10:15:03 viet GET /others/draw") && line.find(" held ") != line.npos;
    });
    EXPECT_EQ(heldLines, 2) << ::testing::PrintToString(lines);
    // The last line is the fresh request after the release, logged at 10:15:09.
    EXPECT_EQ(lines.back().rfind("2026-03-11 10:15:09 viet GET /others/draw.php 200 ", 0), 0u) << lines.back();
}

TEST_F(DrawSimulatorTest, StallRunsOutByItselfAndStoppingReleasesWhatItHolds)
{
    StartSimulator(AnyPorts());
    // A 1 s stall set directly must end by itself; the request is answered after at least 900 ms,
    // a margin for timer rounding.
    simulator->Stall(SourceId::Pk10, 1s);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Get(*simulator, SourceId::Pk10, "/bulletin/trax.html").first, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);

    simulator->Stall(SourceId::Chongqing, 60s);
    auto held = std::async(
        std::launch::async, [&] { return Get(*simulator, SourceId::Chongqing, "/Game/GetNum.aspx?iType=3"); });
    EXPECT_EQ(held.wait_for(300ms), std::future_status::timeout);
    const auto stopping = std::chrono::steady_clock::now();
    // Stop must release a request held by a 60 s stall within 5 s, after which the held future
    // completes.
    simulator->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 5s);
    held.wait();
}

TEST_F(DrawSimulatorTest, StallControlRefusesBadArguments)
{
    StartSimulator(AnyPorts());
    // Refused: an unknown source, a missing source or seconds, a negative value, more than 3600,
    // and a fraction.
    for (const char* bad : {"/_sim/stall?source=moon&seconds=5", "/_sim/stall?seconds=5", "/_sim/stall?source=viet",
             "/_sim/stall?source=viet&seconds=-1", "/_sim/stall?source=viet&seconds=3601",
             "/_sim/stall?source=viet&seconds=2.5"}) {
        EXPECT_EQ(Get(*simulator, SourceId::Indo, bad).first, 400) << bad;
    }
    // A 2 s timeout shows that no stall was left in place.
    EXPECT_EQ(Get(*simulator, SourceId::Viet, "/others/draw.php", 2s).first, 200) << "a refused control stalled";
}

TEST_F(DrawSimulatorTest, LogsOneLinePerRequest)
{
    StartSimulator(AnyPorts());
    ASSERT_TRUE(simulator->SetNow(kMorning));
    fetch.FetchPage(Url(*simulator, SourceId::Indo, "/others/draw_ffc.php"));
    // A 404 is logged too, with its status.
    Get(*simulator, SourceId::Viet, "/nothing");
    ASSERT_TRUE(simulator->SetNow({2026, 3, 11, 10, 15, 8}));
    fetch.FetchPage(Url(*simulator, SourceId::Indo, "/others/draw_ffc.php"));
    // Rate 1 drops the next page request, which is logged as dropped with no status or size.
    simulator->SetFailures(1, 1);
    fetch.FetchPage(Url(*simulator, SourceId::Pk10, "/bulletin/trax.html"));
    const std::vector<std::string> lines = Log();
    ASSERT_EQ(lines.size(), 4u);
    // The minute's draw at 10:15:00 shows as pending for 8 seconds, above the
    // draw of 10:14, the newest with its numbers.
    EXPECT_EQ(lines[0].rfind("2026-03-11 10:15:03 indo GET /others/draw_ffc.php 200 ", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" bytes newest 20260311-0614 pending")) << lines[0];
    EXPECT_EQ(lines[1].rfind("2026-03-11 10:15:03 viet GET /nothing 404 ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("2026-03-11 10:15:08 indo GET /others/draw_ffc.php 200 ", 0), 0u) << lines[2];
    // By 10:15:08 the 8 pending seconds have passed, so 0615 is the newest draw with its numbers.
    EXPECT_TRUE(lines[2].ends_with(" bytes newest 20260311-0615")) << lines[2];
    EXPECT_EQ(lines[3], "2026-03-11 10:15:08 pk10 GET /bulletin/trax.html dropped");
}

// Each offshore service keeps its newest draw pending for a time of its own,
// set by a control on any port, and the log names the newest draw each page
// showed, so that a soak can tell which draw a read could show.
TEST_F(DrawSimulatorTest, PendingControlSetsEachServicesOwnPendingTime)
{
    StartSimulator(AnyPorts());
    ASSERT_TRUE(simulator->SetNow(kMorning));
    EXPECT_EQ(Get(*simulator, SourceId::Chongqing, "/_sim/pending?source=viet&seconds=0"),
        (std::pair {200, std::string("viet shows its newest draws as pending for 0 s\n")}));
    // SetPending sets Indo's time directly and returns true when it is accepted.
    EXPECT_TRUE(simulator->SetPending(SourceId::Indo, 30s));
    const auto fetchAt = [&](const DateTime& now, SourceId source) {
        EXPECT_TRUE(simulator->SetNow(now));
        return fetch.FetchPage(Url(*simulator, source, "/others/draw_ffc.php"));
    };
    const DrawBook& book = simulator->Book();
    EXPECT_EQ(fetchAt(kMorning, SourceId::Viet), RenderPage(book, LotteryKind::VietOne, ToSimTime(kMorning), 0));
    constexpr DateTime kLater {2026, 3, 11, 10, 15, 20};
    // At 10:15:20, 20 s after the draw with 30 pending seconds, Indo shows 0615 as pending; at
    // 10:15:30 it shows it with its numbers.
    EXPECT_EQ(fetchAt(kLater, SourceId::Indo), RenderPage(book, LotteryKind::IndoOne, ToSimTime(kLater), 30));
    constexpr DateTime kPast {2026, 3, 11, 10, 15, 30};
    EXPECT_EQ(fetchAt(kPast, SourceId::Indo), RenderPage(book, LotteryKind::IndoOne, ToSimTime(kPast), 30));
    fetch.FetchPage(Url(*simulator, SourceId::Pk10, "/bulletin/trax.html"));
    fetch.FetchPage(Url(*simulator, SourceId::Chongqing, "/Game/GetNum.aspx?iType=3"));

    const std::vector<std::string> lines = Log();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines[1].ends_with(" bytes newest 20260311-0615")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" bytes newest 20260311-0614 pending")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(" bytes newest 20260311-0615")) << lines[3];
    // At 10:15:03, period 1 of Pk10's 2026-03-11 is serial 100000 + 2261 × 179 = 504719; the 10:12
    // draw is period 14, giving 504732.
    EXPECT_TRUE(lines[4].ends_with(" bytes newest 504732")) << lines[4];
    // Chongqing's newest at 10:15:03 is period 25 (10:10), shown after the six-digit date.
    EXPECT_TRUE(lines[5].ends_with(" bytes newest 260311025")) << lines[5];

    // Chongqing and Pk10 take no pending time; an unknown or missing source, missing seconds and
    // values outside 0 to 3600 are also refused.
    for (const char* bad : {"/_sim/pending?source=chongqing&seconds=5", "/_sim/pending?source=pk10&seconds=0",
             "/_sim/pending?source=moon&seconds=5", "/_sim/pending?seconds=5", "/_sim/pending?source=indo",
             "/_sim/pending?source=indo&seconds=-1", "/_sim/pending?source=indo&seconds=3601"}) {
        EXPECT_EQ(Get(*simulator, SourceId::Indo, bad).first, 400) << bad;
    }
    EXPECT_FALSE(simulator->SetPending(SourceId::Pk10, 5s));
    EXPECT_EQ(fetchAt(kLater, SourceId::Indo), RenderPage(book, LotteryKind::IndoOne, ToSimTime(kLater), 30))
        << "a refused control changed the pending time";
}

TEST_F(DrawSimulatorTest, PortInUseIsReported)
{
    StartSimulator(AnyPorts());
    SimulatorOptions options = AnyPorts();
    // The second simulator asks for the port the first already holds for Chongqing.
    options.ports[static_cast<std::size_t>(SourceId::Chongqing)] = simulator->Port(SourceId::Chongqing);
    DrawSimulator second(options);
    const auto problem = second.Start();
    ASSERT_TRUE(problem);
    // Start's message must name both the port and the source.
    EXPECT_NE(problem->find(std::to_string(simulator->Port(SourceId::Chongqing))), std::string::npos) << *problem;
    EXPECT_NE(problem->find("chongqing"), std::string::npos) << *problem;
}

} // namespace
} // namespace yanchuan::drawsim
