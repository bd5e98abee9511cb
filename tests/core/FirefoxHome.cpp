/*
 * Builds a Firefox home in a temporary directory, so that code looking for a running browser can
 * be tested without one. Directories and configuration files come first; a profile then gets a
 * lock link that names a process, and a session file, which is JSON packed with LZ4.
 * makeRunningFirefox takes all these steps at once. A directory, link or compression that fails is
 * reported as a test failure, and the code goes on.
 */
#include "FirefoxHome.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <filesystem>
#include <unistd.h>

namespace pinbox::test {

// m_home is declared before m_config, so it exists when the path is built from it.
FirefoxHome::FirefoxHome(std::string_view configDirectory)
    : m_config(makeDirectory(m_home / configDirectory)) {}

std::string FirefoxHome::makeDirectory(const std::string& path) {
    std::error_code error;
    // A directory that is already there is no error, so the same path may be asked for again, as
    // when a second session file is written.
    std::filesystem::create_directories(path, error);
    EXPECT_FALSE(error) << "cannot make " << path;
    return path;
}

void FirefoxHome::writeConfigFile(std::string_view name, std::string_view text) const {
    writeFile(m_config + "/" + std::string(name), text);
}

std::string FirefoxHome::makeProfile(std::string_view name) const {
    return makeDirectory(m_config + "/" + std::string(name));
}

void FirefoxHome::lock(const std::string& profile, long pid) {
    lockWithTarget(profile, "127.0.1.1:+" + std::to_string(pid));
}

void FirefoxHome::lockWithTarget(const std::string& profile, const std::string& target) {
    // symlink refuses a name in use, so an earlier lock is removed first. The target need not
    // exist: it is only text held by the link.
    std::string link = profile + "/lock";
    ::unlink(link.c_str());
    EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0);
}

std::string FirefoxHome::compress(std::string_view json) {
    // The explicit length keeps the zero byte that ends the header; without it the string would
    // stop at seven characters.
    std::string out("mozLz40\0", 8);
    std::uint32_t size = static_cast<std::uint32_t>(json.size());
    // The unpacked size follows in four bytes, lowest first: 300 is 0x12C and gives 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((size >> shift) & 0xFFu);
    }
    // Sized for the worst case, since short input can grow when packed, and cut to the bytes
    // written afterwards.
    std::string block(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(json.size()))),
                      '\0');
    int written = LZ4_compress_default(json.data(), block.data(), static_cast<int>(json.size()),
                                       static_cast<int>(block.size()));
    EXPECT_GT(written, 0);
    block.resize(static_cast<std::size_t>(written > 0 ? written : 0));
    return out + block;
}

void FirefoxHome::writeSession(const std::string& profile, std::string_view json,
                               std::string_view name) {
    writeSessionBytes(profile, compress(json), name);
}

void FirefoxHome::writeSessionBytes(const std::string& profile, std::string_view bytes,
                                    std::string_view name) {
    std::string directory = makeDirectory(profile + "/sessionstore-backups");
    writeFile(directory + "/" + std::string(name), bytes);
}

// Escapes quotes and backslashes only, so the text must hold no control characters.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string FirefoxHome::sessionJson(std::string_view address, std::string_view title) {
    // Each entry also has addresses in its form data and in a child frame, so a reader that takes
    // the wrong "url" is found out.
    auto entry = [](std::string_view url, std::string_view name) {
        return R"({"url":)" + jsonString(url) + R"(,"title":)" + jsonString(name) +
               R"(,"formdata":{"id":{"url":"http://not-this/"}},)"
               R"("children":[{"url":"http://frame/","title":"frame"}]})";
    };
    auto tab = [&](std::string_view name, int count, int index) {
        const std::string host(name);
        std::string entries;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) {
                entries += ',';
            }
            const std::string number = std::to_string(i);
            entries += entry("http://" + host + "/" + number, host + " " + number);
        }
        return R"({"entries":[)" + entries + R"(],"index":)" + std::to_string(index) +
               R"(,"image":"data:image/png;base64,AAAA","attributes":{}})";
    };
    // Window 2, tab 2, entry 2 of 3 is the page: the others are decoys.
    std::string page = R"({"entries":[)" + entry("http://back/", "back") + "," +
                       entry(address, title) + "," + entry("http://forward/", "forward") +
                       R"(],"index":2})";
    // The selected window and tab count from 1 as well; a reader counting from 0 would miss the
    // page.
    return R"({"version":["sessionrestore",1],"windows":[)"
           R"({"tabs":[)" +
           tab("w1t1", 1, 1) + "," + tab("w1t2", 2, 2) +
           R"(],"selected":1},)"
           R"({"tabs":[)" +
           tab("w2t1", 2, 1) + "," + page + "," + tab("w2t3", 1, 1) +
           R"(],"selected":2,"_closedTabs":[]}],)"
           R"("selectedWindow":2,"_closedWindows":[{"tabs":[],"selected":1}],)"
           R"("session":{"lastUpdate":1700000000000},"global":{}})";
}

std::string FirefoxHome::makeRunningFirefox(std::string_view address,
                                            std::string_view title) const {
    std::string profile = makeProfile("run");
    writeConfigFile("profiles.ini", "[General]\nStartWithLastProfile=1\n\n"
                                    "[Profile0]\nName=run\nIsRelative=1\nPath=run\nDefault=1\n");
    // The lock names the test's own process, which is certain to be alive, so the profile passes
    // for one in use.
    lock(profile, static_cast<long>(::getpid()));
    writeSession(profile, sessionJson(address, title));
    return profile;
}

} // namespace pinbox::test
