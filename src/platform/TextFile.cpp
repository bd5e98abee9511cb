#include "platform/TextFile.h"

#include "platform/Cores.h"
#include "platform/SystemCalls.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace pinbox {

namespace {

constexpr std::size_t kReadChunk = 256 * 1024;

// Drops the line end: LF, and a CR right before it.
std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    return line;
}

} // namespace

TextFileReader::~TextFileReader() {
    close();
}

IoResult TextFileReader::open(const std::string& path) {
    close();
    // What the name leads to is looked at before it is opened: opening a
    // device runs its driver (a terminal's, a tape's), and a named pipe
    // would wait for a writer.
    const int probe = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    struct stat info {};
    if (probe < 0 || ::fstat(probe, &info) != 0) {
        m_status = IoResult::fromErrno("cannot open the file", errno);
        if (probe >= 0) {
            ::close(probe);
        }
        return m_status;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(probe);
        m_status = IoResult::notAFileResult("cannot open the file", info.st_mode);
        return m_status;
    }
    // The very file looked at is opened, through its descriptor; without
    // /proc the name is opened again and must still lead to it.
    const std::string self = "/proc/self/fd/" + std::to_string(probe);
    m_fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0 && errno == ENOENT) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    const int error = errno;
    ::close(probe);
    if (m_fd < 0) {
        m_status = IoResult::fromErrno("cannot open the file", error);
        return m_status;
    }
    struct stat opened {};
    if (::fstat(m_fd, &opened) != 0) {
        m_status = IoResult::fromErrno("cannot open the file", errno);
        close();
        return m_status;
    }
    if (opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
        m_status = IoResult::refusal("cannot open the file", "the file changed while it was read");
        close();
        return m_status;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_identity = identityOfOpenFile(m_fd);
    m_buffer.resize(kReadChunk);
    m_begin = m_end = 0;
    m_eof = false;
    m_long.clear();
    m_status = IoResult::success();
    return m_status;
}

// The end of the file is reached: a file that ends before the size it had
// when it was opened was cut while it was read, and what was read of it is
// not the file.
bool TextFileReader::endReached() {
    m_eof = true;
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at >= 0 && at < m_identity.size) {
        m_status = IoResult::refusal("cannot read the file", "the file changed while it was read");
        return false;
    }
    return true;
}

void TextFileReader::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Reads the next chunk into the (empty) buffer; false at the end or on error.
bool TextFileReader::fill() {
    m_begin = m_end = 0;
    while (!m_eof) {
        ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got > 0) {
            m_end = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            endReached();
        } else if (errno != EINTR) {
            m_status = IoResult::fromErrno("cannot read the file", errno);
            m_eof = true;
        }
    }
    return false;
}

bool TextFileReader::readLine(std::string_view& line) {
    if (m_fd < 0 || !m_status) {
        return false;
    }
    m_long.clear();
    bool haveLong = false;
    for (;;) {
        if (m_begin == m_end && !fill()) {
            if (!m_status) {
                return false;
            }
            // The last line of a file without a final line end.
            line = withoutLineEnd(m_long);
            return haveLong;
        }
        const char* start = m_buffer.data() + m_begin;
        std::size_t avail = m_end - m_begin;
        const void* lf = std::memchr(start, '\n', avail);
        if (lf != nullptr) {
            std::size_t length = static_cast<const char*>(lf) - start + 1;
            m_begin += length;
            if (!haveLong) {
                line = withoutLineEnd(std::string_view(start, length));
                return true;
            }
            m_long.append(start, length);
            line = withoutLineEnd(m_long);
            return true;
        }
        // The line goes on past this chunk.
        m_long.append(start, avail);
        haveLong = true;
        m_begin = m_end;
    }
}

