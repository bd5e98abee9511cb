#include "platform/SafeSave.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

namespace {

using Kind = IoResult::Kind;

// Symbolic links followed before a target counts as a loop, as the kernel does.
constexpr int kMaxLinks = 40;

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The text a symbolic link holds; false (with errno) when it cannot be read.
bool readLink(const std::string& path, std::string& text) {
    text.assign(256, '\0');
    for (;;) {
        ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
        if (got < 0) {
            return false;
        }
        if (static_cast<std::size_t>(got) < text.size()) {
            text.resize(static_cast<std::size_t>(got));
            return true;
        }
        text.resize(text.size() * 2);
    }
}

// The file a save to `requested` replaces or creates: symbolic links are
// followed one by one, so that a dangling link gives the name it points to.
// Anything that is not a regular file, a link loop, and a new name whose
// folder does not exist are refused.
IoResult resolveTarget(const std::string& requested, std::string& resolved) {
    std::string path = requested;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                return IoResult::fromErrno("cannot write the file", errno);
            }
            struct stat folder {};
            if (::stat(directoryOf(path).c_str(), &folder) != 0) {
                return IoResult::fromErrno("cannot create the file", errno);
            }
            if (!S_ISDIR(folder.st_mode)) {
                return IoResult::fromErrno("cannot create the file", ENOTDIR);
            }
            resolved = path;
            return IoResult::success();
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode)) {
                return IoResult::notAFileResult("cannot write the file", info.st_mode);
            }
            resolved = path;
            return IoResult::success();
        }
        if (links == kMaxLinks) {
            return IoResult::fromErrno("cannot write the file", ELOOP, Kind::NotAFile);
        }
        std::string next;
        if (!readLink(path, next)) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
        path = next.starts_with('/') ? next : directoryOf(path) + "/" + next;
    }
}

// A name that no file in `directory` is likely to have, hidden and starting
// with the file's own name so that a person knows where it comes from.
std::string newName(const std::string& directory, std::string_view stem) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
        bits = static_cast<std::uint64_t>(std::time(nullptr)) ^
               (static_cast<std::uint64_t>(::getpid()) << 32) ^
               reinterpret_cast<std::uintptr_t>(&bits);
    }
    // Cut so that a long file name still leaves room within NAME_MAX.
    std::string name = directory + "/." + std::string(stem.substr(0, 200)) + ".";
    for (int i = 0; i < 8; ++i) {
        name += kLetters[bits % (sizeof kLetters - 1)];
        bits /= sizeof kLetters - 1;
    }
    return name;
}

// Gives `makeLink(name)` fresh names until one is free; false (with errno)
// on any failure but a name that is taken.
template <typename MakeLink>
bool linkUnderNewName(const std::string& directory, std::string_view stem, std::string& name,
                      MakeLink makeLink) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newName(directory, stem);
        if (makeLink(name)) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    name.clear();
    return false;
}

// A temporary file in a folder. It is made without a name (O_TMPFILE), so
// that a process killed while writing it leaves nothing behind, and named
// only just before it is renamed into place. Where the file system cannot
// make unnamed files it has a hidden name from the start. A temporary that
// is not kept is removed.
class Temporary {
public:
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_name.empty()) {
            ::unlink(m_name.c_str());
        }
    }

    // False, with errno, when no file can be made in `directory`.
    bool create(const std::string& directory, std::string_view stem) {
        m_directory = directory;
        m_stem = stem;
        m_fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return false;
        }
        linkUnderNewName(directory, stem, m_name, [this](const std::string& name) {
            m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return m_fd >= 0;
        });
        return m_fd >= 0;
    }

    int Fd() const { return m_fd; }

    // Makes a hidden second name for the file `existing` (with no descriptor).
    bool linkTo(const std::string& existing, const std::string& directory, std::string_view stem) {
        return linkUnderNewName(directory, stem, m_name, [&](const std::string& name) {
            return ::link(existing.c_str(), name.c_str()) == 0;
        });
    }

    // Gives the file its hidden name in the folder (if it has none yet).
    bool Name() {
        if (!m_name.empty()) {
            return true;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        return linkUnderNewName(m_directory, m_stem, m_name, [&](const std::string& name) {
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                return true;
            }
            // Without /proc; this way needs the right to read any file.
            return errno == ENOENT &&
                   ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
        });
    }

    // Renames the named file onto `path`; it is then no longer removed.
    bool renameTo(const std::string& path) {
        if (::rename(m_name.c_str(), path.c_str()) != 0) {
            return false;
        }
        m_name.clear();
        return true;
    }

private:
    int m_fd = -1;
    std::string m_directory;
    std::string m_stem;
    std::string m_name;
};

// An open file descriptor, closed when it goes.
struct FileHandle {
    int fd = -1;
    FileHandle() = default;
    explicit FileHandle(int opened) : fd(opened) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Copies all of `from` over the start of `to` and cuts `to` to that length.
// False, with errno, on a failure.
bool copyContent(int from, int to) {
    char buffer[64 * 1024];
    off_t offset = 0;
    for (;;) {
        ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put =
                ::pwrite(to, buffer + done, static_cast<std::size_t>(got - done), offset + done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                if (put == 0) {
                    errno = ENOSPC;
                }
                return false;
            }
            done += put;
        }
        offset += got;
    }
    return ::ftruncate(to, offset) == 0 && ::fsync(to) == 0;
}

