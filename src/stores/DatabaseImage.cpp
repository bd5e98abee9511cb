/*
 * Builds a database image in memory by reading the database and its write-ahead log, checking that
 * both held still, and copying the log's committed pages into place. The make method must succeed,
 * and report no journal, before the image is opened. The opened connection reads the image's own
 * buffer, so nothing is written to disk.
 */
#include "stores/DatabaseImage.h"

#include "stores/ProfileFile.h"
#include "stores/SqliteDatabase.h"
#include "stores/StoreErrors.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pinbox::stores {

namespace {

constexpr int kAttempts = 20;
constexpr std::size_t kLogHeader = 32;
constexpr std::size_t kFrameHeader = 24;

std::uint32_t loadBigEndian(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

std::uint32_t littleEndian(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0];
}

// The running checksum of SQLite's write-ahead log.
void checksum(const char* data, std::size_t size, bool bigEndian, std::uint32_t& s0,
              std::uint32_t& s1) {
    // Takes two 32-bit words per step, each sum feeding the other, with wraparound intended. The
    // caller's s0 and s1 carry on from call to call.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        s0 += (bigEndian ? loadBigEndian(data + i) : littleEndian(data + i)) + s1;
        s1 += (bigEndian ? loadBigEndian(data + i + 4) : littleEndian(data + i + 4)) + s0;
    }
}

} // namespace

std::size_t applyWriteAheadLog(char* image, std::size_t imageSize, std::size_t capacity,
                               const char* log, std::size_t size) {
    if (size < kLogHeader) {
        return imageSize;
    }
    std::uint32_t magic = loadBigEndian(log);
    if (magic != 0x377f0682 && magic != 0x377f0683) {
        return imageSize;
    }
    bool bigEndian = (magic & 1) != 0;
    std::uint32_t pageSize = loadBigEndian(log + 8);
    // A page size must be a power of two: 4096 & 4095 is 0, while 5000 & 4999 is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return imageSize;
    }
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    // The header's sums also seed those of the first frame, so s0 and s1 are not reset before the
    // loop. Each frame's checksum thus vouches for all that came before it.
    checksum(log, 24, bigEndian, s0, s1);
    if (s0 != loadBigEndian(log + 24) || s1 != loadBigEndian(log + 28)) {
        return imageSize;
    }
    std::size_t frameSize = kFrameHeader + pageSize;
    std::size_t committedEnd = kLogHeader;
    std::uint32_t committedPages = 0;
    for (std::size_t at = kLogHeader; at + frameSize <= size; at += frameSize) {
        const char* frame = log + at;
        if (std::memcmp(frame + 8, log + 16, 8) != 0) {
            break; // salts of an older log
        }
        checksum(frame, 8, bigEndian, s0, s1);
        checksum(frame + kFrameHeader, pageSize, bigEndian, s0, s1);
        if (s0 != loadBigEndian(frame + 16) || s1 != loadBigEndian(frame + 20)) {
            break;
        }
        // Only a commit frame has a nonzero page count here. Frames after the last one belong to
        // an unfinished transaction and are not applied.
        if (loadBigEndian(frame + 4) != 0) {
            committedEnd = at + frameSize;
            committedPages = loadBigEndian(frame + 4);
        }
    }
    if (committedEnd == kLogHeader) {
        return imageSize;
    }
    // With pages of 4096 bytes a frame takes 4120. If the second of three frames commits 5 pages,
    // committedEnd is 32 + 2 * 4120 = 8272 and the image becomes 20480 bytes, which may be more or
    // less than before.
    std::size_t needed = static_cast<std::size_t>(committedPages) * pageSize;
    if (needed > capacity) {
        return imageSize; // each frame adds at most a page, so a log that holds fits
    }
    if (needed > imageSize) {
        std::memset(image + imageSize, 0, needed - imageSize);
    }
    // Runs in log order, so the newest version of a page wins. Page numbers start at 1, and pages
    // beyond the committed size are skipped.
    for (std::size_t at = kLogHeader; at < committedEnd; at += frameSize) {
        std::size_t page = loadBigEndian(log + at);
        if (page >= 1 && page <= committedPages) {
            std::memcpy(image + (page - 1) * pageSize, log + at + kFrameHeader, pageSize);
        }
    }
    return needed;
}

IoResult DatabaseImage::make(const std::string& source) {
    struct stat journal {};
    // An empty journal has nothing to undo and does not count. With a real one, make succeeds
    // without loading any bytes, so the caller has to ask hasJournal first.
    m_journal = ::stat((source + "-journal").c_str(), &journal) == 0 && journal.st_size > 0;
    if (m_journal) {
        return IoResult::success();
    }
    FileBytes database;
    FileBytes log;
    // The log is read first because its size goes into the database read, to leave room for pages
    // the log adds at the end.
    auto take = [&] {
        if (IoResult read = readProfileBytes(source + "-wal", log, true); !read) {
            return read;
        }
        return readProfileBytes(source, database, false, log.size);
    };
    if (IoResult first = take(); !first) {
        return first;
    }
    // Agreed when a second look at both files finds the same bytes.
    bool agreed = false;
    for (int attempt = 0; attempt < kAttempts && !agreed; ++attempt) {
        agreed = stillHolds(source + "-wal", log) && stillHolds(source, database);
        if (!agreed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 10 * attempt));
            if (IoResult again = take(); !again) {
                return again;
            }
        }
    }
    if (!agreed) {
        return storeFailure(kKeptChanging);
    }
    m_bytes = std::move(database.bytes);
    m_size = database.size;
    m_capacity = database.capacity;
    m_size = applyWriteAheadLog(m_bytes.get(), m_size, m_capacity, log.bytes.get(),
                                log.present ? log.size : 0);
    // The image is read as a database of its own: not in WAL mode.
    if (m_size >= 20 && std::memcmp(m_bytes.get(), "SQLite format 3", 16) == 0) {
        // Bytes 18 and 19 are the write and read versions of the file format, where 2 means WAL.
        // SQLite cannot open a deserialized image in that mode, so both are set to 1.
        m_bytes[18] = 1;
        m_bytes[19] = 1;
    }
    return IoResult::success();
}

bool DatabaseImage::isSqlite() const {
    // An SQLite header is 100 bytes long. The 16 compared bytes include the zero that ends the
    // text.
    return m_size >= 100 && std::memcmp(m_bytes.get(), "SQLite format 3", 16) == 0;
}

bool DatabaseImage::openIn(SqliteDatabase& db) {
    if (!db.openMemory()) {
        return false;
    }
    // Without the free-on-close flag SQLite does not take over the buffer, which stays owned by
    // this object.
    int done =
        sqlite3_deserialize(db.handle(), "main", reinterpret_cast<unsigned char*>(m_bytes.get()),
                            static_cast<sqlite3_int64>(m_size), static_cast<sqlite3_int64>(m_size),
                            SQLITE_DESERIALIZE_READONLY);
    if (done != SQLITE_OK) {
        db.noteError();
        return false;
    }
    // Pages read straight from the image rather than copied into a cache.
    std::string mapped = "PRAGMA mmap_size = " + std::to_string(m_size);
    return db.execute(mapped.c_str());
}

} // namespace pinbox::stores