bool TextFileReader::readAll(std::string_view& bytes) {
    if (m_fd < 0 || !m_status) {
        return false;
    }
    m_long.assign(m_buffer.data() + m_begin, m_end - m_begin);
    m_begin = m_end = 0;
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)) {
        off_t at = ::lseek(m_fd, 0, SEEK_CUR);
        if (at >= 0 && info.st_size > at) {
            m_long.reserve(m_long.size() + static_cast<std::size_t>(info.st_size - at));
        }
    }
    while (!m_eof) {
        std::size_t used = m_long.size();
        std::size_t want = std::max<std::size_t>(kReadChunk, m_long.capacity() - used);
        // One byte more than the size, so that the end shows without a
        // second call when the file did not grow.
        m_long.resize(used + want + 1);
        ssize_t got = ::read(m_fd, m_long.data() + used, want + 1);
        if (got > 0) {
            m_long.resize(used + static_cast<std::size_t>(got));
        } else {
            m_long.resize(used);
            if (got == 0) {
                if (!endReached()) {
                    return false;
                }
            } else if (errno != EINTR) {
                m_status = IoResult::fromErrno("cannot read the file", errno);
                return false;
            }
        }
    }
    bytes = m_long;
    return true;
}

std::size_t TextFileReader::sizeHint() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return 0;
    }
    return static_cast<std::size_t>(info.st_size);
}

namespace {

// A large file is read in parts on several threads: the kernel's copy and
// the clearing of the fresh pages it copies into are most of the time of
// reading, and they scale with the cores. Parts start on 2 MiB bounds, so
// that no two threads fault in the same large page. When the caller works on
// the bytes while they come, from 2 MiB on (what is smaller comes from the
// heap, mostly without fresh pages), every part is read on a thread of its
// own, a step at a time, and the calling thread is woken after each step.
constexpr std::size_t kPartsFrom = 16 << 20;
constexpr std::size_t kStreamFrom = 2 << 20;
constexpr std::size_t kPartAlign = 2 << 20;
constexpr std::size_t kMaxParts = 4;
constexpr std::size_t kStreamStep = 1 << 20;

struct Part {
    char* buffer = nullptr;
    std::size_t size = 0;
    off_t at = 0;
    std::atomic<std::size_t> got{0};
    std::atomic<bool> done{false};
    int error = 0; // set before done

    // Reads `step` bytes at a time; after each, `steps` (when given) is
    // bumped and its waiter woken.
    void read(int fd, std::size_t step, std::atomic<std::uint32_t>* steps) {
        std::size_t have = 0;
        while (have < size) {
            std::size_t want = std::min(step, size - have);
            ssize_t put = ::pread(fd, buffer + have, want, at + static_cast<off_t>(have));
            if (put > 0) {
                have += static_cast<std::size_t>(put);
                got.store(have, std::memory_order_release);
                tell(steps);
            } else if (put == 0) {
                break;
            } else if (errno != EINTR) {
                error = errno;
                break;
            }
        }
        done.store(true, std::memory_order_release);
        tell(steps);
    }

    static void tell(std::atomic<std::uint32_t>* steps) {
        if (steps != nullptr) {
            steps->fetch_add(1, std::memory_order_release);
            steps->notify_one();
        }
    }
};

// The run of bytes in place from the start: up to the first part that is
// not whole yet (or came short).
std::size_t bytesInPlace(const std::array<Part, kMaxParts>& parts, std::size_t count) {
    std::size_t got = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t part = parts[i].got.load(std::memory_order_acquire);
        got += part;
        if (part < parts[i].size) {
            break;
        }
    }
    return got;
}

