#pragma once

#include <cstddef>
#include <memory>

namespace pinbox {

// A regular file's bytes mapped read-only, so that reading it costs neither
// a copy nor fresh zeroed pages. The bytes stay as they were when mapped for
// as long as the mapping lives, whatever happens to the file:
// - a read lease is held on the file; when another program (or this one)
//   opens it for writing or truncates it, the kernel tells this process
//   before letting that go on, and the mapping is then replaced in place by
//   a private copy of its bytes (same address, same contents) and the lease
//   let go;
// - should the bytes still go from under the mapping (the copy failed for
//   want of memory), the bus error the next access would raise is caught:
//   the lost pages read as zeros and the mapping counts as damaged.
// Only files on local file systems that keep leases are mapped.
class MappedFile {
public:
    // Maps the `size` bytes of the regular file open for reading on `fd`
    // (the mapping keeps a duplicate of it). Null when the file cannot be
    // mapped safely: it is small, on another kind of file system, open for
    // writing somewhere, or the lease is refused. The caller then reads it.
    static std::unique_ptr<MappedFile> map(int fd, std::size_t size);
    ~MappedFile();
    // Unmaps on a thread of its own: undoing a large mapping takes
    // milliseconds that its owner need not wait for.
    static void discardSoon(std::unique_ptr<MappedFile> file);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    // Whether bytes were lost: the file shrank and they could not be kept.
    bool damaged() const;
    // Whether the bytes are still the file's own pages rather than a copy.
    bool sharesFile() const;
    // Lets the process's memory go of the first `size` bytes, as far as they
    // are the file's own pages: they come back from the file (which the
    // kernel likely still caches) when read again. For a reader that is done
    // with them for now.
    void letGo(std::size_t size) const;

    // Files smaller than this are read as before: a map and a lease cost
    // more than copying a few pages.
    static constexpr std::size_t kSmallest = 4 << 20;

private:
    MappedFile() = default;

    const char* m_data = nullptr;
    std::size_t m_size = 0;
    int m_slot = -1;
};

} // namespace pinbox
