#include "stores/ProfileFile.h"

#include "platform/LargePages.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox::stores {

void LargeBytesFree::operator()(char* bytes) const {
    if (size >= kLargePage) {
        unmapLargePages(bytes, size);
    } else {
        delete[] bytes;
    }
}

LargeBytes allocateBytes(std::size_t size) {
    char* bytes = size >= kLargePage ? static_cast<char*>(mapLargePages(size)) : new char[size];
    return LargeBytes(bytes, LargeBytesFree{size});
}

IoResult readProfileBytes(const std::string& path, FileBytes& file, bool optional,
                          std::size_t extra) {
    constexpr const char* kDoing = "cannot read the file";
    file.present = false;
    file.size = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return optional && errno == ENOENT ? IoResult::success()
                                           : IoResult::fromErrno(kDoing, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        unsigned mode = info.st_mode;
        ::close(fd);
        return IoResult::notAFileResult(kDoing, mode);
    }
    auto want = static_cast<std::size_t>(info.st_size) + extra + 1;
    if (file.capacity < want) {
        file.bytes = allocateBytes(want);
        file.capacity = want;
    }
    // The browser may write the file meanwhile: a file that grows past the
    // room is read again.
    for (;;) {
        ssize_t got = ::read(fd, file.bytes.get() + file.size, file.capacity - file.size);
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
        file.size += static_cast<std::size_t>(got);
        if (file.size == file.capacity) {
            ::close(fd);
            file.capacity = 0;
            return readProfileBytes(path, file, optional, extra + (1u << 20));
        }
    }
    ::close(fd);
    file.present = true;
    return IoResult::success();
}

bool stillHolds(const std::string& path, const FileBytes& file) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return !file.present && errno == ENOENT;
    }
    struct stat info {};
    bool same = file.present && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::size_t>(info.st_size) == file.size;
    if (same && file.size > 0) {
        void* mapped = ::mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        same = mapped != MAP_FAILED && std::memcmp(mapped, file.bytes.get(), file.size) == 0;
        if (mapped != MAP_FAILED) {
            ::munmap(mapped, file.size);
        }
    }
    ::close(fd);
    return same;
}

IoResult readProfileFile(const std::string& path, std::string& bytes, bool* missing) {
    FileBytes file;
    IoResult read = readProfileBytes(path, file, missing != nullptr);
    if (missing != nullptr) {
        *missing = read.ok && !file.present;
        if (*missing) {
            return IoResult::fromErrno("cannot read the file", ENOENT);
        }
    }
    if (read) {
        bytes.assign(file.bytes.get(), file.size);
    }
    return read;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string lastComponent(const std::string& path) {
    std::size_t end = path.find_last_not_of('/');
    std::string trimmed = path.substr(0, end == std::string::npos ? 0 : end + 1);
    std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

} // namespace pinbox::stores
