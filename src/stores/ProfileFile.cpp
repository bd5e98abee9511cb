#include "stores/ProfileFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox::stores {

IoResult ReadProfileFile(const std::string& path, std::string& bytes, bool* missing) {
    constexpr const char* kDoing = "cannot read the file";
    if (missing != nullptr) {
        *missing = false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int error = errno;
        if (missing != nullptr) {
            *missing = error == ENOENT;
        }
        return IoResult::fromErrno(kDoing, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        unsigned mode = info.st_mode;
        ::close(fd);
        return IoResult::notAFileResult(kDoing, mode);
    }
    bytes.clear();
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // The browser may write the file meanwhile: read to its end.
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() + 65536);
        }
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int error = errno;
            ::close(fd);
            return IoResult::fromErrno(kDoing, error);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return IoResult::success();
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string LastComponent(const std::string& path) {
    std::size_t end = path.find_last_not_of('/');
    std::string trimmed = path.substr(0, end == std::string::npos ? 0 : end + 1);
    std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

} // namespace pinbox::stores
