/*
 * Works out per-user folders from the environment, with the password database as a last resort for
 * the home folder, and makes chains of folders. Finding a path creates nothing; makeFolders does
 * that separately, and refuses the empty path that stands for no folder found.
 */
#include "platform/StateFolder.h"

#include "platform/SystemCalls.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

namespace {

// $VARIABLE/Pinbox, else ~/FALLBACK/Pinbox; only an absolute path counts, as
// the base directory rules say.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* base = std::getenv(variable);
    if (base != nullptr && base[0] == '/') {
        return std::string(base) + "/Pinbox";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return {};
    }
    return std::string(home) + "/" + fallback + "/Pinbox";
}

} // namespace

std::string stateFolder() {
    return baseFolder("XDG_STATE_HOME", ".local/state");
}

std::string configFolder() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

bool makeFolders(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // The search starts at 1 to skip the root slash: /a/b makes /a, then /a/b, where npos ends the
    // loop.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (sys::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // EEXIST is also what mkdir says of a plain file, so the whole path must still prove to be a
    // folder.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace pinbox
