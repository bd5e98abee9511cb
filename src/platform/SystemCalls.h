#pragma once

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// The system calls the save layer makes, each through one function, so that
// a test can fail any of them, or end the process at it, and see that no
// file is lost. A call interrupted by a signal (EINTR) is made again.
namespace pinbox::sys {

enum class Call {
    Open,
    OpenUnnamed, // open with O_TMPFILE: a file without a name
    Fstat,
    Lstat,
    Read,
    Write,
    Fsync,
    Fallocate,
    Ftruncate,
    Fchmod,
    Fchown,
    Link,
    Rename,
    Unlink,
    Close,
    Flock,
    Readlink,
    Mkdir,
};

const char* nameOf(Call call);

// Called before each of these calls; a nonzero answer makes the call fail
// with that errno instead. Empty: every call goes to the system.
using FaultHook = std::function<int(Call)>;
void setFaultHook(FaultHook hook);

int open(const char* path, int flags, mode_t mode = 0);
int fstat(int fd, struct stat* info);
int stat(const char* path, struct stat* info);
int lstat(const char* path, struct stat* info);
ssize_t pread(int fd, void* buffer, size_t size, off_t offset);
ssize_t write(int fd, const void* data, size_t size);
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset);
int fsync(int fd);
int fallocate(int fd, int mode, off_t offset, off_t length);
int ftruncate(int fd, off_t length);
int fchmod(int fd, mode_t mode);
int fchown(int fd, uid_t uid, gid_t gid);
int link(const char* existing, const char* name);
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
int rename(const char* from, const char* to);
int unlink(const char* path);
int close(int fd);
int flock(int fd, int operation);
ssize_t readlink(const char* path, char* buffer, size_t size);
int mkdir(const char* path, mode_t mode);

} // namespace pinbox::sys
