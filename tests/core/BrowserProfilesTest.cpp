/*
 * Checks how browser profiles are found under a home directory and how they are named and ordered.
 * Home builds a temporary home with profile folders and the ini and JSON files beside them;
 * findBrowserProfiles is pointed at it, and labels turns the result into text. The main test
 * compares whole lists in order, so a change in sorting fails just as a missing profile does.
 */
#include "FirefoxHome.h"
#include "StoreFixtures.h"
#include "TestFiles.h"

#include "stores/BrowserProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pinbox::test::FirefoxHome;
using pinbox::test::TempDir;
using pinbox::test::writeFile;
namespace stores = pinbox::stores;

// A home with browsers installed in their usual, snap and flatpak places.
class Home {
public:
    const std::string& path() const { return m_dir.path(); }

    // A profile folder with `store` in it (nothing when empty).
    std::string profile(const std::string& folder, const std::string& store) const {
        // The full path is returned, which the Firefox test puts into profiles.ini for its
        // absolute profile.
        std::string path = FirefoxHome::makeDirectory(m_dir / folder);
        if (!store.empty()) {
            // One letter is no database and no JSON, yet the tests expect the profile to be found,
            // so the file's presence is what counts.
            writeFile(path + "/" + store, "x");
        }
        return path;
    }
    void write(const std::string& file, const std::string& text) const {
        // The parent folders come first, since opening a file for writing does not create them.
        FirefoxHome::makeDirectory(std::filesystem::path(m_dir / file).parent_path().string());
        writeFile(m_dir / file, text);
    }

private:
    TempDir m_dir;
};

std::vector<std::string> labels(const std::vector<stores::BrowserProfile>& profiles,
                                const std::string& home) {
    std::vector<std::string> labels;
    for (const stores::BrowserProfile& profile : profiles) {
        std::string path = profile.path;
        // Puts ~ for the home so that the expected texts do not depend on where the temporary
        // directory lies.
        if (path.starts_with(home)) {
            path = "~" + path.substr(home.size());
        }
        labels.push_back(profile.label() + " @ " + path);
    }
    return labels;
}

TEST(BrowserProfiles, FindsEachBrowsersProfilesByTheirNames) {
    Home home;
    // Firefox: a relative and an absolute profile, the install's default
    // (the second) first, and one without bookmarks, which is left out.
    std::string absolute = home.profile("elsewhere/work", "places.sqlite");
    home.profile(".mozilla/firefox/abc.default", "places.sqlite");
    home.profile(".mozilla/firefox/new.empty", "");
    // Two defaults compete: Default=1 marks abc.default, but the Install section names the
    // absolute path, and that one takes first place.
    home.write(".mozilla/firefox/profiles.ini",
               "[Profile0]\nName=default\nIsRelative=1\nPath=abc.default\nDefault=1\n\n"
               "[Profile1]\nName=work\nIsRelative=0\nPath=" +
                   absolute +
                   "\n\n[Profile2]\nName=empty\nIsRelative=1\nPath=new.empty\n\n"
                   "[Install4F96D1932A9F858E]\nDefault=" +
                   absolute + "\nLocked=1\n");
    // Newer Firefox keeps its profiles under the XDG directory.
    home.profile(".config/mozilla/firefox/xyz.default-release", "places.sqlite");
    home.write(".config/mozilla/firefox/profiles.ini",
               "[Profile0]\nName=default-release\nIsRelative=1\nPath=xyz.default-release\n");
    home.profile("snap/firefox/common/.mozilla/firefox/s.snappy", "places.sqlite");
    // There is no IsRelative here, and the path is still expected to be relative to the folder of
    // profiles.ini.
    home.write("snap/firefox/common/.mozilla/firefox/profiles.ini",
               "[Profile0]\nName=snappy\nPath=s.snappy\n");
    // Chromium: names from Local State, Profile 2 before Profile 10, a
    // profile without bookmarks left out.
    home.profile(".config/chromium/Default", "Bookmarks");
    // Sorts before Profile 2 as plain text, so the expected order needs the numbers compared as
    // numbers. Local State has no name for it, and the folder name serves as its label.
    home.profile(".config/chromium/Profile 10", "Bookmarks");
    // AccountBookmarks alone is enough for a profile to count as one with bookmarks.
    home.profile(".config/chromium/Profile 2", "AccountBookmarks");
    home.profile(".config/chromium/Profile 3", "");
    home.write(".config/chromium/Local State",
               R"({"profile": {"info_cache": {"Default": {"name": "Person 1"},
                   "Profile 2": {"name": "Work"}, "Profile 3": {"name": "Empty"}}}})");
    // Chrome in a flatpak, without Local State; Opera keeps one profile.
    home.profile(".var/app/com.google.Chrome/config/google-chrome/Default", "Bookmarks");
    // The store lies directly in the browser's folder, with no profile folder between, and the
    // label is still Default.
    home.profile(".config/opera", "Bookmarks");

    EXPECT_EQ(labels(stores::findBrowserProfiles({home.path(), {}}), home.path()),
              (std::vector<std::string>{
                  "Firefox - work @ ~/elsewhere/work",
                  "Firefox - default @ ~/.mozilla/firefox/abc.default",
                  "Firefox - default-release @ ~/.config/mozilla/firefox/xyz.default-release",
                  "Firefox (Snap) - snappy @ ~/snap/firefox/common/.mozilla/firefox/s.snappy",
                  "Chromium - Person 1 @ ~/.config/chromium/Default",
                  "Chromium - Work @ ~/.config/chromium/Profile 2",
                  "Chromium - Profile 10 @ ~/.config/chromium/Profile 10",
                  "Google Chrome (Flatpak) - Default @ "
                  "~/.var/app/com.google.Chrome/config/google-chrome/Default",
                  "Opera - Default @ ~/.config/opera",
              }));
}

TEST(BrowserProfiles, TheXdgConfigurationDirectoryReplacesDotConfig) {
    Home home;
    home.profile("xdg/chromium/Default", "Bookmarks");
    home.profile(".config/chromium/Default", "Bookmarks");
    std::vector<stores::BrowserProfile> profiles =
        stores::findBrowserProfiles({home.path(), home.path() + "/xdg"});
    // Chromium has a store in both places, so a single result shows that .config is not searched
    // once another directory is given.
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].path, home.path() + "/xdg/chromium/Default");
    EXPECT_EQ(profiles[0].family, stores::BrowserFamily::Chromium);
}

TEST(BrowserProfiles, NothingInstalledFindsNothing) {
    Home home;
    EXPECT_TRUE(stores::findBrowserProfiles({home.path(), {}}).empty());
    // An argument left at its defaults must find nothing either, even where the machine running
    // the test has browsers of its own.
    EXPECT_TRUE(stores::findBrowserProfiles({}).empty());
}

} // namespace
