#pragma once

#include "base/lottery.h"
#include "history/ledger.h"
#include "history/sqlite.h"
#include "model/draw_rules.h"

#include <cstdint>
#include <filesystem>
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
    // The counted forecasts the read's new draws judged.
    std::vector<Judgement> judged;
};

// The draw history of the six lotteries and the ledger of the forecasts made
// on them, in one SQLite file. Every call runs in one transaction on the
// caller's thread and connection; one that fails returns its error and leaves
// the file as it was, and the next call tries again, so a caller that shows
// the error can go on without the history.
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

    ~HistoryStore();
    HistoryStore(HistoryStore&&) noexcept;
    HistoryStore& operator=(HistoryStore&&) noexcept;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Keeps the draws of one read or one piece of an import: a period already
    // held is left as it is, and reported when its numbers differ. The open
    // forecasts that target a draw stored now are judged.
    DbResult<Recorded> Record(LotteryKind kind, std::span<const HistoryDraw> draws);

    // The newest `count` draws (all of them when absent), newest first.
    DbResult<std::vector<HistoryDraw>> Newest(LotteryKind kind, std::optional<std::int64_t> count = std::nullopt);
    // Every draw of the lottery, in period order.
    DbResult<std::vector<HistoryDraw>> InPeriodOrder(LotteryKind kind);

    // Keeps a forecast a forecaster made: late when its (first) target's draw
    // is stored already, a repeat when an earlier forecast named that target,
    // counted otherwise and judged at once as far as its draws are stored.
    DbResult<LedgerForecast> RecordForecast(LotteryKind kind, const NewForecast& forecast);
    // The newest `count` forecasts (all of them when absent), newest first.
    DbResult<std::vector<LedgerForecast>> NewestForecasts(
        LotteryKind kind, std::optional<std::int64_t> count = std::nullopt);
    // The record of every forecast of the lottery, walked in the order made.
    DbResult<LedgerTally> Tally(LotteryKind kind);
    // The same without the longest failed run, from the counts the file keeps
    // as forecasts are made and judged: a few rows, however long the history.
    DbResult<LedgerTally> Counts(LotteryKind kind);

private:
    // The connection and its statements, in one place that stays put while
    // the store moves.
    struct Connection;

    explicit HistoryStore(std::unique_ptr<Connection> connection);
    static DbResult<HistoryStore> Prepare(Database db);
    DbResult<std::vector<HistoryDraw>> Draws(LotteryKind kind, Statement& query);

    // Stores the draws not stored yet and tells the changed ones, inside the
    // read's transaction.
    DbStatus StoreNew(LotteryKind kind, std::span<const HistoryDraw> draws, Recorded& recorded);
    // Judges the open counted forecasts that target a period just stored.
    DbStatus JudgeOpen(LotteryKind kind, PeriodKey stored, std::vector<Judgement>& judged);

    std::unique_ptr<Connection> m_connection;
    std::filesystem::path m_file;
};

} // namespace yanchuan
