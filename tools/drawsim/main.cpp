/*
 * Command-line front end of the draw simulator. main passes each argument to TakeOption, which
 * fills an Arguments with simulator options or a backfill request, or returns an exit status that
 * ends the program at once. With a backfill request, WriteBackfill writes the draws before the
 * system clock's current time and the program exits. Otherwise Serve starts the DrawSimulator,
 * prints its ports and blocks until a stop signal. The exit status is 0 on success, 1 when the
 * simulator or the backfill reports a problem, and 2 on a bad command line.
 */
#include "backfill.h"
#include "draw_simulator.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace yanchuan;
using namespace yanchuan::drawsim;

constexpr std::string_view kUsage
    = "usage: yanchuan-drawsim [--indo-port N] [--viet-port N] [--chongqing-port N] [--pk10-port N]\n"
      "                        [--seed N] [--pending-seconds N] [--clock real|manual]\n"
      "Serves the four results services on 127.0.0.1; a port of 0 takes any free port.\n"
      "Prints 'ports indo=N viet=N chongqing=N pk10=N' once listening, logs each request\n"
      "to stderr and stops on SIGINT or SIGTERM. With --clock manual, GET /_sim/now?t=\n"
      "YYYY-MM-DDTHH:MM:SS on any port sets the simulated time; on either clock,\n"
      "GET /_sim/fail?rate=R&seed=N makes that fraction of page requests fail, and\n"
      "GET /_sim/stall?source=S&seconds=N holds source S's requests unanswered for N s,\n"
      "and GET /_sim/pending?source=S&seconds=N makes the offshore service S show its\n"
      "newest draws as pending for N s. Each page's line names the newest draw it showed.\n"
      "       yanchuan-drawsim --backfill DAYS DIR [--seed N]\n"
      "Writes the draws of the DAYS days before today as DIR/KIND.csv, one file a\n"
      "lottery, for the history to import, and exits.\n";

template <typename T> bool ParseNumber(std::string_view text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts only a string that is a number from start to end: "12" passes, "12x" fails because
    // end stops at the x, and a value too large for T fails with result_out_of_range.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& message)
{
    std::cerr << "yanchuan-drawsim: " << message << '\n' << kUsage;
    // Status 2 keeps command-line errors apart from run failures, which return 1.
    return 2;
}

// What the command line asks for.
struct Arguments {
    SimulatorOptions options;
    std::optional<std::pair<int, std::string>> backfill; // days, folder
};

// Takes the option at argv[i] and its value into `arguments`; an exit status
// when the program is to end at once.
std::optional<int> TakeOption(int argc, char** argv, int& i, Arguments& arguments)
{
    const std::string_view arg = argv[i];
    SimulatorOptions& options = arguments.options;
    if (arg == "--help" || arg == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (arg == "--backfill") {
        int days = 0;
        // Both the days and the folder must follow: with argc 3 and i 1, i + 2 is 3, so the check
        // fails. Negative days are refused.
        if (i + 2 >= argc || !ParseNumber(std::string_view(argv[i + 1]), days) || days < 0) {
            return Fail("--backfill needs a number of days and a folder");
        }
        arguments.backfill.emplace(days, argv[i + 2]);
        // Steps over the days and the folder; the loop's own ++i then reaches the next option.
        i += 2;
        return std::nullopt;
    }
    // Every other option takes one value, so an unknown flag or a valued option given last ends
    // here.
    if (i + 1 >= argc) {
        return Fail("unknown argument or missing value: " + std::string(arg));
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--seed") {
        ok = ParseNumber(value, options.seed);
    } else if (arg == "--pending-seconds") {
        ok = ParseNumber(value, options.pendingSeconds) && options.pendingSeconds >= 0;
    } else if (arg == "--clock") {
        ok = value == "real" || value == "manual";
        options.manualClock = value == "manual";
    } else {
        const auto* port = std::ranges::find_if(
            kAllSources, [&](SourceId source) { return arg == "--" + std::string(SourceKey(source)) + "-port"; });
        if (port == kAllSources.end()) {
            return Fail("unknown argument " + std::string(arg));
        }
        ok = ParseNumber(value, options.ports[static_cast<std::size_t>(*port)]);
    }
    if (!ok) {
        return Fail("bad value for " + std::string(arg) + ": " + std::string(value));
    }
    return std::nullopt;
}

// Serves until SIGINT or SIGTERM.
int Serve(const SimulatorOptions& options)
{
    // The signals are taken by sigwait below; blocked before the serving
    // threads start, so that they inherit the mask and none of them takes one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, a write to a client that has closed its socket would kill the process instead
    // of returning an error.
    std::signal(SIGPIPE, SIG_IGN);

    DrawSimulator simulator(options);
    simulator.SetRequestLog([](const std::string& line) { std::cerr << line << '\n'; });
    if (const auto problem = simulator.Start()) {
        std::cerr << "yanchuan-drawsim: " << *problem << '\n';
        return 1;
    }
    // std::endl flushes, so a process reading stdout sees the ports line as soon as the services
    // listen.
    std::cout << PortsLine(simulator) << std::endl;
    std::cerr << "yanchuan-drawsim: seed " << options.seed << ", pending " << options.pendingSeconds << " s, "
              << (options.manualClock ? "manual" : "real") << " clock" << std::endl;

    int signal = 0;
    // The main thread sleeps here until SIGINT or SIGTERM arrives; signal receives which one it
    // was.
    sigwait(&stopSignals, &signal);
    std::cerr << "yanchuan-drawsim: stopping on signal " << signal << std::endl;
    simulator.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        // Any returned status, including 0 from --help, ends main before anything is served.
        if (const auto status = TakeOption(argc, argv, i, arguments)) {
            return *status;
        }
    }
    if (const auto& backfill = arguments.backfill) {
        const SimTime now = ToSimTime(SystemClock().CurrentTime());
        if (const auto problem
            = WriteBackfill(DrawBook(arguments.options.seed), now, backfill->first, backfill->second)) {
            std::cerr << "yanchuan-drawsim: " << *problem << '\n';
            return 1;
        }
        return 0;
    }
    return Serve(arguments.options);
}
