#include "browser/FirefoxProvider.h"

#include <lz4.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pinbox {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kTopic = "WWW_GetWindowInfo";
constexpr std::string_view kItem = "0xFFFFFFFF";
constexpr std::string_view kMagic{"mozLz40\0", 8};
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kMaxIniSize = 1u << 20;

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// A regular file of at most `maxBytes`; never blocks on a FIFO or device.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::uint64_t>(info.st_size) <= maxBytes) {
        std::string bytes;
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t filled = 0;
        bool ok = true;
        // The file may change while it is read: read to its end, within the bound.
        for (;;) {
            if (filled == bytes.size()) {
                if (bytes.size() > maxBytes) {
                    ok = false;
                    break;
                }
                bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
            }
            ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        if (ok && filled <= maxBytes) {
            bytes.resize(filled);
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;

    std::optional<std::string> Get(std::string_view key) const {
        for (const auto& [keyName, value] : keys) {
            if (EqualNoCase(keyName, key)) {
                return value;
            }
        }
        return std::nullopt;
    }
};

std::vector<IniSection> ReadIni(const std::string& path) {
    std::vector<IniSection> sections;
    std::optional<std::string> text = ReadRegularFile(path, kMaxIniSize);
    if (!text) {
        return sections;
    }
    std::string_view rest = *text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
        rest.remove_prefix(3);
    }
    while (!rest.empty()) {
        std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = Trim(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                sections.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
            }
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || sections.empty()) {
            continue;
        }
        sections.back().keys.emplace_back(std::string(Trim(line.substr(0, equals))),
                                          std::string(Trim(line.substr(equals + 1))));
    }
    return sections;
}

// A profile path as the INI files give it: relative ones lie in the
// configuration directory.
std::optional<std::string> ResolveProfile(const std::string& configDirectory,
                                          const std::string& path, bool relative) {
    if (path.empty()) {
        return std::nullopt;
    }
    if (path.front() == '/') {
        return path;
    }
    if (!relative) {
        return std::nullopt; // marked absolute but is not
    }
    return configDirectory + "/" + path;
}

void AddUnique(std::vector<std::string>& list, std::optional<std::string> path) {
    if (path && std::find(list.begin(), list.end(), *path) == list.end()) {
        list.push_back(std::move(*path));
    }
}

