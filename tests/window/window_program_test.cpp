#include "support/process.h"
#include "support/raw_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// The built yanchuan as a user starts it, with no display: it reads its
// sources.ini, reports a bad line on stderr, and runs until it is ended; it
// keeps its draw history where --history says.
namespace yanchuan {
namespace {

using namespace std::chrono_literals;

TEST(WindowProgram, StartsOffscreenReportsABadSettingAndRunsUntilEnded)
{
    testing::ClosedPort closed;
    ASSERT_GT(closed.Port(), 0);
    const std::string host = "127.0.0.1:" + std::to_string(closed.Port());
    testing::TempDir config;
    ASSERT_FALSE(config.Path().empty());
    config.Write("yanchuan/sources.ini",
        "[sources]\nindo = " + host + "\nviet = " + host + "\nchongqing = " + host + "\npk10 = not a host\n");

    testing::Process window(
        {"yanchuan", {}, "", {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config.Path().string()}});
    ASSERT_TRUE(window.Started());
    // Still running when the wait ends, and then ended by it.
    const testing::Finished finished = window.Wait(3s);
    EXPECT_TRUE(finished.timedOut) << finished.err;
    EXPECT_NE(finished.err.find("sources.ini:5: invalid host 'not a host' for pk10"), std::string::npos)
        << finished.err;
}

// run.sh keeps simulated draws apart from real ones with --history: the
// window must open that file and leave the user's own history untouched.
TEST(WindowProgram, KeepsTheHistoryInTheFileThatHistoryNames)
{
    testing::ClosedPort closed;
    ASSERT_GT(closed.Port(), 0);
    const std::string host = "127.0.0.1:" + std::to_string(closed.Port());
    testing::TempDir home;
    ASSERT_FALSE(home.Path().empty());
    home.Write("config/yanchuan/sources.ini",
        "[sources]\nindo = " + host + "\nviet = " + host + "\nchongqing = " + host + "\npk10 = " + host + "\n");
    const std::filesystem::path demo = home.Path() / "demo.sqlite3";

    testing::Process window({"yanchuan", {"--history", demo.string()}, "",
        {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (home.Path() / "config").string(),
            "XDG_DATA_HOME=" + (home.Path() / "data").string()}});
    ASSERT_TRUE(window.Started());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(demo) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(std::filesystem::exists(demo));
    const testing::Finished finished = window.Wait(500ms);
    EXPECT_TRUE(finished.timedOut) << finished.err;
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "data" / "yanchuan" / "history.sqlite3"));

    const testing::Finished missing
        = testing::Process({"yanchuan", {"--history"}, "", {"QT_QPA_PLATFORM=offscreen"}}).Wait(10s);
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("--history"), std::string::npos) << missing.err;
}

// A user asks a terminal what the program takes, or which version is
// installed, where no display is: the window's platform is never needed.
TEST(WindowProgram, AnswersHelpAndVersionWithoutADisplay)
{
    const std::vector<std::string> noDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"};
    for (const char* ask : {"--help", "-h"}) {
        const testing::Finished help = testing::Process({"yanchuan", {ask}, "", noDisplay}).Wait(10s);
        EXPECT_EQ(help.status, 0) << ask << help.err;
        EXPECT_NE(help.out.find("--history <FILE>"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    }
    const testing::Finished version = testing::Process({"yanchuan", {"--version"}, "", noDisplay}).Wait(10s);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("yanchuan ", 0), 0U) << version.out;
}

} // namespace
} // namespace yanchuan
