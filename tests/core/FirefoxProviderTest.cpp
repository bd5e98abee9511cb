#include "FirefoxHome.h"

#include "browser/FirefoxProvider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stop_token>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

using pinbox::FirefoxProvider;
using pinbox::test::FirefoxHome;
using pinbox::test::jsonString;
using pinbox::test::writeFile;
namespace firefox = pinbox::firefox;

long ownPid() {
    return static_cast<long>(::getpid());
}

// The pid of a process that has ended.
long deadPid() {
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

// The page the provider gives as "address\ntitle", or nothing when it gives
// none.
std::optional<std::string> Shown(const std::optional<pinbox::BrowserPage>& page) {
    if (!page) {
        return std::nullopt;
    }
    return page->address + "\n" + page->title;
}

std::optional<std::string> ask(const std::string& home) {
    return Shown(FirefoxProvider(home).currentPage({}));
}

std::string replyOf(std::string_view address, std::string_view title) {
    return std::string(address) + "\n" + std::string(title);
}

TEST(FirefoxProviderTest, AnswersTheSelectedTabOfTheSelectedWindow) {
    FirefoxHome home;
    home.makeRunningFirefox("https://example.org/page?q=1", "Example, \"quoted\" 日本語");
    EXPECT_EQ(ask(home.Home()),
              replyOf("https://example.org/page?q=1", "Example, \"quoted\" 日本語"));
}

TEST(FirefoxProviderTest, ATabWithoutATitleAnswersAnEmptyOne) {
    FirefoxHome home;
    std::string profile = home.makeRunningFirefox("x", "y");
    FirefoxHome::writeSession(profile, R"({"windows":[{"tabs":[{"entries":[{"url":"about:blank"}],)"
                                       R"("index":1}],"selected":1}],"selectedWindow":1})");
    EXPECT_EQ(ask(home.Home()), replyOf("about:blank", ""));
}

TEST(FirefoxProviderTest, FindsTheProfileInUse) {
    struct Case {
        const char* name;
        const char* configDirectory;
        const char* installs; // installs.ini, or null
        const char* profiles; // profiles.ini
        std::vector<const char*> locked;
        const char* expected; // the profile answering, or null
    };
    const char* const threeProfiles = "[Profile0]\nName=a\nIsRelative=1\nPath=a\n\n"
                                      "[Profile1]\nName=b\nIsRelative=1\nPath=b\nDefault=1\n\n"
                                      "[Profile2]\nName=c\nIsRelative=1\nPath=c\n";
    const Case cases[] = {
        {"installs.ini's default first",
         ".mozilla/firefox",
         "[4F96D1932A9F858E]\nDefault=c\n",
         threeProfiles,
         {"a", "b", "c"},
         "c"},
        {"then profiles.ini's install default",
         ".mozilla/firefox",
         nullptr,
         "[Install4F96D1932A9F858E]\nDefault=a\nLocked=1\n\n[Profile0]\nPath=a\n\n"
         "[Profile1]\nPath=b\nDefault=1\n",
         {"a", "b"},
         "a"},
        {"then the profile with Default=1",
         ".mozilla/firefox",
         nullptr,
         threeProfiles,
         {"a", "b", "c"},
         "b"},
        {"a default that does not run gives way to one that does",
         ".mozilla/firefox",
         "[4F96D1932A9F858E]\nDefault=c\n",
         threeProfiles,
         {"a"},
         "a"},
        {"several installs: the first running default",
         ".mozilla/firefox",
         "[AAAA]\nDefault=a\n\n[BBBB]\nDefault=c\n",
         threeProfiles,
         {"c"},
         "c"},
        {"names without regard to case, CR LF lines",
         ".mozilla/firefox",
         nullptr,
         "[profile0]\r\npath = b\r\nisrelative=1\r\n",
         {"b"},
         "b"},
        {"the XDG directory", ".config/mozilla/firefox", nullptr, threeProfiles, {"b"}, "b"},
        {"the snap package",
         "snap/firefox/common/.mozilla/firefox",
         nullptr,
         threeProfiles,
         {"b"},
         "b"},
        {"the flatpak package",
         ".var/app/org.mozilla.firefox/.mozilla/firefox",
         nullptr,
         threeProfiles,
         {"b"},
         "b"},
        {"nothing runs", ".mozilla/firefox", "[X]\nDefault=a\n", threeProfiles, {}, nullptr},
        {"a profile that profiles.ini does not name",
         ".mozilla/firefox",
         nullptr,
         "[Profile0]\nPath=a\n",
         {"b"},
         nullptr},
        {"another directory's profiles.ini",
         "Documents/firefox",
         nullptr,
         threeProfiles,
         {"b"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirefoxHome home(c.configDirectory);
        for (const char* name : {"a", "b", "c"}) {
            std::string profile = home.makeProfile(name);
            FirefoxHome::writeSession(profile, FirefoxHome::sessionJson("http://x/", name));
        }
        if (c.installs != nullptr) {
            home.writeConfigFile("installs.ini", c.installs);
        }
        home.writeConfigFile("profiles.ini", c.profiles);
        for (const char* name : c.locked) {
            FirefoxHome::lock(home.config() + "/" + name, ownPid());
        }
        std::optional<std::string> reply = ask(home.Home());
        if (c.expected == nullptr) {
            EXPECT_FALSE(reply.has_value()) << *reply;
        } else {
            EXPECT_EQ(reply, replyOf("http://x/", c.expected));
        }
    }
}

TEST(FirefoxProviderTest, AbsoluteProfilePaths) {
    FirefoxHome home;
    FirefoxHome elsewhere("profiles");
    std::string profile = elsewhere.makeProfile("abs");
    FirefoxHome::writeSession(profile, FirefoxHome::sessionJson("http://abs/", "abs"));
    FirefoxHome::lock(profile, ownPid());
    for (const std::string& ini : {"[Profile0]\nIsRelative=0\nPath=" + profile + "\n",
                                   "[Install1]\nDefault=" + profile +
                                       "\n\n[Profile0]\nIsRelative=0\nPath=" + profile + "\n"}) {
        SCOPED_TRACE(ini);
        home.writeConfigFile("profiles.ini", ini);
        EXPECT_EQ(ask(home.Home()), replyOf("http://abs/", "abs"));
    }
    // A relative path marked absolute names nothing.
    home.writeConfigFile("profiles.ini", "[Profile0]\nIsRelative=0\nPath=abs\n");
    EXPECT_FALSE(ask(home.Home()).has_value());
}

TEST(FirefoxProviderTest, TheLockMustShowALiveProcess) {
    struct Case {
        const char* name;
        std::string target; // the lock link's target; empty: no link
        bool answered;
    };
    const Case cases[] = {
        {"own pid", "127.0.1.1:+" + std::to_string(ownPid()), true},
        {"another address form", "fe80::1:+" + std::to_string(ownPid()), true},
        {"no lock", "", false},
        {"a stale pid", "127.0.1.1:+" + std::to_string(deadPid()), false},
        {"pid 0 (would ask the process group)", "127.0.1.1:+0", false},
        {"a negative pid", "127.0.1.1:+-1", false},
        {"no pid", "127.0.1.1:+", false},
        {"not the address:+pid form", std::to_string(ownPid()), false},
        {"trailing text", "127.0.1.1:+" + std::to_string(ownPid()) + "x", false},
        {"a pid too large", "127.0.1.1:+99999999999999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirefoxHome home;
        std::string profile = home.makeRunningFirefox("http://x/", "t");
        ::unlink((profile + "/lock").c_str());
        if (!c.target.empty()) {
            FirefoxHome::lockWithTarget(profile, c.target);
        }
        EXPECT_EQ(ask(home.Home()).has_value(), c.answered);
    }
}

TEST(FirefoxProviderTest, AHeldParentLockShowsFirefoxRunsWhateverTheLink) {
    FirefoxHome home;
    std::string profile = home.makeRunningFirefox("http://x/", "t");
    // A sandboxed Firefox's pid means nothing here: the link looks stale.
    FirefoxHome::lock(profile, deadPid());
    std::string parent = profile + "/.parentlock";
    writeFile(parent, "");
    EXPECT_FALSE(ask(home.Home()).has_value()) << "an unlocked .parentlock shows nothing";

    // A lock of its own open file, as another process's would be.
    int fd = ::open(parent.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(ask(home.Home()), replyOf("http://x/", "t"));
    ::unlink((profile + "/lock").c_str());
    EXPECT_EQ(ask(home.Home()), replyOf("http://x/", "t"));
    ::close(fd);
    EXPECT_FALSE(ask(home.Home()).has_value());
}

TEST(FirefoxProviderTest, UnreadableSessionsAnswerNoConversation) {
    const std::string good = FirefoxHome::compress(FirefoxHome::sessionJson("http://x/", "t"));
    std::string badMagic = good;
    badMagic[3] = 'X';
    std::string sizeTooLarge = good;
    sizeTooLarge[8] = sizeTooLarge[9] = sizeTooLarge[10] = sizeTooLarge[11] = '\xFF';
    std::string sizeTooSmall = good;
    sizeTooSmall[8] = static_cast<char>(sizeTooSmall[8] - 1);
    std::string sizeLarger = good;
    sizeLarger[10] = static_cast<char>(sizeLarger[10] + 1);
    std::string damagedBlock = good;
    for (std::size_t i = 12; i < damagedBlock.size(); i += 7) {
        damagedBlock[i] = static_cast<char>(~damagedBlock[i]);
    }
    auto json = [](std::string_view text) { return FirefoxHome::compress(text); };
    const std::map<std::string, std::string> cases = {
        {"empty file", ""},
        {"header only", good.substr(0, 12)},
        {"short header", good.substr(0, 10)},
        {"bad magic", badMagic},
        {"plain JSON without the header", FirefoxHome::sessionJson("http://x/", "t")},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"size over the bound", sizeTooLarge},
        {"declared size too small", sizeTooSmall},
        {"declared size too large", sizeLarger},
        {"damaged block", damagedBlock},
        {"bad JSON", json(R"({"windows":[{"tabs":[)")},
        {"invalid UTF-8 in JSON", json("{\"windows\":[],\"x\":\"\xFF\"}")},
        {"empty JSON", json("")},
        {"JSON not an object", json("[1,2,3]")},
        {"no windows", json(R"({"selectedWindow":1})")},
        {"windows not an array", json(R"({"windows":{},"selectedWindow":1})")},
        {"no selectedWindow", json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
                                   R"("selected":1}]})")},
        {"selectedWindow 0", json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
                                  R"("selected":1}],"selectedWindow":0})")},
        {"selectedWindow past the end",
         json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
              R"("selected":1}],"selectedWindow":2})")},
        {"selectedWindow negative",
         json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
              R"("selected":1}],"selectedWindow":-1})")},
        {"selectedWindow a fraction",
         json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
              R"("selected":1}],"selectedWindow":1.0})")},
        {"selectedWindow a string",
         json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
              R"("selected":1}],"selectedWindow":"1"})")},
        {"selectedWindow huge", json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
                                     R"("selected":1}],"selectedWindow":18446744073709551617})")},
        {"selected tab past the end",
         json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":1}],)"
              R"("selected":2}],"selectedWindow":1})")},
        {"no tabs", json(R"({"windows":[{"tabs":[],"selected":1}],"selectedWindow":1})")},
        {"window not an object", json(R"({"windows":[7],"selectedWindow":1})")},
        {"index past the end", json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}],"index":2}],)"
                                    R"("selected":1}],"selectedWindow":1})")},
        {"no index", json(R"({"windows":[{"tabs":[{"entries":[{"url":"u"}]}],)"
                          R"("selected":1}],"selectedWindow":1})")},
        {"no entries", json(R"({"windows":[{"tabs":[{"entries":[],"index":1}],)"
                            R"("selected":1}],"selectedWindow":1})")},
        {"url not a string", json(R"({"windows":[{"tabs":[{"entries":[{"url":5}],"index":1}],)"
                                  R"("selected":1}],"selectedWindow":1})")},
        {"no url", json(R"({"windows":[{"tabs":[{"entries":[{"title":"t"}],"index":1}],)"
                        R"("selected":1}],"selectedWindow":1})")},
        {"deeply nested", json(std::string(100000, '[') + std::string(100000, ']'))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        FirefoxHome home;
        std::string profile = home.makeRunningFirefox("http://x/", "t");
        FirefoxHome::writeSessionBytes(profile, bytes);
        EXPECT_FALSE(ask(home.Home()).has_value());
    }
}