std::optional<pid_t> LockPid(std::string_view target) {
    std::size_t plus = target.rfind(":+");
    if (plus == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view digits = target.substr(plus + 2);
    long long pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0 || pid > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

bool ParentLockHeld(const std::string& profile) {
    std::string path = profile + "/.parentlock";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    bool held = false;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        struct flock query {};
        query.l_type = F_WRLCK;
        query.l_whence = SEEK_SET;
        query.l_start = 0;
        query.l_len = 0;
        held = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json* ArrayMember(const Json& object, const char* key) {
    const Json* value = Member(object, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

// The element that the 1-based index under `key` names in `array`.
const Json* Selected(const Json& object, const char* key, const Json& array) {
    const Json* index = Member(object, key);
    if (index == nullptr || !index->is_number_unsigned()) {
        return nullptr;
    }
    std::uint64_t n = index->get<std::uint64_t>();
    if (n < 1 || n > array.size()) {
        return nullptr;
    }
    return &array[static_cast<std::size_t>(n - 1)];
}

// Only what leads to the page is kept while parsing: the rest of a session
// (closed windows, form data, history of other tabs' frames) can be large.
bool KeepPageKeys(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    if (event != Json::parse_event_t::key || !parsed.is_string()) {
        return true;
    }
    const std::string& key = parsed.get_ref<const std::string&>();
    for (const char* wanted :
         {"windows", "selectedWindow", "tabs", "selected", "entries", "index", "url", "title"}) {
        if (key == wanted) {
            return true;
        }
    }
    return false;
}

class FirefoxConversation : public DdeServerConversation {
public:
    explicit FirefoxConversation(std::string reply) : m_reply(std::move(reply)) {}

    std::optional<std::string> Request(const std::string& item) override {
        if (!EqualNoCase(item, kItem)) {
            return std::nullopt; // only the most recently active window is known
        }
        return m_reply;
    }

private:
    const std::string m_reply; // read once, when the conversation opened
};

} // namespace

FirefoxProvider::FirefoxProvider(std::string home, std::string configHome)
    : m_home(std::move(home)), m_configHome(std::move(configHome)) {}

std::shared_ptr<DdeServerConversation> FirefoxProvider::Connect(const std::string& topic) {
    try {
        if (!EqualNoCase(topic, kTopic)) {
            return nullptr;
        }
        std::optional<std::string> reply = CurrentPageReply();
        if (!reply) {
            return nullptr;
        }
        return std::make_shared<FirefoxConversation>(std::move(*reply));
    } catch (...) {
        return nullptr; // out of memory on a huge session: as if no Firefox ran
    }
}

std::optional<std::string> FirefoxProvider::CurrentPageReply() const {
    if (m_home.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> profile = firefox::RunningProfile(m_home, m_configHome);
    if (!profile) {
        return std::nullopt;
    }
    std::optional<firefox::Page> page = firefox::ReadSessionPage(*profile);
    if (!page) {
        return std::nullopt;
    }
    return "\"" + page->address + "\",\"" + page->title + "\",\"\"";
}

std::string FirefoxProvider::UserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

void RegisterBrowserProviders() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    DdeRegisterProvider("NETSCAPE",
                        std::make_shared<FirefoxProvider>(FirefoxProvider::UserHome(),
                                                          configHome != nullptr ? configHome : ""));
}

namespace firefox {

std::vector<std::string> ConfigDirectories(const std::string& home, const std::string& configHome) {
    // XDG says a relative XDG_CONFIG_HOME is to be ignored.
    const std::string xdg =
        !configHome.empty() && configHome.front() == '/' ? configHome : home + "/.config";
    return {
        home + "/.mozilla/firefox",
        xdg + "/mozilla/firefox",
        home + "/snap/firefox/common/.mozilla/firefox",
        home + "/.var/app/org.mozilla.firefox/.mozilla/firefox",
        home + "/.var/app/org.mozilla.firefox/config/mozilla/firefox",
    };
}

std::vector<std::string> CandidateProfiles(const std::string& configDirectory) {
    std::vector<std::string> candidates;
    for (const IniSection& install : ReadIni(configDirectory + "/installs.ini")) {
        AddUnique(candidates,
                  ResolveProfile(configDirectory, install.Get("Default").value_or(""), true));
    }
    std::vector<IniSection> profiles = ReadIni(configDirectory + "/profiles.ini");
    for (const IniSection& section : profiles) {
        if (StartsWithNoCase(section.name, "Install")) {
            AddUnique(candidates,
                      ResolveProfile(configDirectory, section.Get("Default").value_or(""), true));
        }
    }
    auto profilePath = [&](const IniSection& section) {
        bool relative = section.Get("IsRelative").value_or("1") != "0";
        return ResolveProfile(configDirectory, section.Get("Path").value_or(""), relative);
    };
    for (bool defaults : {true, false}) {
        for (const IniSection& section : profiles) {
            if (StartsWithNoCase(section.name, "Profile") &&
                (section.Get("Default").value_or("0") == "1") == defaults) {
                AddUnique(candidates, profilePath(section));
            }
        }
    }
    return candidates;
}

bool ProfileIsRunning(const std::string& profile) {
    std::string lock = profile + "/lock";
    char target[512];
    ssize_t length = ::readlink(lock.c_str(), target, sizeof target);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target) {
        std::optional<pid_t> pid =
            LockPid(std::string_view(target, static_cast<std::size_t>(length)));
        // Signal 0 only asks whether the process exists and is this user's.
        if (pid && ::kill(*pid, 0) == 0) {
            return true;
        }
    }
    // A sandboxed Firefox writes a pid of its own namespace; its lock on
    // .parentlock shows it runs all the same.
    return ParentLockHeld(profile);
}

std::optional<std::string> RunningProfile(const std::string& home, const std::string& configHome) {
    for (const std::string& directory : ConfigDirectories(home, configHome)) {
        for (const std::string& profile : CandidateProfiles(directory)) {
            if (ProfileIsRunning(profile)) {
                return profile;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> DecodeMozLz4(std::string_view file) {
    if (file.size() < kHeaderSize || file.substr(0, kMagic.size()) != kMagic ||
        file.size() - kHeaderSize > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(file.data());
    std::uint32_t size =
        static_cast<std::uint32_t>(header[8]) | static_cast<std::uint32_t>(header[9]) << 8 |
        static_cast<std::uint32_t>(header[10]) << 16 | static_cast<std::uint32_t>(header[11]) << 24;
    if (size > kMaxSessionSize) {
        return std::nullopt;
    }
    std::string text(size, '\0');
    int decoded =
        LZ4_decompress_safe(file.data() + kHeaderSize, text.data(),
                            static_cast<int>(file.size() - kHeaderSize), static_cast<int>(size));
    if (decoded < 0 || static_cast<std::uint32_t>(decoded) != size) {
        return std::nullopt;
    }
    return text;
}

std::optional<Page> SelectedPage(std::string_view json) {
    Json session = Json::parse(json.begin(), json.end(), KeepPageKeys, false);
    if (session.is_discarded() || !session.is_object()) {
        return std::nullopt;
    }
    const Json* windows = ArrayMember(session, "windows");
    const Json* window = windows ? Selected(session, "selectedWindow", *windows) : nullptr;
    const Json* tabs = window ? ArrayMember(*window, "tabs") : nullptr;
    const Json* tab = tabs ? Selected(*window, "selected", *tabs) : nullptr;
    const Json* entries = tab ? ArrayMember(*tab, "entries") : nullptr;
    const Json* entry = entries ? Selected(*tab, "index", *entries) : nullptr;
    const Json* url = entry ? Member(*entry, "url") : nullptr;
    if (url == nullptr || !url->is_string()) {
        return std::nullopt;
    }
    Page page;
    page.address = url->get<std::string>();
    const Json* title = Member(*entry, "title");
    if (title != nullptr && title->is_string()) {
        page.title = title->get<std::string>();
    }
    return page;
}

std::optional<Page> ReadSessionPage(const std::string& profile) {
    const std::size_t maxFile =
        kHeaderSize +
        static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(kMaxSessionSize)));
    for (const char* name : {"recovery.jsonlz4", "recovery.baklz4"}) {
        std::optional<std::string> file =
            ReadRegularFile(profile + "/sessionstore-backups/" + name, maxFile);
        if (!file) {
            continue;
        }
        std::optional<std::string> json = DecodeMozLz4(*file);
        if (!json) {
            continue;
        }
        if (std::optional<Page> page = SelectedPage(*json)) {
            return page;
        }
    }
    return std::nullopt;
}

} // namespace firefox
} // namespace pinbox
