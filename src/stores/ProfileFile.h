#pragma once

#include "platform/IoResult.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace pinbox::stores {

// Bytes that are many are held in large pages, so that reading a large file
// into them takes few page faults.
struct LargeBytesFree {
    std::size_t size = 0;
    void operator()(char* bytes) const;
};
using LargeBytes = std::unique_ptr<char[], LargeBytesFree>;
LargeBytes allocateBytes(std::size_t size);

// The bytes of a file, read without filling the buffer first.
struct FileBytes {
    LargeBytes bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool present = false; // false for a missing file that was optional

    std::string_view view() const { return {bytes.get(), size}; }
    bool operator==(const FileBytes& other) const {
        return present == other.present && size == other.size &&
               (size == 0 || std::memcmp(bytes.get(), other.bytes.get(), size) == 0);
    }
};

// Reads the whole of a file of a browser's profile, opened for reading only
// and without waiting: anything but a regular file is refused. An
// `optional` file may be missing. The buffer keeps `room` bytes more than
// the file holds, and is used again when it is large enough.
IoResult readProfileBytes(const std::string& path, FileBytes& file, bool optional = false,
                          std::size_t room = 0);

// Whether the file at `path` holds exactly the bytes of `file` (or, for a
// file that was missing, is missing still): a second look at it that copies
// nothing.
bool stillHolds(const std::string& path, const FileBytes& file);

// The same into a string. A missing file gives Kind::Failed with `missing`
// set when asked for.
IoResult readProfileFile(const std::string& path, std::string& bytes, bool* missing = nullptr);

// Whether `path` names a directory / a regular file (links followed).
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);

// The last component of a path, slashes at its end left out.
std::string lastComponent(const std::string& path);

} // namespace pinbox::stores