TEST(FirefoxProviderTest, MissingFilesAnswerNoConversation) {
    const std::vector<std::pair<const char*, void (*)(const FirefoxHome&, const std::string&)>>
        cases = {
            {"no session file",
             [](const FirefoxHome&, const std::string& profile) {
                 std::filesystem::remove(profile + "/sessionstore-backups/recovery.jsonlz4");
             }},
            {"the session file a directory",
             [](const FirefoxHome&, const std::string& profile) {
                 std::string file = profile + "/sessionstore-backups/recovery.jsonlz4";
                 std::filesystem::remove(file);
                 FirefoxHome::makeDirectory(file);
             }},
            {"the session file a FIFO",
             [](const FirefoxHome&, const std::string& profile) {
                 std::string file = profile + "/sessionstore-backups/recovery.jsonlz4";
                 std::filesystem::remove(file);
                 ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
             }},
            {"only the previous session's file",
             [](const FirefoxHome&, const std::string& profile) {
                 std::filesystem::rename(profile + "/sessionstore-backups/recovery.jsonlz4",
                                         profile + "/sessionstore.jsonlz4");
             }},
            {"no profile directory",
             [](const FirefoxHome&, const std::string& profile) {
                 std::filesystem::remove_all(profile);
             }},
            {"no profiles.ini",
             [](const FirefoxHome& home, const std::string&) {
                 std::filesystem::remove(home.config() + "/profiles.ini");
             }},
            {"profiles.ini a directory",
             [](const FirefoxHome& home, const std::string&) {
                 std::filesystem::remove(home.config() + "/profiles.ini");
                 FirefoxHome::makeDirectory(home.config() + "/profiles.ini");
             }},
            {"no configuration directory",
             [](const FirefoxHome& home, const std::string&) {
                 std::filesystem::remove_all(home.config());
             }},
        };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        FirefoxHome home;
        std::string profile = home.makeRunningFirefox("http://x/", "t");
        ASSERT_TRUE(ask(home.Home()).has_value());
        damage(home, profile);
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(ask(home.Home()).has_value());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    EXPECT_FALSE(ask("").has_value()) << "no home directory";
}

