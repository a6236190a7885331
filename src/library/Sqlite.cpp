/*
 * Wraps SQLite's C interface in two move-only owners: Connection holds a database handle and
 * Statement holds a prepared statement together with the handle it reads error messages from.
 * Every call that can fail reports through an SqlStatus built by StatusOf from the result code. A
 * move nulls the source, so exactly one object finalizes or closes each handle. Open turns on
 * extended result codes, which is why Damaged masks the code down to its primary part.
 */
#include "library/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace lv::library {
namespace {

// With a handle the connection's own last message is used; without one (an open that produced no
// handle) only the generic text for the code is available.
SqlStatus StatusOf(sqlite3* db, int code)
{
    SqlStatus s;
    s.Code = code;
    if (!s.Ok())
        s.Message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return s;
}

} // namespace

bool SqlStatus::Ok() const
{
    // SQLITE_ROW and SQLITE_DONE are normal outcomes of stepping, so they count as success
    // alongside SQLITE_OK.
    return Code == SQLITE_OK || Code == SQLITE_ROW || Code == SQLITE_DONE;
}

bool SqlStatus::Damaged() const
{
    // Extended codes carry the primary code in their low byte; for example, an extended corruption
    // code masks back to SQLITE_CORRUPT.
    const int primary = Code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Connection::~Connection()
{
    Close();
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept
{
    // The self-move guard keeps the handle from being closed before it would be taken over from
    // itself.
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void Connection::Close()
{
    // Statements are finalized by their owners first; close_v2 waits for any left behind.
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<Connection> Connection::Open(const std::string& path, int busyMs, SqlStatus& status)
{
    sqlite3* db = nullptr;
    // With NOMUTEX SQLite does not lock this connection internally, so one thread at a time may
    // use it.
    const int code = sqlite3_open_v2(path.c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    status = StatusOf(db, code);
    if (!status.Ok()) {
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must still be
        // released; close_v2 on a null handle does nothing.
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    return Connection(db);
}

SqlStatus Connection::Exec(std::string_view sql)
{
    // The view is copied because sqlite3_exec needs NUL-terminated text, whereas Prepare passes an
    // explicit length.
    const std::string text(sql);
    return StatusOf(db_, sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr));
}

Statement Connection::Prepare(std::string_view sql, SqlStatus& status)
{
    sqlite3_stmt* stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    status = StatusOf(db_, code);
    if (!status.Ok()) {
        // On failure stmt is normally null and finalizing null is harmless; an invalid Statement
        // is returned, which callers test with Valid.
        sqlite3_finalize(stmt);
        return {};
    }
    return Statement(db_, stmt);
}

std::optional<std::int64_t> Connection::QueryInt(std::string_view sql, SqlStatus& status)
{
    Statement st = Prepare(sql, status);
    // No row gives nullopt both for an empty result (status Ok with DONE) and for an error (status
    // not Ok).
    if (!st.Valid() || !st.Step(status))
        return std::nullopt;
    return st.ColumnInt(0);
}

std::optional<std::string> Connection::QueryText(std::string_view sql, SqlStatus& status)
{
    Statement st = Prepare(sql, status);
    if (!st.Valid() || !st.Step(status))
        return std::nullopt;
    return st.ColumnBytes(0);
}

std::int64_t Connection::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Connection::Changes() const
{
    return sqlite3_changes(db_);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void Statement::BindNull(int index)
{
    sqlite3_bind_null(stmt_, index);
}

void Statement::BindInt(int index, std::int64_t value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::BindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view may end right after the
    // call.
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindBlob(int index, std::string_view bytes)
{
    // A zero-length blob still binds as a blob, not as NULL.
    sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::BindPointer(int index, void* pointer, const char* type)
{
    sqlite3_bind_pointer(stmt_, index, pointer, type, nullptr);
}

bool Statement::Step(SqlStatus& status)
{
    const int code = sqlite3_step(stmt_);
    status = StatusOf(db_, code);
    return code == SQLITE_ROW;
}

SqlStatus Statement::Run()
{
    SqlStatus status;
    // Steps until no more rows. status keeps the final code, then reset and cleared bindings leave
    // the statement ready for its next use.
    while (Step(status)) {
    }
    Reset();
    return status;
}

void Statement::Reset()
{
    sqlite3_reset(stmt_);
    // Clearing bindings sets every parameter back to NULL, so values from the previous run never
    // carry over.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::ColumnInt(int index) const
{
    return sqlite3_column_int64(stmt_, index);
}

bool Statement::ColumnIsNull(int index) const
{
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::string Statement::ColumnBytes(int index) const
{
    const void* data = sqlite3_column_blob(stmt_, index);
    const int size = sqlite3_column_bytes(stmt_, index);
    // SQLite gives a null pointer for NULL and zero-length values, and both become an empty
    // string. The blob is fetched before its size.
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

} // namespace lv::library
