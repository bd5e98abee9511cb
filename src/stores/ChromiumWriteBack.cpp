/*
 * Writes a document back into a Chromium profile's bookmarks file, after checks that may refuse
 * it. The order is: look for a running browser, read the file as it is now, compare it with what
 * was read earlier, make the new text, save. A refusal returns before anything is written.
 */
#include "stores/ChromiumWriteBack.h"

#include "platform/SafeSave.h"
#include "stores/ChromiumWriter.h"
#include "stores/ProfileFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <unistd.h>

namespace pinbox::stores {

namespace {

// Works on the text alone: "/a/b/" gives "/a", "/a" gives "/", and a bare name gives ".".
std::string parentOf(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// True when the lock link at `path` names a process that may be running.
bool lockIsLive(const std::string& path) {
    char target[PATH_MAX];
    ssize_t size = ::readlink(path.c_str(), target, sizeof target - 1);
    // No link there, or none that can be read, counts as no lock.
    if (size < 0) {
        return false;
    }
    std::string_view text(target, static_cast<std::size_t>(size));
    // The last dash, since a host name may hold dashes too: "my-pc-1234" is process 1234 on
    // "my-pc".
    std::size_t dash = text.rfind('-');
    if (dash == std::string_view::npos) {
        return true; // not a lock we understand: as the browser would, keep off
    }
    std::string_view host = text.substr(0, dash);
    std::string_view pidText = text.substr(dash + 1);
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || host != name) {
        return true; // another computer's browser, which cannot be asked
    }
    long pid = 0;
    auto parsed = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (parsed.ec != std::errc() || pid <= 0) {
        return true;
    }
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

bool chromiumProfileInUse(const std::string& profileFolder) {
    return lockIsLive(parentOf(profileFolder) + "/SingletonLock") ||
           lockIsLive(profileFolder + "/SingletonLock");
}

ChromiumWriteBack writeChromiumProfile(const std::string& profileFolder, const FolderTree& tree,
                                       Folder* root, const std::optional<std::string>& readBytes,
                                       bool overwriteChanged) {
    ChromiumWriteBack result;
    if (chromiumProfileInUse(profileFolder)) {
        result.outcome = ChromiumWriteBack::Outcome::BrowserRunning;
        return result;
    }
    const std::string target = profileFolder + "/Bookmarks";
    std::string current;
    bool missing = false;
    IoResult read = readProfileFile(target, current, &missing);
    // A missing file is no failure: `current` is then compared and passed on as it stands.
    if (!read.ok && !missing) {
        result.status = read;
        return result;
    }
    if (readBytes && *readBytes != current && !overwriteChanged) {
        result.outcome = ChromiumWriteBack::Outcome::ChangedSinceRead;
        return result;
    }
    ChromiumBookmarksText text = chromiumBookmarksText(tree, root, current);
    result.separators = text.separators;
    result.accountFolderLeft = text.accountFolderLeft;
    // Without an earlier file there is nothing to keep, so the backup name is left empty.
    result.status = saveFileSafely(
        target, [&](TextFileWriter& file) { file.writeRaw(text.json); },
        missing ? std::string() : profileFolder + "/" + kChromiumBackupName);
    result.outcome =
        result.status.ok ? ChromiumWriteBack::Outcome::Written : ChromiumWriteBack::Outcome::Failed;
    return result;
}

} // namespace pinbox::stores
