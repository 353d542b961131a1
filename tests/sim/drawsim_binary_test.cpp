/*
 * Runs the yanchuan-drawsim binary as a child process and checks it only from outside, through its
 * stdout, its HTTP ports, its stderr log and its exit status. The serving test reads the ports
 * line, fetches pages, sends a signal and then searches the request log. The backfill test counts
 * the lines of each CSV file written to a temporary directory. The last test checks that each
 * malformed command line exits with status 2 and prints the usage text.
 */
#include "drawsim/draw_pages.h"
#include "drawsim/draw_simulator.h"
#include "net/curl_page_fetch.h"
#include "readers/sources.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace yanchuan::drawsim {
namespace {

using namespace std::chrono_literals;
using testing::Command;
using testing::Finished;
using testing::Process;

Command Drawsim(std::vector<std::string> args) { return Command {"yanchuan-drawsim", std::move(args), "", {}}; }

// Started on ephemeral ports, it tells them, serves its pages at the time a
// control sets, logs the requests, and ends cleanly on either signal.
TEST(DrawsimBinary, ServesOnTheAnnouncedPortsAndStopsCleanlyOnASignal)
{
    // Each signal gets a fresh simulator, so both shutdown paths are checked from start to finish.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Port 0 lets the system pick free ports, and the manual clock stays put until a
        // /_sim/now?t= request sets it.
        Process simulator(Drawsim({"--indo-port", "0", "--viet-port", "0", "--chongqing-port", "0", "--pk10-port", "0",
            "--seed", "9", "--pending-seconds", "0", "--clock", "manual"}));
        ASSERT_TRUE(simulator.Started());
        // The ports line is the first output, so it must be complete before it is parsed.
        ASSERT_TRUE(simulator.WaitForOutput("\n", 10s));
        const std::string line = simulator.OutputSoFar();
        const auto ports = ParsePortsLine(line);
        ASSERT_TRUE(ports) << "stdout: " << line;

        CurlPageFetch fetch;
        // The ports come back in the order the flags name them, so viet is index 1 and chongqing
        // is index 2.
        const std::string viet = "http://127.0.0.1:" + std::to_string((*ports)[1]);
        EXPECT_EQ(fetch.FetchPage(viet + "/_sim/now?t=2026-03-11T21:51:05"), "2026-03-11 21:51:05\n");
        EXPECT_EQ(fetch.FetchPage(viet + "/others/draw.php"),
            RenderPage(DrawBook(9), LotteryKind::VietFive, ToSimTime(DateTime {2026, 3, 11, 21, 51, 5}), 0));
        const std::string chongqing = "http://127.0.0.1:" + std::to_string((*ports)[2]);
        // Chongqing reports the time set through viet's port, so every server reads one clock.
        EXPECT_EQ(fetch.FetchPage(chongqing + "/_sim/now"), "2026-03-11 21:51:05\n");

        simulator.Signal(signal);
        const Finished finished = simulator.Wait(10s);
        EXPECT_EQ(finished.status, 0);
        const std::string& log = finished.err;
        // Each log line begins with the simulated time, followed by the lottery, method, path and
        // status.
        EXPECT_NE(log.find("2026-03-11 21:51:05 viet GET /others/draw.php 200 "), std::string::npos) << log;
        EXPECT_NE(log.find("chongqing GET /_sim/now 200 "), std::string::npos) << log;
    }
}

// The real clock decides which days, so only the shape is checked here.
TEST(DrawsimBinary, BackfillWritesOneFileALotteryAndExits)
{
    const testing::TempDir dir;
    const Finished finished = testing::Run(Drawsim({"--seed", "3", "--backfill", "1", dir.Path().string()}), 60s);
    ASSERT_EQ(finished.status, 0) << finished.err;
    for (const LotteryKind kind : kAllLotteries) {
        std::ifstream in(dir.Path() / (std::string(KindName(kind)) + ".csv"));
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            ++lines;
        }
        // Each backfilled day gives one line more than that lottery's draws in a day.
        EXPECT_EQ(lines, 1 + DrawsPerDay(kind)) << KindName(kind);
    }
}

TEST(DrawsimBinary, RefusesBadArguments)
{
    // Cases: a port out of range, a non-numeric value, a negative value, an unknown clock, a
    // missing value, an unknown flag, and a bad or missing backfill argument.
    const std::vector<std::vector<std::string>> cases = {
        {"--indo-port", "65536"},
        {"--pk10-port", "x"},
        {"--pending-seconds", "-1"},
        {"--clock", "fast"},
        {"--seed"},
        {"--colour", "blue"},
        {"--backfill", "x", "dir"},
        {"--backfill", "1"},
    };
    for (const auto& args : cases) {
        const Finished finished = testing::Run(Drawsim(args), 10s);
        // Each case is named by its first argument when it fails.
        EXPECT_EQ(finished.status, 2) << args.front();
        EXPECT_NE(finished.err.find("usage: yanchuan-drawsim"), std::string::npos) << args.front();
    }
}

} // namespace
} // namespace yanchuan::drawsim
