/*
 * Counts newline bytes by reading the file in buffer-sized chunks, so a last line without a
 * newline is not counted: "a\nb" gives 1.
 */
#include "LineCount.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

long long countLines(const std::string& path, std::vector<char>& buffer) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    long long lines = 0;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file; a negative result discards the partial count.
        if (got <= 0) {
            lines = got == 0 ? lines : -1;
            break;
        }
        const char* at = buffer.data();
        const char* end = at + got;
        while (const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
            ++lines;
            at = static_cast<const char*>(lf) + 1;
        }
    }
    ::close(fd);
    return lines;
}
