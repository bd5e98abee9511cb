/*
 * Checks that documents survive being written back into browsers. A tree is read from Chromium
 * JSON, an HTML page or a Firefox profile, handed to a writer, and the result is judged twice
 * over: as parsed JSON, field by field, and by reading it again and comparing tree dumps. The
 * Chromium part also writes into a temporary profile, where the lock beside it and the Bookmarks
 * text seen at reading decide whether a write may go ahead. The Firefox part builds the Restore
 * file from places.sqlite and checks its roots, fields and count of bookmarks.
 */
#include "ModelHelpers.h"
#include "StoreFixtures.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/TreeDump.h"
#include "stores/BrowserStore.h"
#include "stores/ChromiumBookmarks.h"
#include "stores/ChromiumWriteBack.h"
#include "stores/ChromiumWriter.h"
#include "stores/FirefoxBackupWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::test::fileExists;
using pinbox::test::kColors;
using pinbox::test::makeChromiumProfile;
using pinbox::test::Model;
using pinbox::test::readFile;
using pinbox::test::storeFixture;
using pinbox::test::TempDir;
using pinbox::test::writeFile;
namespace stores = pinbox::stores;
using Json = nlohmann::json;

// A page without ids or GUIDs, so a writer has to make them. It has one bookmark in the toolbar
// folder, then at the top a bookmark, a separator and a folder with one bookmark. The references
// in the first address and title show whether texts are decoded on the way to JSON.
const char* const kPlainFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                               "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Toolbar</H3>\n<DL><p>\n"
                               "<DT><A HREF=\"http://bar/?a=1&amp;b=2\" ADD_DATE=\"1700000000\">"
                               "Bar &lt;one&gt;</A>\n"
                               "</DL><p>\n"
                               "<DT><A HREF=\"http://top/\">Top</A>\n"
                               "<HR>\n"
                               "<DT><H3>Folder</H3>\n<DL><p>\n"
                               "<DT><A HREF=\"http://in/\">In</A>\n"
                               "</DL><p>\n"
                               "</DL><p>\n";

// A model with its dump. The tests call two documents the same when their dumps are equal, so a
// property that dumpTree leaves out goes unnoticed here.
struct Document {
    Model model;
    std::string dump() const { return dumpTree(model.tree, model.root); }
};

// Uses EXPECT, not ASSERT, so the caller gets a document even when the read failed and the test
// goes on. Asking for no warnings makes each call a check of the checksum too, since a mismatch
// comes back as a warning.
std::unique_ptr<Document> readChromium(std::string_view json) {
    auto document = std::make_unique<Document>();
    stores::StoreResult result =
        stores::readChromiumText(json, document->model.tree, document->model.root, kColors);
    EXPECT_TRUE(result.status.ok) << result.status.reason;
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    return document;
}

// Goes through a file because the HTML reader takes a path. As in readChromium, a failed read is
// reported and the document returned all the same.
std::unique_ptr<Document> readHtml(const std::string& text) {
    TempDir dir;
    const std::string path = dir.path() + "/b.html";
    writeFile(path, text);
    auto document = std::make_unique<Document>();
    EXPECT_TRUE(readBookmarkFile(path, document->model.tree, document->model.root, kColors).ok);
    return document;
}

// Lists a node before its children, in file order. The pointers lead into the parsed JSON, which
// must outlive the list and stay unmodified.
void collectNodes(const Json& node, std::vector<const Json*>& out) {
    out.push_back(&node);
    // Bookmarks have no "children", and operator[] on a const Json must not be given a missing
    // key.
    if (node.contains("children")) {
        for (const Json& child : node["children"]) {
            collectNodes(child, out);
        }
    }
}

// The roots themselves are in the list, taken in a fixed order, so two files with the same tree
// give lists that match index by index. The three keys must exist, as the lookup is on a const
// object.
std::vector<const Json*> nodesOf(const Json& file) {
    std::vector<const Json*> nodes;
    for (const char* root : {"bookmark_bar", "other", "synced"}) {
        collectNodes(file["roots"][root], nodes);
    }
    return nodes;
}

