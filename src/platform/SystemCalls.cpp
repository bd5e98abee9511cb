#include "platform/SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace pinbox::sys {

namespace {

FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

// Makes the call unless the hook fails it; a call the system interrupts is
// made again.
template <typename Result, typename Body> Result Make(Call call, Body body) {
    for (;;) {
        if (const FaultHook& hook = faultHook()) {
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

int Open(const char* path, int flags, mode_t mode) {
    const Call call = (flags & O_TMPFILE) == O_TMPFILE ? Call::OpenUnnamed : Call::Open;
    return Make<int>(call, [&] { return ::open(path, flags, mode); });
}

int Fstat(int fd, struct stat* info) {
    return Make<int>(Call::Fstat, [&] { return ::fstat(fd, info); });
}

int Stat(const char* path, struct stat* info) {
    return Make<int>(Call::Lstat, [&] { return ::stat(path, info); });
}

int Lstat(const char* path, struct stat* info) {
    return Make<int>(Call::Lstat, [&] { return ::lstat(path, info); });
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return Make<ssize_t>(Call::Read, [&] { return ::pread(fd, buffer, size, offset); });
}

ssize_t Write(int fd, const void* data, size_t size) {
    return Make<ssize_t>(Call::Write, [&] { return ::write(fd, data, size); });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    return Make<ssize_t>(Call::Write, [&] { return ::pwrite(fd, data, size, offset); });
}

int Fsync(int fd) {
    return Make<int>(Call::Fsync, [&] { return ::fsync(fd); });
}

int Fallocate(int fd, int mode, off_t offset, off_t length) {
    return Make<int>(Call::Fallocate, [&] { return ::fallocate(fd, mode, offset, length); });
}

int Ftruncate(int fd, off_t length) {
    return Make<int>(Call::Ftruncate, [&] { return ::ftruncate(fd, length); });
}

int Fchmod(int fd, mode_t mode) {
    return Make<int>(Call::Fchmod, [&] { return ::fchmod(fd, mode); });
}

int Fchown(int fd, uid_t uid, gid_t gid) {
    return Make<int>(Call::Fchown, [&] { return ::fchown(fd, uid, gid); });
}

int Link(const char* existing, const char* name) {
    return Make<int>(Call::Link, [&] { return ::link(existing, name); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return Make<int>(Call::Link, [&] { return ::linkat(fromDir, from, toDir, to, flags); });
}

int Rename(const char* from, const char* to) {
    return Make<int>(Call::Rename, [&] { return ::rename(from, to); });
}

int Unlink(const char* path) {
    return Make<int>(Call::Unlink, [&] { return ::unlink(path); });
}

// The descriptor is released even when the close fails, as Linux does.
int Close(int fd) {
    int result = ::close(fd);
    if (const FaultHook& hook = faultHook()) {
        if (int error = hook(Call::Close); error != 0) {
            errno = error;
            return -1;
        }
    }
    return result;
}

int Flock(int fd, int operation) {
    return Make<int>(Call::Flock, [&] { return ::flock(fd, operation); });
}

ssize_t Readlink(const char* path, char* buffer, size_t size) {
    return Make<ssize_t>(Call::Readlink, [&] { return ::readlink(path, buffer, size); });
}

int Mkdir(const char* path, mode_t mode) {
    return Make<int>(Call::Mkdir, [&] { return ::mkdir(path, mode); });
}

} // namespace pinbox::sys
