/*
 * Runs a writer callback against a memory-only file, then reads the whole file back into a string,
 * which is left empty on failure.
 */
#include "platform/MemoryText.h"

#include <cerrno>

#include <sys/mman.h>
#include <unistd.h>

namespace pinbox {

IoResult writeToMemory(const std::function<void(TextFileWriter&)>& write, std::string& out) {
    out.clear();
    // A file that lives in memory only, so the writer works as for a file.
    int fd = ::memfd_create("pinbox-text", MFD_CLOEXEC);
    if (fd < 0) {
        return IoResult::fromErrno("cannot make a buffer", errno);
    }
    IoResult result;
    {
        TextFileWriter writer(fd);
        write(writer);
        // Flushed explicitly so that a failed write is reported before the size is taken.
        if (!writer.flush()) {
            result = writer.Status();
        }
    }
    off_t size = result ? ::lseek(fd, 0, SEEK_END) : 0;
    if (result && size < 0) {
        result = IoResult::fromErrno("cannot read the buffer", errno);
    }
    if (result) {
        out.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        while (got < out.size()) {
            // pread takes its own offset, so the position that lseek left at the end does not
            // matter.
            ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A read of 0 bytes sets no errno, so an early end is reported as EIO.
                result = IoResult::fromErrno("cannot read the buffer", n < 0 ? errno : EIO);
                out.clear();
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return result;
}

} // namespace pinbox