// Reads `capacity` bytes from the file's offset `at` in parts; false when
// it is not worth it or the offset is unknown, and nothing was read then.
// With `ready`, it is told of the bytes in place as they come, plus `before`
// (what the buffer held already).
bool readInParts(int fd, char* buffer, std::size_t capacity, std::size_t& got, int& error,
                 bool& atEnd, const std::function<void(std::size_t)>* ready, std::size_t before) {
    const bool streaming = ready != nullptr && *ready;
    if (capacity < (streaming ? kStreamFrom : kPartsFrom)) {
        return false;
    }
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0) {
        return false;
    }
    // The calling thread works on what comes, so it leaves a core to it.
    const std::size_t wanted =
        streaming ? std::clamp<std::size_t>(usableCores() - 1, 1, kMaxParts) : kMaxParts;
    // Where the part that begins near `from` begins: on a 2 MiB bound of
    // the buffer's address.
    const auto address = reinterpret_cast<std::uintptr_t>(buffer);
    auto bound = [&](std::size_t from) {
        std::uintptr_t aligned = (address + from + kPartAlign - 1) / kPartAlign * kPartAlign;
        return std::min(capacity, static_cast<std::size_t>(aligned - address));
    };
    std::array<Part, kMaxParts> parts{};
    std::size_t count = 0;
    for (std::size_t from = 0; from < capacity && count < wanted; ++count) {
        std::size_t to = count + 1 == wanted ? capacity : bound((count + 1) * (capacity / wanted));
        Part& part = parts[count];
        part.buffer = buffer + from;
        part.size = to - from;
        part.at = at + static_cast<off_t>(from);
        from = to;
    }
    std::atomic<std::uint32_t> steps{0};
    const std::size_t step = streaming ? kStreamStep : capacity;
    std::atomic<std::uint32_t>* tell = streaming ? &steps : nullptr;
    {
        // Declared after the parts, so that the threads are joined before
        // the parts go, even when `ready` throws.
        std::vector<std::jthread> helpers;
        helpers.reserve(count);
        for (std::size_t i = streaming ? 0 : 1; i < count; ++i) {
            try {
                helpers.emplace_back(
                    [&part = parts[i], fd, step, tell] { part.read(fd, step, tell); });
            } catch (const std::system_error&) {
                parts[i].read(fd, step, tell); // no thread to spare: this one reads it
            }
        }
        if (!streaming) {
            parts[0].read(fd, step, nullptr);
        }
        std::size_t told = 0;
        while (streaming) {
            const std::uint32_t seen = steps.load(std::memory_order_acquire);
            bool finished = true;
            for (std::size_t i = 0; i < count; ++i) {
                finished = finished && parts[i].done.load(std::memory_order_acquire);
            }
            if (std::size_t inPlace = bytesInPlace(parts, count); inPlace > told) {
                told = inPlace;
                (*ready)(before + inPlace);
            } else if (finished) {
                break;
            } else {
                steps.wait(seen, std::memory_order_acquire);
            }
        }
    }
    // What counts is the run from the start up to the first part that came
    // short: past it, the file ended (it shrank while read) or failed.
    got = 0;
    error = 0;
    atEnd = false;
    for (std::size_t i = 0; i < count; ++i) {
        got += parts[i].got;
        if (parts[i].error != 0) {
            error = parts[i].error;
            break;
        }
        if (parts[i].got < parts[i].size) {
            atEnd = true;
            break;
        }
    }
    // The next read goes on after these bytes, as if read in one go.
    if (error == 0 && ::lseek(fd, at + static_cast<off_t>(got), SEEK_SET) < 0) {
        error = errno;
    }
    return true;
}

} // namespace

bool TextFileReader::readInto(char* buffer, std::size_t capacity, std::size_t& got) {
    return readInto(buffer, capacity, got, {});
}

