/*
 * Makes browser profiles out of stored fixtures and turns what is read from them into text that
 * tests can compare. The profile makers copy the fixtures into a temporary folder, so a test works
 * on its own copy. StoreRead::dump and dumpOfFile both end in dumpTree, which lets a browser's
 * store be compared with a bookmark file as strings. stateOf and ProfileGuard watch the folder
 * itself for changes.
 */
#include "StoreFixtures.h"

#include "model/BookmarkReader.h"
#include "model/TreeDump.h"
#include "stores/BrowserStore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <sys/stat.h>

namespace pinbox::test {

std::string storeFixture(const std::string& name) {
    return std::string(PINBOX_TEST_DATA_DIR) + "/stores/" + name;
}

namespace {

std::string makeFolder(const TempDir& dir, const std::string& name) {
    std::string path = dir / name;
    // Makes the parents too, so a name such as ".config/chromium/Default" works.
    std::filesystem::create_directories(path);
    return path;
}

} // namespace

std::string makeFirefoxProfile(const TempDir& dir, const std::string& name) {
    std::string profile = makeFolder(dir, name);
    writeFile(profile + "/places.sqlite", readFile(storeFixture("firefox-places.sqlite")));
    writeFile(profile + "/favicons.sqlite", readFile(storeFixture("firefox-favicons.sqlite")));
    return profile;
}

std::string makeChromiumProfile(const TempDir& dir, const std::string& name) {
    std::string profile = makeFolder(dir, name);
    writeFile(profile + "/Bookmarks", readFile(storeFixture("chromium-Bookmarks")));
    return profile;
}

std::string StoreRead::dump() const {
    return dumpTree(model.tree, model.root);
}

// A failed read is not reported here; the caller has to look at `result`.
std::unique_ptr<StoreRead> readStore(const std::string& path,
                                     const pinbox::stores::StoreProgress& progress) {
    auto read = std::make_unique<StoreRead>();
    read->result = pinbox::stores::readBrowserStore(path, read->model.tree, read->model.root,
                                                    kColors, progress);
    return read;
}

std::string dumpOfFile(const std::string& path) {
    Model model;
    EXPECT_TRUE(static_cast<bool>(readBookmarkFile(path, model.tree, model.root, kColors))) << path;
    return dumpTree(model.tree, model.root);
}

FolderState stateOf(const std::string& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        struct stat info {};
        EXPECT_EQ(::stat(entry.path().c_str(), &info), 0);
        // The time is kept in nanoseconds, 1 s and 5 ns being 1000000005, so a file rewritten with
        // the same bytes still counts as changed.
        state.files[entry.path().filename().string()] = {
            readFile(entry.path().string()),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return state;
}

// Declare the guard after the TempDir it watches: locals go in reverse order, so the folder is
// then still there to compare.
ProfileGuard::~ProfileGuard() {
    EXPECT_TRUE(stateOf(m_folder) == m_before) << m_folder << " changed";
}

std::string withoutIdentities(std::string dump) {
    // The space ahead of the attribute goes with it, so what remains is spaced as if it had never
    // been written.
    static const std::regex identity(" @(GUID|ID)=\"[^\"]*\"");
    return std::regex_replace(dump, identity, "");
}

std::string caseName(const char* words) {
    std::string name;
    for (const char* c = words; *c != '\0'; ++c) {
        // Each other character gives its own "_", so "save & exit" becomes "save___exit". The cast
        // is needed because isalnum is undefined for negative values.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

} // namespace pinbox::test
