#include "history/history_store.h"

#include "history/checkpointer.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>
#include <utility>

namespace yanchuan {

namespace {

// A recording must never hold a read up for long: a file held by another
// writer longer than this fails the call as busy, and the next call tries again.
constexpr int kBusyMilliseconds = 100;

// Step i takes the schema from version i to version i + 1, in one transaction,
// and sets the version it reaches; what SQL cannot do of a step, a function
// does after it, in the same transaction. A new version appends a step.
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
//
// Version 3. The forecast ledger: each forecast keeps the period it was
// computed from, its targets, its value and whether it counts (0), repeats an
// earlier one's target (1), came late (2) or was kept before the ledger and
// names no target (3); its outcome (0 open, 1 held, 2 failed) comes from the
// stored draws of its targets, no longer from the log's marks. The forecasts
// kept before are read from their lines (LedgerFromLines). The counts are
// kept by standing and outcome; one index finds the forecasts that name a
// target, a partial one the open forecasts a second target judges.
struct Migration {
    const char* sql;
    DbStatus (*after)(Database& db);
};

DbStatus LedgerFromLines(Database& db);

constexpr std::array<Migration, 3> kMigrations = {{
    {R"sql(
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
        nullptr},
    {R"sql(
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
        nullptr},
    {R"sql(
        ALTER TABLE forecasts ADD COLUMN from_period INTEGER;
        ALTER TABLE forecasts ADD COLUMN first_target INTEGER;
        ALTER TABLE forecasts ADD COLUMN second_target INTEGER;
        ALTER TABLE forecasts ADD COLUMN value INTEGER;
        ALTER TABLE forecasts ADD COLUMN standing INTEGER NOT NULL DEFAULT 3;
        UPDATE forecasts SET outcome = 0;
        DROP TRIGGER count_closed_forecast;
        DROP TABLE forecast_counts;
        DROP INDEX open_forecasts;
        DROP INDEX forecasts_in_order;
        CREATE INDEX forecasts_in_order ON forecasts (kind, id, standing, outcome);
        CREATE INDEX forecasts_by_target ON forecasts (kind, first_target);
        CREATE INDEX open_by_second_target ON forecasts (kind, second_target) WHERE standing = 0 AND outcome = 0;
        CREATE TABLE ledger_counts (
            kind INTEGER NOT NULL,
            standing INTEGER NOT NULL,
            outcome INTEGER NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (kind, standing, outcome)
        ) WITHOUT ROWID;
        INSERT INTO ledger_counts (kind, standing, outcome, count)
            SELECT kind, 3, 0, count(*) FROM forecasts GROUP BY kind;
        CREATE TRIGGER count_new_forecast AFTER INSERT ON forecasts
        BEGIN
            INSERT INTO ledger_counts (kind, standing, outcome, count) VALUES (new.kind, new.standing, new.outcome, 1)
                ON CONFLICT (kind, standing, outcome) DO UPDATE SET count = count + 1;
        END;
        CREATE TRIGGER count_changed_forecast AFTER UPDATE OF standing, outcome ON forecasts
        BEGIN
            UPDATE ledger_counts SET count = count - 1
                WHERE kind = old.kind AND standing = old.standing AND outcome = old.outcome;
            INSERT INTO ledger_counts (kind, standing, outcome, count) VALUES (new.kind, new.standing, new.outcome, 1)
                ON CONFLICT (kind, standing, outcome) DO UPDATE SET count = count + 1;
        END;
        PRAGMA user_version = 3;
    )sql",
        LedgerFromLines},
}};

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

std::optional<LotteryKind> KindOfCode(std::int64_t code)
{
    for (const auto& [kind, c] : kKindCodes) {
        if (c == code) {
            return kind;
        }
    }
    return std::nullopt;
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
        if (const DbStatus error = db.Execute(kMigrations[step].sql)) {
            return error;
        }
        if (kMigrations[step].after != nullptr) {
            if (const DbStatus error = kMigrations[step].after(db)) {
                return error;
            }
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
    Statement namedBefore;
    Statement openFor;
    Statement judge;
    Statement newestForecasts;
    Statement walk;
    Statement counts;
};

// A stored draw by its period, for the store and for the migration that judges
// the forecasts kept before the ledger.
constexpr std::string_view kFindDraw = "SELECT numbers, kept FROM draws WHERE kind = ?1 AND period = ?2";

// The stored draw of a period, if there is one.
DbResult<std::optional<HistoryDraw>> FindDraw(Statement& find, LotteryKind kind, PeriodKey key)
{
    find.Bind(1, CodeOf(kind)).Bind(2, key);
    if (find.Step()) {
        HistoryDraw draw = DrawFrom(kind, key, find.Int(0), find.Bytes(1));
        find.Reset();
        return std::optional<HistoryDraw>(std::move(draw));
    }
    if (find.Error()) {
        return *find.Error();
    }
    return std::optional<HistoryDraw>();
}

// A forecast's outcome from the stored draws of its targets.
DbResult<Outcome> JudgeFromDraws(Statement& find, LotteryKind kind, std::span<const PeriodKey> targets, Int value)
{
    std::vector<HistoryDraw> stored;
    stored.reserve(targets.size());
    std::vector<const DrawNumbers*> numbers;
    for (const PeriodKey target : targets) {
        DbResult<std::optional<HistoryDraw>> draw = FindDraw(find, kind, target);
        if (!draw.Ok()) {
            return draw.Error();
        }
        numbers.push_back(nullptr);
        if (draw.Value()) {
            stored.push_back(std::move(*draw.Value()));
        }
    }
    // Pointers once `stored` is complete, so that none moves under them.
    std::size_t next = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (next < stored.size() && stored[next].key == targets[i]) {
            numbers[i] = &stored[next++].numbers;
        }
    }
    return Judge(RuleOf(kind), value, numbers);
}

DbStatus SetOutcome(Statement& judge, std::int64_t id, Outcome outcome)
{
    return judge.Bind(1, id).Bind(2, static_cast<std::int64_t>(outcome)).Run();
}

std::vector<PeriodKey> TargetsOf(const Statement& row, int first)
{
    std::vector<PeriodKey> targets;
    for (int column = first; column < first + 2; ++column) {
        if (row.Int(column) != 0) {
            targets.push_back(row.Int(column));
        }
    }
    return targets;
}

// The forecasts kept before the ledger: each line that names its targets is
// read into them, a repeat of an earlier line's target is kept aside, and the
// rest are judged from the stored draws. When each was made against its
// draws is not known, so none is taken for late.
DbStatus LedgerFromLines(Database& db)
{
    struct Kept {
        std::int64_t id;
        std::int64_t code;
        std::string line;
    };
    std::vector<Kept> kept;
    {
        DbResult<Statement> query = db.Prepare("SELECT id, kind, line FROM forecasts WHERE standing = 3 ORDER BY id");
        if (!query.Ok()) {
            return query.Error();
        }
        Statement& lines = query.Value();
        while (lines.Step()) {
            kept.push_back({lines.Int(0), lines.Int(1), std::string(lines.Bytes(2))});
        }
        if (lines.Error()) {
            return lines.Error();
        }
    }
    DbResult<Statement> update = db.Prepare("UPDATE forecasts SET first_target = ?2, second_target = ?3, value = ?4, "
                                            "standing = ?5, outcome = ?6 WHERE id = ?1");
    DbResult<Statement> find = db.Prepare(kFindDraw);
    if (!update.Ok() || !find.Ok()) {
        return update.Ok() ? find.Error() : update.Error();
    }
    std::array<std::set<PeriodKey>, 6> named;
    for (const Kept& line : kept) {
        const std::optional<LotteryKind> kind = KindOfCode(line.code);
        const std::optional<LineForecast> forecast = kind ? ForecastOfLine(*kind, line.line) : std::nullopt;
        if (!forecast) {
            continue;
        }
        const bool repeat = !named[IndexOf(*kind)].insert(forecast->targets.front()).second;
        Outcome outcome = Outcome::Open;
        if (!repeat) {
            DbResult<Outcome> judged = JudgeFromDraws(find.Value(), *kind, forecast->targets, forecast->value);
            if (!judged.Ok()) {
                return judged.Error();
            }
            outcome = judged.Value();
        }
        Statement& set = update.Value();
        set.Bind(1, line.id).Bind(2, forecast->targets.front());
        set.Bind(3, forecast->targets.size() > 1 ? forecast->targets[1] : 0).Bind(4, forecast->value);
        set.Bind(5, static_cast<std::int64_t>(repeat ? Standing::Repeat : Standing::Counted));
        if (const DbStatus error = set.Bind(6, static_cast<std::int64_t>(outcome)).Run()) {
            return error;
        }
    }
    return std::nullopt;
}

} // namespace

