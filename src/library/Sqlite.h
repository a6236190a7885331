#pragma once
// A thin owner of SQLite handles: a connection and its prepared statements, errors as values.
// A connection belongs to one thread at a time; every thread that reads or writes the library
// opens its own (SQLite and its WAL keep them consistent, across processes too).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lv::library {

// The outcome of one SQLite call: the result code and, when it failed, the library's message.
struct SqlStatus {
    int Code = 0;
    std::string Message;
    bool Ok() const;
    // The file is no database or its pages contradict each other.
    bool Damaged() const;
};

class Statement;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (and creates) the database file; a busy database is waited for up to busyMs.
    static std::optional<Connection> Open(const std::string& path, int busyMs, SqlStatus& status);

    // Runs statements without results (schema, pragmas, BEGIN/COMMIT).
    SqlStatus Exec(std::string_view sql);
    Statement Prepare(std::string_view sql, SqlStatus& status);
    // The first column of the first row of a query that yields a number (pragmas).
    std::optional<std::int64_t> QueryInt(std::string_view sql, SqlStatus& status);
    std::optional<std::string> QueryText(std::string_view sql, SqlStatus& status);
    std::int64_t LastInsertId() const;
    int Changes() const;
    void Close();

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
    friend class Statement;
};

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }

    // Parameters count from 1, as in SQL's ?1.
    void BindNull(int index);
    void BindInt(int index, std::int64_t value);
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    // A pointer for an extension that asks for one by type name (FTS5 hands out its API so).
    void BindPointer(int index, void* pointer, const char* type);
    template <class T>
    void BindOptionalInt(int index, const std::optional<T>& value)
    {
        value ? BindInt(index, *value) : BindNull(index);
    }

    // True while a row is there; false at the end or on an error (then status says which).
    bool Step(SqlStatus& status);
    // Runs a statement without rows to its end.
    SqlStatus Run();
    // Ready for new parameters and a new run.
    void Reset();

    std::int64_t ColumnInt(int index) const;
    bool ColumnIsNull(int index) const;
    // Text and blob columns alike, as bytes.
    std::string ColumnBytes(int index) const;

private:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    friend class Connection;
};

} // namespace lv::library
