#pragma once

#include "browser/CurrentPage.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace pinbox {

// Firefox running under this user: the selected tab of its most recently
// used window. The page comes from the session store Firefox keeps up to
// date while it runs, so it may be a few seconds old; nothing is ever
// written into the profile.
class FirefoxProvider : public PageProvider {
public:
    // The Firefox configuration directories are looked for under `home` and,
    // when it is set, the XDG configuration directory `configHome`.
    explicit FirefoxProvider(std::string home, std::string configHome = {});

    // Nothing when no Firefox runs, its session cannot be read or `stop` was
    // requested meanwhile.
    std::optional<BrowserPage> currentPage(std::stop_token stop) override;

    // $HOME, else the home directory of the user's account; empty if neither.
    static std::string userHome();

private:
    std::string m_home;
    std::string m_configHome;
};

// Adds the browsers this system can ask: Firefox. Chromium-family session
// files are an undocumented binary format that is not read here.
void registerBrowserProviders(CurrentPageSource& source);

namespace firefox {

// The most a session file may hold once decompressed.
inline constexpr std::size_t kMaxSessionSize = 256u << 20;
// The deepest nesting of a session's JSON that is read; Firefox's own go a
// few dozen levels deep.
inline constexpr std::size_t kMaxSessionDepth = 512;
// The most values and keys a session's JSON may hold: a real session has a
// few for every byte of a long address, and far fewer than this.
inline constexpr std::size_t kMaxSessionElements = 32u << 20;

struct Page {
    std::string address;
    std::string title;
};

// Where Firefox keeps profiles.ini: the usual directory under `home`, the XDG
// one (under `configHome`, else home/.config), and those of the snap and
// flatpak packages, in the order tried.
std::vector<std::string> configDirectories(const std::string& home,
                                           const std::string& configHome = {});

// The profiles named in the directory's installs.ini and profiles.ini, most
// likely in use first: installs.ini's defaults, then profiles.ini's install
// defaults, then the profile marked Default=1, then the others.
std::vector<std::string> candidateProfiles(const std::string& configDirectory);

// The path (as CandidateProfiles gives it) and Name= of each profile that
// the directory's profiles.ini lists, in its order.
std::vector<std::pair<std::string, std::string>> profileNames(const std::string& configDirectory);

// True when the profile's lock shows a running Firefox: the "lock" symbolic
// link names a live process of this user ("address:+pid"), or another process
// holds a lock on ".parentlock".
bool profileIsRunning(const std::string& profile);

// The first running profile of the first configuration directory that has one.
std::optional<std::string> runningProfile(const std::string& home,
                                          const std::string& configHome = {});

// The JSON text of a session file: "mozLz40\0", the decompressed size as 4
// bytes little-endian, then one LZ4 block of exactly that size. Nothing for a
// bad header, a size over kMaxSessionSize, or a block that does not decode.
std::optional<std::string> decodeMozLz4(std::string_view file);

// The current entry of the selected tab of the selected window (all three
// indices 1-based); nothing for bad JSON, a missing member, an index out of
// range, nesting deeper than `bounds.depth`, more than `bounds.elements`
// values and keys, or when `stop` is requested while it reads. Time and memory are
// linear in the text.
struct SessionBounds {
    std::size_t depth = kMaxSessionDepth;
    std::size_t elements = kMaxSessionElements;
};
std::optional<Page> selectedPage(std::string_view json, std::stop_token stop = {},
                                 const SessionBounds& bounds = {});

// SelectedPage of sessionstore-backups/recovery.jsonlz4, or of
// recovery.baklz4 when that cannot be read.
std::optional<Page> readSessionPage(const std::string& profile, std::stop_token stop = {});

} // namespace firefox
} // namespace pinbox
