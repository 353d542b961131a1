/*
 * Exercises the history store end to end: recording well-formed draws per lottery kind, reading
 * them back in period order or newest first, reporting changed draws, the forecast ledger and its
 * tallies, schema upgrades and refusals, and behaviour under a lock, a full disk and a killed
 * writer. Helpers build IndoOne rows of consecutive minutes, open stores that must succeed, and
 * run SQLite's integrity check on a file. Each fixture test works on a file in a "data" subfolder
 * of its own temporary folder, and the store itself must make that folder. Several tests leave a
 * scope to close a store and reopen the same file to see what was kept. The crash tests fork a
 * child that writes and is then killed or limited, and the parent inspects the file afterwards.
 */
#include "base/gbk_texts.h"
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
    // One row per minute from first to first + count - 1, in that order, each a period cell
    // followed by five digit cells.
    std::vector<Cells> rows;
    for (int minute = first; minute < first + count; ++minute) {
        // Every 1440 minutes start a new day: minute 1440 stays on the first day, and minute 1441
        // falls one day later.
        const year_month_day date {sys_days {2026y / March / 11} + days {(minute - 1) / 1440}};
        char period[32];
        // The slot after the dash runs 1 to 1440 in four digits, so minute 1440 prints slot 1440
        // and minute 1441 prints slot 0001 of the next day.
        std::snprintf(period, sizeof period, "%04d%02u%02u-%04d", static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), (minute - 1) % 1440 + 1);
        Cells row {period};
        for (int i = 0; i < 5; ++i) {
            // Digit i is (minute + i) mod 10, so minute 590 gives 0,1,2,3,4 and minute 10 gives
            // 0,1,2,3,4 as well.
            row.push_back(std::to_string((minute + i) % 10));
        }
        rows.push_back(row);
    }
    return rows;
}

// Turns stored draws back into period text, keeping their order, so an order can be checked as a
// list of strings.
std::vector<std::string> Periods(LotteryKind kind, const std::vector<HistoryDraw>& draws)
{
    std::vector<std::string> periods;
    for (const HistoryDraw& draw : draws) {
        periods.push_back(PeriodText(kind, draw.key));
    }
    return periods;
}

// A store cannot be returned on failure, so the failure is reported with its message and the whole
// test binary is stopped.
HistoryStore OpenOrFail(const std::filesystem::path& file)
{
    DbResult<HistoryStore> store = HistoryStore::Open(file);
    EXPECT_TRUE(store.Ok()) << store.Error().message;
    if (!store.Ok()) {
        std::abort();
    }
    return std::move(store.Value());
}

// Opens the file through a raw connection and returns the first answer of SQLite's integrity
// check, "ok" for a whole file, or the open or prepare error, or "no answer" when no row comes
// back.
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

// m_dir is declared before m_file, so the temporary folder exists before the path inside it is
// built from it.
class HistoryStoreTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::filesystem::path m_file = m_dir.Path() / "data" / "history.sqlite3";
};

// The first read holds three draws of minutes 1439 to 1441 plus two rows that are no draws, and
// the second overlaps it.
TEST_F(HistoryStoreTest, KeepsEachWellFormedDrawOnceInPeriodOrder)
{
    HistoryStore store = OpenOrFail(m_file);
    // A read lists the newest first, and may hold rows that are no draws.
    std::vector<Cells> read = IndoOneRows(1439, 3);
    // Reversed so the newest comes first, as a read lists them; the store must still keep period
    // order.
    std::reverse(read.begin(), read.end());
    // A slot of 0000 lies outside 1 to 1440; with the blank row that follows, it must be dropped,
    // which is why only 3 of the 5 rows count as added.
    read.push_back({"20260311-0000", "1", "2", "3", "4", "5"});
    read.push_back({"", "", "", "", "", ""});
    DbResult<Recorded> recorded = store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, read));
    ASSERT_TRUE(recorded.Ok()) << recorded.Error().message;
    EXPECT_EQ(recorded.Value().added, 3);

    // The next read overlaps the last: only the new period is added.
    recorded = store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(1440, 3)));
    ASSERT_TRUE(recorded.Ok());
    EXPECT_EQ(recorded.Value().added, 1);
    // The overlapping draws carry the same digits, so no change is reported.
    EXPECT_TRUE(recorded.Value().changes.empty());
    // The same periods of another lottery are its own.
    ASSERT_TRUE(store.Record(LotteryKind::VietOne, WellFormedDraws(LotteryKind::VietOne, IndoOneRows(1440, 1))).Ok());

    // Period order crosses the day boundary: the first day's slots 1439 and 1440 come before the
    // next day's 0001 and 0002.
    EXPECT_EQ(Periods(LotteryKind::IndoOne, store.InPeriodOrder(LotteryKind::IndoOne).Value()),
        (std::vector<std::string> {"20260311-1439", "20260311-1440", "20260312-0001", "20260312-0002"}));
    // Newest with a count gives at most that many, newest first.
    EXPECT_EQ(Periods(LotteryKind::IndoOne, store.Newest(LotteryKind::IndoOne, 2).Value()),
        (std::vector<std::string> {"20260312-0002", "20260312-0001"}));
    // Without a count Newest gives every kept draw of the kind; VietOne's single draw is not among
    // IndoOne's four.
    EXPECT_EQ(store.Newest(LotteryKind::IndoOne).Value().size(), 4U);
    EXPECT_EQ(store.Newest(LotteryKind::VietOne).Value().size(), 1U);
    // A kind with nothing recorded reads as an empty list, not an error.
    EXPECT_TRUE(store.Newest(LotteryKind::Pk10).Value().empty());
}

