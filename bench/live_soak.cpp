#include "base/clock.h"
#include "bench/child_process.h"
#include "desk/schedule.h"
#include "drawsim/draw_book.h"
#include "drawsim/draw_pages.h"
#include "drawsim/draw_simulator.h"
#include "net/curl_page_fetch.h"
#include "readers/sources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs the real yanchuan-headless in live mode against the real
// yanchuan-drawsim for some minutes of wall-clock time, under stress: a fifth
// of the page requests dropped, the Vietnamese service holding its requests
// unanswered for minutes in the middle, the Indonesian service keeping each
// newest draw pending for 25 s, and every core kept busy. It measures what a
// user sees: each draw made during the run against the moment live mode
// showed it in row 1 of its table, stamped as the line arrives. It prints, per
// lottery, the draws made, those shown by the read scheduled for them, shown
// later and never shown, the worst delay from a draw's publication to its
// showing, with the longest fetch, the deepest nesting of work, the headless
// process's peak resident size and how it ended on SIGTERM.
//
//   live_soak [--minutes N] [--seed N] [--bin DIR] [--keep]
namespace {

using namespace yanchuan;
using namespace yanchuan::drawsim;
using namespace yanchuan::bench;
using namespace std::chrono_literals;
using Wall = std::chrono::system_clock;

constexpr double kFailureRate = 0.2;
constexpr SourceId kStalledSource = SourceId::Viet;
constexpr SourceId kSlowSource = SourceId::Indo;
constexpr int kSlowPendingSeconds = 25;
// The simulator's own pending time, for the other offshore service.
const int kPendingSeconds = SimulatorOptions {}.pendingSeconds;
// A draw counts only when its scheduled read has this long to end before the run does.
constexpr SimTime kReadRoom = 60;
// Share of draws that must be shown by their own read.
constexpr double kOnTimeTarget = 0.99;
// The headless process starts, and gets SIGTERM, at this second of a minute:
// ten seconds clear of the nearest rule, so that the run's edges cut no read.
constexpr int kEdgeSecond = 55;
constexpr auto kExitLimit = 1s;

// The lotteries in the order of the report: the one-minute ones first. Each
// one's page and service are the description's.
constexpr std::array<LotteryKind, 6> kReportOrder = {
    LotteryKind::IndoOne,
    LotteryKind::VietOne,
    LotteryKind::IndoFive,
    LotteryKind::VietFive,
    LotteryKind::Chongqing,
    LotteryKind::Pk10,
};

// What the simulator's log says of a lottery's page requests.
struct Requests {
    int fetches = 0;
    int dropped = 0;
};

// Each draw of a lottery made during the run, against what the user saw.
struct Tally {
    int made = 0;
    int onTime = 0; // in row 1 before the lottery's next scheduled read
    int later = 0;
    int never = 0;
    SimTime worstDelay = 0; // from the draw's publication to its showing
};

// A line of live mode's output and when it arrived.
struct Shown {
    Wall::time_point at;
    std::string line;
};

struct Options {
    int minutes = 10;
    std::uint64_t seed = 1;
    std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    bool keep = false;
};

template <typename T> bool ParseNumber(std::string_view text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--keep") {
            options.keep = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--minutes") {
            ok = ParseNumber(value, options.minutes) && options.minutes >= 1 && options.minutes <= 24 * 60;
        } else if (arg == "--seed") {
            ok = ParseNumber(value, options.seed);
        } else if (arg == "--bin") {
            options.bin = value;
        } else {
            ok = false;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return options;
}

std::string TimeLabel(SimTime t)
{
    const DateTime d = ToDateTime(t);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", d.hour, d.minute, d.second);
    return text;
}

SimTime SimTimeOf(Wall::time_point t) { return ToSimTime(LocalDateTime(t)); }

// Busy threads, one a core, for as long as the object lives or until the
// deadline, whichever comes first.
class CpuHog {
public:
    CpuHog(unsigned threads, std::chrono::steady_clock::time_point deadline)
    {
        for (unsigned i = 0; i < threads; ++i) {
            m_threads.emplace_back([this, deadline] {
                std::uint64_t x = 1;
                while (!m_stop.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < deadline) {
                    for (int k = 0; k < 100000; ++k) {
                        x = x * 6364136223846793005u + 1442695040888963407u;
                    }
                    m_sink.store(x, std::memory_order_relaxed);
                }
            });
        }
    }
    ~CpuHog()
    {
        m_stop = true;
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    CpuHog(const CpuHog&) = delete;
    CpuHog& operator=(const CpuHog&) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::atomic<std::uint64_t> m_sink = 0; // keeps the work from being optimised away
    std::vector<std::thread> m_threads;
};

// How many page requests of each lottery the simulator's log holds, and how
// many of them it dropped.
std::map<LotteryKind, Requests> ReadLog(const std::filesystem::path& path)
{
    std::map<LotteryKind, Requests> requests;
    std::ifstream log(path);
    std::string line;
    while (std::getline(log, line)) {
        // "YYYY-MM-DD HH:MM:SS source GET target outcome"
        constexpr std::size_t kStampLength = 19;
        if (line.size() <= kStampLength || !ParseDateTime(std::string_view(line).substr(0, kStampLength))) {
            continue;
        }
        std::istringstream in(line.substr(kStampLength));
        std::string source;
        std::string method;
        std::string target;
        std::string outcome;
        in >> source >> method >> target;
        std::getline(in, outcome);
        const auto* kind = std::ranges::find_if(kReportOrder,
            [&](LotteryKind k) { return SourceKey(LotteryOf(k).source) == source && LotteryOf(k).path == target; });
        if (kind != kReportOrder.end()) {
            ++requests[*kind].fetches;
            requests[*kind].dropped += outcome.ends_with("dropped") ? 1 : 0;
        }
    }
    return requests;
}

// Reads live mode's output as it comes, each line stamped with its arrival.
class OutputWatch {
public:
    explicit OutputWatch(int fd)
        : m_thread([this, fd] { Run(fd); })
    { }
    ~OutputWatch() { m_thread.join(); }
    OutputWatch(const OutputWatch&) = delete;
    OutputWatch& operator=(const OutputWatch&) = delete;

