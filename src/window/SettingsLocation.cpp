#include "window/SettingsLocation.h"

#include "platform/ModulePath.h"
#include "platform/SafeSave.h"
#include "platform/StateFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Copies the old file's bytes as they are, so its sections, keys and layout
// stay; a copy that fails leaves nothing half written, and the old file is
// read again next time.
void carryOver(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.bad()) {
        (void)pinbox::saveFileSafely(to,
                                     [&](pinbox::TextFileWriter& file) { file.writeRaw(bytes); });
    }
}

} // namespace

std::string settingsFileFor(const std::string& requested) {
    if (!requested.empty()) {
        return requested;
    }
    const char* named = std::getenv(kSettingsVariable);
    if (named != nullptr && named[0] != '\0') {
        return named;
    }
    const std::string folder = pinbox::configFolder();
    if (folder.empty()) {
        return pinbox::currentDirectory() + "/Pinbox.ini";
    }
    (void)pinbox::makeFolders(folder);
    const std::string file = folder + "/Pinbox.ini";
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        const std::string old = pinbox::currentDirectory() + "/Pinbox.ini";
        if (isRegularFile(old)) {
            carryOver(old, file);
        }
    }
    return file;
}