TEST(FirefoxProviderTest, TheBackupIsReadWhenTheRecoveryFileIsNot) {
    FirefoxHome home;
    std::string profile = home.makeRunningFirefox("http://new/", "new");
    FirefoxHome::writeSession(profile, FirefoxHome::sessionJson("http://old/", "old"),
                              "recovery.baklz4");
    EXPECT_EQ(ask(home.Home()), replyOf("http://new/", "new")) << "the recovery file comes first";
    FirefoxHome::writeSessionBytes(profile, "mozLz40\0garbage");
    EXPECT_EQ(ask(home.Home()), replyOf("http://old/", "old"));
    std::filesystem::remove(profile + "/sessionstore-backups/recovery.jsonlz4");
    EXPECT_EQ(ask(home.Home()), replyOf("http://old/", "old"));
}

TEST(FirefoxProviderTest, NothingIsWrittenIntoTheProfile) {
    FirefoxHome home;
    std::string profile = home.makeRunningFirefox("http://x/", "t");
    writeFile(profile + "/.parentlock", "");
    auto snapshot = [&] {
        std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Home())) {
            if (entry.is_symlink()) {
                files[entry.path()] = {0, {}};
            } else if (entry.is_regular_file()) {
                files[entry.path()] = {entry.file_size(), entry.last_write_time()};
            } else {
                files[entry.path()] = {1, {}};
            }
        }
        return files;
    };
    const auto before = snapshot();
    ASSERT_TRUE(ask(home.Home()).has_value());
    EXPECT_EQ(snapshot(), before);
}

