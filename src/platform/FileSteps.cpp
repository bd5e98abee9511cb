/*
 * Provides the steps for replacing a file through a temporary one. A Temporary is created, filled
 * through its descriptor, for instance by copyContent, and then published under its final name;
 * syncDirectory makes that new name durable. Failures come back as false with the reason in errno,
 * so a caller has to read errno before making another system call.
 */
#include "platform/FileSteps.h"

#include "platform/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

void FileHandle::reset(int fd) {
    if (m_fd >= 0) {
        sys::close(m_fd);
    }
    m_fd = fd;
}

Temporary::~Temporary() {
    m_fd.reset();
    // One left here goes at the next save of the same file, or its next open.
    if (!m_name.empty()) {
        removeOwnFile(m_name);
    }
}

bool Temporary::create(const std::string& directory, const std::string& spareName) {
    m_fd.reset(sys::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd() >= 0) {
        return true;
    }
    // These three errors mean unnamed files are not supported here, so a named one is tried;
    // EISDIR comes from kernels that do not know O_TMPFILE. Others, such as EACCES, would stop a
    // named file too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return false;
    }
    // A spare left by a save that was killed goes first.
    if (sys::unlink(spareName.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    // O_EXCL refuses a name that exists, even a symbolic link, so the descriptor is always for a
    // new file.
    m_fd.reset(sys::open(spareName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd() < 0) {
        return false;
    }
    // Set only once the open succeeded, so the destructor never removes a file this object did not
    // make.
    m_name = spareName;
    return true;
}

bool Temporary::publish(const std::string& path) {
    if (!m_name.empty()) {
        if (sys::rename(m_name.c_str(), path.c_str()) != 0) {
            return false;
        }
        m_name.clear();
        return true;
    }
    // Descriptor 7 gives "/proc/self/fd/7", a link that AT_SYMLINK_FOLLOW resolves to the open
    // file. Unlike the rename above, linkat fails with EEXIST when `path` is taken.
    const std::string self = "/proc/self/fd/" + std::to_string(fd());
    if (sys::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    // Without /proc; this way needs the right to read any file.
    return errno == ENOENT && sys::linkat(fd(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

bool copyContent(int from, int to) {
    char buffer[64 * 1024];
    off_t offset = 0;
    for (;;) {
        ssize_t got = sys::pread(from, buffer, sizeof buffer, offset);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        // A write may be short: if 40960 of 65536 bytes go out, the next round writes the other
        // 24576 at offset + 40960.
        for (ssize_t done = 0; done < got;) {
            ssize_t put =
                sys::pwrite(to, buffer + done, static_cast<std::size_t>(got - done), offset + done);
            if (put <= 0) {
                // A write of zero bytes sets no errno, so one is supplied for the caller.
                if (put == 0) {
                    errno = ENOSPC;
                }
                return false;
            }
            done += put;
        }
        offset += got;
    }
    // Without the cut, 100 bytes copied over a file of 300 would keep 200 old bytes at its end.
    return sys::ftruncate(to, offset) == 0 && sys::fsync(to) == 0;
}

bool syncDirectory(const std::string& directory) {
    FileHandle folder(sys::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd() >= 0 && sys::fsync(folder.fd()) == 0;
}

bool removeOwnFile(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sys::unlink(path.c_str()) == 0 || errno == ENOENT) {
            return true;
        }
    }
    return false;
}

} // namespace pinbox