    // Once the writer has gone.
    std::vector<Shown> Lines()
    {
        m_thread.join();
        m_thread = std::thread([] {});
        return std::move(m_lines);
    }

private:
    void Run(int fd)
    {
        std::string pending;
        char buffer[4096];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            const Wall::time_point at = Wall::now();
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                m_lines.push_back({at, pending.substr(0, end)});
            }
        }
        close(fd);
    }

    std::vector<Shown> m_lines;
    std::thread m_thread;
};

// When each period of the lottery first stood in row 1: "table KIND 1<TAB>1<TAB>PERIOD<TAB>…".
std::map<std::string, SimTime> FirstShown(const std::vector<Shown>& lines, LotteryKind kind)
{
    const std::string prefix = "table " + std::string(KindName(kind)) + " 1\t1\t";
    std::map<std::string, SimTime> first;
    for (const Shown& shown : lines) {
        if (shown.line.starts_with(prefix)) {
            const std::string period
                = shown.line.substr(prefix.size(), shown.line.find('\t', prefix.size()) - prefix.size());
            first.try_emplace(period, SimTimeOf(shown.at));
        }
    }
    return first;
}

// Each draw made after the start whose scheduled read (the lottery's first at
// or after it) leaves room to end before the run does and falls outside
// `skipFrom` to `skipTo`, against the second it was first shown.
Tally Count(const DrawBook& book, LotteryKind kind, const std::vector<SimTime>& due,
    const std::map<std::string, SimTime>& shown, SimTime start, SimTime end, int pendingSeconds, SimTime skipFrom,
    SimTime skipTo)
{
    Tally tally;
    for (Draw draw = book.Latest(kind, end); draw.time > start; draw = book.Previous(draw)) {
        const auto read = std::ranges::lower_bound(due, draw.time);
        if (read == due.end() || *read + kReadRoom > end || (*read >= skipFrom && *read <= skipTo)) {
            continue;
        }
        ++tally.made;
        const auto found = shown.find(drawsim::PeriodText(draw));
        if (found == shown.end()) {
            ++tally.never;
            continue;
        }
        const SimTime next = std::next(read) == due.end() ? end : *std::next(read);
        (found->second < next ? tally.onTime : tally.later) += 1;
        tally.worstDelay = std::max(tally.worstDelay, found->second - (draw.time + pendingSeconds));
    }
    return tally;
}

// The longest fetch live mode told of ("timed out after N ms"), and the
// deepest nesting it told of ("…, N deep"); every other fetch ended well
// within a second.
std::pair<long long, int> FromMessages(const std::filesystem::path& err)
{
    std::ifstream in(err);
    std::string line;
    long long longest = 0;
    int deepest = 1;
    const auto numberBefore = [&](std::string_view marker, std::string_view after) -> std::optional<long long> {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        long long value = 0;
        const char* begin = line.data() + at + marker.size();
        const auto [end, error] = std::from_chars(begin, line.data() + line.size(), value);
        return error == std::errc() && std::string_view(end, after.size()) == after ? std::optional(value)
                                                                                    : std::nullopt;
    };
    while (std::getline(in, line)) {
        if (const auto ms = numberBefore("timed out after ", " ms")) {
            longest = std::max(longest, *ms);
        }
        if (const auto depth = numberBefore("work ran inside other work, ", " deep")) {
            deepest = std::max(deepest, static_cast<int>(*depth));
        }
    }
    return {longest, deepest};
}