bool TextFileReader::readInto(char* buffer, std::size_t capacity, std::size_t& got,
                              const std::function<void(std::size_t)>& ready) {
    got = 0;
    if (m_fd < 0 || !m_status) {
        return false;
    }
    // What ReadLine buffered comes first.
    std::size_t buffered = std::min(capacity, m_end - m_begin);
    std::memcpy(buffer, m_buffer.data() + m_begin, buffered);
    m_begin += buffered;
    got = buffered;
    if (!m_eof) {
        std::size_t inParts = 0;
        int error = 0;
        bool atEnd = false;
        if (readInParts(m_fd, buffer + got, capacity - got, inParts, error, atEnd, &ready, got)) {
            got += inParts;
            if (error != 0) {
                m_status = IoResult::fromErrno("cannot read the file", error);
                return false;
            }
            if (atEnd && !endReached()) {
                return false;
            }
        }
    }
    while (got < capacity && !m_eof) {
        ssize_t put = ::read(m_fd, buffer + got, capacity - got);
        if (put > 0) {
            got += static_cast<std::size_t>(put);
        } else if (put == 0) {
            if (!endReached()) {
                return false;
            }
        } else if (errno != EINTR) {
            m_status = IoResult::fromErrno("cannot read the file", errno);
            return false;
        }
    }
    return true;
}

// The thread that writes the full buffers, one at a time.
class TextFileWriter::Drain {
public:
    explicit Drain(TextFileWriter& writer) : m_thread([this, &writer] { run(writer); }) {}
    ~Drain() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
    }

    void give(const char* data, std::size_t size) {
        {
            std::lock_guard lock(m_mutex);
            m_data = data;
            m_size = size;
            m_busy = true;
        }
        m_changed.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
    }

private:
    void run(TextFileWriter& writer) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_busy || m_stop; });
            if (!m_busy) {
                return;
            }
            lock.unlock();
            writer.writeOut(m_data, m_size);
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::jthread m_thread; // last: it starts once the rest is in place
};

void TextFileWriter::AlignedFree::operator()(char* data) const noexcept {
    ::operator delete[](data, std::align_val_t(kDirectAlign));
}

TextFileWriter::Buffer TextFileWriter::newBuffer() const {
    return Buffer(static_cast<char*>(::operator new[](m_capacity, std::align_val_t(kDirectAlign))));
}

// With many cores the kernel copies into the page cache beside the work
// that makes the text, and its writeback keeps many requests before the
// disk, which a direct write one buffer at a time cannot match. With few,
// that copying takes the cores the text is made on.
constexpr std::size_t kDirectUpToCores = 3;

TextFileWriter::TextFileWriter(int fd)
    : m_fd(fd), m_directRefused(usableCores() > kDirectUpToCores) {
    m_capacity = m_directRefused ? kCapacity : kDirectCapacity;
    m_data = newBuffer();
}

TextFileWriter::~TextFileWriter() {
    waitDrained();
    setDirect(false);
}

void TextFileWriter::setDirect(bool on) {
    if (m_direct == on) {
        return;
    }
    // A pipe would take the flag as packets, which a reader may cut short.
    struct stat info {};
    if (on && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        m_directRefused = true;
        return;
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) != 0) {
        m_directRefused = m_directRefused || on;
        return;
    }
    m_direct = on;
}

void TextFileWriter::waitDrained() {
    if (m_drain != nullptr) {
        m_drain->wait();
    }
}

// Passes the full buffer to the drain and goes on in the other one.
void TextFileWriter::handOff() {
    if (m_drain == nullptr) {
        try {
            m_spare = newBuffer();
            m_drain = std::make_unique<Drain>(*this);
        } catch (const std::system_error&) {
            flush(); // no thread to spare: written here
            return;
        }
    }
    m_drain->wait();
    if (!m_status) {
        m_used = 0;
        return;
    }
    // UTF-8 goes out as it is, so it may be cut anywhere: what lies past the
    // last whole block waits for the next buffer.
    if (m_encoder == nullptr && !m_directRefused && m_written % kDirectAlign == 0) {
        setDirect(true);
    }
    const std::size_t given = m_direct ? m_used / kDirectAlign * kDirectAlign : m_used;
    std::swap(m_data, m_spare);
    m_drain->give(m_spare.get(), given);
    m_used = m_used - given;
    std::memcpy(m_data.get(), m_spare.get() + given, m_used);
}