// Makes `backup` hold the content of `target`, to be renamed to
// `backupPath` once the save is done, so an older backup is replaced only by
// a complete one. A hard link shares the content without a copy; `copy` asks
// for a real copy, which a later write in place leaves as it was. False when
// no backup can be made.
bool prepareBackup(const std::string& target, const std::string& backupPath, bool copy,
                   Temporary& backup) {
    const std::string directory = directoryOf(backupPath);
    const std::string stem = fileNameOf(backupPath);
    if (!copy && backup.linkTo(target, directory, stem)) {
        return true;
    }
    FileHandle in(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    return in.fd >= 0 && backup.create(directory, stem) && copyContent(in.fd, backup.Fd()) &&
           backup.Name();
}

// Writes the new content, already safe in `fresh`, over the target itself.
// The old content is copied first: to the backup, or else to a hidden file
// beside the target, so that it survives a process killed half-way; it is
// written back should the write fail.
IoResult writeInPlace(const std::string& target, int targetFd, int fresh,
                      const std::string& backupPath) {
    struct stat info {};
    if (::fstat(fresh, &info) != 0) {
        return IoResult::fromErrno("cannot write the file", errno);
    }
    // Room for the new content is taken before anything changes; a file
    // system that cannot reserve it says so and the copy below finds out.
    if (info.st_size > 0 && ::fallocate(targetFd, FALLOC_FL_KEEP_SIZE, 0, info.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return IoResult::fromErrno("cannot write the file", errno);
    }
    Temporary backup;
    const bool haveBackup = !backupPath.empty() && backupPath != target &&
                            prepareBackup(target, backupPath, true, backup) &&
                            backup.renameTo(backupPath);
    Temporary spare; // removed when the save is done
    if (!haveBackup) {
        FileHandle in(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (in.fd < 0 || !spare.create(directoryOf(target), fileNameOf(target)) ||
            !copyContent(in.fd, spare.Fd()) || !spare.Name()) {
            return IoResult::fromErrno("cannot keep a copy of the file while it is written", errno);
        }
    }
    if (!copyContent(fresh, targetFd)) {
        int error = errno;
        copyContent(haveBackup ? backup.Fd() : spare.Fd(), targetFd);
        return IoResult::fromErrno("cannot write the file", error);
    }
    syncDirectory(directoryOf(target));
    return IoResult::success();
}

} // namespace

IoResult saveFileSafely(const std::string& requestedTarget,
                        const std::function<void(TextFileWriter&)>& writeBody,
                        const std::string& backupPath) {
    std::string target;
    if (IoResult resolved = resolveTarget(requestedTarget, target); !resolved) {
        return resolved;
    }
    const std::string directory = directoryOf(target);

    // The file to replace, and whether the user may write it: replacing it
    // needs only the folder's permission. It is not opened for writing
    // unless it is written in place: a reader that maps it (this program's
    // own model of it) would have to copy it first.
    FileHandle current(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat existing {};
    if (current.fd < 0) {
        if (errno == EACCES || errno == EPERM) {
            return IoResult::fromErrno("you may not write to the file", errno, Kind::NotWritable);
        }
        if (errno != ENOENT) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
    } else {
        if (::fstat(current.fd, &existing) != 0) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
        if (!S_ISREG(existing.st_mode)) {
            return IoResult::notAFileResult("cannot write the file", existing.st_mode);
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM || errno == EROFS) {
                return IoResult::fromErrno("you may not write to the file", errno,
                                           Kind::NotWritable);
            }
            return IoResult::fromErrno("cannot write the file", errno);
        }
    }
    const bool replacing = current.fd >= 0;

    Temporary fresh;
    if (!fresh.create(directory, fileNameOf(target))) {
        return IoResult::fromErrno("cannot create a file in the folder", errno);
    }

    // A file with other names would lose them to a new file, and a new file
    // cannot always get the old one's owner: then, as careful editors do,
    // the old content is copied to the backup first and the file itself is
    // written over.
    bool inPlace = replacing && existing.st_nlink > 1;
    struct stat made {};
    if (replacing && !inPlace && ::fstat(fresh.Fd(), &made) == 0 &&
        (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        ::fchown(fresh.Fd(), existing.st_uid, existing.st_gid) != 0) {
        inPlace = true;
    }
    if (!inPlace) {
        // The new file gets the permissions of the one it replaces, or those
        // of any new file.
        mode_t mode = 0666;
        if (replacing) {
            mode = existing.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode &= ~mask;
        }
        if (::fchmod(fresh.Fd(), mode) != 0) {
            return IoResult::fromErrno("cannot set the file's permissions", errno);
        }
    }

    {
        TextFileWriter writer(fresh.Fd());
        writeBody(writer);
        if (!writer.flush()) {
            return writer.Status();
        }
    }
    if (::fsync(fresh.Fd()) != 0) {
        return IoResult::fromErrno("cannot write the file to disk", errno);
    }
    if (inPlace) {
        FileHandle writable(
            ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (writable.fd < 0) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
        return writeInPlace(target, writable.fd, fresh.Fd(), backupPath);
    }

    Temporary backup;
    bool haveBackup = replacing && !backupPath.empty() && backupPath != target &&
                      prepareBackup(target, backupPath, false, backup);
    if (!fresh.Name()) {
        return IoResult::fromErrno("cannot create a file in the folder", errno);
    }
    if (!fresh.renameTo(target)) {
        return IoResult::fromErrno("cannot replace the file", errno);
    }
    if (haveBackup) {
        backup.renameTo(backupPath); // a backup that cannot be kept does not undo the save
    }
    syncDirectory(directory);
    return IoResult::success();
}

} // namespace pinbox
