#include "desk/desk.h"
#include "drawsim/backfill.h"
#include "drawsim/draw_book.h"
#include "history/sqlite.h"
#include "history/statistics_report.h"
#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "window/desk_window.h"
#include "window/fonts.h"
#include "window/statistics_window.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

// The statistics window over a year of the six lotteries (about 1.2 million
// draws in one history file): what an update costs the main thread, and the
// process's peak resident size. Not a Google Benchmark: the figures are the
// longest stall of the main thread's event loop while the window updates,
// which a 1 ms timer measures from inside, and the report's show time. The
// year's file is filled by a first process, which then runs a second one to
// measure, so that the filling's memory is not in the peak.
namespace yanchuan {
namespace {

constexpr DateTime kNow {2026, 3, 11, 22, 0, 30};
constexpr double kStallTargetMs = 50.0;
// The draws the fill takes out again: keys of 2026-03-09 and 2026-03-10 with
// an even number within the day (Pk10's running numbers sort below them).
constexpr const char* kPunchGaps = "DELETE FROM draws WHERE period >= 202603090000 AND period % 2 = 0";

// The CPU time the calling thread has used, in milliseconds.
double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The longest gap between two ticks of a 1 ms timer on the main thread.
class StallProbe final : public QObject {
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, static_cast<double>(m_since.nsecsElapsed()) / 1e6);
            m_since.restart();
        });
    }
    void Start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    double Stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

int Measure(const std::filesystem::path& file)
{
    DbResult<HistoryStore> opened = HistoryStore::Open(file);
    if (!opened.Ok()) {
        std::fprintf(stderr, "statistics_bench: %s\n", opened.Error().message.c_str());
        return 2;
    }
    HistoryStore store = std::move(opened.Value());
    std::int64_t draws = 0;
    for (const LotteryKind kind : kAllLotteries) {
        draws += 365 * DrawsPerDay(kind);
    }
    std::printf("history: %lld draws of six lotteries before the gaps\n", static_cast<long long>(draws));

    // What the main thread would pay if it computed the report itself.
    {
        QElapsedTimer inline_;
        inline_.start();
        const StatisticsReport report = ReportOf(store, LotteryKind::IndoOne, 1000);
        std::printf("computing IndoOne's report (%lld judged, %zu gaps among the 1000 shown) on the calling thread: "
                    "%.1f ms\n",
            static_cast<long long>(report.backtest.judged), report.gaps.size(),
            static_cast<double>(inline_.nsecsElapsed()) / 1e6);
    }

    // The peak from here on: the window's, not the comparison's above (Linux 4.0 on).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long startKb = PeakResidentKb();

    QtEventPump events;
    CurlPageFetch fetch(events);
    FixedClock clock(kNow);
    DeskWindow shown(fetch, clock, events, {DefaultSources(), kWatchedPendingPause, &store});
    MainWindow& window = shown.Window();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"));
    tabs->setCurrentIndex(static_cast<int>(IndexOf(LotteryKind::IndoOne)));
    window.ShowStatistics();
    StatisticsWindow* statistics = window.Statistics();
    auto* range = statistics->findChild<QComboBox*>(QStringLiteral("statistics_range"));
    // Wakes the waiting loops below, which block until an event comes.
    QTimer heartbeat;
    heartbeat.start(10);
    const auto waitShown = [&](LotteryKind kind) {
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer total;
        total.start();
        while ((!statistics->Shown() || statistics->Busy() || statistics->Shown()->kind != kind)
            && waited.elapsed() < 120000) {
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        const double ms = static_cast<double>(total.nsecsElapsed()) / 1e6;
        // The repaints that follow are the update's too.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 50) {
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return ms;
    };
    waitShown(LotteryKind::IndoOne);

    StallProbe probe;
    // The loop's own stalls and CPU on this machine, with nothing to do.
    probe.Start();
    const double idleCpu = ThreadCpuMs();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 1000) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    const double idleStall = probe.Stop();
    // The probe's and the heartbeat's own CPU per millisecond: no part of an
    // update, so it is taken off each update's figure.
    const double loopCpuPerMs = (ThreadCpuMs() - idleCpu) / static_cast<double>(idle.elapsed());
    std::printf("idle loop over 1 s: longest stall %.1f ms, main thread CPU %.1f ms\n", idleStall,
        loopCpuPerMs * static_cast<double>(idle.elapsed()));

    double worstStall = 0;
    double worstCpu = 0;
    double worstShow = 0;
    const auto measure = [&](const char* label, LotteryKind kind, const auto& action) {
        probe.Start();
        QElapsedTimer span;
        span.start();
        const double cpu = ThreadCpuMs();
        action();
        const double updateMs = waitShown(kind);
        const double mainCpu = ThreadCpuMs() - cpu - loopCpuPerMs * static_cast<double>(span.elapsed());
        const double stall = probe.Stop();
        worstStall = std::max(worstStall, stall);
        worstCpu = std::max(worstCpu, mainCpu);
        worstShow = std::max(worstShow, statistics->LastShowMilliseconds());
        std::printf("%-10s %-10s %6lld %10.1f %12.1f %14.1f %9.1f\n", label, std::string(KindName(kind)).c_str(),
            static_cast<long long>(statistics->Range()), updateMs, mainCpu, stall, statistics->LastShowMilliseconds());
    };
    std::printf("\n%-10s %-10s %6s %10s %12s %14s %9s\n", "update", "lottery", "range", "wall_ms", "main_cpu_ms",
        "longest_stall", "show_ms");
    for (const int rangeIndex : {1, 3}) {
        range->setCurrentIndex(rangeIndex);
        waitShown(LotteryKind::IndoOne);
        for (const LotteryKind kind : kAllLotteries) {
            // A page change, and a read's end asking for one more update meanwhile.
            measure("page", kind, [&] {
                tabs->setCurrentIndex(static_cast<int>(IndexOf(kind)));
                statistics->ReadEnded(kind);
            });
        }
    }
    // A read's end of the lottery shown: the update alone.
    for (int i = 0; i < 5; ++i) {
        measure("read", LotteryKind::IndoOne, [&] { statistics->ReadEnded(LotteryKind::IndoOne); });
    }
    std::printf("\nmost main-thread CPU of an update (its repaints included, the idle loop's own taken off): %.1f ms "
                "(target < %.0f ms)\n",
        worstCpu, kStallTargetMs);
    std::printf("longest stall of the main thread's loop over the updates: %.1f ms\n", worstStall);
    std::printf("longest show of a report: %.1f ms\n", worstShow);
    std::printf("peak resident size with the window open: %.1f MB (%.1f MB before the window)\n",
        static_cast<double>(PeakResidentKb()) / 1024.0, static_cast<double>(startKb) / 1024.0);
    return worstCpu < kStallTargetMs ? 0 : 1;
}

} // namespace
} // namespace yanchuan

