/*
 * Finds the file behind the name a save is given, and derives other names from paths.
 * resolveTarget walks links by hand: each round looks at one path with lstat, then either ends
 * with a result or asks mayFollow, reads the link with readLink and goes on with the path it
 * holds. Paths are handled as text, so "." and ".." stay in them for the kernel to work out.
 */
#include "platform/TargetPath.h"

#include "platform/SystemCalls.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

namespace {

using Kind = IoResult::Kind;

// Symbolic links followed before a target counts as a loop, as the kernel does.
constexpr int kMaxLinks = 40;

// The text a symbolic link holds; false (with errno) when it cannot be read.
bool readLink(const std::string& path, std::string& text) {
    text.assign(256, '\0');
    for (;;) {
        ssize_t got = sys::readlink(path.c_str(), text.data(), text.size());
        if (got < 0) {
            return false;
        }
        // readlink cuts a long text without an error, so a full buffer may hold only a part: 255
        // bytes fit at once, 256 are read again with room for 512.
        if (static_cast<std::size_t>(got) < text.size()) {
            text.resize(static_cast<std::size_t>(got));
            return true;
        }
        text.resize(text.size() * 2);
    }
}

// A link that another user planted in a shared folder such as /tmp is not
// followed: the kernel refuses it when it opens a path itself.
IoResult mayFollow(const std::string& link, const struct stat& info) {
    struct stat folder {};
    if (sys::stat(directoryOf(link).c_str(), &folder) != 0) {
        return IoResult::fromErrno("cannot write the file", errno);
    }
    // Both bits are needed: a folder with mode 1777 counts as shared, one with 0777 or 1755 does
    // not.
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && info.st_uid != folder.st_uid && info.st_uid != ::geteuid()) {
        return IoResult::refusal("cannot write the file",
                                 "it is reached through another user's link in a shared folder",
                                 IoResult::Kind::NotWritable);
    }
    return IoResult::success();
}

} // namespace

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

IoResult resolveTarget(const std::string& requested, std::string& resolved) {
    std::string path = requested;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (sys::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                return IoResult::fromErrno("cannot write the file", errno);
            }
            // A missing name is a file to create, not an error, as long as its folder is there.
            struct stat folder {};
            if (sys::stat(directoryOf(path).c_str(), &folder) != 0) {
                return IoResult::fromErrno("cannot create the file", errno);
            }
            if (!S_ISDIR(folder.st_mode)) {
                return IoResult::fromErrno("cannot create the file", ENOTDIR);
            }
            resolved = path;
            return IoResult::success();
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode)) {
                return IoResult::notAFileResult("cannot write the file", info.st_mode);
            }
            resolved = path;
            return IoResult::success();
        }
        // Links already followed are counted, so 40 are followed and a 41st ends here.
        if (links == kMaxLinks) {
            return IoResult::fromErrno("cannot write the file", ELOOP, Kind::NotAFile);
        }
        if (IoResult allowed = mayFollow(path, info); !allowed) {
            return allowed;
        }
        std::string next;
        if (!readLink(path, next)) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
        // A relative link counts from the folder that holds it: /a/link holding ../b becomes
        // /a/../b.
        path = next.starts_with('/') ? next : directoryOf(path) + "/" + next;
    }
}

std::string absolutePath(const std::string& path) {
    char here[4096];
    // When the current folder cannot be told, a relative path comes back unchanged.
    if (path.starts_with('/') || ::getcwd(here, sizeof here) == nullptr) {
        return path;
    }
    return std::string(here) + "/" + path;
}

std::string hashName(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name(16, '0');
    // Filled from the last digit backwards, so a small hash keeps its leading zeros and the name
    // is 16 long.
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        name[static_cast<std::size_t>(i)] = kHex[hash & 15];
    }
    return name;
}

std::string hiddenNameBeside(const std::string& target, const char* suffix) {
    std::string name = fileNameOf(target);
    if (1 + name.size() + std::strlen(suffix) > NAME_MAX) {
        // The dot, 200 bytes, the tilde and 16 digits make 218, which leaves 37 for the suffix
        // where NAME_MAX is 255.
        name = name.substr(0, 200) + "~" + hashName(name);
    }
    return directoryOf(target) + "/." + name + suffix;
}

} // namespace pinbox
