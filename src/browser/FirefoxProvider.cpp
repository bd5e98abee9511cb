/*
 * Finds a Firefox profile in use and takes the address and title of its selected tab from the
 * session backup on disk. currentPage asks runningProfile, which walks the configuration
 * directories and the profiles their INI files name, and then readSessionPage, which reads,
 * unpacks and parses the backup. SessionReader goes over the JSON twice: the first pass yields the
 * window, tab and entry positions, the second picks up the entry they name. A step that fails
 * gives an empty result, and its caller tries the next candidate or gives up.
 */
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
#include <stop_token>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pinbox {

namespace {

using Json = nlohmann::json;

// The length is given because the magic ends in a NUL; made from the pointer alone, the view would
// stop after seven characters.
constexpr std::string_view kMagic{"mozLz40\0", 8};
// Eight bytes of magic and four of unpacked size; the LZ4 block starts right behind them.
constexpr std::size_t kHeaderSize = 12;
// A larger INI file is treated like a missing one.
constexpr std::size_t kMaxIniSize = 1u << 20;

// Folds only A to Z, whatever the locale; other bytes must match exactly. The sizes are compared
// first because std::equal takes no end for `b` and would read past a shorter one.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

// A regular file of at most `maxBytes`; never blocks on a FIFO or device.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps open itself from waiting for a FIFO's writer, which the fstat below would
    // come too late to prevent. O_NOCTTY keeps a terminal from becoming the controlling one.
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
            // Only a read of 0 bytes proves the end, so a full buffer grows even when it already
            // holds the size fstat gave. It may reach one byte over the bound, and that byte tells
            // a file at the limit from one beyond it: with a bound of 100, a file of 100 bytes
            // grows the buffer to 101, reads 0 and is kept; a 101st byte fills the buffer and the
            // file is refused.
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
        // Drops the unused room at the end, so a file that shrank after fstat gives only the bytes
        // really read.
        if (ok && filled <= maxBytes) {
            bytes.resize(filled);
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

// Returns a view into the caller's text, so that text must outlive it. Text of nothing but blanks
// gives an empty view.
std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The keys stay in file order and a repeated key is kept twice; get returns the first one,
// whatever its letter case.
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;

    std::optional<std::string> get(std::string_view key) const {
        for (const auto& [keyName, value] : keys) {
            if (equalNoCase(keyName, key)) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// A file that cannot be read gives no sections, just as an empty one does, so callers need no
// separate error path. Repeated headers give separate sections.
std::vector<IniSection> readIni(const std::string& path) {
    std::vector<IniSection> sections;
    std::optional<std::string> text = readRegularFile(path, kMaxIniSize);
    if (!text) {
        return sections;
    }
    std::string_view rest = *text;
    // A byte order mark left in place would hide the '[' of a header on the first line, and that
    // section would be lost.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
        rest.remove_prefix(3);
    }
    while (!rest.empty()) {
        // find gives npos on a last line without a newline; the minimum turns that into the rest
        // of the text. The same limit below keeps remove_prefix from going past the end.
        std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = trim(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                // For "[Profile0]" the bracket closes at 9, so the eight characters from 1 on are
                // the name.
                sections.push_back({std::string(trim(line.substr(1, close - 1))), {}});
            }
            continue;
        }
        // The line is split at its first '=', so a value may contain more of them: "Path=a=b"
        // gives the value "a=b". Keys ahead of the first section header belong to nothing and are
        // dropped.
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || sections.empty()) {
            continue;
        }
        sections.back().keys.emplace_back(std::string(trim(line.substr(0, equals))),
                                          std::string(trim(line.substr(equals + 1))));
    }
    return sections;
}

// A profile path as the INI files give it: relative ones lie in the
// configuration directory.
std::optional<std::string> resolveProfile(const std::string& configDirectory,
                                          const std::string& path, bool relative) {
    if (path.empty()) {
        return std::nullopt;
    }
    // A leading slash wins over the flag: an absolute path is taken as it stands even when it is
    // marked relative.
    if (path.front() == '/') {
        return path;
    }
    if (!relative) {
        return std::nullopt; // marked absolute but is not
    }
    return configDirectory + "/" + path;
}

// Only the value "0" marks a path as absolute; a missing IsRelative counts as relative. A missing
// Path becomes an empty one, for which resolveProfile gives nothing.
std::optional<std::string> profilePath(const std::string& configDirectory,
                                       const IniSection& section) {
    bool relative = section.get("IsRelative").value_or("1") != "0";
    return resolveProfile(configDirectory, section.get("Path").value_or(""), relative);
}

// A path already listed keeps its earlier place, so the order in which callers add paths is their
// order of preference. An empty optional is ignored.
void addUnique(std::vector<std::string>& list, std::optional<std::string> path) {
    if (path && std::find(list.begin(), list.end(), *path) == list.end()) {
        list.push_back(std::move(*path));
    }
}

// Takes the pid behind the last ":+" of the lock link's target: "host:+4242" gives 4242, while
// "host:+42x" gives nothing because the digits must reach the end. Zero and negative numbers must
// be refused, since kill would take them for process groups instead of one process.
std::optional<pid_t> lockPid(std::string_view target) {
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

// Tells whether another process holds a lock on the profile's .parentlock. A file that is missing,
// is a symbolic link or is not a regular file counts as not held.
bool parentLockHeld(const std::string& profile) {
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
        // F_GETLK sets no lock; it reports one that would stand in the way. A write lock conflicts
        // with read and write locks alike, so either kind is noticed, and a length of 0 covers the
        // file to its end. If nothing conflicts, l_type comes back as F_UNLCK.
        held = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

// What a session's JSON shows of the page, read as a stream of events: the
// path of each value is followed through a stack of containers, and only the
// few members on the way to a page are looked at. A first pass notes the
// selected window, each window's selected tab and each tab's current entry
// (the indices come after the arrays they point into); a second takes the
// address and title of the one entry they name. Nothing else is kept, so
// time and memory stay linear in the text whatever its shape. A key that
// appears twice counts by its last appearance, as in a parsed document.
class SessionReader {
public:
    struct Target {
        std::size_t window = 0; // 0-based
        std::size_t tab = 0;
        std::size_t entry = 0;
    };

    // The reader keeps the pointer and not a copy, so `target` must outlive it. Null selects pass
    // one, anything else pass two.
    SessionReader(std::stop_token stop, const firefox::SessionBounds& bounds, const Target* target)
        : m_stop(stop), m_bounds(bounds), m_target(target) {}

    // Pass one: the indices, once the text has been read.
    std::optional<Target> selection() const {
        // The session counts from 1. With three tabs, a selected value of 3 becomes 2, while 0, 4
        // or a missing number gives nothing. The test against the count is also what keeps the
        // vector accesses below in range.
        auto index = [](const std::optional<std::uint64_t>& oneBased,
                        std::size_t count) -> std::optional<std::size_t> {
            if (!oneBased || *oneBased < 1 || *oneBased > count) {
                return std::nullopt;
            }
            return static_cast<std::size_t>(*oneBased - 1);
        };
        std::optional<std::size_t> window = index(m_selectedWindow, m_windows.size());
        if (!window) {
            return std::nullopt;
        }
        const WindowIndices& w = m_windows[*window];
        std::optional<std::size_t> tab = index(w.selected, w.tabs.size());
        if (!tab) {
            return std::nullopt;
        }
        const TabIndices& t = w.tabs[*tab];
        std::optional<std::size_t> entry = index(t.index, t.entries);
        if (!entry) {
            return std::nullopt;
        }
        return Target{*window, *tab, *entry};
    }

    // Pass two: the page, when the entry was there and had an address.
    std::optional<firefox::Page> found() const {
        // A page needs an address; a missing title only becomes an empty one.
        if (!m_url) {
            return std::nullopt;
        }
        return firefox::Page{*m_url, m_title.value_or(std::string())};
    }

    // The handler's calls, as nlohmann::json::sax_parse makes them.
    bool null() { return Value(Kind::Other); }
    bool boolean(bool) { return Value(Kind::Other); }
    bool number_integer(Json::number_integer_t) { return Value(Kind::Other); }
    // The parser reports numbers without a minus sign here. Negative and fractional ones arrive as
    // Other and are never recorded as an index.
    bool number_unsigned(Json::number_unsigned_t value) {
        m_number = value;
        return Value(Kind::Unsigned);
    }
    bool number_float(Json::number_float_t, const std::string&) { return Value(Kind::Other); }
    // The string belongs to the parser, so the pointer is valid only during this call. It is
    // cleared afterwards, and record copies what it keeps.
    bool string(std::string& value) {
        m_string = &value;
        bool ok = Value(Kind::String);
        m_string = nullptr;
        return ok;
    }
    bool binary(Json::binary_t&) { return Value(Kind::Other); }
    bool start_object(std::size_t) { return Value(Kind::Object); }
    bool start_array(std::size_t) { return Value(Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // A key arrives only inside an object, whose frame is then on top of the stack. The old value
    // is cleared here and not when the new one comes, so a later value of the wrong type still
    // wins: "selected":2 followed by "selected":null leaves no selection.
    bool key(std::string& name) {
        if (!Step()) {
            return false;
        }
        Frame& frame = m_stack.back();
        frame.key = keyOf(name);
        reset(frame);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    enum class Kind { Object, Array, Unsigned, String, Other };
    // The containers on the way to a page; Other for everything else.
    enum class Role { Root, Windows, Window, Tabs, Tab, Entries, Entry, Other };
    // A name maps to the same key at any depth; only together with the role of the object around
    // it does it count. An "index" directly in a window, for example, is ignored.
    enum class Key { Windows, SelectedWindow, Tabs, Selected, Entries, Index, Url, Title, Other };

    struct Frame {
        Role role = Role::Other;
        bool array = false;
        std::size_t count = 0; // elements so far, for an array
        Key key = Key::Other;  // the member being read, for an object
        // Which window, tab and entry this container is or lies in.
        std::size_t window = 0;
        std::size_t tab = 0;
        std::size_t entry = 0;
    };
    // The index is kept as the file gives it, counted from 1; it is checked against the number of
    // entries only in selection, because either may come first.
    struct TabIndices {
        std::optional<std::uint64_t> index;
        std::size_t entries = 0;
    };
    struct WindowIndices {
        std::optional<std::uint64_t> selected;
        std::vector<TabIndices> tabs;
    };

    static Key keyOf(std::string_view name) {
        static constexpr std::pair<std::string_view, Key> kKeys[] = {
            {"windows", Key::Windows}, {"selectedWindow", Key::SelectedWindow},
            {"tabs", Key::Tabs},       {"selected", Key::Selected},
            {"entries", Key::Entries}, {"index", Key::Index},
            {"url", Key::Url},         {"title", Key::Title},
        };
        for (const auto& [text, key] : kKeys) {
            if (name == text) {
                return key;
            }
        }
        return Key::Other;
    }

    // Compares only as deep as the role reaches, since a window's frame has no tab or entry number
    // of its own yet. Without a target, in pass one, the answer is false.
    bool isTarget(const Frame& frame, Role role) const {
        if (m_target == nullptr || frame.window != m_target->window) {
            return false;
        }
        if (role == Role::Window) {
            return true;
        }
        if (frame.tab != m_target->tab) {
            return false;
        }
        return role == Role::Tab || frame.entry == m_target->entry;
    }

    // A member seen again starts over what its earlier appearance gave.
    void reset(const Frame& frame) {
        switch (frame.role) {
        case Role::Root:
            if (frame.key == Key::Windows) {
                // The next array counts its elements from 0 again, so the list must start empty as
                // well. Otherwise its first window would be appended behind the old ones while its
                // members were written to the old window 0.
                m_windows.clear();
                if (m_target != nullptr) {
                    m_url.reset();
                    m_title.reset();
                }
            } else if (frame.key == Key::SelectedWindow) {
                m_selectedWindow.reset();
            }
            break;
        case Role::Window:
            if (m_target == nullptr && frame.key == Key::Selected) {
                m_windows[frame.window].selected.reset();
            } else if (frame.key == Key::Tabs) {
                // Pass one drops the tabs to keep positions and list in step; pass two drops a
                // page found in the earlier array, but only if this is the target's window.
                if (m_target == nullptr) {
                    m_windows[frame.window].tabs.clear();
                } else if (isTarget(frame, Role::Window)) {
                    m_url.reset();
                    m_title.reset();
                }
            }
            break;
        case Role::Tab:
            if (m_target == nullptr && frame.key == Key::Index) {
                currentTab(frame).index.reset();
            } else if (frame.key == Key::Entries) {
                if (m_target == nullptr) {
                    currentTab(frame).entries = 0;
                } else if (isTarget(frame, Role::Tab)) {
                    m_url.reset();
                    m_title.reset();
                }
            }
            break;
        case Role::Entry:
            if (isTarget(frame, Role::Entry)) {
                if (frame.key == Key::Url) {
                    m_url.reset();
                } else if (frame.key == Key::Title) {
                    m_title.reset();
                }
            }
            break;
        default:
            break;
        }
    }

    // For pass one only: in pass two m_windows stays empty, so callers test m_target first. The
    // element exists by then because Value appends it before its frame is pushed.
    TabIndices& currentTab(const Frame& frame) { return m_windows[frame.window].tabs[frame.tab]; }

    // Counts every value and key against the bounds, and looks at the stop
    // request now and then.
    bool Step() {
        if (++m_elements > m_bounds.elements) {
            return false;
        }
        // The low ten bits are zero at elements 1024, 2048 and so on, so the stop request is
        // looked at once in 1024 steps. Returning false makes the parser give up.
        return (m_elements & 1023u) != 0 || !m_stop.stop_requested();
    }

    // The role of a value in its parent, and what it records there.
    bool Value(Kind kind) {
        if (!Step()) {
            return false;
        }
        const bool container = kind == Kind::Object || kind == Kind::Array;
        // The outermost value. Only an object becomes the root; an array is still pushed, so that
        // its end finds a frame, but nothing in it is recorded.
        if (m_stack.empty()) {
            Frame root;
            root.role = kind == Kind::Object ? Role::Root : Role::Other;
            root.array = kind == Kind::Array;
            return !container || push(root);
        }
        const Frame& parent = m_stack.back();
        // The copy hands the window, tab and entry numbers down. Role, key and count must be set
        // anew, or an object nested in an entry would pass for the entry itself and its "url"
        // would replace the right one.
        Frame child = parent;
        child.role = Role::Other;
        child.array = kind == Kind::Array;
        child.count = 0;
        child.key = Key::Other;
        if (parent.array) {
            // Every element counts, whatever its kind, because the session's indices refer to
            // places in the array. The third element of "tabs" gets tab 2, in both passes alike.
            std::size_t element = m_stack.back().count++;
            if (parent.role == Role::Windows) {
                if (m_target == nullptr) {
                    // Appended for a null or a number too, so that the list's size always matches
                    // the array's count.
                    m_windows.emplace_back();
                }
                child.window = element;
                // An element that is not an object keeps its place but gets no role, so its
                // contents are passed over.
                child.role = kind == Kind::Object ? Role::Window : Role::Other;
            } else if (parent.role == Role::Tabs) {
                if (m_target == nullptr) {
                    m_windows[parent.window].tabs.emplace_back();
                }
                child.tab = element;
                child.role = kind == Kind::Object ? Role::Tab : Role::Other;
            } else if (parent.role == Role::Entries) {
                if (m_target == nullptr) {
                    ++currentTab(parent).entries;
                }
                child.entry = element;
                child.role = kind == Kind::Object ? Role::Entry : Role::Other;
            }
        } else {
            record(parent, kind, child);
        }
        // Only containers are pushed, since no end call follows for a plain value. The push comes
        // last because it may move the stack's storage, which `parent` refers to.
        return !container || push(child);
    }

    // A member of one of the objects on the way.
    void record(const Frame& parent, Kind kind, Frame& child) {
        const bool array = kind == Kind::Array;
        const bool unsignedNumber = kind == Kind::Unsigned;
        switch (parent.role) {
        case Role::Root:
            if (parent.key == Key::Windows && array) {
                child.role = Role::Windows;
            } else if (parent.key == Key::SelectedWindow && unsignedNumber) {
                m_selectedWindow = m_number;
            }
            break;
        case Role::Window:
            if (parent.key == Key::Tabs && array) {
                child.role = Role::Tabs;
            } else if (parent.key == Key::Selected && unsignedNumber && m_target == nullptr) {
                m_windows[parent.window].selected = m_number;
            }
            break;
        case Role::Tab:
            if (parent.key == Key::Entries && array) {
                child.role = Role::Entries;
            } else if (parent.key == Key::Index && unsignedNumber && m_target == nullptr) {
                currentTab(parent).index = m_number;
            }
            break;
        case Role::Entry:
            // True in pass two only, as isTarget needs a target.
            if (kind == Kind::String && isTarget(parent, Role::Entry)) {
                if (parent.key == Key::Url) {
                    m_url = *m_string;
                } else if (parent.key == Key::Title) {
                    m_title = *m_string;
                }
            }
            break;
        default:
            break;
        }
    }

    bool push(const Frame& frame) {
        // Keeps the stack bounded for deeply nested text: at most `depth` containers may be open,
        // and one more ends the parse.
        if (m_stack.size() >= m_bounds.depth) {
            return false;
        }
        m_stack.push_back(frame);
        return true;
    }

    // Takes the ended container off, which brings back its parent's frame with the key and element
    // count it had.
    bool close() {
        if (!m_stack.empty()) {
            m_stack.pop_back();
        }
        return true;
    }

    std::stop_token m_stop;
    firefox::SessionBounds m_bounds;
    const Target* m_target; // null in pass one
    std::vector<Frame> m_stack;
    // Counted for each reader, so each pass has the full bound to itself.
    std::size_t m_elements = 0;
    std::uint64_t m_number = 0;
    std::string* m_string = nullptr;

    std::optional<std::uint64_t> m_selectedWindow;
    // Grows in pass one only; the window and tab numbers in the frames are positions in these
    // lists.
    std::vector<WindowIndices> m_windows;
    // The result of pass two; pass one never sets these.
    std::optional<std::string> m_url;
    std::optional<std::string> m_title;
};

// False when the text is malformed and also when a handler call returned false, so the caller
// cannot tell a bound or a stop from bad JSON. The last argument makes text after the JSON value
// an error.
bool readSession(std::string_view json, SessionReader& reader) {
    return Json::sax_parse(json.begin(), json.end(), &reader, Json::input_format_t::json, true);
}

} // namespace

FirefoxProvider::FirefoxProvider(std::string home, std::string configHome)
    : m_home(std::move(home)), m_configHome(std::move(configHome)) {}

// An empty home ends the search at once, as the paths built from it would start at the root
// directory. A running Firefox whose session gives no page also returns nothing, and
// CurrentPageSource then asks its next provider.
std::optional<BrowserPage> FirefoxProvider::currentPage(std::stop_token stop) {
    if (m_home.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> profile = firefox::runningProfile(m_home, m_configHome);
    if (!profile) {
        return std::nullopt;
    }
    std::optional<firefox::Page> page = firefox::readSessionPage(*profile, stop);
    if (!page) {
        return std::nullopt;
    }
    return BrowserPage{std::move(page->address), std::move(page->title)};
}

// HOME comes first, then the user's entry in the password database. The result is empty when
// neither gives a directory.
std::string FirefoxProvider::userHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit. The strings of the entry lie in this
    // buffer, so the directory has to be copied into the returned string before the buffer goes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

// The environment is read once, here; a later change does not reach the provider. An unset
// variable becomes an empty string because a std::string must not be made from null.
void registerBrowserProviders(CurrentPageSource& source) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    source.add(std::make_shared<FirefoxProvider>(FirefoxProvider::userHome(),
                                                 configHome != nullptr ? configHome : ""));
}

namespace firefox {

std::vector<std::string> configDirectories(const std::string& home, const std::string& configHome) {
    // XDG says a relative XDG_CONFIG_HOME is to be ignored.
    const std::string xdg =
        !configHome.empty() && configHome.front() == '/' ? configHome : home + "/.config";
    // Nothing is checked for existence here: a missing directory yields no INI sections later and
    // so no candidates. The order matters, as runningProfile stops at its first hit.
    return {
        home + "/.mozilla/firefox",
        xdg + "/mozilla/firefox",
        home + "/snap/firefox/common/.mozilla/firefox",
        home + "/.var/app/org.mozilla.firefox/.mozilla/firefox",
        home + "/.var/app/org.mozilla.firefox/config/mozilla/firefox",
    };
}

// Lists the profiles in order of preference: the defaults of the installations, then the profiles
// marked as default, then the others. "Default" has two meanings here: in an installation's
// section it is a path, in a profile's section the flag "1".
std::vector<std::string> candidateProfiles(const std::string& configDirectory) {
    std::vector<std::string> candidates;
    for (const IniSection& install : readIni(configDirectory + "/installs.ini")) {
        addUnique(candidates,
                  resolveProfile(configDirectory, install.get("Default").value_or(""), true));
    }
    std::vector<IniSection> profiles = readIni(configDirectory + "/profiles.ini");
    for (const IniSection& section : profiles) {
        if (startsWithNoCase(section.name, "Install")) {
            addUnique(candidates,
                      resolveProfile(configDirectory, section.get("Default").value_or(""), true));
        }
    }
    // Two rounds over the same sections. With a Profile0 that has no flag and a Profile1 with
    // Default=1, the first round adds Profile1 and the second Profile0.
    for (bool defaults : {true, false}) {
        for (const IniSection& section : profiles) {
            if (startsWithNoCase(section.name, "Profile") &&
                (section.get("Default").value_or("0") == "1") == defaults) {
                addUnique(candidates, profilePath(configDirectory, section));
            }
        }
    }
    return candidates;
}

// Pairs each path with its display name, empty when none is given. The paths are resolved the same
// way as the candidates' own, so the two can be compared as strings.
std::vector<std::pair<std::string, std::string>> profileNames(const std::string& configDirectory) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const IniSection& section : readIni(configDirectory + "/profiles.ini")) {
        if (startsWithNoCase(section.name, "Profile")) {
            if (std::optional<std::string> path = profilePath(configDirectory, section)) {
                names.emplace_back(std::move(*path), section.get("Name").value_or(""));
            }
        }
    }
    return names;
}

bool profileIsRunning(const std::string& profile) {
    std::string lock = profile + "/lock";
    char target[512];
    ssize_t length = ::readlink(lock.c_str(), target, sizeof target);
    // readlink adds no NUL and cuts a long target without notice. A length equal to the buffer's
    // may therefore be a cut one and is not used; such a link falls through to the .parentlock
    // test.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target) {
        std::optional<pid_t> pid =
            lockPid(std::string_view(target, static_cast<std::size_t>(length)));
        // Signal 0 only asks whether the process exists and is this user's.
        if (pid && ::kill(*pid, 0) == 0) {
            return true;
        }
    }
    // A sandboxed Firefox writes a pid of its own namespace; its lock on
    // .parentlock shows it runs all the same.
    return parentLockHeld(profile);
}

std::optional<std::string> runningProfile(const std::string& home, const std::string& configHome) {
    for (const std::string& directory : configDirectories(home, configHome)) {
        for (const std::string& profile : candidateProfiles(directory)) {
            if (profileIsRunning(profile)) {
                return profile;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> decodeMozLz4(std::string_view file) {
    // The length test must come first, or the subtraction further on would wrap for a file shorter
    // than the header. The INT_MAX limit is there because LZ4 takes its sizes as int.
    if (file.size() < kHeaderSize || file.substr(0, kMagic.size()) != kMagic ||
        file.size() - kHeaderSize > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    // Read as unsigned because a plain char may be signed, and a byte from 0x80 up would then
    // spread its sign over the higher bits. The size has its lowest byte first: 00 10 00 00 is
    // 4096.
    const auto* header = reinterpret_cast<const unsigned char*>(file.data());
    std::uint32_t size =
        static_cast<std::uint32_t>(header[8]) | static_cast<std::uint32_t>(header[9]) << 8 |
        static_cast<std::uint32_t>(header[10]) << 16 | static_cast<std::uint32_t>(header[11]) << 24;
    // An LZ4 block gives at most 255 bytes for each of its own (a match's
    // length grows by 255 a byte), so a larger size is a lie: refused before
    // the room for it is taken.
    const std::uint64_t block = file.size() - kHeaderSize;
    // Computed in 64 bits, so the product cannot overflow. A block of 10 bytes allows a size of up
    // to 2614.
    if (size > kMaxSessionSize || size > block * 255 + 64) {
        return std::nullopt;
    }
    std::string text(size, '\0');
    int decoded =
        LZ4_decompress_safe(file.data() + kHeaderSize, text.data(),
                            static_cast<int>(file.size() - kHeaderSize), static_cast<int>(size));
    // A shorter result means that header and block disagree; the rest of the text would be NULs,
    // so it is refused as a whole.
    if (decoded < 0 || static_cast<std::uint32_t>(decoded) != size) {
        return std::nullopt;
    }
    return text;
}

std::optional<Page> selectedPage(std::string_view json, std::stop_token stop,
                                 const SessionBounds& bounds) {
    SessionReader indices(stop, bounds, nullptr);
    if (!readSession(json, indices)) {
        return std::nullopt;
    }
    // With selectedWindow 1, that window's selected 2 and that tab's index 3, the target is window
    // 0, tab 1, entry 2.
    std::optional<SessionReader::Target> target = indices.selection();
    if (!target) {
        return std::nullopt;
    }
    // A fresh reader over the same text, so the positions mean the same in both passes. `target`
    // lives to the end of the function, as the reader's pointer to it requires.
    SessionReader page(stop, bounds, &*target);
    if (!readSession(json, page)) {
        return std::nullopt;
    }
    return page.found();
}

std::optional<Page> readSessionPage(const std::string& profile, std::stop_token stop) {
    // The largest file that a session of the permitted size can pack into, header included.
    // kMaxSessionSize must stay within LZ4's input limit: beyond it LZ4_compressBound gives 0, and
    // hardly any file would pass.
    const std::size_t maxFile =
        kHeaderSize +
        static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(kMaxSessionSize)));
    // The second file is tried whenever the first gives no page, be it missing, damaged or without
    // a usable selection.
    for (const char* name : {"recovery.jsonlz4", "recovery.baklz4"}) {
        if (stop.stop_requested()) {
            break;
        }
        std::optional<std::string> file =
            readRegularFile(profile + "/sessionstore-backups/" + name, maxFile);
        if (!file) {
            continue;
        }
        std::optional<std::string> json = decodeMozLz4(*file);
        if (!json) {
            continue;
        }
        // The unpacked text is a copy of its own, so the packed one can be released before the
        // parse instead of being held through it.
        file.reset();
        if (std::optional<Page> page = selectedPage(*json, stop)) {
            return page;
        }
    }
    return std::nullopt;
}

} // namespace firefox
} // namespace pinbox
