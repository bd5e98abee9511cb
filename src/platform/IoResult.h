#pragma once

#include <string>
#include <utility>

namespace pinbox {

// Outcome of a file operation: success, or the reason it failed in words a
// person can read ("No such file or directory").
struct [[nodiscard]] IoResult {
    // What kind of failure it was, for callers that offer another way out
    // (a file the user may not write can still be saved under another name).
    enum class Kind {
        Ok,
        Failed,          // any other failure: missing folder, full disk, ...
        NotWritable,     // the user may not write the file, or its file system is read-only
        NotAFile,        // neither a regular file nor a link to one (a pipe, a device, a folder)
        NotBookmarkFile, // read to its end, but it holds no list and no entry
        Undecodable,     // read, but its bytes are not text in its encoding
    };

    bool ok = true;
    std::string reason;
    Kind kind = Kind::Ok;

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string why, Kind kind = Kind::Failed) {
        return {false, std::move(why), kind};
    }
    static IoResult Undecodable(std::string why) {
        return Failure(std::move(why), Kind::Undecodable);
    }
    static IoResult NotBookmarkFile() {
        return Failure("the file is not a bookmark file", Kind::NotBookmarkFile);
    }
    // The text of errno `error`, prefixed with what was being done.
    static IoResult FromErrno(const char* doing, int error, Kind kind = Kind::Failed);
    // The refusal of a file whose type (st_mode of stat) is not a regular file.
    static IoResult NotAFileResult(const char* doing, unsigned mode);

    explicit operator bool() const { return ok; }
};

} // namespace pinbox
