/*
 * Turns stat results into plain values that compare field by field, so a later look at a path
 * shows whether its file was replaced or written.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace pinbox {

namespace {

FileIdentity fromStat(const struct stat& info) {
    FileIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    // Folds both parts into one number: 2 s and 5 ns give 2000000005.
    identity.mtimeNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

} // namespace

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? fromStat(info) : FileIdentity{};
}

FileIdentity identityOfOpenFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? fromStat(info) : FileIdentity{};
}

bool changedOnDiskSince(const std::string& path, const FileIdentity& known) {
    // A file missing both then and now counts as unchanged.
    return identityOf(path) != known;
}

} // namespace pinbox
