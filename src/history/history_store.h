#pragma once

#include "base/lottery.h"
#include "history/sqlite.h"
#include "model/draw_rules.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yanchuan {

// A read's well-formed draw whose period the history holds with other numbers.
struct DrawChange {
    LotteryKind kind = LotteryKind::IndoOne;
    HistoryDraw stored;
    HistoryDraw read;
};

// "history: KIND PERIOD changed from OLD to NEW", the numbers joined by commas.
std::string DescribeChange(const DrawChange& change);

// What recording one read did.
struct Recorded {
    std::int64_t added = 0;
    std::vector<DrawChange> changes;
};

// How a forecast line of a kill log was closed.
enum class ForecastOutcome { Open, Held, Failed, NotJudged };

// One forecast as it was made.
struct ForecastEntry {
    std::string line; // the log line's text, GBK, without its close
    std::string madeAt; // YYYY-MM-DD HH:MM:SS
    ForecastOutcome outcome = ForecastOutcome::Open;
};

// One step of a lottery's forecasts: its open forecast closed, or a new one made.
struct ForecastStep {
    std::optional<ForecastOutcome> close; // set: how the open forecast was closed
    std::string line; // otherwise the new forecast's line and when it was made
    std::string madeAt;
};

// Queued forecast steps of one lottery that could not be kept.
struct ForecastFailure {
    LotteryKind kind = LotteryKind::IndoOne;
    DbError error; // the first batch's
    // The forecasts made and the closes of forecasts that were lost.
    std::int64_t made = 0;
    std::int64_t closed = 0;
};

// How a lottery's forecasts were closed, over all time.
struct OutcomeCounts {
    std::int64_t held = 0;
    std::int64_t failed = 0;
    std::int64_t notJudged = 0;

    // The count of a closed outcome; none for a forecast still open.
    std::int64_t* CountOf(ForecastOutcome outcome);
};

// A lottery's forecasts over all time, and their longest failed run.
struct ForecastTotals : OutcomeCounts {
    // Failed closes in a row, in the order the forecasts were made; a line
    // left unjudged does not end a run.
    std::int64_t longestFailedRun = 0;
};

// The draw history of the six lotteries and the forecasts made on them, in
// one SQLite file. Every call that fails returns its error and leaves the file
// as it was; the next call tries again, so a caller that shows the error can
// go on without the history. One thread calls it; it keeps queued forecasts
// on a thread of its own.
class HistoryStore final {
public:
    // Opens the file, creating it and its folder when missing, and brings its
    // schema up to this version. Fails on a file that is no database, one made
    // by a newer version, or one that another connection keeps locked.
    static DbResult<HistoryStore> Open(const std::filesystem::path& file);
    static DbResult<HistoryStore> OpenInMemory();

    // The file it was opened on, for another connection to the same history
    // (a reader on another thread); empty for a history in memory.
    const std::filesystem::path& File() const { return m_file; }

    // Keeps what is still queued before it goes.
    ~HistoryStore();
    HistoryStore(HistoryStore&&) noexcept;
    HistoryStore& operator=(HistoryStore&&) noexcept;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Keeps each well-formed row of one read, in one transaction: a period
    // already held is left as it is, and reported when its numbers differ.
    DbResult<Recorded> Record(LotteryKind kind, std::span<const std::vector<std::string>> rows);

    // The newest `count` draws (all of them when absent), newest first.
    DbResult<std::vector<HistoryDraw>> Newest(LotteryKind kind, std::optional<std::int64_t> count = std::nullopt);
    // Every draw of the lottery, in period order.
    DbResult<std::vector<HistoryDraw>> InPeriodOrder(LotteryKind kind);

    // A forecast line a kill log received; it stays open until closed.
    DbStatus RecordForecast(LotteryKind kind, std::string_view line, std::string_view madeAt);
    // Closes the lottery's newest open forecast, if there is one.
    DbStatus CloseForecast(LotteryKind kind, ForecastOutcome outcome);
    // Queues the steps of one analysis, to be kept in order and in one
    // transaction by the store's writer thread: an analysis never waits on
    // the disk. The calls on forecasts wait until the queue is kept.
    void QueueForecasts(LotteryKind kind, std::vector<ForecastStep> steps);
    // Keeps the queued steps now and returns once they are kept (or failed),
    // for another connection to find them.
    void KeepQueuedForecasts();
    // The queued steps that could not be kept since the last call.
    std::vector<ForecastFailure> TakeForecastFailures();
    // The newest `count` forecasts of the lottery, newest first.
    DbResult<std::vector<ForecastEntry>> NewestForecasts(LotteryKind kind, std::int64_t count);
    // The counts the file keeps as forecasts close: a few rows, however long
    // the history.
    DbResult<OutcomeCounts> CountOutcomes(LotteryKind kind);
    // Every forecast of the lottery walked in the order made.
    DbResult<ForecastTotals> Totals(LotteryKind kind);

private:
    // The connection, its statements and its writer thread, in one place
    // that stays put while the store moves.
    struct Connection;
    class ForecastWriter;

    explicit HistoryStore(std::unique_ptr<Connection> connection);
    static DbResult<HistoryStore> Prepare(Database db);
    // Runs a bound query on the draws; the caller holds the connection's lock.
    DbResult<std::vector<HistoryDraw>> Draws(LotteryKind kind, Statement& query);

    // Stores the draws not stored yet and tells the changed ones, inside the
    // read's transaction.
    DbStatus StoreNew(LotteryKind kind, const std::vector<HistoryDraw>& draws, Recorded& recorded);
    void Remember(LotteryKind kind, const std::vector<HistoryDraw>& draws, const Recorded& recorded);

    std::unique_ptr<Connection> m_connection;
    // The newest draws each lottery's reads have met in the store, by period:
    // a read mostly lists draws stored already, and those need no query.
    std::array<std::map<PeriodKey, std::array<std::uint8_t, 10>>, 6> m_known;
    std::filesystem::path m_file;
};

} // namespace yanchuan
