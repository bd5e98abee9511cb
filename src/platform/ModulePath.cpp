#include "platform/ModulePath.h"

#include <cerrno>
#include <unistd.h>

namespace pinbox {

namespace {

// The target of /proc/self/exe, however long; empty when it cannot be read.
std::string executablePath() {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        // readlink does not say whether it cut the name: a full buffer may be a cut one.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string executableDirectory() {
    std::string path = executablePath();
    std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos) {
        // An executable in the root gives "", so that dir + "/NAME" is still "/NAME".
        return path.substr(0, slash);
    }
    std::string current = currentDirectory();
    return current.empty() ? std::string(".") : current;
}

std::string currentDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace pinbox
