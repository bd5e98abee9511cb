#pragma once

#include "platform/IoResult.h"

#include <string>

namespace pinbox::stores {

// A private copy of a browser's SQLite database with its write-ahead log,
// in a directory of its own that goes with the object. A running browser
// holds the database and writes it meanwhile, so the files are copied until
// two copies in a row agree; the profile's files are only ever read, never
// opened for writing or locked.
class DatabaseCopy {
public:
    DatabaseCopy() = default;
    DatabaseCopy(const DatabaseCopy&) = delete;
    DatabaseCopy& operator=(const DatabaseCopy&) = delete;
    ~DatabaseCopy();

    IoResult make(const std::string& source);
    // The copy of the database, to open.
    const std::string& path() const { return m_path; }

private:
    std::string m_directory;
    std::string m_path;
};

} // namespace pinbox::stores
