/*
 * Copies a database and its side files into a fresh temporary directory once two reads in a row
 * give the same bytes. The make method holds both reads in memory and writes only after they
 * agree; the destructor removes whatever was written.
 */
#include "stores/DatabaseCopy.h"

#include "stores/ProfileFile.h"
#include "stores/StoreErrors.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace pinbox::stores {

namespace {

// The files SQLite reads with a database: its write-ahead log and a
// rollback journal left by a write that did not finish.
constexpr std::array<const char*, 3> kParts = {"", "-wal", "-journal"};
constexpr int kAttempts = 20;

// Presence is compared as well as content, so a log that appears or vanishes between two reads
// counts as a change.
struct Snapshot {
    std::array<std::string, kParts.size()> bytes;
    std::array<bool, kParts.size()> present{};
    bool operator==(const Snapshot&) const = default;
};

IoResult take(const std::string& source, Snapshot& snapshot) {
    for (std::size_t part = 0; part < kParts.size(); ++part) {
        bool missing = false;
        IoResult read = readProfileFile(source + kParts[part], snapshot.bytes[part], &missing);
        snapshot.present[part] = static_cast<bool>(read);
        // A side file may be missing, but the database itself may not; other read errors end the
        // copy in either case.
        if (!read && !(part > 0 && missing)) {
            return read;
        }
    }
    return IoResult::success();
}

IoResult writePrivate(const std::string& path, const std::string& bytes) {
    // Creates a new file that only its owner can read, and fails if the name exists.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return IoResult::fromErrno("cannot write the file", errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so it is reported as a full disk instead of looping
        // forever.
        if (put <= 0) {
            int error = put < 0 ? errno : ENOSPC;
            ::close(fd);
            return IoResult::fromErrno("cannot write the file", error);
        }
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
    return IoResult::success();
}

} // namespace

DatabaseCopy::~DatabaseCopy() {
    if (m_directory.empty()) {
        return;
    }
    // SQLite may create the -shm file when the copy is opened. It has to go too, because rmdir
    // removes only an empty directory.
    for (const char* part : {"", "-wal", "-journal", "-shm"}) {
        ::unlink((m_path + part).c_str());
    }
    ::rmdir(m_directory.c_str());
}

IoResult DatabaseCopy::make(const std::string& source) {
    Snapshot previous;
    if (IoResult first = take(source, previous); !first) {
        return first;
    }
    Snapshot current;
    bool agreed = false;
    for (int attempt = 0; attempt < kAttempts && !agreed; ++attempt) {
        if (IoResult again = take(source, current); !again) {
            return again;
        }
        agreed = current == previous;
        if (!agreed) {
            // The latest read becomes the one to compare with. The waits grow from 20 to 210 ms,
            // about 2.3 seconds in all.
            std::swap(previous, current);
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 10 * attempt));
        }
    }
    if (!agreed) {
        return storeFailure(kKeptChanging);
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/pinbox-store-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return IoResult::fromErrno("cannot write the file", errno);
    }
    // Set before the first write, so that the destructor also clears up a copy that failed
    // halfway.
    m_directory = pattern;
    m_path = m_directory + "/store.sqlite";
    for (std::size_t part = 0; part < kParts.size(); ++part) {
        if (current.present[part]) {
            if (IoResult written = writePrivate(m_path + kParts[part], current.bytes[part]);
                !written) {
                return written;
            }
        }
    }
    return IoResult::success();
}

} // namespace pinbox::stores