// One row per cell layout, including a Pk10 row with a time, a Chongqing row with an empty time
// and a five-digit IndoFive row, written by one store and read by the next.
TEST_F(HistoryStoreTest, KeepsEveryCellOfEachKindAcrossReopening)
{
    const std::vector<std::pair<LotteryKind, Cells>> rows = {
        {LotteryKind::Pk10, {"504719", "10", "07", "03", "01", "05", "09", "02", "06", "08", "04", "2026-03-11 09:57"}},
        {LotteryKind::Chongqing, {"260311042", "0", "8", "1", "4", "9", "03-11 16:50"}},
        {LotteryKind::Chongqing, {"260311043", "9", "9", "9", "9", "9", ""}},
        {LotteryKind::IndoFive, {"20260311-118", "0", "0", "0", "0", "0"}},
    };
    {
        // This store is closed at the end of the block, so the second store reads only what
        // reached the file.
        HistoryStore store = OpenOrFail(m_file);
        for (const auto& [kind, cells] : rows) {
            ASSERT_TRUE(store.Record(kind, WellFormedDraws(kind, std::vector<Cells> {cells})).Ok());
        }
    }
    HistoryStore store = OpenOrFail(m_file);
    for (const auto& [kind, cells] : rows) {
        bool found = false;
        for (const HistoryDraw& draw : store.InPeriodOrder(kind).Value()) {
            // Each row must come back cell for cell, time column included, among the draws of its
            // own kind.
            found = found || DrawCells(kind, draw) == cells;
        }
        EXPECT_TRUE(found) << cells.front();
    }
}

// The first draw stays as stored; a later read of the same period with other numbers only produces
// a change report.
TEST_F(HistoryStoreTest, AChangedDrawIsReportedAndNotReplaced)
{
    HistoryStore store = OpenOrFail(m_file);
    const Cells first {"504719", "03", "07", "10", "01", "05", "09", "02", "06", "08", "04", "2026-03-11 09:57"};
    Cells changed = first;
    // Swapping cells 1 and 2 exchanges the first two numbers, 03 and 07.
    std::swap(changed[1], changed[2]);
    // A different kept column alone is no change; a read that shows the same
    // changed draw on several rows reports it once.
    Cells otherTime = first;
    otherTime.back() = "2026-03-11 09:58";
    ASSERT_TRUE(store.Record(LotteryKind::Pk10, WellFormedDraws(LotteryKind::Pk10, std::vector<Cells> {first})).Ok());

    // Four rows of one period: the two otherTime rows differ only in the time and count as
    // nothing, and the two changed rows collapse to a single report.
    const DbResult<Recorded> recorded = store.Record(LotteryKind::Pk10,
        WellFormedDraws(LotteryKind::Pk10, std::vector<Cells> {otherTime, changed, otherTime, changed}));
    ASSERT_TRUE(recorded.Ok());
    EXPECT_EQ(recorded.Value().added, 0);
    ASSERT_EQ(recorded.Value().changes.size(), 1U);
    EXPECT_EQ(DescribeChange(recorded.Value().changes.front()),
        "history: Pk10 504719 changed from 03,07,10,01,05,09,02,06,08,04 to 07,03,10,01,05,09,02,06,08,04");
    // The stored draw is still the first one, not the changed numbers.
    EXPECT_EQ(DrawCells(LotteryKind::Pk10, store.Newest(LotteryKind::Pk10).Value().at(0)), first);

    // Minute 590's digits are 0,1,2,3,4; setting cell 5, the last digit, to 0 gives 0,1,2,3,0 in
    // the report.
    ASSERT_TRUE(store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(590, 1))).Ok());
    Cells digits = IndoOneRows(590, 1).front();
    digits[5] = "0";
    EXPECT_EQ(DescribeChange(
                  store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, std::vector<Cells> {digits}))
                      .Value()
                      .changes.at(0)),
        "history: IndoOne 20260311-0590 changed from 0,1,2,3,4 to 0,1,2,3,0");
}

