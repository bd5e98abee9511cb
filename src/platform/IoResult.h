#pragma once

#include <string>
#include <utility>

namespace pinbox {

// Outcome of a file operation: success, or the reason it failed in words a
// person can read ("No such file or directory").
struct IoResult {
    bool ok = true;
    std::string reason;
    bool notBookmarkFile = false; // read to its end, but no bookmark file

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string why) { return {false, std::move(why)}; }
    static IoResult NotBookmarkFile() { return {false, "the file is not a bookmark file", true}; }
    // The text of errno `error`, prefixed with what was being done.
    static IoResult FromErrno(const char* doing, int error);

    explicit operator bool() const { return ok; }
};

} // namespace pinbox
