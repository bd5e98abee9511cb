#pragma once

#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <cstddef>
#include <optional>
#include <string>

namespace pinbox::stores {

// Whether a Chromium-family browser runs with the profile folder: its
// SingletonLock (in the profile's user-data folder, a link "HOST-PID") names
// a live process of this host, or another host, which cannot be checked. A
// lock whose process has ended is stale.
bool chromiumProfileInUse(const std::string& profileFolder);

// The name the profile's previous Bookmarks is kept under.
inline constexpr const char* kChromiumBackupName = "Bookmarks.pinbox-bak";

struct ChromiumWriteBack {
    enum class Outcome {
        Written,
        BrowserRunning,   // nothing written: the browser must be closed first
        ChangedSinceRead, // nothing written: the file is not what was read
        Failed,           // nothing changed; `status` says why
    };
    Outcome outcome = Outcome::Failed;
    IoResult status;
    std::size_t separators = 0;     // left out: Chromium has none
    bool accountFolderLeft = false; // the synced bookmarks are the browser's
};

// Writes the document below `root` as the profile's Bookmarks file, with the
// same safe save as a bookmark file, the previous one kept as
// Bookmarks.pinbox-bak beside it. Only while no browser runs with the
// profile; and when `readBytes` holds what the file held when the document
// was read, only if it still holds that, unless `overwriteChanged`.
ChromiumWriteBack writeChromiumProfile(const std::string& profileFolder, const FolderTree& tree,
                                       Folder* root, const std::optional<std::string>& readBytes,
                                       bool overwriteChanged = false);

} // namespace pinbox::stores