// Chromium's own file, read and written again with the file beside it, is
// the same file: every node, id, GUID, date and the checksum Chromium gave.
TEST(ChromiumWriter, TheBrowsersOwnFileComesBackAsItWas) {
    const std::string original = readFile(storeFixture("chromium-Bookmarks"));
    auto document = readChromium(original);
    // The third argument is the text the file had before. From it the writer can take what the
    // tree does not hold, such as the part of a date below a second.
    stores::ChromiumBookmarksText written =
        stores::chromiumBookmarksText(document->model.tree, document->model.root, original);
    // Compared as parsed values, so spacing and the order of keys do not count.
    EXPECT_EQ(Json::parse(written.json), Json::parse(original));

    // Without the file, only dates below a second can differ: the tree, the
    // names, ids and GUIDs, and so the checksum, are Chromium's.
    Json alone =
        Json::parse(stores::chromiumBookmarksText(document->model.tree, document->model.root).json);
    Json chromium = Json::parse(original);
    EXPECT_EQ(alone["checksum"], chromium["checksum"]);
    std::vector<const Json*> ours = nodesOf(alone);
    std::vector<const Json*> theirs = nodesOf(chromium);
    // ASSERT, because the loop below indexes both lists with the same i and would run past the end
    // of a shorter one.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        for (const char* key : {"guid", "id", "name", "type", "url"}) {
            // value() gives "" for a missing key, so a folder, which has no "url", compares equal
            // on both sides instead of throwing.
            EXPECT_EQ(ours[i]->value(key, ""), theirs[i]->value(key, "")) << key << " " << i;
        }
        // The other and mobile roots have no folder in the document to keep
        // their dates.
        if (ours[i]->value("id", "") == "2" || ours[i]->value("id", "") == "3") {
            continue;
        }
        // Dates are strings of microseconds. The integer division below cuts both to whole
        // seconds, the precision the tree keeps: 13344473600000000 becomes 13344473600.
        const long long mine = std::stoll((*ours[i])["date_added"].get<std::string>());
        const long long chromiums = std::stoll((*theirs[i])["date_added"].get<std::string>());
        EXPECT_EQ(mine / 1000000, chromiums / 1000000) << i;
    }

    // And what it writes reads back as the same document.
    EXPECT_EQ(readChromium(written.json)->dump(), document->dump());
}

// No earlier file is handed to the writer here, so ids, GUIDs and the placing of entries are its
// own work.
TEST(ChromiumWriter, NewEntriesGetUnusedIdsAndGuidsAndTheTextsAsShown) {
    auto document = readHtml(kPlainFile);
    stores::ChromiumBookmarksText written =
        stores::chromiumBookmarksText(document->model.tree, document->model.root);
    // The format has no separators: the page's one <HR> is counted in the result and left out of
    // the file, which is why "other" holds two children below, not three.
    EXPECT_EQ(written.separators, 1u);
    Json file = Json::parse(written.json);
    const Json& bar = file["roots"]["bookmark_bar"];
    ASSERT_EQ(bar["children"].size(), 1u);
    EXPECT_EQ(bar["children"][0]["name"], "Bar <one>");
    EXPECT_EQ(bar["children"][0]["url"], "http://bar/?a=1&b=2");
    // ADD_DATE counts seconds from 1970, Chromium microseconds from 1601, which is 11644473600
    // seconds earlier: 1700000000 + 11644473600 = 13344473600, times 1000000.
    EXPECT_EQ(bar["children"][0]["date_added"], "13344473600000000");
    // What stands outside the toolbar folder goes under "other", in page order.
    const Json& other = file["roots"]["other"]["children"];
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0]["name"], "Top");
    EXPECT_EQ(other[1]["name"], "Folder");
    EXPECT_EQ(other[1]["children"][0]["url"], "http://in/");

    std::set<std::string> ids;
    std::set<std::string> guids;
    // The roots are in this list as well, so a new entry that took id 1, 2 or 3 would fail here.
    // insert().second is false for a value already in the set.
    for (const Json* node : nodesOf(file)) {
        EXPECT_TRUE(ids.insert((*node)["id"].get<std::string>()).second);
        const std::string guid = (*node)["guid"].get<std::string>();
        EXPECT_TRUE(stores::isChromiumGuid(guid)) << guid;
        EXPECT_TRUE(guids.insert(guid).second);
    }
    EXPECT_EQ(file["roots"]["bookmark_bar"]["id"], "1");
    EXPECT_EQ(file["roots"]["other"]["id"], "2");
    EXPECT_EQ(file["roots"]["synced"]["id"], "3");
    // The reader checks the checksum: a wrong one would be a warning.
    readChromium(written.json);
}

// Gives each test its own profile and a document read from it while the file was still untouched.
// A test then changes the lock or the file on disk and calls write(), which plays the part of
// saving that document later.
class ChromiumWriteBackTest : public testing::Test {
protected:
    ChromiumWriteBackTest()
        : m_profile(makeChromiumProfile(m_dir)), m_original(readFile(bookmarks())),
          m_document(readChromium(m_original)) {}