int main(int argc, char** argv)
{
    using namespace yanchuan;
    if (argc == 3 && std::string(argv[1]) == "--measure") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QApplication app(argc, argv);
        fonts::SetUpFonts();
        // The window keeps the range and tab it was left at: the bench's stay
        // in its own folder, out of the user's settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
            QString::fromStdString(std::filesystem::path(argv[2]).parent_path().string()));
        return Measure(argv[2]);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "yanchuan-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "statistics_bench: cannot make a temporary folder\n");
        return 2;
    }
    const std::filesystem::path dir = pattern;
    const std::filesystem::path file = dir / "year.sqlite3";
    {
        DbResult<HistoryStore> store = HistoryStore::Open(file);
        if (!store.Ok()) {
            std::fprintf(stderr, "statistics_bench: %s\n", store.Error().message.c_str());
            return 2;
        }
        std::fprintf(stderr, "statistics_bench: filling a year of history...\n");
        const drawsim::DrawBook book(1);
        if (const auto problem = drawsim::RecordBackfill(book, drawsim::ToSimTime(kNow), 365, store.Value())) {
            std::fprintf(stderr, "statistics_bench: %s\n", problem->c_str());
            return 2;
        }
    }
    // Every other period of the five dated lotteries' last two days missing:
    // the most gaps a range can hold, one between each two of its draws, for
    // the trend to mark and the window to name.
    {
        DbResult<Database> db = Database::Open(file.string(), 1000);
        const DbStatus error = db.Ok() ? db.Value().Execute(kPunchGaps) : DbStatus(db.Error());
        if (error) {
            std::fprintf(stderr, "statistics_bench: %s\n", error->message.c_str());
            return 2;
        }
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string measure = "--measure";
    std::string path = file.string();
    char* args[] = {self.data(), measure.data(), path.data(), nullptr};
    pid_t child = 0;
    int status = 2;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, args, environ) == 0) {
        int waited = 0;
        waitpid(child, &waited, 0);
        status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 2;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
