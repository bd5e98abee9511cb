#pragma once

#include <string>

// The pieces a save is made of. Every system call goes through the seam of
// SystemCalls.h.
namespace pinbox {

// An open file descriptor, closed when it goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    int fd() const { return m_fd; }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// A file of the save's own in a folder. It is made without a name
// (O_TMPFILE), so that a process killed while writing it leaves nothing
// behind, and given its name only when it is ready. Where the file system
// cannot make unnamed files it has the hidden name `spareName` from the start,
// which the next save of the same target removes. A temporary that is not
// published is removed when it goes.
class Temporary {
public:
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary();

    // False, with errno, when no file can be made in `directory`.
    bool create(const std::string& directory, const std::string& spareName);
    int fd() const { return m_fd.fd(); }
    // Gives the file the name `path` in its folder, where no file may be;
    // from then on it is no longer removed. False, with errno, on a failure.
    bool publish(const std::string& path);

private:
    FileHandle m_fd;
    std::string m_name; // the hidden name, while it has one of its own
};

// Copies all of `from` over the start of `to`, cuts `to` to that length and
// syncs it. False, with errno, on a failure.
bool copyContent(int from, int to);

// Syncs the names in a folder; false, with errno, on a failure.
bool syncDirectory(const std::string& directory);

// Removes a file of the save's own; one more try when the first fails.
// False, with errno, when it is still there.
bool removeOwnFile(const std::string& path);

} // namespace pinbox
