/*
 * Makes saves of one file take turns with flock, polling so that a wait can end at a deadline.
 * Acquiring opens the name, locks what was opened, then checks that the name still leads to that
 * file, and starts over if it does not. After success the lock sits on the file, or on its folder
 * when the name is free. The writable handle is opened later and checked against the file identity
 * recorded then, so it needs a successful acquire first.
 */
#include "platform/SaveLock.h"

#include "platform/SystemCalls.h"
#include "platform/TargetPath.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace pinbox {

namespace {

using Kind = IoResult::Kind;

IoResult busy() {
    return IoResult::refusal("cannot save the file", "it is being saved elsewhere", Kind::Busy);
}

} // namespace

// Tries before it looks at the clock, so a wait of 0 still makes one attempt. With 12 ms the
// attempts come at about 0, 5, 10 and 15 ms, and the last one gives up. An error other than
// EWOULDBLOCK ends the wait at once.
bool lockWithin(int fd, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (sys::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

IoResult SaveLock::acquire(const std::string& target, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // All turns share one deadline: after 1200 of 3000 ms, the next wait gets 1800. Past the
    // deadline it gives 0, never a negative wait.
    auto left = [&] {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(0, ms.count()));
    };
    m_target = target;
    // Each turn finds the file replaced by a save that ended meanwhile.
    for (int turn = 0; turn < 1000; ++turn) {
        // O_NONBLOCK makes a leased file fail with EWOULDBLOCK instead of blocking, and keeps a
        // pipe from hanging the open. Links were resolved before, so one found here ends in ELOOP.
        m_file.reset(
            sys::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (m_file.fd() < 0 && errno == EACCES) {
            // A file the user may write but not read.
            m_file.reset(sys::open(target.c_str(),
                                   O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        }
        if (m_file.fd() < 0) {
            const int error = errno;
            // A reader's lease on the file (a large document mapped by this
            // program) is being broken: the open goes through once it is.
            if (error == EWOULDBLOCK && left() > 0) {
                // These sleeps use up turns as well; at 5 ms or more each, the default 3000 ms
                // ends within 600 of the 1000.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            // EACCES gets here only when the write-only open was refused too.
            if (error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY) {
                return IoResult::fromErrno("you may not write to the file", error,
                                           Kind::NotWritable);
            }
            if (error == ELOOP) {
                return IoResult::fromErrno("cannot write the file", error, Kind::NotAFile);
            }
            if (error != ENOENT) {
                return IoResult::fromErrno("cannot write the file", error);
            }
            m_folder.reset(
                sys::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (m_folder.fd() < 0) {
                return IoResult::fromErrno("cannot create the file", errno);
            }
            if (!lockWithin(m_folder.fd(), left())) {
                return errno == EWOULDBLOCK ? busy()
                                            : IoResult::fromErrno("cannot create the file", errno);
            }
            struct stat info {};
            // Another save may have created the file while this one waited for the folder, so the
            // name is checked again under the lock.
            if (sys::lstat(target.c_str(), &info) != 0 && errno == ENOENT) {
                return IoResult::success();
            }
            m_folder.reset(); // made meanwhile: that file is locked instead
            continue;
        }
        if (sys::fstat(m_file.fd(), &m_info) != 0) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
        if (!S_ISREG(m_info.st_mode)) {
            return IoResult::notAFileResult("cannot write the file", m_info.st_mode);
        }
        // A read-only open proves nothing about writing, so this asks for the effective user.
        // Other errors, such as a name that has just vanished, are left to the check after
        // locking.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
            (errno == EACCES || errno == EPERM || errno == EROFS)) {
            return IoResult::fromErrno("you may not write to the file", errno, Kind::NotWritable);
        }
        if (!lockWithin(m_file.fd(), left())) {
            return errno == EWOULDBLOCK ? busy()
                                        : IoResult::fromErrno("cannot write the file", errno);
        }
        // The lock belongs to the opened file, not to its name. If a rename put another file there
        // during the wait, device or inode differ and the next turn opens the new one.
        struct stat now {};
        if (sys::lstat(target.c_str(), &now) == 0 && now.st_dev == m_info.st_dev &&
            now.st_ino == m_info.st_ino) {
            // Its size and times as they are under the lock.
            if (sys::fstat(m_file.fd(), &m_info) != 0) {
                return IoResult::fromErrno("cannot write the file", errno);
            }
            return IoResult::success();
        }
    }
    return busy();
}

// Has its own limit of 3 seconds, apart from the wait given to acquire. Closing this second handle
// does not drop the flock, which belongs to the first one.
int SaveLock::writableFd() {
    if (m_writable.fd() >= 0) {
        return m_writable.fd();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        m_writable.reset(
            sys::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (m_writable.fd() >= 0 || errno != EWOULDBLOCK ||
            std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        // A reader's lease is being let go.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    struct stat info {};
    if (m_writable.fd() >= 0) {
        if (sys::fstat(m_writable.fd(), &info) != 0) {
            // Closing the handle may change errno, so it is kept and put back for the caller.
            const int error = errno;
            m_writable.reset();
            errno = error;
        } else if (info.st_dev != m_info.st_dev || info.st_ino != m_info.st_ino) {
            m_writable.reset();
            errno = ESTALE;
        }
    }
    return m_writable.fd();
}

} // namespace pinbox