struct HistoryStore::Connection {
    Connection(Database database, Statements prepared)
        : db(std::move(database))
        , statements(std::move(prepared))
    { }

    // After each committed write transaction.
    void Written()
    {
        if (checkpointer) {
            checkpointer->Written();
        }
    }

    Database db;
    Statements statements;
    // Declared last, so that it stops before the connection closes (whose
    // close folds in what is left).
    std::unique_ptr<Checkpointer> checkpointer;
};

HistoryStore::HistoryStore(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{ }

HistoryStore::~HistoryStore() = default;
HistoryStore::HistoryStore(HistoryStore&&) noexcept = default;
HistoryStore& HistoryStore::operator=(HistoryStore&&) noexcept = default;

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
    if (!store.Ok()) {
        return store;
    }
    store.Value().m_file = file;
    std::unique_ptr<Checkpointer> checkpointer = Checkpointer::Start(name);
    // Without a connection of its own to checkpoint on, the writer's keeps doing it.
    if (checkpointer && !store.Value().m_connection->db.Execute("PRAGMA wal_autocheckpoint = 0")) {
        store.Value().m_connection->checkpointer = std::move(checkpointer);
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
    const std::array<std::pair<Statement*, std::string_view>, 11> sql = {{
        {&statements.findDraw, kFindDraw},
        {&statements.insertDraw, "INSERT INTO draws (kind, period, numbers, kept) VALUES (?1, ?2, ?3, ?4)"},
        {&statements.newest, "SELECT period, numbers, kept FROM draws WHERE kind = ?1 ORDER BY period DESC LIMIT ?2"},
        {&statements.inOrder, "SELECT period, numbers, kept FROM draws WHERE kind = ?1 ORDER BY period"},
        {&statements.insertForecast,
            "INSERT INTO forecasts (kind, made, line, from_period, first_target, second_target, value, standing, "
            "outcome) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) RETURNING id"},
        {&statements.namedBefore, "SELECT 1 FROM forecasts WHERE kind = ?1 AND first_target = ?2 LIMIT 1"},
        {&statements.openFor,
            "SELECT id, first_target, second_target, value FROM forecasts WHERE kind = ?1 AND standing = 0 AND "
            "outcome = 0 AND (first_target = ?2 OR second_target = ?2)"},
        {&statements.judge, "UPDATE forecasts SET outcome = ?2 WHERE id = ?1"},
        {&statements.newestForecasts,
            "SELECT id, made, from_period, first_target, second_target, value, standing, outcome FROM forecasts "
            "WHERE kind = ?1 ORDER BY id DESC LIMIT ?2"},
        {&statements.walk, "SELECT standing, outcome FROM forecasts WHERE kind = ?1 ORDER BY id"},
        {&statements.counts, "SELECT standing, outcome, count FROM ledger_counts WHERE kind = ?1"},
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

} // namespace

DbResult<Recorded> HistoryStore::Record(LotteryKind kind, std::span<const HistoryDraw> draws)
{
    Recorded recorded;
    if (draws.empty()) {
        return recorded;
    }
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
    m_connection->Written();
    return recorded;
}

DbStatus HistoryStore::StoreNew(LotteryKind kind, std::span<const HistoryDraw> draws, Recorded& recorded)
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
        if (DbStatus error = JudgeOpen(kind, draw.key, recorded.judged)) {
            return error;
        }
    }
    return std::nullopt;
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
    // A negative limit is no limit.
    return Draws(kind, m_connection->statements.newest.Bind(1, CodeOf(kind)).Bind(2, count.value_or(-1)));
}

DbResult<std::vector<HistoryDraw>> HistoryStore::InPeriodOrder(LotteryKind kind)
{
    return Draws(kind, m_connection->statements.inOrder.Bind(1, CodeOf(kind)));
}

DbResult<LedgerForecast> HistoryStore::RecordForecast(LotteryKind kind, const NewForecast& forecast)
{
    const auto failed = [](const DbError& error) { return Because("cannot record the forecast", error); };
    if (forecast.targets.empty() || forecast.targets.size() > 2) {
        return DbError {"cannot record the forecast: it names no target"};
    }
    Statements& statements = m_connection->statements;
    Transaction transaction(m_connection->db);
    if (transaction.BeginError()) {
        return failed(*transaction.BeginError());
    }
    LedgerForecast kept {
        0, forecast.made, forecast.from, forecast.targets, forecast.value, Standing::Counted, Outcome::Open};
    DbResult<std::optional<HistoryDraw>> first = FindDraw(statements.findDraw, kind, forecast.targets.front());
    if (!first.Ok()) {
        return failed(first.Error());
    }
    Statement& named = statements.namedBefore.Bind(1, CodeOf(kind)).Bind(2, forecast.targets.front());
    const bool namedBefore = named.Step();
    named.Reset();
    if (named.Error()) {
        return failed(*named.Error());
    }
    if (first.Value()) {
        kept.standing = Standing::Late;
    } else if (namedBefore) {
        kept.standing = Standing::Repeat;
    } else {
        // A Pk10 forecast's second target may be stored while its first is missing.
        DbResult<Outcome> outcome = JudgeFromDraws(statements.findDraw, kind, forecast.targets, forecast.value);
        if (!outcome.Ok()) {
            return failed(outcome.Error());
        }
        kept.outcome = outcome.Value();
    }
    Statement& insert = statements.insertForecast;
    insert.Bind(1, CodeOf(kind)).Bind(2, forecast.made).Bind(3, forecast.line).Bind(4, forecast.from);
    insert.Bind(5, forecast.targets.front()).Bind(6, forecast.targets.size() > 1 ? forecast.targets[1] : 0);
    insert.Bind(7, forecast.value).Bind(8, static_cast<std::int64_t>(kept.standing));
    insert.Bind(9, static_cast<std::int64_t>(kept.outcome));
    if (!insert.Step()) {
        return failed(insert.Error().value_or(DbError {"no id"}));
    }
    kept.id = insert.Int(0);
    insert.Reset();
    if (const DbStatus error = transaction.Commit()) {
        return failed(*error);
    }
    m_connection->Written();
    return kept;
}

DbStatus HistoryStore::JudgeOpen(LotteryKind kind, PeriodKey stored, std::vector<Judgement>& judged)
{
    Statements& statements = m_connection->statements;
    struct Open {
        std::int64_t id;
        std::vector<PeriodKey> targets;
        Int value;
    };
    std::vector<Open> open;
    Statement& query = statements.openFor.Bind(1, CodeOf(kind)).Bind(2, stored);
    while (query.Step()) {
        open.push_back({query.Int(0), TargetsOf(query, 1), query.Int(3)});
    }
    if (query.Error()) {
        return query.Error();
    }
    for (const Open& forecast : open) {
        DbResult<Outcome> outcome = JudgeFromDraws(statements.findDraw, kind, forecast.targets, forecast.value);
        if (!outcome.Ok()) {
            return outcome.Error();
        }
        if (outcome.Value() == Outcome::Open) {
            continue;
        }
        if (const DbStatus error = SetOutcome(statements.judge, forecast.id, outcome.Value())) {
            return error;
        }
        judged.push_back({forecast.id, outcome.Value()});
    }
    return std::nullopt;
}

DbResult<std::vector<LedgerForecast>> HistoryStore::NewestForecasts(LotteryKind kind, std::optional<std::int64_t> count)
{
    Statement& query = m_connection->statements.newestForecasts.Bind(1, CodeOf(kind)).Bind(2, count.value_or(-1));
    std::vector<LedgerForecast> forecasts;
    while (query.Step()) {
        forecasts.push_back(
            LedgerForecast {query.Int(0), std::string(query.Bytes(1)), query.Int(2), TargetsOf(query, 3), query.Int(5),
                static_cast<Standing>(query.Int(6)), static_cast<Outcome>(query.Int(7))});
    }
    if (query.Error()) {
        return Because("cannot read the forecasts", *query.Error());
    }
    return forecasts;
}

DbResult<LedgerTally> HistoryStore::Tally(LotteryKind kind)
{
    Statement& query = m_connection->statements.walk.Bind(1, CodeOf(kind));
    TallyCounter counter(kind);
    while (query.Step()) {
        counter.Add(static_cast<Standing>(query.Int(0)), static_cast<Outcome>(query.Int(1)));
    }
    if (query.Error()) {
        return Because("cannot read the forecasts", *query.Error());
    }
    return counter.Tally();
}

DbResult<LedgerTally> HistoryStore::Counts(LotteryKind kind)
{
    Statement& query = m_connection->statements.counts.Bind(1, CodeOf(kind));
    LedgerTally tally;
    tally.kind = kind;
    while (query.Step()) {
        const std::int64_t count = query.Int(2);
        switch (static_cast<Standing>(query.Int(0))) {
        case Standing::Repeat:
            tally.repeats += count;
            break;
        case Standing::Late:
            tally.late += count;
            break;
        case Standing::BeforeLedger:
            break;
        case Standing::Counted:
            const auto outcome = static_cast<Outcome>(query.Int(1));
            (outcome == Outcome::Held ? tally.held : outcome == Outcome::Failed ? tally.failed : tally.open) += count;
            break;
        }
    }
    if (query.Error()) {
        return Because("cannot count the forecasts", *query.Error());
    }
    return tally;
}

} // namespace yanchuan
