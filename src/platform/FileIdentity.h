#pragma once

#include <cstdint>
#include <string>

namespace pinbox {

// Which file a name led to and how it was: enough to tell, later, that
// another program replaced or changed it.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0; // modification time, nanoseconds since the epoch

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` leads to (through links); `exists` is
// false when there is none or it cannot be looked at.
FileIdentity identityOf(const std::string& path);
// The identity of an open file.
FileIdentity identityOfOpenFile(int fd);

// Whether the file at `path` is no longer the one `known` describes: it was
// replaced, removed, created, or written since.
bool changedOnDiskSince(const std::string& path, const FileIdentity& known);

} // namespace pinbox
