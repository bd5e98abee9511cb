#include "platform/IoResult.h"

#include <cstring>
#include <sys/stat.h>

namespace pinbox {

IoResult IoResult::FromErrno(const char* doing, int error, Kind kind) {
    return Failure(std::string(doing) + ": " + std::strerror(error), kind);
}

IoResult IoResult::NotAFileResult(const char* doing, unsigned mode) {
    const char* what = "a special file";
    if (S_ISDIR(mode)) {
        what = "a folder";
    } else if (S_ISFIFO(mode)) {
        what = "a named pipe";
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        what = "a device";
    } else if (S_ISSOCK(mode)) {
        what = "a socket";
    }
    return Failure(std::string(doing) + ": it is " + what + ", not a regular file", Kind::NotAFile);
}

} // namespace pinbox
