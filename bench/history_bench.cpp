#include "desk/desk.h"
#include "drawsim/draw_book.h"
#include "drawsim/draw_pages.h"
#include "history/backtest.h"
#include "history/history_store.h"
#include "ratio_reporter.h"
#include "readers/page_fetch.h"
#include "settings/start_up.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The draw history on files the size that use gives them: the window thread's
// time for recording a read and its analysis on a year's history, recording
// one read, the backtest over a million draws, the file's size per million
// draws, and opening a year's history, and starting up with it, beside an
// empty one.
namespace {

using namespace yanchuan;
using namespace yanchuan::drawsim;

using Rows = std::vector<std::vector<std::string>>;

constexpr std::int64_t kFirstDay = 20454; // 2026-01-01
constexpr double kBacktestTargetSeconds = 1.0;
constexpr double kStartUpMarginSeconds = 1.0;
constexpr double kMegabytesPerMillionTarget = 120.0;
constexpr double kReadAndAnalysisP99TargetSeconds = 1e-3;

// The cells a reader writes for a draw, column 1 on.
std::vector<std::string> Cells(const Draw& draw)
{
    std::vector<std::string> cells {PeriodText(draw)};
    for (const int number : draw.numbers) {
        const std::string text = std::to_string(number);
        cells.push_back(draw.kind == LotteryKind::Pk10 && text.size() < 2 ? "0" + text : text);
    }
    if (draw.kind == LotteryKind::Chongqing || draw.kind == LotteryKind::Pk10) {
        cells.push_back(TimeText(draw));
    }
    return cells;
}

HistoryStore OpenOrExit(const std::filesystem::path& file)
{
    DbResult<HistoryStore> store = HistoryStore::Open(file);
    if (!store.Ok()) {
        std::fprintf(stderr, "history_bench: %s\n", store.Error().message.c_str());
        std::exit(2);
    }
    return std::move(store.Value());
}

// The lottery's draws of `days` days from 2026-01-01, recorded a day at a
// time; with `forecasts`, a forecast made on each draw of the next one, kept
// before that draw and judged by it, as a year of the schedule's analyses
// leaves them.
void Fill(HistoryStore& store, const DrawBook& book, LotteryKind kind, std::int64_t days, bool forecasts)
{
    for (std::int64_t day = kFirstDay; day < kFirstDay + days; ++day) {
        Rows rows;
        for (int period = 1; period <= DrawsPerDay(kind); ++period) {
            const Draw draw = book.At(kind, day, period);
            rows.push_back(Cells(draw));
            const std::optional<PeriodKey> key = PeriodKeyOf(kind, PeriodText(draw));
            if (forecasts && key) {
                const PeriodKey next = NextPeriod(kind, *key);
                const std::vector<PeriodKey> targets = RuleOf(kind) == ForecastRule::Pk10Places
                    ? std::vector {next, NextPeriod(kind, next)}
                    : std::vector {next};
                if (!store.RecordForecast(kind, {"2026-01-01 00:00:05", *key, targets, period % 10, "line"}).Ok()) {
                    std::fprintf(stderr, "history_bench: cannot fill the forecasts of %s\n",
                        std::string(KindName(kind)).c_str());
                    std::exit(2);
                }
            }
        }
        if (!store.Record(kind, WellFormedDraws(kind, rows)).Ok()) {
            std::fprintf(stderr, "history_bench: cannot fill %s\n", std::string(KindName(kind)).c_str());
            std::exit(2);
        }
    }
}

// The files the benchmarks share, made once in a folder of their own.
struct Files {
    std::filesystem::path dir;
    std::filesystem::path million; // 1,000,000 IndoOne draws
    std::filesystem::path year; // a year of all six lotteries, and their forecasts
    std::filesystem::path empty;
    std::int64_t yearDraws = 0;
    double millionMegabytes = 0;
    double yearMegabytesPerMillion = 0;