TEST(FirefoxProviderTest, DecodeMozLz4RoundTripsAndRefusesOversizeBeforeDecoding) {
    const std::string json = FirefoxHome::sessionJson("http://x/", "t");
    EXPECT_EQ(firefox::decodeMozLz4(FirefoxHome::compress(json)), json);
    EXPECT_EQ(firefox::decodeMozLz4(FirefoxHome::compress("")), std::string());

    // Exactly the bound is allowed; one more byte is refused from the header alone.
    std::string header("mozLz40\0", 8);
    auto withSize = [&](std::uint32_t size) {
        std::string file = header;
        for (int shift = 0; shift < 32; shift += 8) {
            file += static_cast<char>((size >> shift) & 0xFFu);
        }
        return file + std::string(16, '\0');
    };
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(firefox::decodeMozLz4(withSize(firefox::kMaxSessionSize + 1)).has_value());
    EXPECT_FALSE(firefox::decodeMozLz4(withSize(0xFFFFFFFFu)).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}

TEST(FirefoxProviderTest, SelectedPageFollowsTheOneBasedIndices) {
    // Each index is 1-based: 0-based reading would pick a decoy.
    EXPECT_EQ(firefox::selectedPage(FirefoxHome::sessionJson("http://page/", "page"))->address,
              "http://page/");
    const std::string oneOfEach =
        R"({"windows":[{"tabs":[{"entries":[{"url":"u1","title":"t1"}],"index":1}],"selected":1}],)"
        R"("selectedWindow":1})";
    std::optional<firefox::Page> page = firefox::selectedPage(oneOfEach);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->address, "u1");
    EXPECT_EQ(page->title, "t1");
    // Keys not on the way to the page may hold anything.
    const std::string noise =
        R"({"windows":[{"tabs":[{"entries":[{"url":"u","title":)" + jsonString("a\\b") +
        R"(,"x":{"y":[null,true,1e308]}}],"index":1,"extData":{"k":"v"}}],"selected":1}],)"
        R"("selectedWindow":1,"_closedWindows":[{"windows":5}]})";
    page = firefox::selectedPage(noise);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->title, "a\\b");
}

