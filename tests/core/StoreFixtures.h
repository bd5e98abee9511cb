#pragma once

#include "ModelHelpers.h"
#include "TestFiles.h"

#include "stores/StoreResult.h"

#include <map>
#include <memory>
#include <string>

namespace pinbox::test {

// The fixtures the real browsers made (tests/data/stores).
std::string storeFixture(const std::string& name);

// A Firefox profile folder in `dir` holding copies of the fixture's
// places.sqlite and favicons.sqlite; gives its path.
std::string makeFirefoxProfile(const TempDir& dir, const std::string& name = "profile");
// A Chromium profile folder in `dir` holding a copy of the fixture's
// Bookmarks; gives its path.
std::string makeChromiumProfile(const TempDir& dir, const std::string& name = "Default");

// What ReadBrowserStore made of a store.
struct StoreRead {
    Model model;
    pinbox::stores::StoreResult result;
    std::string dump() const;
};
std::unique_ptr<StoreRead> readStore(const std::string& path,
                                     const pinbox::stores::StoreProgress& progress = {});

// The dump of a bookmark file as the reader reads it.
std::string dumpOfFile(const std::string& path);

// Every file of a folder (not below it) with its bytes and modification
// time, to show that reading a profile changed nothing in it.
struct FolderState {
    struct File {
        std::string bytes;
        long long mtimeNs;
        bool operator==(const File&) const = default;
    };
    std::map<std::string, File> files;
    bool operator==(const FolderState&) const = default;
};
FolderState stateOf(const std::string& folder);

// Fails the test unless the folder is as it was when the guard was made,
// once the guard goes.
class ProfileGuard {
public:
    explicit ProfileGuard(std::string folder)
        : m_folder(std::move(folder)), m_before(stateOf(m_folder)) {}
    ProfileGuard(const ProfileGuard&) = delete;
    ProfileGuard& operator=(const ProfileGuard&) = delete;
    ~ProfileGuard();

private:
    std::string m_folder;
    FolderState m_before;
};

// A dump without the GUID and ID attributes, which a browser's HTML export
// does not write.
std::string withoutIdentities(std::string dump);

// A test case's name made of its words: letters and digits, "_" between.
std::string caseName(const char* words);

} // namespace pinbox::test
