#include "history/history_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace yanchuan {
namespace {

using Cells = std::vector<std::string>;
using testing::TempDir;

// IndoOne rows of consecutive minutes, counted from 1 at 2026-03-11's first and
// running on over the next days; the digits follow from the minute.
std::vector<Cells> IndoOneRows(int first, int count)
{
    using namespace std::chrono;
    std::vector<Cells> rows;
    for (int minute = first; minute < first + count; ++minute) {
        const year_month_day date {sys_days {2026y / March / 11} + days {(minute - 1) / 1440}};
        char period[32];
        std::snprintf(period, sizeof period, "%04d%02u%02u-%04d", static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), (minute - 1) % 1440 + 1);
        Cells row {period};
        for (int i = 0; i < 5; ++i) {
            row.push_back(std::to_string((minute + i) % 10));
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Periods(LotteryKind kind, const std::vector<HistoryDraw>& draws)
{
    std::vector<std::string> periods;
    for (const HistoryDraw& draw : draws) {
        periods.push_back(PeriodText(kind, draw.key));
    }
    return periods;
}

HistoryStore OpenOrFail(const std::filesystem::path& file)
{
    DbResult<HistoryStore> store = HistoryStore::Open(file);
    EXPECT_TRUE(store.Ok()) << store.Error().message;
    if (!store.Ok()) {
        std::abort();
    }
    return std::move(store.Value());
}

std::string IntegrityCheck(const std::filesystem::path& file)
{
    DbResult<Database> db = Database::Open(file.string(), 1000);
    if (!db.Ok()) {
        return db.Error().message;
    }
    DbResult<Statement> check = db.Value().Prepare("PRAGMA integrity_check");
    if (!check.Ok()) {
        return check.Error().message;
    }
    const std::string verdict = check.Value().Step() ? std::string(check.Value().Bytes(0)) : "no answer";
    check.Value().Reset();
    return verdict;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::filesystem::path m_file = m_dir.Path() / "data" / "history.sqlite3";
};

TEST_F(HistoryStoreTest, KeepsEachWellFormedDrawOnceInPeriodOrder)
{
    HistoryStore store = OpenOrFail(m_file);
    // A read lists the newest first, and may hold rows that are no draws.
    std::vector<Cells> read = IndoOneRows(1439, 3);
    std::reverse(read.begin(), read.end());
    read.push_back({"20260311-0000", "1", "2", "3", "4", "5"});
    read.push_back({"", "", "", "", "", ""});
    DbResult<Recorded> recorded = store.Record(LotteryKind::IndoOne, read);
    ASSERT_TRUE(recorded.Ok()) << recorded.Error().message;
    EXPECT_EQ(recorded.Value().added, 3);

    // The next read overlaps the last: only the new period is added.
    recorded = store.Record(LotteryKind::IndoOne, IndoOneRows(1440, 3));
    ASSERT_TRUE(recorded.Ok());
    EXPECT_EQ(recorded.Value().added, 1);
    EXPECT_TRUE(recorded.Value().changes.empty());
    // The same periods of another lottery are its own.
    ASSERT_TRUE(store.Record(LotteryKind::VietOne, IndoOneRows(1440, 1)).Ok());

    EXPECT_EQ(Periods(LotteryKind::IndoOne, store.InPeriodOrder(LotteryKind::IndoOne).Value()),
        (std::vector<std::string> {"20260311-1439", "20260311-1440", "20260312-0001", "20260312-0002"}));
    EXPECT_EQ(Periods(LotteryKind::IndoOne, store.Newest(LotteryKind::IndoOne, 2).Value()),
        (std::vector<std::string> {"20260312-0002", "20260312-0001"}));
    EXPECT_EQ(store.Newest(LotteryKind::IndoOne).Value().size(), 4U);
    EXPECT_EQ(store.Newest(LotteryKind::VietOne).Value().size(), 1U);
    EXPECT_TRUE(store.Newest(LotteryKind::Pk10).Value().empty());
}

TEST_F(HistoryStoreTest, KeepsEveryCellOfEachKindAcrossReopening)
{
    const std::vector<std::pair<LotteryKind, Cells>> rows = {
        {LotteryKind::Pk10, {"504719", "10", "07", "03", "01", "05", "09", "02", "06", "08", "04", "2026-03-11 09:57"}},
        {LotteryKind::Chongqing, {"260311042", "0", "8", "1", "4", "9", "03-11 16:50"}},
        {LotteryKind::Chongqing, {"260311043", "9", "9", "9", "9", "9", ""}},
        {LotteryKind::IndoFive, {"20260311-118", "0", "0", "0", "0", "0"}},
    };
    {
        HistoryStore store = OpenOrFail(m_file);
        for (const auto& [kind, cells] : rows) {
            ASSERT_TRUE(store.Record(kind, std::vector<Cells> {cells}).Ok());
        }
    }
    HistoryStore store = OpenOrFail(m_file);
    for (const auto& [kind, cells] : rows) {
        bool found = false;
        for (const HistoryDraw& draw : store.InPeriodOrder(kind).Value()) {
            found = found || DrawCells(kind, draw) == cells;
        }
        EXPECT_TRUE(found) << cells.front();
    }
}

TEST_F(HistoryStoreTest, AChangedDrawIsReportedAndNotReplaced)
{
    HistoryStore store = OpenOrFail(m_file);
    const Cells first {"504719", "03", "07", "10", "01", "05", "09", "02", "06", "08", "04", "2026-03-11 09:57"};
    Cells changed = first;
    std::swap(changed[1], changed[2]);
    // A different kept column alone is no change; a read that shows the same
    // changed draw on several rows reports it once.
    Cells otherTime = first;
    otherTime.back() = "2026-03-11 09:58";
    ASSERT_TRUE(store.Record(LotteryKind::Pk10, std::vector<Cells> {first}).Ok());

    const DbResult<Recorded> recorded
        = store.Record(LotteryKind::Pk10, std::vector<Cells> {otherTime, changed, otherTime, changed});
    ASSERT_TRUE(recorded.Ok());
    EXPECT_EQ(recorded.Value().added, 0);
    ASSERT_EQ(recorded.Value().changes.size(), 1U);
    EXPECT_EQ(DescribeChange(recorded.Value().changes.front()),
        "history: Pk10 504719 changed from 03,07,10,01,05,09,02,06,08,04 to 07,03,10,01,05,09,02,06,08,04");
    EXPECT_EQ(DrawCells(LotteryKind::Pk10, store.Newest(LotteryKind::Pk10).Value().at(0)), first);

    ASSERT_TRUE(store.Record(LotteryKind::IndoOne, IndoOneRows(590, 1)).Ok());
    Cells digits = IndoOneRows(590, 1).front();
    digits[5] = "0";
    EXPECT_EQ(DescribeChange(store.Record(LotteryKind::IndoOne, std::vector<Cells> {digits}).Value().changes.at(0)),
        "history: IndoOne 20260311-0590 changed from 0,1,2,3,4 to 0,1,2,3,0");
}

TEST_F(HistoryStoreTest, ForecastsKeepTheirLinesAndAllTimeTotals)
{
    using enum ForecastOutcome;
    {
        HistoryStore store = OpenOrFail(m_file);
        // Closing with nothing open does nothing.
        ASSERT_FALSE(store.CloseForecast(LotteryKind::IndoOne, Held));
        const std::vector<ForecastOutcome> closes = {Failed, Failed, NotJudged, Failed, Held, Failed, Held};
        for (std::size_t i = 0; i < closes.size(); ++i) {
            ASSERT_FALSE(
                store.RecordForecast(LotteryKind::IndoOne, "line " + std::to_string(i), "2026-03-11 09:50:00"));
            ASSERT_FALSE(store.CloseForecast(LotteryKind::IndoOne, closes[i]));
        }
        ASSERT_FALSE(store.RecordForecast(LotteryKind::IndoOne, "\xB4\xFD open", "2026-03-11 09:58:02"));
        ASSERT_FALSE(store.RecordForecast(LotteryKind::Pk10, "pk10", "2026-03-11 09:58:03"));
        ASSERT_FALSE(store.CloseForecast(LotteryKind::Pk10, Failed));
    }
    HistoryStore store = OpenOrFail(m_file);
    const ForecastTotals totals = store.Totals(LotteryKind::IndoOne).Value();
    EXPECT_EQ(totals.held, 2);
    EXPECT_EQ(totals.failed, 4);
    EXPECT_EQ(totals.notJudged, 1);
    // An unjudged line does not end a run of failures.
    EXPECT_EQ(totals.longestFailedRun, 3);
    EXPECT_EQ(store.Totals(LotteryKind::Pk10).Value().failed, 1);
    EXPECT_EQ(store.Totals(LotteryKind::VietOne).Value().held, 0);
    // The counts the file keeps agree with the walk.
    for (const LotteryKind kind : {LotteryKind::IndoOne, LotteryKind::Pk10, LotteryKind::VietOne}) {
        const OutcomeCounts counts = store.CountOutcomes(kind).Value();
        const ForecastTotals walked = store.Totals(kind).Value();
        EXPECT_EQ(std::tuple(counts.held, counts.failed, counts.notJudged),
            std::tuple(walked.held, walked.failed, walked.notJudged))
            << KindName(kind);
    }

    const std::vector<ForecastEntry> newest = store.NewestForecasts(LotteryKind::IndoOne, 2).Value();
    ASSERT_EQ(newest.size(), 2U);
    EXPECT_EQ(newest[0].line, "\xB4\xFD open");
    EXPECT_EQ(newest[0].madeAt, "2026-03-11 09:58:02");
    EXPECT_EQ(newest[0].outcome, Open);
    EXPECT_EQ(newest[1].line, "line 6");
    EXPECT_EQ(newest[1].outcome, Held);
}

// Queued steps are kept in the order they were queued, across the lotteries,
// are found by the calls on forecasts as soon as they return, and are all in
// the file once the store has gone.
TEST_F(HistoryStoreTest, QueuedForecastsAreKeptInOrderAndBeforeTheStoreGoes)
{
    using enum ForecastOutcome;
    const auto made = [](int i) {
        return ForecastStep {std::nullopt, "line " + std::to_string(i), "2026-03-11 09:50:00"};
    };
    const auto closed = [](ForecastOutcome outcome) { return ForecastStep {outcome, {}, {}}; };
    {
        HistoryStore store = OpenOrFail(m_file);
        store.QueueForecasts(LotteryKind::IndoOne, {made(0)});
        store.QueueForecasts(LotteryKind::Pk10, {made(100)});
        for (int i = 1; i < 200; ++i) {
            store.QueueForecasts(LotteryKind::IndoOne, {closed(i % 5 == 0 ? Failed : Held), made(i)});
        }
        EXPECT_EQ(store.NewestForecasts(LotteryKind::IndoOne, 1).Value().at(0).line, "line 199");
        store.QueueForecasts(LotteryKind::IndoOne, {closed(NotJudged), made(200)});
        store.QueueForecasts(LotteryKind::Pk10, {closed(Failed)});
        EXPECT_TRUE(store.TakeForecastFailures().empty());
    }
    HistoryStore store = OpenOrFail(m_file);
    const std::vector<ForecastEntry> newest = store.NewestForecasts(LotteryKind::IndoOne, 3).Value();
    ASSERT_EQ(newest.size(), 3U);
    EXPECT_EQ(newest[0].line, "line 200");
    EXPECT_EQ(newest[0].outcome, Open);
    EXPECT_EQ(newest[1].outcome, NotJudged);
    EXPECT_EQ(newest[2].outcome, Held);
    const ForecastTotals totals = store.Totals(LotteryKind::IndoOne).Value();
    EXPECT_EQ(totals.held, 160);
    EXPECT_EQ(totals.failed, 39);
    EXPECT_EQ(store.Totals(LotteryKind::Pk10).Value().failed, 1);
}

TEST(HistoryStore, InMemoryStoresWithoutAFile)
{
    DbResult<HistoryStore> store = HistoryStore::OpenInMemory();
    ASSERT_TRUE(store.Ok()) << store.Error().message;
    ASSERT_TRUE(store.Value().Record(LotteryKind::IndoOne, IndoOneRows(1, 5)).Ok());
    EXPECT_EQ(store.Value().Newest(LotteryKind::IndoOne).Value().size(), 5U);
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newer version's file is left byte for byte as it was, in the journal mode
// it was made in, for that version to open again.
TEST_F(HistoryStoreTest, RefusesAFileOfANewerSchemaWithoutChangingIt)
{
    std::filesystem::create_directories(m_file.parent_path());
    {
        DbResult<Database> db = Database::Open(m_file.string(), 100);
        ASSERT_TRUE(db.Ok());
        ASSERT_FALSE(db.Value().Execute("CREATE TABLE draws (kind INTEGER); PRAGMA user_version = 3"));
    }
    const std::string before = FileBytes(m_file);
    ASSERT_FALSE(before.empty());
    const DbResult<HistoryStore> store = HistoryStore::Open(m_file);
    ASSERT_FALSE(store.Ok());
    EXPECT_NE(store.Error().message.find("newer version of yanchuan (schema 3)"), std::string::npos)
        << store.Error().message;
    EXPECT_TRUE(FileBytes(m_file) == before) << "the refused file was changed";
    EXPECT_FALSE(std::filesystem::exists(m_file.string() + "-wal"));
}

// A file as the first version left it: its draws and forecasts stay, and its
// closed forecasts are counted once, then counted on as forecasts close.
TEST_F(HistoryStoreTest, AFileOfTheFirstSchemaIsBroughtUpToDate)
{
    {
        std::filesystem::create_directories(m_file.parent_path());
        DbResult<Database> db = Database::Open(m_file.string(), 100);
        ASSERT_TRUE(db.Ok());
        ASSERT_FALSE(db.Value().Execute(R"sql(
            CREATE TABLE draws (kind INTEGER NOT NULL, period INTEGER NOT NULL, numbers INTEGER NOT NULL,
                kept BLOB, PRIMARY KEY (kind, period)) WITHOUT ROWID;
            CREATE TABLE forecasts (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, made TEXT NOT NULL,
                line BLOB NOT NULL, outcome INTEGER NOT NULL DEFAULT 0);
            CREATE INDEX forecasts_in_order ON forecasts (kind, id, outcome);
            CREATE INDEX open_forecasts ON forecasts (kind) WHERE outcome = 0;
            INSERT INTO draws VALUES (6, 202603110590, 1234, NULL);
            INSERT INTO forecasts (kind, made, line, outcome) VALUES
                (6, '2026-03-11 09:50:00', 'a', 1), (6, '2026-03-11 09:51:00', 'b', 2),
                (6, '2026-03-11 09:52:00', 'c', 1), (1, '2026-03-11 09:52:00', 'p', 3),
                (6, '2026-03-11 09:53:00', 'd', 0);
            PRAGMA user_version = 1;
        )sql"));
    }
    HistoryStore store = OpenOrFail(m_file);
    EXPECT_EQ(Periods(LotteryKind::IndoOne, store.Newest(LotteryKind::IndoOne).Value()),
        std::vector<std::string> {"20260311-0590"});
    const auto counts = [&](LotteryKind kind) {
        const OutcomeCounts counted = store.CountOutcomes(kind).Value();
        return std::tuple(counted.held, counted.failed, counted.notJudged);
    };
    EXPECT_EQ(counts(LotteryKind::IndoOne), std::tuple(2, 1, 0));
    EXPECT_EQ(counts(LotteryKind::Pk10), std::tuple(0, 0, 1));
    ASSERT_FALSE(store.CloseForecast(LotteryKind::IndoOne, ForecastOutcome::Failed));
    // Closing with nothing open counts nothing.
    ASSERT_FALSE(store.CloseForecast(LotteryKind::IndoOne, ForecastOutcome::Held));
    EXPECT_EQ(counts(LotteryKind::IndoOne), std::tuple(2, 2, 0));
    EXPECT_EQ(store.NewestForecasts(LotteryKind::IndoOne, 1).Value().at(0).line, "d");
}

TEST_F(HistoryStoreTest, AFolderThatCannotBeMadeIsAnError)
{
    // A regular file where the folder should be stops root as well as anyone.
    const std::filesystem::path blocker = m_dir.Write("blocker", "x");
    for (const auto& file : {blocker / "history.sqlite3", blocker / "yanchuan" / "history.sqlite3"}) {
        const DbResult<HistoryStore> store = HistoryStore::Open(file);
        ASSERT_FALSE(store.Ok());
        EXPECT_NE(store.Error().message.find(file.string()), std::string::npos) << store.Error().message;
    }
}

TEST_F(HistoryStoreTest, AFileOfRandomBytesIsAnErrorAtOpen)
{
    std::mt19937 random(7);
    std::string bytes(65536, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    const std::filesystem::path file = m_dir.Write("random.sqlite3", bytes);
    const DbResult<HistoryStore> store = HistoryStore::Open(file);
    ASSERT_FALSE(store.Ok());
    EXPECT_NE(store.Error().message.find("file is not a database"), std::string::npos) << store.Error().message;
}

TEST_F(HistoryStoreTest, AFileLockedByAnotherWriterFailsTheCallAndTheNextOneTriesAgain)
{
    HistoryStore store = OpenOrFail(m_file);
    ASSERT_TRUE(store.Record(LotteryKind::IndoOne, IndoOneRows(1, 1)).Ok());

    DbResult<Database> other = Database::Open(m_file.string(), 0);
    ASSERT_TRUE(other.Ok());
    ASSERT_FALSE(other.Value().Begin());
    ASSERT_FALSE(other.Value().Execute("INSERT INTO draws VALUES (9, 9, 9, NULL)"));

    const DbResult<Recorded> busy = store.Record(LotteryKind::IndoOne, IndoOneRows(2, 1));
    ASSERT_FALSE(busy.Ok());
    EXPECT_NE(busy.Error().message.find("database is locked"), std::string::npos) << busy.Error().message;
    EXPECT_TRUE(store.RecordForecast(LotteryKind::IndoOne, "line", "2026-03-11 09:50:00").has_value());
    // Queued forecasts that cannot be kept are told, each lottery once.
    store.QueueForecasts(LotteryKind::IndoOne, {{std::nullopt, "a", "2026-03-11 09:50:00"}});
    store.QueueForecasts(
        LotteryKind::IndoOne, {{ForecastOutcome::Held, {}, {}}, {std::nullopt, "b", "2026-03-11 09:50:00"}});
    EXPECT_TRUE(store.NewestForecasts(LotteryKind::IndoOne, 1).Value().empty());
    const std::vector<ForecastFailure> failures = store.TakeForecastFailures();
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].kind, LotteryKind::IndoOne);
    EXPECT_EQ(failures[0].made, 2);
    EXPECT_EQ(failures[0].closed, 1);
    EXPECT_NE(failures[0].error.message.find("database is locked"), std::string::npos) << failures[0].error.message;
    EXPECT_TRUE(store.TakeForecastFailures().empty());
    // Reading goes on beside the writer, and so does opening.
    EXPECT_EQ(store.Newest(LotteryKind::IndoOne).Value().size(), 1U);
    EXPECT_TRUE(HistoryStore::Open(m_file).Ok());

    other.Value().Rollback();
    const DbResult<Recorded> again = store.Record(LotteryKind::IndoOne, IndoOneRows(2, 1));
    ASSERT_TRUE(again.Ok()) << again.Error().message;
    EXPECT_EQ(again.Value().added, 1);
    store.QueueForecasts(LotteryKind::IndoOne, {{std::nullopt, "c", "2026-03-11 09:50:00"}});
    EXPECT_EQ(store.NewestForecasts(LotteryKind::IndoOne, 2).Value().size(), 1U);
    EXPECT_TRUE(store.TakeForecastFailures().empty());
}

// The child's exit status tells what it saw; it must not return into the test runner.
[[noreturn]] void ExitWith(bool ok) { ::_exit(ok ? 0 : 1); }

TEST_F(HistoryStoreTest, AFullDiskFailsTheReadAndLeavesTheFileWhole)
{
    OpenOrFail(m_file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may not grow past 64 KiB: writes beyond fail as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        DbResult<HistoryStore> store = HistoryStore::Open(m_file);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small {65536, limit.rlim_max};
        const bool opened = store.Ok() && store.Value().Record(LotteryKind::IndoOne, IndoOneRows(1, 10)).Ok();
        ::setrlimit(RLIMIT_FSIZE, &small);
        const DbResult<Recorded> full = store.Value().Record(LotteryKind::IndoOne, IndoOneRows(11, 20000));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool recovered = store.Value().Record(LotteryKind::IndoOne, IndoOneRows(11, 5)).Ok();
        ExitWith(opened && !full.Ok() && !full.Error().message.empty() && recovered);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(IntegrityCheck(m_file), "ok");
    EXPECT_EQ(OpenOrFail(m_file).Newest(LotteryKind::IndoOne).Value().size(), 15U);
}

TEST_F(HistoryStoreTest, AKillDuringRecordingLosesAtMostThatReadAndNeverCorrupts)
{
    constexpr int kRowsARead = 50;
    OpenOrFail(m_file);
    for (const int pauseMs : {30, 90, 170}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            DbResult<HistoryStore> store = HistoryStore::Open(m_file);
            if (!store.Ok()) {
                ExitWith(false);
            }
            const int start = static_cast<int>(store.Value().Newest(LotteryKind::IndoOne).Value().size()) + 1;
            for (int read = 0;; ++read) {
                store.Value().Record(LotteryKind::IndoOne, IndoOneRows(start + read * kRowsARead, kRowsARead));
                store.Value().QueueForecasts(LotteryKind::IndoOne,
                    {{ForecastOutcome::Held, {}, {}}, {std::nullopt, "line", "2026-03-11 09:50:00"}});
                if (read == 0) {
                    (void)!::write(ready[1], "r", 1);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(IntegrityCheck(m_file), "ok");
        HistoryStore store = OpenOrFail(m_file);
        const std::size_t stored = store.Newest(LotteryKind::IndoOne).Value().size();
        EXPECT_GT(stored, 0U);
        EXPECT_EQ(stored % kRowsARead, 0U) << "a read was stored in part: " << stored << " after " << pauseMs;
        // An analysis's close and new forecast are kept together or not at all.
        const std::vector<ForecastEntry> forecasts = store.NewestForecasts(LotteryKind::IndoOne, 1000000).Value();
        EXPECT_LE(std::ranges::count(forecasts, ForecastOutcome::Open, &ForecastEntry::outcome), 1) << pauseMs;
        EXPECT_TRUE(forecasts.empty() || forecasts.front().outcome == ForecastOutcome::Open) << pauseMs;
    }
}

} // namespace
} // namespace yanchuan