void TextFileWriter::writeLarge(std::string_view bytes) {
    if (m_encoder == nullptr && m_drain != nullptr) {
        // Cut to fill each buffer: no piece makes a short buffer.
        while (!bytes.empty()) {
            const std::size_t taken = std::min(bytes.size(), m_capacity - m_used);
            std::memcpy(m_data.get() + m_used, bytes.data(), taken);
            m_used += taken;
            bytes.remove_prefix(taken);
            if (m_used == m_capacity) {
                handOff();
            }
        }
        return;
    }
    if (bytes.size() <= m_capacity) {
        handOff();
        writeRaw(bytes);
    } else if (flush()) {
        writeOut(bytes.data(), bytes.size());
    }
}

void TextFileWriter::writeString(std::string_view text) {
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        if (lf == nullptr) {
            writeRaw(text);
            break;
        }
        std::size_t before = static_cast<const char*>(lf) - text.data();
        writeRaw(text.substr(0, before));
        writeRaw("\r\n");
        text.remove_prefix(before + 1);
    }
}

void TextFileWriter::abandon() {
    waitDrained();
    setDirect(false);
    m_used = 0;
    if (m_status) {
        m_status = IoResult::failure("the writing was given up");
    }
}

bool TextFileWriter::flush() {
    waitDrained();
    setDirect(false);
    bool ok = writeOut(m_data.get(), m_used);
    m_used = 0;
    return ok;
}

bool TextFileWriter::setEncoding(std::string_view encoding) {
    if (!flush()) {
        return false;
    }
    m_encoder.reset();
    if (isUtf8(encoding)) {
        return true;
    }
    m_encoder = std::make_unique<Utf8Encoder>();
    if (!m_encoder->open(encoding)) {
        m_status = IoResult::failure("cannot write the file in " + std::string(encoding));
        m_status.doing = "cannot write the file in %1";
        m_status.subject = encoding;
        return false;
    }
    return true;
}

// Pieces are written whole, so what comes here ends on a character boundary.
bool TextFileWriter::writeOut(const char* data, std::size_t size) {
    if (m_encoder == nullptr || !m_status) {
        return writeBytes(data, size);
    }
    m_encoded.clear();
    m_encoder->encode(std::string_view(data, size), m_encoded);
    return writeBytes(m_encoded.data(), m_encoded.size());
}

// Writes bytes straight to the file; the first failure sticks.
bool TextFileWriter::writeBytes(const char* data, std::size_t left) {
    while (m_status && left > 0) {
        if (m_direct && (reinterpret_cast<std::uintptr_t>(data) % kDirectAlign != 0 ||
                         left % kDirectAlign != 0 || m_written % kDirectAlign != 0)) {
            setDirect(false);
        }
        ssize_t put = sys::write(m_fd, data, left);
        if (put <= 0) {
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0 && errno == EINVAL && m_direct) {
                // The file system or the device wants other bounds.
                m_directRefused = true;
                setDirect(false);
                continue;
            }
            m_status = IoResult::fromErrno("cannot write the file", put < 0 ? errno : ENOSPC);
            break;
        }
        data += put;
        left -= static_cast<std::size_t>(put);
        m_written += static_cast<std::size_t>(put);
    }
    startWriteback();
    return m_status.ok;
}

// A large file goes to the disk while the rest is still being made, so that
// the sync at the end of a save waits for little. Only a start: the sync
// still decides whether the data is safe, so a failure here is no failure.
void TextFileWriter::startWriteback() {
    constexpr std::size_t kWritebackStep = 8 << 20;
    if (m_direct) {
        m_writebackFrom = m_written; // on the disk already
        return;
    }
    if (m_written - m_writebackFrom < kWritebackStep) {
        return;
    }
    ::sync_file_range(m_fd, static_cast<off_t>(m_writebackFrom),
                      static_cast<off_t>(m_written - m_writebackFrom), SYNC_FILE_RANGE_WRITE);
    m_writebackFrom = m_written;
}

} // namespace pinbox