// The run's minute at which the stall starts: the one nearest the middle
// whose next minute ends in 0 or 5, where the run has one, so that both
// Vietnamese lotteries have a read due while the stall holds.
int StallFrom(int minutes, int stallMinutes, Wall::time_point start)
{
    const int middle = (minutes - stallMinutes) / 2;
    const int firstMinute = LocalDateTime(start).minute;
    int best = middle;
    int bestDistance = minutes;
    for (int k = 0; k <= minutes - stallMinutes; ++k) {
        if ((firstMinute + k + 1) % 5 == 0 && std::abs(k - middle) < bestDistance) {
            best = k;
            bestDistance = std::abs(k - middle);
        }
    }
    return best;
}

int Fail(const std::string& message)
{
    std::cerr << "live_soak: " << message << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> parsed = ParseOptions(argc, argv);
    if (!parsed) {
        return Fail("usage: live_soak [--minutes N] [--seed N] [--bin DIR] [--keep]");
    }
    const Options& options = *parsed;

    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("live_soak." + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    std::signal(SIGPIPE, SIG_IGN);

    const std::optional<RunningSimulator> simulator = StartSimulator(options.bin, options.seed, dir);
    if (!simulator) {
        return Fail("yanchuan-drawsim did not start; see " + (dir / "drawsim.log").string());
    }
    const pid_t drawsim = simulator->pid;
    const auto portOf = [&](SourceId source) { return simulator->ports[static_cast<std::size_t>(source)]; };

    CurlPageFetch control;
    const auto Control = [&](const std::string& target) {
        const FetchedPage answer = control.Fetch("http://127.0.0.1:" + std::to_string(portOf(SourceId::Indo)) + target);
        return answer.outcome.Succeeded() && !answer.body.empty();
    };
    if (!Control("/_sim/fail?rate=" + std::to_string(kFailureRate) + "&seed=" + std::to_string(options.seed))
        || !Control("/_sim/pending?source=" + std::string(SourceKey(kSlowSource))
            + "&seconds=" + std::to_string(kSlowPendingSeconds))) {
        Stop(drawsim, 10000ms);
        return Fail("yanchuan-drawsim refused a control");
    }
    WriteSources(dir / "config", simulator->ports);

    // The start: the next second 55 of a minute on the wall clock.
    const Wall::time_point now = std::chrono::floor<std::chrono::seconds>(Wall::now());
    const int second = LocalDateTime(now).second;
    const Wall::time_point start = now + std::chrono::seconds((kEdgeSecond - second + 59) % 60 + 1);
    const Wall::time_point end = start + std::chrono::minutes(options.minutes);
    const int stallMinutes = std::max(1, options.minutes / 5);
    const Wall::time_point stallStart = start + std::chrono::minutes(StallFrom(options.minutes, stallMinutes, start));
    const auto hogDeadline = std::chrono::steady_clock::now() + (end - Wall::now()) + 30s;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::optional<CpuHog> hog(std::in_place, cores, hogDeadline);

    std::this_thread::sleep_until(start);
    int outputPipe = -1;
    const auto headless = Spawn(options.bin / "yanchuan-headless", {},
        {{"XDG_CONFIG_HOME", (dir / "config").string()}, {"XDG_DATA_HOME", (dir / "data").string()}}, {},
        dir / "headless.err", &outputPipe);
    if (!headless) {
        return Fail("cannot start yanchuan-headless");
    }
    OutputWatch output(outputPipe);
    std::cout << "live soak: " << options.minutes << " min from " << TimeLabel(SimTimeOf(start)) << ", seed "
              << options.seed << ", " << kFailureRate * 100 << "% of page requests dropped, "
              << SourceKey(kStalledSource) << " stalled " << TimeLabel(SimTimeOf(stallStart)) << " to "
              << TimeLabel(SimTimeOf(stallStart + std::chrono::minutes(stallMinutes))) << ", " << SourceKey(kSlowSource)
              << "'s draws pending " << kSlowPendingSeconds << " s, " << cores << " busy threads" << std::endl;

    std::optional<int> earlyEnd;
    std::this_thread::sleep_until(stallStart);
    earlyEnd = WaitFor(*headless, 0ms);
    if (!earlyEnd
        && !Control("/_sim/stall?source=" + std::string(SourceKey(kStalledSource))
            + "&seconds=" + std::to_string(stallMinutes * 60))) {
        std::cerr << "live_soak: yanchuan-drawsim refused the stall control\n";
    }
    std::this_thread::sleep_until(end);
    std::optional<long> peakKb;
    std::optional<int> status;
    auto exitTime = 0ms;
    if (!earlyEnd) {
        earlyEnd = WaitFor(*headless, 0ms);
    }
    if (!earlyEnd) {
        peakKb = PeakResidentKb(*headless);
        const auto signalled = std::chrono::steady_clock::now();
        kill(*headless, SIGTERM);
        status = WaitFor(*headless, kExitLimit);
        exitTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
        if (!status) {
            kill(*headless, SIGKILL);
            waitpid(*headless, nullptr, 0);
        }
    }
    hog.reset();
    Stop(drawsim, 10000ms);

    const std::vector<Shown> lines = output.Lines();
    {
        std::ofstream out(dir / "headless.out");
        for (const Shown& shown : lines) {
            out << shown.line << '\n';
        }
    }

    // Every read the ticks from just after the start to just before the end run.
    std::map<LotteryKind, std::vector<SimTime>> due;
    for (SimTime t = SimTimeOf(start) + 1; t < SimTimeOf(end); ++t) {
        for (const Operation& operation : ScheduledOperations(ToDateTime(t))) {
            if (operation.verb == Operation::Verb::Read) {
                due[operation.kind].push_back(t);
            }
        }
    }
    const auto requests = ReadLog(dir / "drawsim.log");
    const DrawBook book(options.seed);
    // The stalled service's draws do not count while it stalls, nor those
    // whose read ends within a read's bound of the stall's end.
    const SimTime stallFrom = SimTimeOf(stallStart) - 50;
    const SimTime stallTo = SimTimeOf(stallStart + std::chrono::minutes(stallMinutes));

    bool ok = true;
    std::printf("\n%-10s %-9s %5s %8s %6s %6s %12s %8s %8s\n", "lottery", "service", "made", "on time", "later",
        "never", "worst delay", "fetches", "dropped");
    for (const LotteryKind kind : kReportOrder) {
        const SourceId source = LotteryOf(kind).source;
        const bool stalled = source == kStalledSource;
        const int pending = source == kSlowSource ? kSlowPendingSeconds
            : source == kStalledSource            ? kPendingSeconds
                                                  : 0;
        const Tally tally = Count(book, kind, due[kind], FirstShown(lines, kind), SimTimeOf(start), SimTimeOf(end),
            pending, stalled ? stallFrom : 0, stalled ? stallTo : -1);
        const Requests fetched = requests.contains(kind) ? requests.at(kind) : Requests {};
        if (tally.made == 0 || tally.onTime < kOnTimeTarget * tally.made) {
            ok = false;
        }
        std::printf("%-10s %-9s %5d %8d %6d %6d %10llds %8d %8d\n", std::string(KindName(kind)).c_str(),
            (std::string(SourceKey(source))
                + (stalled                      ? "*"
                        : source == kSlowSource ? "+"
                                                : ""))
                .c_str(),
            tally.made, tally.onTime, tally.later, tally.never, static_cast<long long>(tally.worstDelay),
            fetched.fetches, fetched.dropped);
    }
    const auto [longestFetch, deepest] = FromMessages(dir / "headless.err");
    std::printf("* stalled for %d min: its draws due then are not counted\n"
                "+ each newest draw pending %d s\n"
                "longest fetch: %lld ms (bound 20000 ms); deepest nesting: %d (1 means none)\n\n",
        stallMinutes, kSlowPendingSeconds, longestFetch, deepest);
    // A time-out ends within a drive of the transfers (20 ms) after its bound.
    ok = ok && longestFetch <= 20100 && deepest == 1;

    if (earlyEnd) {
        ok = false;
        std::printf("yanchuan-headless ended before the run did, with status %d\n", *earlyEnd);
    } else {
        std::printf("yanchuan-headless peak resident size (VmHWM): %.1f MiB\n",
            peakKb ? static_cast<double>(*peakKb) / 1024 : -1.0);
        const bool exitedCleanly = status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        if (status) {
            std::printf("on SIGTERM: exit status %d after %lld ms (limit %lld ms)\n",
                WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, static_cast<long long>(exitTime.count()),
                static_cast<long long>(std::chrono::milliseconds(kExitLimit).count()));
        } else {
            std::printf("on SIGTERM: still running after %lld ms; killed\n",
                static_cast<long long>(std::chrono::milliseconds(kExitLimit).count()));
        }
        ok = ok && exitedCleanly;
    }
    if (options.keep || !ok) {
        std::printf("logs kept in %s\n", dir.c_str());
    } else {
        std::filesystem::remove_all(dir);
    }
    return ok ? 0 : 1;
}
