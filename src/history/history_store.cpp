#include "history/history_store.h"

#include "history/statistics.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace yanchuan {

namespace {

// A recording must never hold a read up for long: a file held by another
// writer longer than this fails the call as busy, and the next call tries again.
constexpr int kBusyMilliseconds = 100;

// How long queued forecasts wait for more before they are kept: what a kill
// can lose of them, and what spares a burst of analyses a commit each.
constexpr std::chrono::milliseconds kGatherFor {100};

// Step i takes the schema from version i to version i + 1, in one transaction,
// and sets the version it reaches. A new version appends a step.
//
// Version 1. A draw is its lottery's code and period key (together the key of
// a table without row ids, so each draw is stored once and read in period
// order), its numbers packed as decimal digits (a Pk10 place of 10 as 0), and
// the kept column as GBK bytes. Forecasts keep the order they were made in;
// one index reads a lottery's outcomes in that order, a partial one finds its
// open forecast.
//
// Version 2. Each lottery's closed forecasts counted by outcome, counted on by
// a trigger as a forecast closes, so that a start-up reads a few counts rather
// than every forecast of the years before.
constexpr std::array<const char*, 2> kMigrations = {
    R"sql(
        CREATE TABLE draws (
            kind INTEGER NOT NULL,
            period INTEGER NOT NULL,
            numbers INTEGER NOT NULL,
            kept BLOB,
            PRIMARY KEY (kind, period)
        ) WITHOUT ROWID;
        CREATE TABLE forecasts (
            id INTEGER PRIMARY KEY,
            kind INTEGER NOT NULL,
            made TEXT NOT NULL,
            line BLOB NOT NULL,
            outcome INTEGER NOT NULL DEFAULT 0
        );
        CREATE INDEX forecasts_in_order ON forecasts (kind, id, outcome);
        CREATE INDEX open_forecasts ON forecasts (kind) WHERE outcome = 0;
        PRAGMA user_version = 1;
    )sql",
    R"sql(
        CREATE TABLE forecast_counts (
            kind INTEGER NOT NULL,
            outcome INTEGER NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (kind, outcome)
        ) WITHOUT ROWID;
        INSERT INTO forecast_counts (kind, outcome, count)
            SELECT kind, outcome, count(*) FROM forecasts WHERE outcome <> 0 GROUP BY kind, outcome;
        CREATE TRIGGER count_closed_forecast AFTER UPDATE OF outcome ON forecasts
        WHEN old.outcome = 0 AND new.outcome <> 0
        BEGIN
            INSERT INTO forecast_counts (kind, outcome, count) VALUES (new.kind, new.outcome, 1)
                ON CONFLICT (kind, outcome) DO UPDATE SET count = count + 1;
        END;
        PRAGMA user_version = 2;
    )sql",
};

constexpr std::int64_t kSchemaVersion = static_cast<std::int64_t>(kMigrations.size());

// The codes the file stores for the lotteries, fixed for good whatever the
// order of LotteryKind becomes.
constexpr std::array<std::pair<LotteryKind, std::int64_t>, 6> kKindCodes = {{
    {LotteryKind::Pk10, 1},
    {LotteryKind::Chongqing, 2},
    {LotteryKind::VietFive, 3},
    {LotteryKind::IndoFive, 4},
    {LotteryKind::VietOne, 5},
    {LotteryKind::IndoOne, 6},
}};

std::int64_t CodeOf(LotteryKind kind)
{
    for (const auto& [k, code] : kKindCodes) {
        if (k == kind) {
            return code;
        }
    }
    return 0;
}

// The numbers as decimal digits, first number first; a Pk10 place of 10 as 0.
std::int64_t PackNumbers(const HistoryDraw& draw)
{
    std::int64_t packed = 0;
    for (const std::uint8_t number : draw.numbers) {
        packed = packed * 10 + number % 10;
    }
    return packed;
}