// Builds a forecast made from the period of fromMinute for the single target targetMinute with the
// given value; periods are parsed from IndoOneRows text so keys match recorded draws.
NewForecast IndoOneForecast(int fromMinute, int targetMinute, Int value)
{
    const auto key = [](int minute) { return PeriodKeyOf(LotteryKind::IndoOne, IndoOneRows(minute, 1)[0][0]).value(); };
    return {"2026-03-11 09:50:00", key(fromMinute), {key(targetMinute)}, value, "line"};
}

// Gathers the six tally fields in a fixed order so two tallies compare in one check: held, failed,
// open, repeats, late, longest failed run.
std::array<std::int64_t, 6> Figures(const LedgerTally& tally)
{
    return {tally.held, tally.failed, tally.open, tally.repeats, tally.late, tally.longestFailedRun};
}

// Each forecast is judged by the stored draw of its own target, as that draw
// comes in or at once when it is stored already; a forecast of a target an
// earlier one named is a repeat, one of a target already drawn is late, and
// neither counts. The counts the file keeps agree with the walk.
TEST_F(HistoryStoreTest, TheLedgerJudgesEachForecastByTheDrawsOfItsTargets)
{
    {
        // This store is closed before the tallies are read, so the figures checked later come from
        // the file.
        HistoryStore store = OpenOrFail(m_file);
        // Minute m's fourth and fifth digits are m + 3 and m + 4, by 10.
        const auto kept
            = [&](const NewForecast& forecast) { return store.RecordForecast(LotteryKind::IndoOne, forecast).Value(); };
        // Minute 10's fourth and fifth digits are 3 and 4, so value 3 fails once 10 is drawn;
        // until then it is only counted.
        EXPECT_EQ(kept(IndoOneForecast(9, 10, 3)).standing, Standing::Counted); // 10 shows 3: failed
        // Minute 11's fourth and fifth digits are 4 and 5, so value 3 will hold; it stays open
        // while 11 is not drawn.
        EXPECT_EQ(kept(IndoOneForecast(10, 11, 3)).outcome, Outcome::Open); // 11 shows 4 and 5: held
        // Target 11 is already named by the forecast above, so this one is a repeat and is never
        // judged.
        EXPECT_EQ(kept(IndoOneForecast(10, 11, 0)).standing, Standing::Repeat);
        // Recording minutes 10 and 11 judges the two counted forecasts in the order they were
        // made, and not the repeat.
        const Recorded recorded
            = store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(10, 2))).Value();
        ASSERT_EQ(recorded.judged.size(), 2U);
        EXPECT_EQ(recorded.judged[0].outcome, Outcome::Failed);
        EXPECT_EQ(recorded.judged[1].outcome, Outcome::Held);
        // Target 11 is drawn now, so a new forecast of it is late.
        EXPECT_EQ(kept(IndoOneForecast(10, 11, 7)).standing, Standing::Late);
        // Minute 12 was never recorded and 13 is not drawn, so this forecast stays open.
        EXPECT_EQ(kept(IndoOneForecast(12, 13, 6)).outcome, Outcome::Open); // 12 is missing, 13 not drawn
        // A Pk10 forecast held in its second period while its first is missing.
        const LedgerForecast pk10
            = store.RecordForecast(LotteryKind::Pk10, {"2026-03-11 09:50:00", 700000, {700001, 700002}, 5, "p"})
                  .Value();
        EXPECT_EQ(pk10.outcome, Outcome::Open);
        // Only the second target is recorded; judging it alone turns the forecast held, as the
        // newest Pk10 line shows at the end.
        const Cells second = {"700002", "01", "02", "05", "03", "04", "06", "07", "08", "09", "10", ""};
        EXPECT_EQ(store.Record(LotteryKind::Pk10, WellFormedDraws(LotteryKind::Pk10, std::vector<Cells> {second}))
                      .Value()
                      .judged.size(),
            1U);
    }
    HistoryStore store = OpenOrFail(m_file);
    // After reopening, IndoOne holds one each: held (11), failed (10), open (13), repeat, late,
    // and a longest failed run of 1.
    EXPECT_EQ(Figures(store.Tally(LotteryKind::IndoOne).Value()), (std::array<std::int64_t, 6> {1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(store.Tally(LotteryKind::Pk10).Value().held, 1);
    // Counts and the walk of Tally must agree for every kind, VietOne with no forecasts included.
    for (const LotteryKind kind : {LotteryKind::IndoOne, LotteryKind::Pk10, LotteryKind::VietOne}) {
        LedgerTally walked = store.Tally(kind).Value();
        // Counts' longest failed run is expected to be 0, so the walked one is zeroed before the
        // two are compared.
        walked.longestFailedRun = 0;
        EXPECT_EQ(Figures(store.Counts(kind).Value()), Figures(walked)) << KindName(kind);
    }
    // Newest first: the open 12-to-13 forecast was made last, the late one just before it.
    const std::vector<LedgerForecast> newest = store.NewestForecasts(LotteryKind::IndoOne, 2).Value();
    ASSERT_EQ(newest.size(), 2U);
    EXPECT_EQ(
        FormatForecast(LotteryKind::IndoOne, newest[0]), "2026-03-11 09:50:00\t20260311-0012\t20260311-0013\t6\topen");
    EXPECT_EQ(
        FormatForecast(LotteryKind::IndoOne, newest[1]), "2026-03-11 09:50:00\t20260311-0010\t20260311-0011\t7\tlate");
    EXPECT_EQ(FormatForecast(LotteryKind::Pk10, store.NewestForecasts(LotteryKind::Pk10).Value().at(0)),
        "2026-03-11 09:50:00\t700000\t700001,700002\t5\theld");
}

// What is written goes to the write-ahead log, and a thread of the store's own
// folds it back into the file while the store stays open: the writer's
// connection never does it inside a commit.
TEST_F(HistoryStoreTest, TheLogIsFoldedBackWhileTheStoreIsOpen)
{
    HistoryStore store = OpenOrFail(m_file);
    ASSERT_TRUE(store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(1, 1))).Ok());
    // Size of the main file before the big write; while writes sit in the write-ahead log it does
    // not grow.
    const auto before = std::filesystem::file_size(m_file);
    ASSERT_TRUE(store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(2, 5000))).Ok());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls for up to 30 seconds for the main file to grow, which only happens once the log is
    // folded back into it.
    while (std::filesystem::file_size(m_file) == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(std::filesystem::file_size(m_file), before);
    // One row from the first call plus 5000 from the second.
    EXPECT_EQ(store.Newest(LotteryKind::IndoOne).Value().size(), 5001U);
}

