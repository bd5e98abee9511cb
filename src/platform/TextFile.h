#pragma once

#include "platform/Charset.h"
#include "platform/FileIdentity.h"
#include "platform/IoResult.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pinbox {

// Reads a file line by line as text mode does: each CR LF ends a line like a
// lone LF, and the line end is not part of the line. Lines of any length come
// whole. What the name leads to is looked at before it is opened: anything
// that is not a regular file (a pipe, a device, a folder) is refused unopened.
// A file that turns out shorter than it was when opened is refused too ("the
// file changed while it was read").
class TextFileReader {
public:
    TextFileReader() = default;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;
    ~TextFileReader();

    IoResult open(const std::string& path);
    // Gives the next line; the view lasts until the next call. False at the
    // end of the file or on a read error (see Status).
    bool readLine(std::string_view& line);
    const IoResult& Status() const { return m_status; }
    // Gives the rest of the file, bytes as they are; the view lasts until
    // the next call or Close. False on a read error (see Status).
    bool readAll(std::string_view& bytes);
    // The size of a regular file, else 0: what ReadInto will likely need.
    std::size_t sizeHint() const;
    // The file as it was when it was opened.
    const FileIdentity& identity() const { return m_identity; }
    // Reads into `buffer` until it is full or the file ends; `got` says how
    // much. False on a read error (see Status).
    bool readInto(char* buffer, std::size_t capacity, std::size_t& got);
    // The same, and while a large file is still being read, `ready` is told
    // on this thread how many bytes at the start of `buffer` are in place,
    // so that the caller can work on them. Each call gives more than the last.
    bool readInto(char* buffer, std::size_t capacity, std::size_t& got,
                  const std::function<void(std::size_t)>& ready);
    void close();
    // The file open for reading, or -1.
    int descriptor() const { return m_fd; }

private:
    bool fill();
    bool endReached();

    int m_fd = -1;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0; // first unread byte in m_buffer
    std::size_t m_end = 0;   // one past the last valid byte
    bool m_eof = false;
    std::string m_long; // a line that did not fit in the buffer
    FileIdentity m_identity;
    IoResult m_status;
};

// Buffered output that writes every LF as CR LF, as text mode does.
class TextFileWriter {
public:
    explicit TextFileWriter(int fd);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    // What is not flushed is not written.
    ~TextFileWriter();

    // Appends text; each LF in it goes out as CR LF.
    void writeString(std::string_view text);
    // Appends bytes exactly as given. Inline: a file is made of many short
    // pieces.
    void writeRaw(std::string_view bytes) {
        if (bytes.size() <= m_capacity - m_used) {
            std::memcpy(m_data.get() + m_used, bytes.data(), bytes.size());
            m_used += bytes.size();
        } else {
            writeLarge(bytes);
        }
    }
    // Writes out what is buffered and waits until it is written; the first
    // failure sticks.
    bool flush();
    // What is written from here on is UTF-8 that goes out in `encoding`.
    // When it cannot be written in that encoding, the writer fails.
    bool setEncoding(std::string_view encoding);
    // Gives up: nothing more is written and Flush fails, so that a save
    // leaves the file it would replace as it was.
    void abandon();
    // The outcome so far; up to date after Flush.
    const IoResult& Status() const { return m_status; }

private:
    static constexpr std::size_t kCapacity = 1024 * 1024;
    // Written straight to the disk, each write waits for it: fewer and
    // larger ones keep it busier.
    static constexpr std::size_t kDirectCapacity = 4 * kCapacity;
    // What the disk takes straight from memory: addresses, sizes and
    // offsets on this bound.
    static constexpr std::size_t kDirectAlign = 4096;
    struct AlignedFree {
        void operator()(char* data) const noexcept;
    };
    using Buffer = std::unique_ptr<char[], AlignedFree>;
    Buffer newBuffer() const;
    class Drain;
    void writeLarge(std::string_view bytes);
    void handOff();
    void waitDrained();
    bool writeOut(const char* data, std::size_t size);
    bool writeBytes(const char* data, std::size_t size);
    void setDirect(bool on);

    void startWriteback();

    int m_fd;
    std::size_t m_capacity; // of each buffer
    std::unique_ptr<Utf8Encoder> m_encoder;
    std::string m_encoded;
    Buffer m_data;
    std::size_t m_used = 0;
    // A large file's full buffers are encoded and written on a thread of
    // their own while the next is filled.
    Buffer m_spare;
    std::unique_ptr<Drain> m_drain;
    // On a process with few cores, a large UTF-8 file's full buffers go to
    // the disk without passing through the page cache (O_DIRECT): copying
    // into it is most of a write's work, which then leaves those cores to
    // making the text, and the sync at the end has little left. Whatever is
    // not on the bound, and the end, is written the usual way; the
    // descriptor is left as it was given. Used by one thread at a time.
    bool m_direct = false;
    bool m_directRefused = false;
    // Bytes written so far, and how many of them the disk was asked to take.
    std::size_t m_written = 0;
    std::size_t m_writebackFrom = 0;
    IoResult m_status;
};

} // namespace pinbox