void UnpackNumbers(std::int64_t packed, bool pk10, HistoryDraw& draw)
{
    for (std::size_t i = draw.numbers.size(); i-- > 0; packed /= 10) {
        const auto digit = static_cast<std::uint8_t>(packed % 10);
        draw.numbers[i] = pk10 && digit == 0 ? 10 : digit;
    }
}

// The five digit lotteries leave the last five places 0: packed, their
// numbers end in five zeros, which the file need not hold.
constexpr std::int64_t kUnusedPlaces = 100000;

std::int64_t StoredNumbers(LotteryKind kind, const HistoryDraw& draw)
{
    const std::int64_t packed = PackNumbers(draw);
    return kind == LotteryKind::Pk10 ? packed : packed / kUnusedPlaces;
}

HistoryDraw DrawFrom(LotteryKind kind, std::int64_t key, std::int64_t numbers, std::string_view kept)
{
    HistoryDraw draw;
    draw.key = key;
    const bool pk10 = kind == LotteryKind::Pk10;
    UnpackNumbers(pk10 ? numbers : numbers * kUnusedPlaces, pk10, draw);
    draw.kept = kept;
    return draw;
}

DbError Because(std::string_view what, const DbError& error)
{
    return DbError {std::string(what) + ": " + error.message};
}

DbResult<std::int64_t> SchemaVersion(Database& db)
{
    DbResult<Statement> query = db.Prepare("PRAGMA user_version");
    if (!query.Ok()) {
        return query.Error();
    }
    Statement& statement = query.Value();
    if (!statement.Step()) {
        return statement.Error().value_or(DbError {"no schema version"});
    }
    const std::int64_t version = statement.Int(0);
    statement.Reset();
    return version;
}

// Reads the schema, which a file of anything but a database fails at once,
// sets the connection up and brings the schema up to this version. A file of a
// newer version is refused before anything is written to it, its journal mode
// included, so that the version that made it finds it as it left it.
DbStatus SetUp(Database& db)
{
    if (const DbStatus error = db.Execute("SELECT count(*) FROM sqlite_schema")) {
        return error;
    }
    DbResult<std::int64_t> version = SchemaVersion(db);
    if (!version.Ok()) {
        return version.Error();
    }
    if (version.Value() > kSchemaVersion) {
        return DbError {"written by a newer version of yanchuan (schema " + std::to_string(version.Value()) + ")"};
    }
    // WAL lets a reader and the writer go on side by side, and with NORMAL it
    // syncs at checkpoints only, while a killed process still cannot corrupt it.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        if (const DbStatus error = db.Execute(sql)) {
            return error;
        }
    }
    if (version.Value() == kSchemaVersion) {
        return std::nullopt;
    }
    Transaction transaction(db);
    if (transaction.BeginError()) {
        return transaction.BeginError();
    }
    // Read again under the write lock: another process may have migrated meanwhile.
    version = SchemaVersion(db);
    if (!version.Ok()) {
        return version.Error();
    }
    for (auto step = static_cast<std::size_t>(version.Value()); step < kMigrations.size(); ++step) {
        if (const DbStatus error = db.Execute(kMigrations[step])) {
            return error;
        }
    }
    return transaction.Commit();
}

struct Statements {
    Statement findDraw;
    Statement insertDraw;
    Statement newest;
    Statement inOrder;
    Statement insertForecast;
    Statement closeForecast;
    Statement newestForecasts;
    Statement outcomes;
    Statement outcomeCounts;
};

DbStatus RecordForecastWith(Statements& statements, std::int64_t code, std::string_view line, std::string_view madeAt)
{
    if (const DbStatus error = statements.insertForecast.Bind(1, code).Bind(2, madeAt).Bind(3, line).Run()) {
        return Because("cannot record the forecast", *error);
    }
    return std::nullopt;
}

DbStatus CloseForecastWith(Statements& statements, std::int64_t code, ForecastOutcome outcome)
{
    Statement& close = statements.closeForecast;
    if (const DbStatus error = close.Bind(1, code).Bind(2, static_cast<std::int64_t>(outcome)).Run()) {
        return Because("cannot close the forecast", *error);
    }
    return std::nullopt;
}

} // namespace

