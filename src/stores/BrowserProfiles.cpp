#include "stores/BrowserProfiles.h"

#include "browser/FirefoxProvider.h"
#include "stores/JsonDocument.h"
#include "stores/ProfileFile.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace pinbox::stores {

namespace {

// The same folder reached by two paths counts once.
std::string identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return path;
    }
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string packaging(const std::string& directory) {
    if (directory.find("/snap/") != std::string::npos) {
        return " (Snap)";
    }
    if (directory.find("/.var/app/") != std::string::npos) {
        return " (Flatpak)";
    }
    return {};
}

void addFirefoxProfiles(const ProfileSearch& where, std::vector<BrowserProfile>& profiles,
                        std::set<std::string>& seen) {
    for (const std::string& directory : firefox::configDirectories(where.home, where.configHome)) {
        std::vector<std::pair<std::string, std::string>> names = firefox::profileNames(directory);
        for (const std::string& path : firefox::candidateProfiles(directory)) {
            if (!isRegularFile(path + "/places.sqlite") || !seen.insert(identity(path)).second) {
                continue;
            }
            auto named = std::find_if(names.begin(), names.end(),
                                      [&](const auto& entry) { return entry.first == path; });
            std::string name = named != names.end() && !named->second.empty() ? named->second
                                                                              : lastComponent(path);
            profiles.push_back(
                {BrowserFamily::Firefox, "Firefox" + packaging(directory), name, path});
        }
    }
}

struct ChromiumPlace {
    bool underConfig; // below the XDG configuration directory, else below home
    const char* directory;
    const char* browser;
};

constexpr ChromiumPlace kChromiumPlaces[] = {
    {true, "chromium", "Chromium"},
    {false, "snap/chromium/common/chromium", "Chromium (Snap)"},
    {false, ".var/app/org.chromium.Chromium/config/chromium", "Chromium (Flatpak)"},
    {true, "google-chrome", "Google Chrome"},
    {true, "google-chrome-beta", "Google Chrome Beta"},
    {true, "google-chrome-unstable", "Google Chrome Dev"},
    {false, ".var/app/com.google.Chrome/config/google-chrome", "Google Chrome (Flatpak)"},
    {true, "BraveSoftware/Brave-Browser", "Brave"},
    {false, "snap/brave/current/.config/BraveSoftware/Brave-Browser", "Brave (Snap)"},
    {false, ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser", "Brave (Flatpak)"},
    {true, "microsoft-edge", "Microsoft Edge"},
    {true, "microsoft-edge-beta", "Microsoft Edge Beta"},
    {true, "microsoft-edge-dev", "Microsoft Edge Dev"},
    {false, ".var/app/com.microsoft.Edge/config/microsoft-edge", "Microsoft Edge (Flatpak)"},
    {true, "vivaldi", "Vivaldi"},
    {false, "snap/vivaldi/current/.config/vivaldi", "Vivaldi (Snap)"},
    {false, ".var/app/com.vivaldi.Vivaldi/config/vivaldi", "Vivaldi (Flatpak)"},
    {true, "opera", "Opera"},
    {false, "snap/opera/current/.config/opera", "Opera (Snap)"},
    {false, ".var/app/com.opera.Opera/config/opera", "Opera (Flatpak)"},
};

bool holdsBookmarks(const std::string& folder) {
    return isRegularFile(folder + "/Bookmarks") || isRegularFile(folder + "/AccountBookmarks");
}

// "Default" first, then "Profile 2" before "Profile 10", then the rest.
bool profileOrder(const std::string& a, const std::string& b) {
    auto rank = [](const std::string& name) -> std::pair<int, long> {
        if (name == "Default") {
            return {0, 0};
        }
        if (name.starts_with("Profile ")) {
            return {1, std::strtol(name.c_str() + 8, nullptr, 10)};
        }
        return {2, 0};
    };
    auto ra = rank(a);
    auto rb = rank(b);
    return ra != rb ? ra < rb : a < b;
}

void addChromiumProfiles(const std::string& dataDirectory, const char* browser,
                         std::vector<BrowserProfile>& profiles, std::set<std::string>& seen) {
    if (!isDirectory(dataDirectory)) {
        return;
    }
    // The names the browser gives its profiles.
    std::vector<std::pair<std::string, std::string>> named;
    std::string localState;
    JsonDocument json;
    if (readProfileFile(dataDirectory + "/Local State", localState) && json.parse(localState)) {
        JsonDocument::Index cache = json.member(json.member(json.Root(), "profile"), "info_cache");
        if (json.is(cache, JsonDocument::Kind::Object)) {
            for (auto entry = json.at(cache).child; entry != JsonDocument::kNone;
                 entry = json.at(entry).next) {
                named.emplace_back(std::string(json.at(entry).key),
                                   std::string(json.string(entry, "name")));
            }
        }
    }
    std::vector<std::string> folders;
    if (DIR* dir = ::opendir(dataDirectory.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "Default" || name.starts_with("Profile ") ||
                std::any_of(named.begin(), named.end(),
                            [&](const auto& profile) { return profile.first == name; })) {
                folders.push_back(name);
            }
        }
        ::closedir(dir);
    }
    std::sort(folders.begin(), folders.end(), profileOrder);
    // Opera keeps its one profile in the data directory itself.
    if (folders.empty() && holdsBookmarks(dataDirectory)) {
        if (seen.insert(identity(dataDirectory)).second) {
            profiles.push_back({BrowserFamily::Chromium, browser, "Default", dataDirectory});
        }
        return;
    }
    for (const std::string& folder : folders) {
        std::string path = dataDirectory + "/" + folder;
        if (!holdsBookmarks(path) || !seen.insert(identity(path)).second) {
            continue;
        }
        auto found = std::find_if(named.begin(), named.end(),
                                  [&](const auto& profile) { return profile.first == folder; });
        std::string name = found != named.end() && !found->second.empty() ? found->second : folder;
        profiles.push_back({BrowserFamily::Chromium, browser, name, path});
    }
}

} // namespace

ProfileSearch ProfileSearch::fromEnvironment() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    return {FirefoxProvider::userHome(), configHome != nullptr ? configHome : ""};
}

std::vector<BrowserProfile> findBrowserProfiles(const ProfileSearch& where) {
    std::vector<BrowserProfile> profiles;
    if (where.home.empty()) {
        return profiles;
    }
    std::set<std::string> seen;
    addFirefoxProfiles(where, profiles, seen);
    // XDG says a relative XDG_CONFIG_HOME is to be ignored.
    const std::string config = !where.configHome.empty() && where.configHome.front() == '/'
                                   ? where.configHome
                                   : where.home + "/.config";
    for (const ChromiumPlace& place : kChromiumPlaces) {
        std::string base = place.underConfig ? config : where.home;
        addChromiumProfiles(base + "/" + place.directory, place.browser, profiles, seen);
    }
    return profiles;
}

} // namespace pinbox::stores
