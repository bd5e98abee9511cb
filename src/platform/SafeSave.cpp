#include "platform/SafeSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

namespace {

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once symbolic links are followed; the path itself
// when it names no link (or a link to a file that does not exist yet).
std::string ResolveTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return path;
    }
    return resolved;
}

// A new, empty file in `directory` with a unique name starting with `stem`.
int MakeTemporary(const std::string& directory, std::string_view stem, std::string& name) {
    name = directory + "/." + std::string(stem) + ".XXXXXX";
    return ::mkostemp(name.data(), O_CLOEXEC);
}

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies `from` into a new temporary file beside `backupPath`; used when the
// file system cannot make a hard link. Empty on failure.
std::string CopyToTemporary(const std::string& from, const std::string& backupPath) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return {};
    }
    std::string name;
    int out = MakeTemporary(DirectoryOf(backupPath), FileNameOf(backupPath), name);
    bool ok = out >= 0;
    char buffer[64 * 1024];
    while (ok) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0) {
        ok = false;
    }
    if (!ok) {
        if (out >= 0) {
            ::unlink(name.c_str());
        }
        return {};
    }
    return name;
}

// A second name for the current content of `target` that stays when the
// target is replaced, ready to be renamed to `backupPath`. Empty when there is
// nothing to keep or it cannot be made.
std::string PrepareBackup(const std::string& target, const std::string& backupPath) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    // A hard link keeps the content without copying it.
    std::string name;
    int fd = MakeTemporary(DirectoryOf(backupPath), FileNameOf(backupPath), name);
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    ::unlink(name.c_str());
    if (::link(target.c_str(), name.c_str()) == 0) {
        return name;
    }
    return CopyToTemporary(target, backupPath);
}

} // namespace

IoResult SaveFileSafely(const std::string& requestedTarget,
                        const std::function<void(TextFileWriter&)>& writeBody,
                        const std::string& backupPath) {
    const std::string target = ResolveTarget(requestedTarget);
    const std::string directory = DirectoryOf(target);

    struct stat existing {};
    bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        return IoResult::FromErrno("cannot write the file", EISDIR);
    }

    std::string temporary;
    int fd = MakeTemporary(directory, FileNameOf(target), temporary);
    if (fd < 0) {
        return IoResult::FromErrno("cannot create a file in the folder", errno);
    }
    auto fail = [&](IoResult result) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        return result;
    };

    // The new file gets the permissions of the one it replaces, or those of
    // any new file.
    mode_t mode = 0666;
    if (replacing) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        return fail(IoResult::FromErrno("cannot set the file's permissions", errno));
    }

    TextFileWriter writer(fd);
    writeBody(writer);
    if (!writer.Flush()) {
        return fail(writer.Status());
    }
    if (::fsync(fd) != 0) {
        return fail(IoResult::FromErrno("cannot write the file to disk", errno));
    }
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return fail(IoResult::FromErrno("cannot write the file", errno));
    }

    std::string backupTemporary;
    if (!backupPath.empty() && backupPath != target && replacing) {
        backupTemporary = PrepareBackup(target, backupPath);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        if (!backupTemporary.empty()) {
            ::unlink(backupTemporary.c_str());
        }
        return fail(IoResult::FromErrno("cannot replace the file", error));
    }
    if (!backupTemporary.empty() && ::rename(backupTemporary.c_str(), backupPath.c_str()) != 0) {
        ::unlink(backupTemporary.c_str());
    }
    SyncDirectory(directory);
    return IoResult::Success();
}

} // namespace pinbox