struct HistoryStore::Connection {
    Connection(Database database, Statements prepared)
        : db(std::move(database))
        , statements(std::move(prepared))
    { }

    // Held by whichever thread uses the connection: the store's or the writer's.
    std::mutex lock;
    Database db;
    Statements statements;
    // Made with the first queued forecast; declared last, so that it has kept
    // its queue before the connection closes.
    std::unique_ptr<ForecastWriter> writer;
};

// Keeps queued forecast steps on a thread of its own. Once a step is queued it
// lets more gather for a moment, then keeps all of them in one transaction, so
// that a burst of analyses costs one commit. A batch that fails is told to the
// store's thread and dropped: the next batch tries again, as a failed call would.
class HistoryStore::ForecastWriter final {
public:
    explicit ForecastWriter(Connection& connection)
        : m_connection(connection)
        , m_thread([this] { Run(); })
    { }

    ~ForecastWriter()
    {
        {
            const std::scoped_lock guard(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    ForecastWriter(const ForecastWriter&) = delete;
    ForecastWriter& operator=(const ForecastWriter&) = delete;

    void Queue(LotteryKind kind, std::vector<ForecastStep> steps)
    {
        bool first = false;
        {
            const std::scoped_lock guard(m_lock);
            first = m_queue.empty();
            m_queue.push_back({kind, std::move(steps)});
        }
        // Steps queued while others gather need not wake the writer.
        if (first) {
            m_changed.notify_all();
        }
    }

    void AwaitKept()
    {
        std::unique_lock guard(m_lock);
        m_awaited = true;
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_queue.empty() && !m_writing; });
        m_awaited = false;
    }

    std::vector<ForecastFailure> TakeFailures()
    {
        const std::scoped_lock guard(m_lock);
        return std::exchange(m_failures, {});
    }

private:
    struct Queued {
        LotteryKind kind;
        std::vector<ForecastStep> steps;
    };

    void Run()
    {
        std::unique_lock guard(m_lock);
        while (true) {
            m_changed.wait(guard, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty()) {
                return;
            }
            m_changed.wait_for(guard, kGatherFor, [this] { return m_stopping || m_awaited; });
            const std::vector<Queued> batch = std::exchange(m_queue, {});
            m_writing = true;
            guard.unlock();
            const DbStatus error = Keep(batch);
            guard.lock();
            m_writing = false;
            if (error) {
                Fail(batch, *error);
            }
            m_changed.notify_all();
        }
    }

    DbStatus Keep(const std::vector<Queued>& batch)
    {
        const std::scoped_lock guard(m_connection.lock);
        Transaction transaction(m_connection.db);
        if (transaction.BeginError()) {
            return transaction.BeginError();
        }
        for (const auto& [kind, steps] : batch) {
            for (const ForecastStep& step : steps) {
                Statements& statements = m_connection.statements;
                if (DbStatus error = step.close
                        ? CloseForecastWith(statements, CodeOf(kind), *step.close)
                        : RecordForecastWith(statements, CodeOf(kind), step.line, step.madeAt)) {
                    return error;
                }
            }
        }
        return transaction.Commit();
    }

    // Each lottery of a failed batch is told once, with all it lost.
    void Fail(const std::vector<Queued>& batch, const DbError& error)
    {
        for (const Queued& queued : batch) {
            auto failure = std::ranges::find(m_failures, queued.kind, &ForecastFailure::kind);
            if (failure == m_failures.end()) {
                failure = m_failures.insert(failure, {queued.kind, error});
            }
            for (const ForecastStep& step : queued.steps) {
                ++(step.close ? failure->closed : failure->made);
            }
        }
    }

    Connection& m_connection;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Queued> m_queue;
    bool m_writing = false;
    bool m_awaited = false; // a call on the forecasts waits for the queue
    bool m_stopping = false;
    std::vector<ForecastFailure> m_failures;
    // Last, so that it starts once the rest is made.
    std::thread m_thread;
};

HistoryStore::HistoryStore(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{ }

HistoryStore::~HistoryStore() = default;
HistoryStore::HistoryStore(HistoryStore&&) noexcept = default;
HistoryStore& HistoryStore::operator=(HistoryStore&&) noexcept = default;

std::int64_t* OutcomeCounts::CountOf(ForecastOutcome outcome)
{
    switch (outcome) {
    case ForecastOutcome::Held:
        return &held;
    case ForecastOutcome::Failed:
        return &failed;
    case ForecastOutcome::NotJudged:
        return &notJudged;
    case ForecastOutcome::Open:
        break;
    }
    return nullptr;
}

std::string DescribeChange(const DrawChange& change)
{
    return std::string("history: ")
        .append(KindName(change.kind))
        .append(" ")
        .append(PeriodText(change.kind, change.read.key))
        .append(" changed from ")
        .append(NumbersText(change.kind, change.stored))
        .append(" to ")
        .append(NumbersText(change.kind, change.read));
}

DbResult<HistoryStore> HistoryStore::Open(const std::filesystem::path& file)
{
    const std::string name = file.string();
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (error) {
        return DbError {"cannot create the folder of the history " + name + ": " + error.message()};
    }
    DbResult<Database> db = Database::Open(name, kBusyMilliseconds);
    if (!db.Ok()) {
        return Because("cannot open the history " + name, db.Error());
    }
    if (const DbStatus problem = SetUp(db.Value())) {
        return Because("cannot use the history " + name, *problem);
    }
    DbResult<HistoryStore> store = Prepare(std::move(db.Value()));
    if (store.Ok()) {
        store.Value().m_file = file;
    }
    return store;
}

DbResult<HistoryStore> HistoryStore::OpenInMemory()
{
    DbResult<Database> db = Database::Open(":memory:", kBusyMilliseconds);
    if (!db.Ok()) {
        return Because("cannot open a history in memory", db.Error());
    }
    if (const DbStatus problem = SetUp(db.Value())) {
        return Because("cannot make a history in memory", *problem);
    }
    return Prepare(std::move(db.Value()));
}

DbResult<HistoryStore> HistoryStore::Prepare(Database db)
{
    Statements statements;
    const std::array<std::pair<Statement*, std::string_view>, 9> sql = {{
        {&statements.findDraw, "SELECT numbers, kept FROM draws WHERE kind = ?1 AND period = ?2"},
        {&statements.insertDraw, "INSERT INTO draws (kind, period, numbers, kept) VALUES (?1, ?2, ?3, ?4)"},
        {&statements.newest, "SELECT period, numbers, kept FROM draws WHERE kind = ?1 ORDER BY period DESC LIMIT ?2"},
        {&statements.inOrder, "SELECT period, numbers, kept FROM draws WHERE kind = ?1 ORDER BY period"},
        {&statements.insertForecast, "INSERT INTO forecasts (kind, made, line) VALUES (?1, ?2, ?3)"},
        {&statements.closeForecast,
            "UPDATE forecasts SET outcome = ?2 WHERE id = "
            "(SELECT max(id) FROM forecasts WHERE kind = ?1 AND outcome = 0)"},
        {&statements.newestForecasts,
            "SELECT line, made, outcome FROM forecasts WHERE kind = ?1 ORDER BY id DESC LIMIT ?2"},
        {&statements.outcomes, "SELECT outcome FROM forecasts WHERE kind = ?1 ORDER BY id"},
        {&statements.outcomeCounts, "SELECT outcome, count FROM forecast_counts WHERE kind = ?1"},
    }};
    for (const auto& [statement, text] : sql) {
        DbResult<Statement> prepared = db.Prepare(text);
        if (!prepared.Ok()) {
            return Because("cannot use the history", prepared.Error());
        }
        *statement = std::move(prepared.Value());
    }
    return HistoryStore(std::make_unique<Connection>(std::move(db), std::move(statements)));
}

namespace {

// A stored draw that a read shows with other numbers. A page may list one draw
// on several rows; its change is told once.
void TellChange(Recorded& recorded, LotteryKind kind, HistoryDraw stored, const HistoryDraw& read)
{
    const bool told = std::ranges::any_of(recorded.changes,
        [&](const DrawChange& change) { return change.read.key == read.key && change.read.numbers == read.numbers; });
    if (stored.numbers != read.numbers && !told) {
        recorded.changes.push_back(DrawChange {kind, std::move(stored), read});
    }
}

std::vector<HistoryDraw> WellFormedDraws(LotteryKind kind, std::span<const std::vector<std::string>> rows)
{
    std::vector<HistoryDraw> draws;
    for (const std::vector<std::string>& row : rows) {
        RowCheck check = CheckDrawRow(kind, row);
        if (check.WellFormed()) {
            draws.push_back(std::move(check.draw));
        }
    }
    return draws;
}

} // namespace

DbResult<Recorded> HistoryStore::Record(LotteryKind kind, std::span<const std::vector<std::string>> rows)
{
    std::vector<HistoryDraw> draws = WellFormedDraws(kind, rows);
    Recorded recorded;
    auto& known = m_known[IndexOf(kind)];
    std::erase_if(draws, [&](const HistoryDraw& draw) {
        const auto found = known.find(draw.key);
        if (found == known.end()) {
            return false;
        }
        HistoryDraw stored = draw;
        stored.numbers = found->second;
        TellChange(recorded, kind, std::move(stored), draw);
        return true;
    });
    if (draws.empty()) {
        return recorded;
    }
    const std::scoped_lock guard(m_connection->lock);
    Transaction transaction(m_connection->db);
    if (transaction.BeginError()) {
        return Because("cannot record the read", *transaction.BeginError());
    }
    if (const DbStatus error = StoreNew(kind, draws, recorded)) {
        return Because("cannot record the read", *error);
    }
    if (const DbStatus error = transaction.Commit()) {
        return Because("cannot record the read", *error);
    }
    Remember(kind, draws, recorded);
    return recorded;
}

DbStatus HistoryStore::StoreNew(LotteryKind kind, const std::vector<HistoryDraw>& draws, Recorded& recorded)
{
    const std::int64_t code = CodeOf(kind);
    for (const HistoryDraw& draw : draws) {
        Statement& find = m_connection->statements.findDraw;
        find.Bind(1, code).Bind(2, draw.key);
        if (find.Step()) {
            HistoryDraw stored = DrawFrom(kind, draw.key, find.Int(0), find.Bytes(1));
            find.Reset();
            TellChange(recorded, kind, std::move(stored), draw);
            continue;
        }
        if (find.Error()) {
            return find.Error();
        }
        Statement& insert = m_connection->statements.insertDraw;
        insert.Bind(1, code).Bind(2, draw.key).Bind(3, StoredNumbers(kind, draw)).Bind(4, draw.kept);
        if (DbStatus error = insert.Run()) {
            return error;
        }
        ++recorded.added;
    }
    return std::nullopt;
}

void HistoryStore::Remember(LotteryKind kind, const std::vector<HistoryDraw>& draws, const Recorded& recorded)
{
    // What the store now holds for these periods: the draws first stored, or
    // the ones a read contradicted.
    auto& known = m_known[IndexOf(kind)];
    for (const HistoryDraw& draw : draws) {
        known.emplace(draw.key, draw.numbers);
    }
    for (const DrawChange& change : recorded.changes) {
        known.insert_or_assign(change.stored.key, change.stored.numbers);
    }
    constexpr std::size_t kKnownPerLottery = 64;
    while (known.size() > kKnownPerLottery) {
        known.erase(known.begin());
    }
}

DbResult<std::vector<HistoryDraw>> HistoryStore::Draws(LotteryKind kind, Statement& query)
{
    std::vector<HistoryDraw> draws;
    while (query.Step()) {
        draws.push_back(DrawFrom(kind, query.Int(0), query.Int(1), query.Bytes(2)));
    }
    if (query.Error()) {
        return Because("cannot read the history", *query.Error());
    }
    return draws;
}

DbResult<std::vector<HistoryDraw>> HistoryStore::Newest(LotteryKind kind, std::optional<std::int64_t> count)
{
    const std::scoped_lock guard(m_connection->lock);
    // A negative limit is no limit.
    return Draws(kind, m_connection->statements.newest.Bind(1, CodeOf(kind)).Bind(2, count.value_or(-1)));
}

DbResult<std::vector<HistoryDraw>> HistoryStore::InPeriodOrder(LotteryKind kind)
{
    const std::scoped_lock guard(m_connection->lock);
    return Draws(kind, m_connection->statements.inOrder.Bind(1, CodeOf(kind)));
}

void HistoryStore::KeepQueuedForecasts()
{
    if (m_connection->writer) {
        m_connection->writer->AwaitKept();
    }
}

DbStatus HistoryStore::RecordForecast(LotteryKind kind, std::string_view line, std::string_view madeAt)
{
    KeepQueuedForecasts();
    const std::scoped_lock guard(m_connection->lock);
    return RecordForecastWith(m_connection->statements, CodeOf(kind), line, madeAt);
}

DbStatus HistoryStore::CloseForecast(LotteryKind kind, ForecastOutcome outcome)
{
    KeepQueuedForecasts();
    const std::scoped_lock guard(m_connection->lock);
    return CloseForecastWith(m_connection->statements, CodeOf(kind), outcome);
}

void HistoryStore::QueueForecasts(LotteryKind kind, std::vector<ForecastStep> steps)
{
    if (!m_connection->writer) {
        m_connection->writer = std::make_unique<ForecastWriter>(*m_connection);
    }
    m_connection->writer->Queue(kind, std::move(steps));
}

std::vector<ForecastFailure> HistoryStore::TakeForecastFailures()
{
    return m_connection->writer ? m_connection->writer->TakeFailures() : std::vector<ForecastFailure> {};
}

DbResult<std::vector<ForecastEntry>> HistoryStore::NewestForecasts(LotteryKind kind, std::int64_t count)
{
    KeepQueuedForecasts();
    const std::scoped_lock guard(m_connection->lock);
    Statement& query = m_connection->statements.newestForecasts.Bind(1, CodeOf(kind)).Bind(2, count);
    std::vector<ForecastEntry> entries;
    while (query.Step()) {
        entries.push_back(ForecastEntry {
            std::string(query.Bytes(0)), std::string(query.Bytes(1)), static_cast<ForecastOutcome>(query.Int(2))});
    }
    if (query.Error()) {
        return Because("cannot read the forecasts", *query.Error());
    }
    return entries;
}

DbResult<OutcomeCounts> HistoryStore::CountOutcomes(LotteryKind kind)
{
    KeepQueuedForecasts();
    const std::scoped_lock guard(m_connection->lock);
    Statement& query = m_connection->statements.outcomeCounts.Bind(1, CodeOf(kind));
    OutcomeCounts counts;
    while (query.Step()) {
        if (std::int64_t* count = counts.CountOf(static_cast<ForecastOutcome>(query.Int(0)))) {
            *count = query.Int(1);
        }
    }
    if (query.Error()) {
        return Because("cannot count the forecasts", *query.Error());
    }
    return counts;
}

DbResult<ForecastTotals> HistoryStore::Totals(LotteryKind kind)
{
    KeepQueuedForecasts();
    const std::scoped_lock guard(m_connection->lock);
    Statement& query = m_connection->statements.outcomes.Bind(1, CodeOf(kind));
    ForecastTotals totals;
    FailedRuns runs;
    while (query.Step()) {
        const auto outcome = static_cast<ForecastOutcome>(query.Int(0));
        if (std::int64_t* count = totals.CountOf(outcome)) {
            ++*count;
        }
        if (outcome == ForecastOutcome::Held || outcome == ForecastOutcome::Failed) {
            runs.Add(outcome == ForecastOutcome::Held);
        }
    }
    if (query.Error()) {
        return Because("cannot read the forecasts", *query.Error());
    }
    totals.longestFailedRun = runs.Longest();
    return totals;
}

} // namespace yanchuan
