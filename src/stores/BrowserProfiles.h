#pragma once

#include <string>
#include <vector>

namespace pinbox::stores {

enum class BrowserFamily { Firefox, Chromium };

// A browser profile whose bookmarks can be read.
struct BrowserProfile {
    BrowserFamily family = BrowserFamily::Firefox;
    std::string browser; // "Firefox", "Chromium", "Google Chrome (Flatpak)", ...
    std::string name;    // the profile's own name: "default-release", "Person 1"
    std::string path;    // its folder
    // "Firefox - default-release", as menus and the command line show it.
    std::string label() const { return browser + " - " + name; }
};

// Where profiles are looked for: the home directory and the XDG
// configuration directory (empty: home/.config).
struct ProfileSearch {
    std::string home;
    std::string configHome;
    // $HOME (else the account's home) and $XDG_CONFIG_HOME.
    static ProfileSearch fromEnvironment();
};

// The profiles that exist and hold bookmarks: Firefox's (its usual, XDG,
// snap and flatpak places; each install's default first), then the Chromium
// family's (Chromium, Google Chrome, Brave, Microsoft Edge, Vivaldi, Opera,
// each also as snap or flatpak), each profile by the name its browser gives it.
std::vector<BrowserProfile> findBrowserProfiles(const ProfileSearch& where);

} // namespace pinbox::stores
