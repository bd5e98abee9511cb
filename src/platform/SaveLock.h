#pragma once

#include "platform/FileSteps.h"
#include "platform/IoResult.h"

#include <sys/stat.h>

namespace pinbox {

// How long a save waits for another one of the same file to end.
inline constexpr int kSaveLockWaitMs = 3000;

// The lock that makes saves of one file take turns, between threads and
// processes alike: flock on the file itself, or on its folder while the file
// does not exist yet. A save that replaces the file locks the new file
// before it takes the name, so a second save that opened the old one sees
// the change once it has the lock, and locks the new file instead.
class SaveLock {
public:
    // Locks `target` (a regular file or a free name, links resolved),
    // waiting up to `waitMs`; the file is opened for reading only, so that a
    // reader's lease on it (a large document this program maps) holds.
    // Refused with kind Busy when another save holds it that long, with
    // NotWritable when the user may not write it.
    IoResult acquire(const std::string& target, int waitMs = kSaveLockWaitMs);

    bool exists() const { return m_file.fd() >= 0; }
    // The locked file, open for reading; -1 for a new one.
    int fd() const { return m_file.fd(); }
    // The locked file open for writing, for a save in place: opened the first
    // time it is asked for, once a reader's lease on it has been let go;
    // -1 (with errno) when it cannot be, or when the name now names another
    // file.
    int writableFd();
    // What the locked file was when locked.
    const struct stat& info() const { return m_info; }

private:
    std::string m_target;
    FileHandle m_file;
    FileHandle m_writable;
    FileHandle m_folder;
    struct stat m_info {};
};

// Takes flock on `fd`, waiting up to `waitMs`; false (with errno) on a failure,
// EWOULDBLOCK when the wait ran out.
bool lockWithin(int fd, int waitMs);

} // namespace pinbox
