/*
 * Builds the failure results of file operations. Each builder puts the full English sentence in
 * `reason` and also stores its parts, so that a window can word them anew. The phrase pointers are
 * kept, not copied, so `doing` and `cause` must outlive the result, as string literals do.
 */
#include "platform/IoResult.h"

#include <cstring>
#include <sys/stat.h>

namespace pinbox {

IoResult IoResult::fromErrno(const char* doing, int error, Kind kind) {
    IoResult result = failure(std::string(doing) + ": " + std::strerror(error), kind);
    result.doing = doing;
    result.systemText = std::strerror(error);
    return result;
}

IoResult IoResult::refusal(const char* doing, const char* cause, Kind kind) {
    IoResult result = failure(std::string(doing) + ": " + cause, kind);
    result.doing = doing;
    result.cause = cause;
    return result;
}

// Only the first %1 in `reason` is filled in, while `doing` keeps its own as a pattern: with
// "a.txt", "cannot open %1: ..." becomes "cannot open a.txt: ...". The text is moved into
// `subject` last because the replacement still needs it.
IoResult& IoResult::about(std::string text) {
    const std::size_t at = reason.find("%1");
    if (at != std::string::npos) {
        reason.replace(at, 2, text);
    }
    subject = std::move(text);
    return *this;
}

IoResult IoResult::undecodable(const std::string& encoding) {
    constexpr const char* kCause = "it holds bytes that are not text in that encoding";
    IoResult result =
        failure("the file cannot be read as " + encoding + ": " + kCause, Kind::Undecodable);
    // `reason` already names the encoding, so only this phrase carries %1, with `subject` to fill
    // it.
    result.doing = "the file cannot be read as %1";
    result.cause = kCause;
    result.subject = encoding;
    return result;
}

IoResult IoResult::notBookmarkFile() {
    IoResult result = failure("the file is not a bookmark file", Kind::NotBookmarkFile);
    result.cause = "the file is not a bookmark file";
    return result;
}

IoResult IoResult::notAFileResult(const char* doing, unsigned mode) {
    // Stays as the answer for a mode that matches no test below, a regular file's included, so the
    // caller checks for that first.
    const char* cause = "it is a special file, not a regular file";
    if (S_ISDIR(mode)) {
        cause = "it is a folder, not a regular file";
    } else if (S_ISFIFO(mode)) {
        cause = "it is a named pipe, not a regular file";
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        cause = "it is a device, not a regular file";
    } else if (S_ISSOCK(mode)) {
        cause = "it is a socket, not a regular file";
    }
    IoResult result = failure(std::string(doing) + ": " + cause, Kind::NotAFile);
    result.doing = doing;
    result.cause = cause;
    return result;
}

} // namespace pinbox
