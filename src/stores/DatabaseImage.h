#pragma once

#include "platform/IoResult.h"
#include "stores/ProfileFile.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pinbox::stores {

class SqliteDatabase;

// Writes the pages of each transaction that the write-ahead log `log` holds
// whole into the database image of `size` bytes at `image`, as a checkpoint
// would: frames up to the last commit whose salts and checksums hold. A log
// that does not hold is left out, as SQLite does. Gives the image's new
// size, at most `capacity` (a log that would need more is left out).
std::size_t applyWriteAheadLog(char* image, std::size_t size, std::size_t capacity, const char* log,
                               std::size_t logSize);

// A private copy, in memory, of a browser's SQLite database as it stands
// with its write-ahead log applied. A running browser holds the database
// and writes it meanwhile, so the files are read until two reads in a row
// agree; they are only ever read, never opened for writing or locked.
class DatabaseImage {
public:
    IoResult make(const std::string& source);
    // A rollback journal lies beside the database: only SQLite itself can
    // tell what it undoes, so the caller copies the files instead.
    bool hasJournal() const { return m_journal; }
    // Whether the bytes begin as an SQLite database does.
    bool isSqlite() const;
    // Opens the image read-only in `db`; the image must outlive it.
    bool openIn(SqliteDatabase& db);

private:
    LargeBytes m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_journal = false;
};

} // namespace pinbox::stores
