#include "stores/BrowserStore.h"

#include "stores/ChromiumBookmarks.h"
#include "stores/FirefoxPlaces.h"
#include "stores/ProfileFile.h"
#include "stores/StoreErrors.h"

#include <cstdio>
#include <cstring>

namespace pinbox::stores {

namespace {

std::string parentFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string headText(const std::string& path) {
    std::string head(64, '\0');
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

} // namespace

StoreKind detectBrowserStore(const std::string& path) {
    if (isDirectory(path)) {
        if (isRegularFile(path + "/places.sqlite")) {
            return StoreKind::FirefoxProfile;
        }
        if (isRegularFile(path + "/Bookmarks") || isRegularFile(path + "/AccountBookmarks")) {
            return StoreKind::ChromiumProfile;
        }
        return StoreKind::EmptyFolder;
    }
    std::string name = lastComponent(path);
    if (name == "places.sqlite") {
        return StoreKind::FirefoxPlaces;
    }
    if (name == "Bookmarks" || name == "AccountBookmarks") {
        return StoreKind::ChromiumBookmarks;
    }
    if (!isRegularFile(path)) {
        return StoreKind::None;
    }
    std::string head = headText(path);
    if (head.size() >= 16 && std::memcmp(head.data(), "SQLite format 3", 16) == 0) {
        return StoreKind::FirefoxPlaces;
    }
    std::size_t first = head.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && head[first] == '{') {
        return StoreKind::ChromiumBookmarks;
    }
    return StoreKind::None;
}

StoreResult readBrowserStore(const std::string& path, FolderTree& tree, Folder* root,
                             const ThemeColors& colors, const StoreProgress& progress) {
    switch (detectBrowserStore(path)) {
    case StoreKind::FirefoxPlaces:
        return readFirefoxPlaces(path, tree, root, colors, progress);
    case StoreKind::FirefoxProfile:
        return readFirefoxPlaces(path + "/places.sqlite", tree, root, colors, progress);
    case StoreKind::ChromiumBookmarks:
        return readChromiumBookmarks(path, tree, root, colors, progress);
    case StoreKind::ChromiumProfile:
        return readChromiumProfile(path, tree, root, colors, progress);
    case StoreKind::EmptyFolder: {
        StoreResult result;
        result.status = storeFailure(kNoStoreInFolder);
        return result;
    }
    case StoreKind::None:
        break;
    }
    StoreResult result;
    std::string ignored;
    result.status = readProfileFile(path, ignored);
    if (result.status) {
        result.status = storeFailure(kNotAStore);
    }
    return result;
}

std::string storeTitle(const std::string& path) {
    StoreKind kind = detectBrowserStore(path);
    bool folder = kind == StoreKind::FirefoxProfile || kind == StoreKind::ChromiumProfile;
    std::string profile = lastComponent(folder ? path : parentFolderOf(path));
    bool firefox = kind == StoreKind::FirefoxPlaces || kind == StoreKind::FirefoxProfile;
    return std::string(firefox ? "Firefox" : "Chromium") + " - " + profile;
}

} // namespace pinbox::stores