    std::string bookmarks() const { return m_profile + "/Bookmarks"; }
    // The tests pass chromiumProfileInUse just the profile path, so the lock has to stand where
    // the check looks for it from there.
    std::string lock() const { return m_dir.path() + "/SingletonLock"; }
    // Makes the lock as Chromium does: a symbolic link whose target is the text "host-pid", for
    // example "desk-4242". The target names no file; the link is only read.
    void lockWith(long pid) {
        // Zeroed, and one byte is kept back from gethostname, so the name ends in a zero even if
        // it is cut.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        ::unlink(lock().c_str());
        // symlink fails if the name is taken, hence the unlink before it, whose own failure on a
        // missing lock does not matter. A failed ASSERT here leaves lockWith, not the test that
        // called it.
        ASSERT_EQ(
            ::symlink((std::string(host) + "-" + std::to_string(pid)).c_str(), lock().c_str()), 0);
    }
    // read is the Bookmarks text as it was when the document was read. If the file on disk differs
    // by now, the write is refused unless overwrite is true.
    stores::ChromiumWriteBack write(const std::optional<std::string>& read,
                                    bool overwrite = false) {
        return stores::writeChromiumProfile(m_profile, m_document->model.tree,
                                            m_document->model.root, read, overwrite);
    }

    // The constructor relies on this order of members: the profile is made in m_dir, m_original is
    // read through bookmarks(), which needs m_profile, and m_document is parsed from m_original.
    TempDir m_dir;
    std::string m_profile;
    std::string m_original;
    std::unique_ptr<Document> m_document;
};

TEST_F(ChromiumWriteBackTest, NothingIsWrittenWhileTheBrowserRuns) {
    // The test's own process is certain to be running, so its pid stands for a live browser.
    lockWith(::getpid());
    EXPECT_TRUE(stores::chromiumProfileInUse(m_profile));
    // The file still equals m_original, so the lock alone is the cause of the refusal.
    EXPECT_EQ(write(m_original).outcome, stores::ChromiumWriteBack::Outcome::BrowserRunning);
    EXPECT_EQ(readFile(bookmarks()), m_original);
    EXPECT_FALSE(fileExists(m_profile + "/" + stores::kChromiumBackupName));

    // A lock left by a browser that has ended does not count.
    pid_t child = ::fork();
    // _exit ends the child without exit handlers or a second flush of the output buffers it
    // inherited from the test.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The waitpid above matters: until a child is waited for, its pid still belongs to a process,
    // if an ended one.
    lockWith(child);
    EXPECT_FALSE(stores::chromiumProfileInUse(m_profile));
    EXPECT_EQ(write(m_original).outcome, stores::ChromiumWriteBack::Outcome::Written);
}

TEST_F(ChromiumWriteBackTest, TheWriteKeepsThePreviousFileBeside) {
    // Valid JSON that differs from m_original, as if the browser had saved in between.
    const std::string changed = "{\"roots\": {}}";
    writeFile(bookmarks(), changed);
    // The browser ran since the document was read: not without asking.
    EXPECT_EQ(write(m_original).outcome, stores::ChromiumWriteBack::Outcome::ChangedSinceRead);
    EXPECT_EQ(readFile(bookmarks()), changed);

    stores::ChromiumWriteBack written = write(m_original, true);
    ASSERT_EQ(written.outcome, stores::ChromiumWriteBack::Outcome::Written)
        << written.status.reason;
    // The backup is the file found on disk just before the write, not the older text the document
    // was read from, so the browser's newer changes can still be recovered.
    EXPECT_EQ(readFile(m_profile + "/" + stores::kChromiumBackupName), changed);
    EXPECT_EQ(readChromium(readFile(bookmarks()))->dump(), m_document->dump());
}

TEST_F(ChromiumWriteBackTest, AFailedWriteLeavesTheProfileAsItWas) {
    // A Bookmarks that is a folder cannot be written over.
    ::unlink(bookmarks().c_str());
    // mkdir fails on an existing name, so the file had to go first. A folder in the way stops the
    // write even for root, which permission bits would not.
    ASSERT_EQ(::mkdir(bookmarks().c_str(), 0700), 0);
    stores::ChromiumWriteBack written = write(std::nullopt);
    EXPECT_EQ(written.outcome, stores::ChromiumWriteBack::Outcome::Failed);
    EXPECT_FALSE(written.status.ok);
    EXPECT_FALSE(fileExists(m_profile + "/" + stores::kChromiumBackupName));
}

// The same walk as collectNodes, but called on the file's top object, so the places root is in the
// list too.
void collectFirefox(const Json& node, std::vector<const Json*>& out) {
    out.push_back(&node);
    if (node.contains("children")) {
        for (const Json& child : node["children"]) {
            collectFirefox(child, out);
        }
    }
}