// The in-memory store works without any path or folder.
TEST(HistoryStore, InMemoryStoresWithoutAFile)
{
    DbResult<HistoryStore> store = HistoryStore::OpenInMemory();
    ASSERT_TRUE(store.Ok()) << store.Error().message;
    ASSERT_TRUE(
        store.Value().Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(1, 5))).Ok());
    EXPECT_EQ(store.Value().Newest(LotteryKind::IndoOne).Value().size(), 5U);
}

// The whole file as raw bytes, so a refused open can be checked byte for byte.
std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newer version's file is left byte for byte as it was, in the journal mode
// it was made in, for that version to open again.
TEST_F(HistoryStoreTest, RefusesAFileOfANewerSchemaWithoutChangingIt)
{
    // The folder is made here because this file is created through a raw connection, not the
    // store.
    std::filesystem::create_directories(m_file.parent_path());
    {
        DbResult<Database> db = Database::Open(m_file.string(), 100);
        ASSERT_TRUE(db.Ok());
        // Execute returns nothing falsy on success; user_version 4 marks the file as a newer
        // schema than the store knows.
        ASSERT_FALSE(db.Value().Execute("CREATE TABLE draws (kind INTEGER); PRAGMA user_version = 4"));
    }
    const std::string before = FileBytes(m_file);
    ASSERT_FALSE(before.empty());
    const DbResult<HistoryStore> store = HistoryStore::Open(m_file);
    ASSERT_FALSE(store.Ok());
    EXPECT_NE(store.Error().message.find("newer version of yanchuan (schema 4)"), std::string::npos)
        << store.Error().message;
    EXPECT_TRUE(FileBytes(m_file) == before) << "the refused file was changed";
    // No log file appears beside it, so the refused open left the journal mode alone.
    EXPECT_FALSE(std::filesystem::exists(m_file.string() + "-wal"));
}

