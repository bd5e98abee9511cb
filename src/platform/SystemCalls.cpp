/*
 * Wraps system calls so that one process-wide hook can make them fail. All but close run their
 * body through make, which asks the hook first, then calls the system, and starts over on EINTR.
 * Results and errno keep the form of the plain calls, and a short read or write is handed back as
 * it is, for the caller to continue.
 */
#include "platform/SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace pinbox::sys {

namespace {

// The static is built at first use, so the hook can be reached even while globals elsewhere are
// being set up. Nothing locks it: set it while no other thread makes these calls.
FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

// Makes the call unless the hook fails it; a call the system interrupts is
// made again.
template <typename Result, typename Body> Result make(Call call, Body body) {
    for (;;) {
        if (const FaultHook& hook = faultHook()) {
            // The hook is asked again on each round, so one that answers EINTR must at some point
            // answer otherwise, or the loop does not end.
            if (int error = hook(call); error != 0) {
                errno = error;
                if (error == EINTR && call != Call::Close) {
                    continue;
                }
                return Result(-1);
            }
        }
        Result result = body();
        if (result < 0 && errno == EINTR && call != Call::Close) {
            continue;
        }
        return result;
    }
}

} // namespace

// With no default case, a compiler can warn when a new Call lacks a name; the last return serves
// values outside the enum.
const char* nameOf(Call call) {
    switch (call) {
    case Call::Open:
        return "open";
    case Call::OpenUnnamed:
        return "open(O_TMPFILE)";
    case Call::Fstat:
        return "fstat";
    case Call::Lstat:
        return "lstat";
    case Call::Read:
        return "read";
    case Call::Write:
        return "write";
    case Call::Fsync:
        return "fsync";
    case Call::Fallocate:
        return "fallocate";
    case Call::Ftruncate:
        return "ftruncate";
    case Call::Fchmod:
        return "fchmod";
    case Call::Fchown:
        return "fchown";
    case Call::Link:
        return "link";
    case Call::Rename:
        return "rename";
    case Call::Unlink:
        return "unlink";
    case Call::Close:
        return "close";
    case Call::Flock:
        return "flock";
    case Call::Readlink:
        return "readlink";
    case Call::Mkdir:
        return "mkdir";
    }
    return "?";
}

void setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

int open(const char* path, int flags, mode_t mode) {
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared: a plain nonzero test
    // would take the opening of a directory for an unnamed file.
    const Call call = (flags & O_TMPFILE) == O_TMPFILE ? Call::OpenUnnamed : Call::Open;
    return make<int>(call, [&] { return ::open(path, flags, mode); });
}

int fstat(int fd, struct stat* info) {
    return make<int>(Call::Fstat, [&] { return ::fstat(fd, info); });
}

int stat(const char* path, struct stat* info) {
    // The hook sees this as Lstat too, so failing that call fails both lookups.
    return make<int>(Call::Lstat, [&] { return ::stat(path, info); });
}

int lstat(const char* path, struct stat* info) {
    return make<int>(Call::Lstat, [&] { return ::lstat(path, info); });
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return make<ssize_t>(Call::Read, [&] { return ::pread(fd, buffer, size, offset); });
}

ssize_t write(int fd, const void* data, size_t size) {
    // A write gives EINTR only when no byte went out, so the repeat writes nothing twice.
    return make<ssize_t>(Call::Write, [&] { return ::write(fd, data, size); });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    return make<ssize_t>(Call::Write, [&] { return ::pwrite(fd, data, size, offset); });
}

int fsync(int fd) {
    return make<int>(Call::Fsync, [&] { return ::fsync(fd); });
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    return make<int>(Call::Fallocate, [&] { return ::fallocate(fd, mode, offset, length); });
}

int ftruncate(int fd, off_t length) {
    return make<int>(Call::Ftruncate, [&] { return ::ftruncate(fd, length); });
}

int fchmod(int fd, mode_t mode) {
    return make<int>(Call::Fchmod, [&] { return ::fchmod(fd, mode); });
}

int fchown(int fd, uid_t uid, gid_t gid) {
    return make<int>(Call::Fchown, [&] { return ::fchown(fd, uid, gid); });
}

int link(const char* existing, const char* name) {
    return make<int>(Call::Link, [&] { return ::link(existing, name); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return make<int>(Call::Link, [&] { return ::linkat(fromDir, from, toDir, to, flags); });
}

int rename(const char* from, const char* to) {
    return make<int>(Call::Rename, [&] { return ::rename(from, to); });
}

int unlink(const char* path) {
    return make<int>(Call::Unlink, [&] { return ::unlink(path); });
}

// The descriptor is released even when the close fails, as Linux does.
int close(int fd) {
    // The real close comes first, so a failure the hook asks for still leaves no descriptor open.
    // It is not repeated on EINTR: the number may by then belong to a file another thread opened.
    int result = ::close(fd);
    if (const FaultHook& hook = faultHook()) {
        if (int error = hook(Call::Close); error != 0) {
            errno = error;
            return -1;
        }
    }
    return result;
}

int flock(int fd, int operation) {
    return make<int>(Call::Flock, [&] { return ::flock(fd, operation); });
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
    return make<ssize_t>(Call::Readlink, [&] { return ::readlink(path, buffer, size); });
}

int mkdir(const char* path, mode_t mode) {
    return make<int>(Call::Mkdir, [&] { return ::mkdir(path, mode); });
}

} // namespace pinbox::sys