// One window whose second tab has `entries` history entries, the current
// one last: the shape that made a reader which rescans each container after
// every object quadratic.
std::string longHistorySession(int entries) {
    std::string json = R"({"version":["sessionrestore",1],"windows":[{"tabs":[)"
                       R"({"entries":[{"url":"about:blank"}],"index":1},{"entries":[)";
    for (int i = 1; i <= entries; ++i) {
        const std::string n = std::to_string(i);
        if (i > 1) {
            json += ',';
        }
        json += R"({"url":"https://example.org/page/)" + n + R"(","title":"Page )" + n +
                R"(","ID":)" + n +
                R"(,"triggeringPrincipal_base64":"eyIzIjp7fX0=","hasUserInteraction":true})";
    }
    json += R"(],"index":)" + std::to_string(entries) +
            R"(,"lastAccessed":1700000000000}],"selected":2}],"selectedWindow":1})";
    return json;
}

TEST(FirefoxProviderTest, ALongHistoryIsReadInLinearTime) {
    const int entries = 160000;
    const std::string json = longHistorySession(entries);
    auto timed = [](auto&& work) {
        auto started = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - started;
    };
    // A check of the same JSON that builds nothing, with the same lexer and
    // in the same build (the sanitizers slow both alike), is the yardstick.
    const auto check = timed([&] { EXPECT_TRUE(nlohmann::json::accept(json)); });
    std::optional<firefox::Page> page;
    const auto reading = timed([&] { page = firefox::selectedPage(json); });
    // Two passes take a few times the check; a reader that rescans each
    // container after every object takes hundreds. The figure is in the
    // benchmark.
    EXPECT_LT(reading, check * 20 + std::chrono::milliseconds(500));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->address, "https://example.org/page/160000");
    EXPECT_EQ(page->title, "Page 160000");

    // The same through the provider, from a compressed session file.
    FirefoxHome home;
    std::string profile = home.makeRunningFirefox("x", "y");
    FirefoxHome::writeSession(profile, longHistorySession(10000));
    EXPECT_EQ(ask(home.Home()), replyOf("https://example.org/page/10000", "Page 10000"));
}