// A file as the first version left it: its draws stay, and its forecasts are
// judged again from the targets their lines name, whatever their marks said;
// a line that names none is kept as from before the ledger.
TEST_F(HistoryStoreTest, AFileOfTheFirstSchemaIsBroughtUpToDate)
{
    {
        // Builds a file by hand in the first schema's layout, with one IndoOne draw of period slot
        // 0590 and old forecasts whose outcome marks disagree with what the draws say.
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
            PRAGMA user_version = 1;
        )sql"));
        // The line texts are built from the shared text constants, so each line reads as the first
        // version wrote it.
        const std::string kill(gbk::kLastTwoKill);
        const std::string title(gbk::kIndoOneName);
        const std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> lines = {
            {6, title + "20260311-0590" + kill + "4,4", 1}, // 0590 is 0,1,2,3,4: failed, though marked held
            {6, title + "20260311-0590" + kill + "7,7", 2}, // the same target again: a repeat
            {6, title + "20260311-0592" + kill + "1,1", 3}, // not drawn yet: open
            {1, std::string(gbk::kPk10LineStart) + "700001--700002" + std::string(gbk::kPk10PeriodsEnd) + "05 ", 3},
            {6, "d", 0},
        };
        // One prepared insert bound and run for each line; Run returns nothing falsy on success,
        // like Execute.
        Statement insert
            = db.Value()
                  .Prepare(
                      "INSERT INTO forecasts (kind, made, line, outcome) VALUES (?1, '2026-03-11 09:50:00', ?2, ?3)")
                  .Value();
        for (const auto& [kind, line, outcome] : lines) {
            ASSERT_FALSE(insert.Bind(1, kind).Bind(2, line).Bind(3, outcome).Run());
        }
    }
    HistoryStore store = OpenOrFail(m_file);
    // The draw written in the old layout is read back under its period after the upgrade.
    EXPECT_EQ(Periods(LotteryKind::IndoOne, store.Newest(LotteryKind::IndoOne).Value()),
        std::vector<std::string> {"20260311-0590"});
    // IndoOne counts 0 held, 1 failed, 1 open, 1 repeat, 0 late: the old held mark on the first
    // line is ignored and the line that names no target counts nowhere.
    EXPECT_EQ(Figures(store.Counts(LotteryKind::IndoOne).Value()), (std::array<std::int64_t, 6> {0, 1, 1, 1, 0, 0}));
    // The Pk10 line names two targets, neither drawn, so it is open.
    EXPECT_EQ(store.Counts(LotteryKind::Pk10).Value().open, 1);
    const std::vector<LedgerForecast> kept = store.NewestForecasts(LotteryKind::IndoOne).Value();
    // Newest first: the "d" line was inserted last and names no target, so it prints as before the
    // ledger with dashes for the rest.
    EXPECT_EQ(FormatForecast(LotteryKind::IndoOne, kept.at(0)), "2026-03-11 09:50:00\t-\t-\t-\tbefore-ledger");
    // Old lines carry no period they were made from, so that column prints a dash.
    EXPECT_EQ(FormatForecast(LotteryKind::IndoOne, kept.at(1)), "2026-03-11 09:50:00\t-\t20260311-0592\t1\topen");
    EXPECT_EQ(FormatForecast(LotteryKind::IndoOne, kept.at(2)), "2026-03-11 09:50:00\t-\t20260311-0590\t7\trepeat");

    // 0592 comes in without a 1 in its last two digits: the old forecast holds.
    ASSERT_EQ(
        store
            .Record(LotteryKind::IndoOne,
                WellFormedDraws(LotteryKind::IndoOne, std::vector<Cells> {{"20260311-0592", "1", "1", "1", "0", "2"}}))
            .Value()
            .judged.size(),
        1U);
    // After 0592 is judged held: 1 held, 1 failed, 0 open, 1 repeat, 0 late, longest failed run 1.
    EXPECT_EQ(Figures(store.Tally(LotteryKind::IndoOne).Value()), (std::array<std::int64_t, 6> {1, 1, 0, 1, 0, 1}));
}