TEST(FirefoxBackupWriter, TheRestoreFileHoldsFirefoxsRootsAndEveryBookmark) {
    TempDir dir;
    Document document;
    stores::StoreResult read =
        stores::readBrowserStore(pinbox::test::makeFirefoxProfile(dir) + "/places.sqlite",
                                 document.model.tree, document.model.root, kColors);
    ASSERT_TRUE(read.status.ok) << read.status.reason;
    Json file = Json::parse(stores::firefoxBackupText(document.model.tree, document.model.root));

    EXPECT_EQ(file["guid"], "root________");
    EXPECT_EQ(file["root"], "placesRoot");
    // The order is compared as well; the checks at the end of the test find the roots by index.
    std::vector<std::string> roots;
    for (const Json& root : file["children"]) {
        roots.push_back(root["guid"].get<std::string>() + " " + root["root"].get<std::string>());
    }
    EXPECT_EQ(roots, (std::vector<std::string>{
                         "menu________ bookmarksMenuFolder", "toolbar_____ toolbarFolder",
                         "unfiled_____ unfiledBookmarksFolder", "mobile______ mobileFolder"}));

    std::vector<const Json*> nodes;
    collectFirefox(file, nodes);
    std::map<std::string, const Json*> byUri;
    int separators = 0;
    std::set<std::string> guids;
    for (const Json* node : nodes) {
        if (node->contains("guid")) {
            EXPECT_TRUE(guids.insert((*node)["guid"].get<std::string>()).second);
        }
        if (node->value("typeCode", 0) == 3) {
            ++separators;
        }
        if (node->contains("uri")) {
            // A repeated address would replace the earlier node, so the size of the map is the
            // number of different addresses.
            byUri[(*node)["uri"].get<std::string>()] = node;
        }
    }
    EXPECT_EQ(separators, 3);
    // at() throws if the address is absent, which GoogleTest reports as a failure of this test.
    const Json& search = *byUri.at("https://example.org/search?q=%s&lang=ja");
    EXPECT_EQ(search["title"], "Search with <keyword> \"ex\"");
    EXPECT_EQ(search["keyword"], "ex");
    EXPECT_EQ(search["postData"], "q=%s&x=1");
    // Firefox dates are numbers of microseconds from 1970, so the seconds are just multiplied,
    // with no shift of epoch as for Chromium.
    EXPECT_EQ(search["dateAdded"], 1700000600LL * 1000000);
    EXPECT_EQ(search["lastModified"], 1700000700LL * 1000000);
    EXPECT_EQ(search["typeCode"], 1);
    EXPECT_EQ(search["type"], "text/x-moz-place");
    EXPECT_EQ(byUri.at("https://example.jp/%E6%97%A5%E6%9C%AC")->at("tags"), "news,日本");
    // Every bookmark of Firefox's own export is in it.
    const std::string exported = readFile(storeFixture("firefox-export.html"));
    std::size_t bookmarks = 0;
    // Searching on from at + 1 steps past the match just found. Since byUri holds different
    // addresses, the equality below also needs each exported address to occur once.
    for (std::size_t at = exported.find("HREF="); at != std::string::npos;
         at = exported.find("HREF=", at + 1)) {
        ++bookmarks;
    }
    EXPECT_EQ(byUri.size(), bookmarks);
    // The toolbar's and the unfiled folder's own bookmarks are in their roots.
    EXPECT_EQ(file["children"][1]["children"][0]["uri"], "https://example.org/toolbar");
    EXPECT_EQ(file["children"][2]["children"][0]["uri"], "https://example.org/unfiled");
    EXPECT_EQ(file["children"][3]["children"].size(), 0u);
}

// Firefox's database, written for Restore and read back, is the same
// document but for the icons' data, which a backup does not carry.
TEST(FirefoxBackupWriter, TheRestoreFileReadsBackAsTheDatabaseDid) {
    TempDir dir;
    Document places;
    ASSERT_TRUE(stores::readBrowserStore(pinbox::test::makeFirefoxProfile(dir) + "/places.sqlite",
                                         places.model.tree, places.model.root, kColors)
                    .status.ok);
    const std::string backup = dir.path() + "/bookmarks.json";
    writeFile(backup, stores::firefoxBackupText(places.model.tree, places.model.root));
    Document restored;
    stores::StoreResult read =
        stores::readBrowserStore(backup, restored.model.tree, restored.model.root, kColors);
    ASSERT_TRUE(read.status.ok) << read.status.reason;
    std::string expected = places.dump();
    // Removes the attribute with the space before it: ' @ID="4" @ICON="x"' becomes ' @ID="4"'.
    // Only the database's dump is stripped, so an icon that came through the backup would show up
    // as a difference.
    expected = std::regex_replace(expected, std::regex(R"( @ICON="[^"]*")"), "");
    EXPECT_EQ(restored.dump(), expected);
}

} // namespace
