#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C API for the history: one connection, statements
// prepared once and reused, every value bound, every failure a value.
namespace yanchuan {

// What went wrong in a database call, as a message the caller can show.
struct DbError {
    std::string message;
};

// The answer of a database call: a value, or the error that kept it from being made.
template <typename T> class DbResult final {
public:
    DbResult(T value)
        : m_value(std::move(value))
    { }
    DbResult(DbError error)
        : m_error(std::move(error))
    { }

    bool Ok() const { return m_value.has_value(); }
    T& Value() & { return *m_value; }
    const T& Value() const& { return *m_value; }
    // By value from a temporary, so that a loop over a call's Value() is safe.
    T Value() && { return std::move(*m_value); }
    const DbError& Error() const { return m_error; }

private:
    std::optional<T> m_value;
    DbError m_error;
};

// Nothing when the call succeeded.
using DbStatus = std::optional<DbError>;

// One prepared statement, finalized when the object goes. Each use binds all
// of its parameters, then steps it until Step says there are no more rows (or
// calls Reset), which makes it ready for the next use.
class Statement final {
public:
    Statement() = default;
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1. Texts are bound as blobs, since the history's
    // texts are GBK bytes that SQLite must not take for UTF-8.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view bytes);

    // True while it stands on a row; false once done (or on an error, which
    // Error then tells), and it is reset either way.
    bool Step();
    // Steps a statement that returns no rows.
    DbStatus Run();
    void Reset();
    // The error of the last Step, if it failed.
    const DbStatus& Error() const { return m_error; }

    std::int64_t Int(int column) const;
    std::string_view Bytes(int column) const;

private:
    friend class Database;
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    explicit Statement(sqlite3_stmt* statement)
        : m_statement(statement)
    { }
    void Bound(int code);

    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
    int m_bindCode = 0; // the first failed bind's code since the last step
    DbStatus m_error;
};

// One connection, closed when the object goes, with its write transaction's
// three statements prepared once.
class Database final {
public:
    // Opens or creates the file (":memory:" for a database of its own in
    // memory). A writer that holds the file makes the calls wait at most
    // busyMilliseconds, then fail as busy.
    static DbResult<Database> Open(const std::string& file, int busyMilliseconds);

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL text fixed in the code: pragmas and the schema, never values.
    DbStatus Execute(const char* sql);
    DbResult<Statement> Prepare(std::string_view sql);

    // A write transaction: BEGIN IMMEDIATE takes the write lock at once, so a
    // busy file fails at the start rather than halfway through.
    DbStatus Begin();
    DbStatus Commit();
    void Rollback();

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    explicit Database(sqlite3* db)
        : m_db(db)
    { }

    // Declared first so that it goes last, after the statements on it.
    std::unique_ptr<sqlite3, Closer> m_db;
    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
};

// Rolls the write transaction back unless it was committed, so that every
// early return on an error leaves the file as it was.
class Transaction final {
public:
    explicit Transaction(Database& db)
        : m_db(db)
        , m_beginError(db.Begin())
    { }
    ~Transaction()
    {
        if (!m_beginError && !m_committed) {
            m_db.Rollback();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const DbStatus& BeginError() const { return m_beginError; }
    DbStatus Commit()
    {
        DbStatus error = m_db.Commit();
        m_committed = !error;
        return error;
    }

private:
    Database& m_db;
    DbStatus m_beginError;
    bool m_committed = false;
};

} // namespace yanchuan