TEST_F(HistoryStoreTest, AFolderThatCannotBeMadeIsAnError)
{
    // A regular file where the folder should be stops root as well as anyone.
    const std::filesystem::path blocker = m_dir.Write("blocker", "x");
    // Both a file directly under the blocker and one a folder deeper must fail.
    for (const auto& file : {blocker / "history.sqlite3", blocker / "yanchuan" / "history.sqlite3"}) {
        const DbResult<HistoryStore> store = HistoryStore::Open(file);
        ASSERT_FALSE(store.Ok());
        // The error names the file it was asked to open.
        EXPECT_NE(store.Error().message.find(file.string()), std::string::npos) << store.Error().message;
    }
}

TEST_F(HistoryStoreTest, AFileOfRandomBytesIsAnErrorAtOpen)
{
    // A fixed seed gives the same 64 KiB of bytes on every run.
    std::mt19937 random(7);
    std::string bytes(65536, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    const std::filesystem::path file = m_dir.Write("random.sqlite3", bytes);
    const DbResult<HistoryStore> store = HistoryStore::Open(file);
    ASSERT_FALSE(store.Ok());
    // The message comes from SQLite when the header is not a database's.
    EXPECT_NE(store.Error().message.find("file is not a database"), std::string::npos) << store.Error().message;
}

TEST_F(HistoryStoreTest, AFileLockedByAnotherWriterFailsTheCallAndTheNextOneTriesAgain)
{
    HistoryStore store = OpenOrFail(m_file);
    ASSERT_TRUE(store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(1, 1))).Ok());

    // A second raw connection takes the write lock by inserting inside an open transaction and
    // keeps it until the rollback below.
    DbResult<Database> other = Database::Open(m_file.string(), 0);
    ASSERT_TRUE(other.Ok());
    ASSERT_FALSE(other.Value().Begin());
    // The row it inserts is rolled back later, so it never counts among the draws.
    ASSERT_FALSE(other.Value().Execute("INSERT INTO draws VALUES (9, 9, 9, NULL)"));

    // The store's write fails with SQLite's locked message instead of waiting for the other
    // writer.
    const DbResult<Recorded> busy
        = store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(2, 1)));
    ASSERT_FALSE(busy.Ok());
    EXPECT_NE(busy.Error().message.find("database is locked"), std::string::npos) << busy.Error().message;
    const DbResult<LedgerForecast> refused = store.RecordForecast(LotteryKind::IndoOne, IndoOneForecast(1, 2, 0));
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.Error().message.find("database is locked"), std::string::npos) << refused.Error().message;
    // The refused forecast left nothing in the ledger.
    EXPECT_TRUE(store.NewestForecasts(LotteryKind::IndoOne).Value().empty());
    // Reading goes on beside the writer, and so does opening.
    EXPECT_EQ(store.Newest(LotteryKind::IndoOne).Value().size(), 1U);
    // Reads and a fresh open both go on while the other connection holds the write lock.
    EXPECT_TRUE(HistoryStore::Open(m_file).Ok());

    other.Value().Rollback();
    const DbResult<Recorded> again
        = store.Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(2, 1)));
    // Once the lock is released, the same read that failed is recorded in full: the earlier
    // failure kept none of it.
    ASSERT_TRUE(again.Ok()) << again.Error().message;
    EXPECT_EQ(again.Value().added, 1);
    EXPECT_TRUE(store.RecordForecast(LotteryKind::IndoOne, IndoOneForecast(2, 3, 0)).Ok());
    EXPECT_EQ(store.NewestForecasts(LotteryKind::IndoOne).Value().size(), 1U);
}

// The child's exit status tells what it saw; it must not return into the test runner.
[[noreturn]] void ExitWith(bool ok) { ::_exit(ok ? 0 : 1); }