    Files()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "yanchuan-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
        million = dir / "million.sqlite3";
        year = dir / "year.sqlite3";
        empty = dir / "empty.sqlite3";
        const DrawBook book(1);
        {
            HistoryStore store = OpenOrExit(million);
            // 694 whole days and 640 minutes of the next.
            Fill(store, book, LotteryKind::IndoOne, 694, false);
            Rows rest;
            for (int period = 1; period <= 640; ++period) {
                rest.push_back(Cells(book.At(LotteryKind::IndoOne, kFirstDay + 694, period)));
            }
            benchmark::DoNotOptimize(
                store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, rest)).Ok());
        }
        {
            HistoryStore store = OpenOrExit(year);
            for (const LotteryKind kind : kAllLotteries) {
                Fill(store, book, kind, 365, true);
                yearDraws += 365 * DrawsPerDay(kind);
            }
        }
        OpenOrExit(empty);
        // Closed, so that the write-ahead log is folded into the file.
        millionMegabytes = static_cast<double>(std::filesystem::file_size(million)) / 1e6;
        yearMegabytesPerMillion
            = static_cast<double>(std::filesystem::file_size(year)) / 1e6 / static_cast<double>(yearDraws) * 1e6;
    }
    ~Files() { std::filesystem::remove_all(dir); }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
};

Files& SharedFiles()
{
    static Files files;
    return files;
}

double g_fastestBacktestSeconds = 1e9;

// Reads the million draws in period order and replays the rule over them.
void BM_BacktestMillion(benchmark::State& state)
{
    HistoryStore store = OpenOrExit(SharedFiles().million);
    std::int64_t judged = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<HistoryDraw> draws = std::move(store.InPeriodOrder(LotteryKind::IndoOne).Value());
        const BacktestResult result = Backtest(LotteryKind::IndoOne, draws);
        benchmark::DoNotOptimize(FormatBacktest(result));
        judged = result.judged;
        g_fastestBacktestSeconds = std::min(
            g_fastestBacktestSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["judged"] = static_cast<double>(judged);
    state.counters["MB_per_million"] = SharedFiles().millionMegabytes;
}

// One IndoOne read as the table holds it: the ten newest draws, one of them new.
void BM_RecordRead(benchmark::State& state)
{
    const DrawBook book(1);
    HistoryStore store = OpenOrExit(SharedFiles().year);
    std::int64_t day = kFirstDay + 365;
    int period = 10;
    for (auto _ : state) {
        state.PauseTiming();
        Rows rows;
        for (int back = 0; back < 10; ++back) {
            const int p = period - back;
            rows.push_back(Cells(book.At(LotteryKind::IndoOne, p >= 1 ? day : day - 1, p >= 1 ? p : p + 1440)));
        }
        if (++period > 1440) {
            period = 1;
            ++day;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, rows)));
    }
}

void BM_Open(benchmark::State& state)
{
    const std::filesystem::path& file = state.range(0) != 0 ? SharedFiles().year : SharedFiles().empty;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HistoryStore::Open(file).Ok());
    }
    state.counters["draws"] = state.range(0) != 0 ? static_cast<double>(SharedFiles().yearDraws) : 0;
    state.counters["MB_per_million"] = state.range(0) != 0 ? SharedFiles().yearMegabytesPerMillion : 0;
}

// The desk never fetches while it is made.
class NoFetch final : public PageFetch {
public:
    FetchedPage Fetch(std::string_view) override { return {}; }
};

std::map<std::int64_t, double> g_fastestStartUpSeconds;

