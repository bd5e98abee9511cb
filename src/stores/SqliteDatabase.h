#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pinbox::stores {

// One SQLite connection, closed when it goes. Only ever opened on a private
// copy of a browser's database, never on the profile's own file.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // False with error() set when the file cannot be opened as a database.
    bool open(const std::string& path);
    // An empty database in memory, to be given an image.
    bool openMemory();
    // True when the statement ran to its end.
    bool execute(const char* sql);
    bool hasTable(std::string_view table);
    bool hasColumn(std::string_view table, std::string_view column);
    const std::string& error() const { return m_error; }
    sqlite3* handle() const { return m_db; }
    void noteError();

private:
    sqlite3* m_db = nullptr;
    std::string m_error;
};

// A prepared statement of a database; each Step gives the next row.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool prepared() const { return m_stmt != nullptr; }
    // True while there is a row; false at the end or on an error (Failed()).
    bool Step();
    bool failed() const { return m_failed; }
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);

    std::int64_t integer(int column) const;
    bool isNull(int column) const;
    // Valid until the next Step.
    std::string_view text(int column) const;
    std::string_view blob(int column) const;

private:
    SqliteDatabase& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

} // namespace pinbox::stores