TEST(FirefoxProviderTest, NestingAndSizeAreBounded) {
    // The page itself lies below `depth` levels of nesting.
    auto nested = [](std::size_t depth) {
        std::string json = R"({"windows":[{"tabs":[{"entries":[{"url":"u","title":"t","x":)";
        json += std::string(depth, '[') + std::string(depth, ']');
        return json + R"(}],"index":1}],"selected":1}],"selectedWindow":1})";
    };
    // Root, windows, window, tabs, tab, entries and entry: seven levels above "x".
    const std::size_t above = 7;
    EXPECT_TRUE(firefox::selectedPage(nested(firefox::kMaxSessionDepth - above)).has_value());
    EXPECT_FALSE(firefox::selectedPage(nested(firefox::kMaxSessionDepth - above + 1)).has_value());
    EXPECT_FALSE(firefox::selectedPage(nested(1000000)).has_value());

    // A huge array of zeros beside the page: refused once past the count of
    // values, in time linear in what was read before.
    const std::string page = FirefoxHome::sessionJson("http://x/", "t");
    auto withZeros = [&](std::size_t zeros) {
        std::string json = page;
        json.pop_back(); // the closing brace
        json += R"(,"zeros":[0)";
        for (std::size_t i = 1; i < zeros; ++i) {
            json += ",0";
        }
        return json + "]}";
    };
    firefox::SessionBounds bounds;
    bounds.elements = 100000;
    EXPECT_TRUE(firefox::selectedPage(withZeros(1000), {}, bounds).has_value());
    EXPECT_FALSE(firefox::selectedPage(withZeros(100000), {}, bounds).has_value());
    EXPECT_TRUE(firefox::selectedPage(withZeros(100000)).has_value()) << "the usual bounds";
}

TEST(FirefoxProviderTest, AStopRequestEndsTheReading) {
    const std::string json = longHistorySession(20000);
    std::stop_source stop;
    EXPECT_TRUE(firefox::selectedPage(json, stop.get_token()).has_value());
    stop.request_stop();
    EXPECT_FALSE(firefox::selectedPage(json, stop.get_token()).has_value());

    FirefoxHome home;
    std::string profile = home.makeRunningFirefox("http://x/", "t");
    FirefoxProvider provider(home.Home());
    EXPECT_TRUE(provider.currentPage({}).has_value());
    EXPECT_FALSE(provider.currentPage(stop.get_token()).has_value());
}

TEST(FirefoxProviderTest, ConfigDirectoriesLieUnderTheHomeGiven) {
    for (const std::string& directory : firefox::configDirectories("/home/someone")) {
        EXPECT_EQ(directory.rfind("/home/someone/", 0), 0u) << directory;
    }
}

TEST(FirefoxProviderTest, TheXdgConfigurationDirectoryWhereItIsSet) {
    FirefoxHome home("xdg/mozilla/firefox");
    std::string profile = home.makeProfile("p");
    home.writeConfigFile("profiles.ini", "[Profile0]\nPath=p\nDefault=1\n");
    FirefoxHome::lock(profile, ownPid());
    FirefoxHome::writeSession(profile, FirefoxHome::sessionJson("http://xdg/", "xdg"));
    const std::string configHome = home.Home() + "/xdg";
    EXPECT_EQ(Shown(FirefoxProvider(home.Home(), configHome).currentPage({})),
              replyOf("http://xdg/", "xdg"));
    EXPECT_FALSE(FirefoxProvider(home.Home()).currentPage({}).has_value());
    // A relative XDG_CONFIG_HOME does not count.
    EXPECT_FALSE(FirefoxProvider(home.Home(), "xdg").currentPage({}).has_value());
}

} // namespace
