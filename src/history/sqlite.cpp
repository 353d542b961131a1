/*
 * Wraps SQLite's C API so that every failure comes back as a value. A Statement keeps the first
 * failed bind of a use and reports it at the next Step instead of running. After it finishes or
 * fails, Step resets the statement so it can be bound again. Database::Open opens the file, sets
 * the busy wait, and prepares the BEGIN IMMEDIATE, COMMIT and ROLLBACK statements that Begin,
 * Commit and Rollback run.
 */
#include "history/sqlite.h"

#include <sqlite3.h>

namespace yanchuan {

namespace {

// A null handle means SQLite could not allocate the connection, so there is no connection to ask
// for a message.
DbError ErrorOf(sqlite3* db) { return DbError {db != nullptr ? sqlite3_errmsg(db) : "out of memory"}; }

} // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Statement& Statement::Bind(int index, std::int64_t value)
{
    // A failed bind is only recorded, so the calls can still be chained; Step reports it.
    Bound(sqlite3_bind_int64(m_statement.get(), index, value));
    return *this;
}

Statement& Statement::Bind(int index, std::string_view bytes)
{
    // A zero-length blob rather than NULL, so that an empty text reads back empty.
    Bound(sqlite3_bind_blob64(
        m_statement.get(), index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

void Statement::Bound(int code)
{
    // Only the first failure of a use is kept; later ones do not overwrite it.
    if (code != SQLITE_OK && m_bindCode == SQLITE_OK) {
        m_bindCode = code;
    }
}

bool Statement::Step()
{
    // A value that could not be bound fails the use rather than running it with NULL.
    if (m_bindCode != SQLITE_OK) {
        m_error = DbError {sqlite3_errstr(m_bindCode)};
        // The code is cleared so the next use starts clean.
        m_bindCode = SQLITE_OK;
        sqlite3_reset(m_statement.get());
        return false;
    }
    const int code = sqlite3_step(m_statement.get());
    if (code == SQLITE_ROW) {
        return true;
    }
    // Finishing without error clears the error left by an earlier use.
    m_error.reset();
    if (code != SQLITE_DONE) {
        m_error = ErrorOf(sqlite3_db_handle(m_statement.get()));
    }
    // Reset does not clear bindings, so each use binds every parameter again.
    sqlite3_reset(m_statement.get());
    return false;
}

DbStatus Statement::Run()
{
    // Any rows are discarded; the loop ends on done or on an error.
    while (Step()) { }
    return m_error;
}

void Statement::Reset() { sqlite3_reset(m_statement.get()); }

// Columns count from 0, unlike bind parameters.
std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(m_statement.get(), column); }

std::string_view Statement::Bytes(int column) const
{
    const void* bytes = sqlite3_column_blob(m_statement.get(), column);
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    // A NULL column has no pointer and reads as empty. The view lasts only until the next Step or
    // Reset.
    return bytes != nullptr ? std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                            : std::string_view();
}

void Database::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

DbResult<Database> Database::Open(const std::string& file, int busyMilliseconds)
{
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(
        file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is owned before the code is checked, so a handle left by a failed open is still
    // closed.
    Database db(handle);
    if (code != SQLITE_OK) {
        return ErrorOf(handle);
    }
    sqlite3_busy_timeout(handle, busyMilliseconds);
    // The three transaction statements are prepared once here and reused by every transaction.
    for (auto [statement, sql] : {std::pair {&db.m_begin, "BEGIN IMMEDIATE"}, std::pair {&db.m_commit, "COMMIT"},
             std::pair {&db.m_rollback, "ROLLBACK"}}) {
        DbResult<Statement> prepared = db.Prepare(sql);
        if (!prepared.Ok()) {
            return prepared.Error();
        }
        *statement = std::move(prepared.Value());
    }
    return db;
}

DbStatus Database::Execute(const char* sql)
{
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return ErrorOf(m_db.get());
    }
    return std::nullopt;
}

DbResult<Statement> Database::Prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is prepared; any rest is ignored.
    if (sqlite3_prepare_v3(
            m_db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        return ErrorOf(m_db.get());
    }
    return Statement(statement);
}

DbStatus Database::Begin() { return m_begin.Run(); }

DbStatus Database::Commit() { return m_commit.Run(); }

void Database::Rollback()
{
    // An I/O error or a full disk may have rolled the transaction back already.
    if (sqlite3_get_autocommit(m_db.get()) == 0) {
        m_rollback.Run();
    }
}

} // namespace yanchuan
