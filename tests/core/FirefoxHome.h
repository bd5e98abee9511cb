#pragma once

#include "TestFiles.h"

#include <string>
#include <string_view>

namespace pinbox::test {

// A home directory with a Firefox configuration directory in it, built file by
// file: profiles, their INI files, locks and session files.
class FirefoxHome {
public:
    // `configDirectory`: where under the home profiles.ini lies.
    explicit FirefoxHome(std::string_view configDirectory = ".mozilla/firefox");

    const std::string& Home() const { return m_home.path(); }
    const std::string& config() const { return m_config; }

    // Makes the directory (and its parents) and returns its path.
    static std::string makeDirectory(const std::string& path);
    void writeConfigFile(std::string_view name, std::string_view text) const;

    // A profile directory `name` in the configuration directory.
    std::string makeProfile(std::string_view name) const;
    // The "lock" link of a profile, pointing at "127.0.1.1:+<pid>".
    static void lock(const std::string& profile, long pid);
    static void lockWithTarget(const std::string& profile, const std::string& target);

    // A session file as Firefox writes it: the mozLz40 header and one LZ4 block.
    static std::string compress(std::string_view json);
    static void writeSession(const std::string& profile, std::string_view json,
                             std::string_view name = "recovery.jsonlz4");
    static void writeSessionBytes(const std::string& profile, std::string_view bytes,
                                  std::string_view name = "recovery.jsonlz4");

    // A session whose selected window's selected tab's current entry is
    // `address` and `title`, among other windows, tabs and entries.
    static std::string sessionJson(std::string_view address, std::string_view title);

    // A running profile named "run" made the default in profiles.ini, whose
    // current page is `address` and `title`.
    std::string makeRunningFirefox(std::string_view address, std::string_view title) const;

private:
    TempDir m_home;
    std::string m_config;
};

// A JSON string literal of the text.
std::string jsonString(std::string_view text);

} // namespace pinbox::test
