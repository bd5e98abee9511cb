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
        Busy,            // another program is saving the file right now
        NoBackup,        // a backup was asked for and cannot be made; nothing was changed
        Interrupted,     // an earlier save was cut short: its journal holds the old content
        ChangedOnDisk,   // the file is no longer the one that was read
    };

    bool ok = true;
    std::string reason;
    Kind kind = Kind::Ok;
    // The parts of `reason`, for a window that words it in the user's
    // language: fixed English phrases of what was being done (`%1` stands for
    // `subject`) and of what went wrong, or the system's own text of it.
    // Null phrases where `reason` is all there is.
    const char* doing = nullptr;
    const char* cause = nullptr;
    std::string subject;
    std::string systemText;
    // A success that the user should still hear of ("the file was saved,
    // but no backup could be kept: ..."): the whole text, and its fixed
    // phrase for a window that words it. Empty on a plain success.
    std::string warning;
    const char* warningPhrase = nullptr;

    static IoResult success() { return {}; }
    static IoResult failure(std::string why, Kind kind = Kind::Failed) {
        IoResult result;
        result.ok = false;
        result.reason = std::move(why);
        result.kind = kind;
        return result;
    }
    // A file whose bytes are not text in `encoding`.
    static IoResult undecodable(const std::string& encoding);
    static IoResult notBookmarkFile();
    // The text of errno `error`, prefixed with what was being done.
    static IoResult fromErrno(const char* doing, int error, Kind kind = Kind::Failed);
    // A failure told by two fixed phrases: what was being done and why not.
    static IoResult refusal(const char* doing, const char* cause, Kind kind = Kind::Failed);
    // The same result, with `subject` (a file name, say) standing for %1.
    IoResult& about(std::string text);
    // The refusal of a file whose type (st_mode of stat) is not a regular file.
    static IoResult notAFileResult(const char* doing, unsigned mode);

    explicit operator bool() const { return ok; }
};

} // namespace pinbox