TEST_F(HistoryStoreTest, AFullDiskFailsTheReadAndLeavesTheFileWhole)
{
    // Makes the file and its schema before the fork; the store is closed at once.
    OpenOrFail(m_file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may not grow past 64 KiB: writes beyond fail as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // The store is opened and given ten rows before the limit drops, so only the big write
        // meets it.
        DbResult<HistoryStore> store = HistoryStore::Open(m_file);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit to 64 KiB and keeps the hard limit, so the old limit can be set
        // back below.
        const rlimit small {65536, limit.rlim_max};
        const bool opened = store.Ok()
            && store.Value()
                   .Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(1, 10)))
                   .Ok();
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Twenty thousand rows cannot fit under 64 KiB, so this call must fail with a message.
        const DbResult<Recorded> full
            = store.Value().Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(11, 20000)));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // With the limit back, minutes 11 to 15 go in, showing the failed call left the store
        // usable.
        const bool recovered
            = store.Value()
                  .Record(LotteryKind::IndoOne, WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(11, 5)))
                  .Ok();
        ExitWith(opened && !full.Ok() && !full.Error().message.empty() && recovered);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(IntegrityCheck(m_file), "ok");
    // Ten rows from before the limit and five after: 15, and nothing from the failed call.
    EXPECT_EQ(OpenOrFail(m_file).Newest(LotteryKind::IndoOne).Value().size(), 15U);
}

TEST_F(HistoryStoreTest, AKillDuringRecordingLosesAtMostThatReadAndNeverCorrupts)
{
    // Each child call records 50 rows at once, so a partial read shows up as a count that is not a
    // multiple of 50.
    constexpr int kRowsARead = 50;
    OpenOrFail(m_file);
    // Three rounds on the same file, each killed after a longer pause; each round's child carries
    // on from what the last round kept.
    for (const int pauseMs : {30, 90, 170}) {
        int ready[2];
        // The pipe lets the child tell the parent its first read is stored, so the kill never
        // comes before anything is kept.
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            DbResult<HistoryStore> store = HistoryStore::Open(m_file);
            if (!store.Ok()) {
                ExitWith(false);
            }
            // Continues after the rows already kept: with 150 stored, this round starts at minute
            // 151.
            const int start = static_cast<int>(store.Value().Newest(LotteryKind::IndoOne).Value().size()) + 1;
            for (int read = 0;; ++read) {
                // Last minute of this read: from start 1, read 0 covers minutes 1 to 50 and last
                // is 50.
                const int last = start + (read + 1) * kRowsARead - 1;
                store.Value().Record(LotteryKind::IndoOne,
                    WellFormedDraws(LotteryKind::IndoOne, IndoOneRows(start + read * kRowsARead, kRowsARead)));
                // Each read's forecast targets the minute after its last, which the next read
                // draws and so judges.
                store.Value().RecordForecast(LotteryKind::IndoOne, IndoOneForecast(last, last + 1, 0));
                if (read == 0) {
                    (void)!::write(ready[1], "r", 1);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child has stored its first read.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        // SIGKILL gives the child no chance to finish a write or close the store.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // After a kill at any point the file must pass SQLite's integrity check.
        EXPECT_EQ(IntegrityCheck(m_file), "ok");
        HistoryStore store = OpenOrFail(m_file);
        const std::size_t stored = store.Newest(LotteryKind::IndoOne).Value().size();
        EXPECT_GT(stored, 0U);
        // Each Record is kept whole or not at all, so the stored count stays a multiple of 50.
        EXPECT_EQ(stored % kRowsARead, 0U) << "a read was stored in part: " << stored << " after " << pauseMs;
        // Each read's forecast is kept after it or not at all, and judged by
        // the next read.
        const std::size_t reads = stored / kRowsARead;
        // A kill between a read and its forecast loses that forecast, at most one per round, hence
        // the slack of 3 over three rounds.
        const std::size_t forecasts = store.NewestForecasts(LotteryKind::IndoOne).Value().size();
        EXPECT_LE(forecasts, reads) << pauseMs;
        EXPECT_GE(forecasts + 3, reads) << pauseMs;
        // Only the newest kept forecast can still be waiting for its target; every earlier one was
        // judged by the read after it.
        EXPECT_LE(store.Tally(LotteryKind::IndoOne).Value().open, 1) << pauseMs;
    }
}

} // namespace
} // namespace yanchuan
