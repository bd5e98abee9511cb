#include "stores/SqliteDatabase.h"

#include <sqlite3.h>

namespace pinbox::stores {

SqliteDatabase::~SqliteDatabase() {
    if (m_db != nullptr) {
        sqlite3_close(m_db);
    }
}

bool SqliteDatabase::open(const std::string& path) {
    // The private copy may be written: SQLite replays its write-ahead log
    // into it.
    int opened =
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        noteError();
        return false;
    }
    return true;
}

bool SqliteDatabase::openMemory() {
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        noteError();
        return false;
    }
    return true;
}

void SqliteDatabase::noteError() {
    m_error = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
}

bool SqliteDatabase::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = message != nullptr ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteDatabase::hasTable(std::string_view table) {
    SqliteStatement query(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.Step();
}

bool SqliteDatabase::hasColumn(std::string_view table, std::string_view column) {
    SqliteStatement query(*this, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    query.bind(1, table);
    query.bind(2, column);
    return query.Step();
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        db.noteError();
        m_stmt = nullptr;
        m_failed = true;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

bool SqliteStatement::Step() {
    if (m_stmt == nullptr) {
        return false;
    }
    int stepped = sqlite3_step(m_stmt);
    if (stepped == SQLITE_ROW) {
        return true;
    }
    if (stepped != SQLITE_DONE) {
        m_db.noteError();
        m_failed = true;
    }
    return false;
}

void SqliteStatement::bind(int index, std::string_view text) {
    if (m_stmt != nullptr) {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
}

void SqliteStatement::bind(int index, std::int64_t value) {
    if (m_stmt != nullptr) {
        sqlite3_bind_int64(m_stmt, index, value);
    }
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

std::string_view SqliteStatement::blob(int column) const {
    const void* blob = sqlite3_column_blob(m_stmt, column);
    if (blob == nullptr) {
        return {};
    }
    return {static_cast<const char*>(blob),
            static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

} // namespace pinbox::stores
