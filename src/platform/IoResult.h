#pragma once

#include <string>
#include <utility>

namespace pinbox {

// Outcome of a file operation: success, or the reason it failed in words a
// person can read ("No such file or directory").
struct IoResult {
    bool ok = true;
    std::string reason;
    // The file was read, but its bytes are not text in its encoding.
    bool undecodable = false;

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string why) { return {false, std::move(why)}; }
    static IoResult Undecodable(std::string why) { return {false, std::move(why), true}; }
    // The text of errno `error`, prefixed with what was being done.
    static IoResult FromErrno(const char* doing, int error);

    explicit operator bool() const { return ok; }
};

} // namespace pinbox