// What a front end does with the history as it starts: open it, and make the
// desk, which counts each lottery's forecasts for its all-time record.
void BM_StartUp(benchmark::State& state)
{
    const std::filesystem::path& file = state.range(0) != 0 ? SharedFiles().year : SharedFiles().empty;
    NoFetch fetch;
    const FixedClock clock;
    NoEvents events;
    double& fastest = g_fastestStartUpSeconds.try_emplace(state.range(0), 1e9).first->second;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        StartUp startUp = ReadStartUp("history_bench", file.string(), kWatchedPendingPause, [](const std::string&) {});
        const Desk desk(fetch, clock, events, startUp.options);
        benchmark::DoNotOptimize(desk.HistoryRecord(LotteryKind::IndoOne));
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The simulator's page of the lottery at a time, rendered afresh for each fetch.
class SimulatorPage final : public PageFetch {
public:
    SimulatorPage(const DrawBook& book, LotteryKind kind, const FixedClock& clock)
        : m_book(book)
        , m_kind(kind)
        , m_clock(clock)
    { }
    FetchedPage Fetch(std::string_view url) override
    {
        return WholePage(url, RenderPage(m_book, m_kind, ToSimTime(m_clock.CurrentTime()), 0));
    }

private:
    const DrawBook& m_book;
    LotteryKind m_kind;
    const FixedClock& m_clock;
};

std::vector<double> g_readAndAnalysisSeconds;

// What the window's thread does for a read and its analysis, with the year's
// history in the file: the read's page parsed into the table, its draws
// recorded (a new one each minute, which judges the forecast made on the one
// before), and the analysis with its forecast kept in the ledger. Each read
// and analysis is timed on its own, for the percentiles; the page is rendered
// before the clock starts.
void BM_ReadAndAnalysisOnAYear(benchmark::State& state)
{
    const DrawBook book(1);
    FixedClock clock(ToDateTime((kFirstDay + 365) * kSecondsPerDay + 30));
    SimulatorPage fetch(book, LotteryKind::IndoOne, clock);
    NoEvents events;
    StartUp startUp = ReadStartUp("history_bench", SharedFiles().year.string(), {}, [](const std::string& problem) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::exit(2);
    });
    Desk desk(fetch, clock, events, startUp.options);
    desk.OnMainWindowCreated();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        desk.Read(LotteryKind::IndoOne);
        desk.Analyse(LotteryKind::IndoOne);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        g_readAndAnalysisSeconds.push_back(seconds);
        clock.Set(ToDateTime(ToSimTime(clock.CurrentTime()) + 60));
    }
    const std::optional<LedgerTally> whole = desk.HistoryRecord(LotteryKind::IndoOne);
    state.counters["judged"] = whole ? static_cast<double>(whole->Judged()) : 0;
}

BENCHMARK(BM_BacktestMillion)->Unit(benchmark::kMillisecond)->MinTime(3);
// Argument 0: an empty history; 1: a year of the six lotteries.
BENCHMARK(BM_Open)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordRead)->Unit(benchmark::kMicrosecond);
// Two days of IndoOne's minutes, each read bringing one new draw.
BENCHMARK(BM_ReadAndAnalysisOnAYear)->Iterations(2880)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Opening reads the schema and never the draws, so a year's file opens as fast as an empty one.
    const int status = yanchuan::bench::RunBenchmarks(argc, argv, {{"BM_Open/year:1", "BM_Open/year:0", 2.0}});
    bool met = status == 0;
    if (g_fastestBacktestSeconds < 1e9) {
        const bool fast = g_fastestBacktestSeconds < kBacktestTargetSeconds;
        std::printf("backtest of 1,000,000 draws: %.3f s, under %.1f s: %s\n", g_fastestBacktestSeconds,
            kBacktestTargetSeconds, fast ? "yes" : "NO");
        const bool small = SharedFiles().millionMegabytes < kMegabytesPerMillionTarget;
        std::printf("file of 1,000,000 IndoOne draws: %.1f MB, under %.0f MB: %s\n", SharedFiles().millionMegabytes,
            kMegabytesPerMillionTarget, small ? "yes" : "NO");
        std::printf(
            "file of a year of six lotteries: %.1f MB per million draws\n", SharedFiles().yearMegabytesPerMillion);
        met = met && fast && small;
    }
    if (!g_readAndAnalysisSeconds.empty()) {
        std::vector<double>& times = g_readAndAnalysisSeconds;
        std::ranges::sort(times);
        const auto at = [&](double share) {
            return times[std::min(
                times.size() - 1, static_cast<std::size_t>(share * static_cast<double>(times.size())))];
        };
        const bool quick = at(0.99) < kReadAndAnalysisP99TargetSeconds;
        std::printf("read and analysis on a year's history, the window's thread: median %.0f us, p99 %.0f us, "
                    "longest %.0f us; p99 under %.0f ms: %s\n",
            at(0.5) * 1e6, at(0.99) * 1e6, times.back() * 1e6, kReadAndAnalysisP99TargetSeconds * 1e3,
            quick ? "yes" : "NO");
        met = met && quick;
    }
    if (g_fastestStartUpSeconds.size() == 2) {
        const double margin = g_fastestStartUpSeconds[1] - g_fastestStartUpSeconds[0];
        const bool quick = margin < kStartUpMarginSeconds;
        std::printf("start-up with a year's history: %.1f ms, with none: %.1f ms; %.1f ms more, under %.0f s: %s\n",
            g_fastestStartUpSeconds[1] * 1e3, g_fastestStartUpSeconds[0] * 1e3, margin * 1e3, kStartUpMarginSeconds,
            quick ? "yes" : "NO");
        met = met && quick;
    }
    return met ? 0 : 1;
}
