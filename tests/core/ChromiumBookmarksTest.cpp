/*
 * Checks the reading of Chromium's Bookmarks JSON into a bookmark tree. Most tests read a stored
 * or generated file, from a profile path or straight from memory, and compare the tree's dump with
 * Chromium's own HTML export, the imported page or an expected text. The checksum is tested alone
 * against known digests and through the warning that a changed file brings. Broken files must give
 * a fixed cause instead of a document, and several tests compare the profile before and after to
 * show that reading leaves it alone.
 */
#include "FirefoxFileGenerator.h"
#include "ModelHelpers.h"
#include "StoreFixtures.h"
#include "StoreGenerator.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TagAttributes.h"
#include "model/TreeDump.h"
#include "stores/BrowserStore.h"
#include "stores/ChromiumBookmarks.h"
#include "stores/ChromiumChecksum.h"
#include "stores/StoreErrors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace {

using pinbox::test::FolderState;
using pinbox::test::kColors;
using pinbox::test::makeChromiumProfile;
using pinbox::test::Model;
using pinbox::test::ProfileGuard;
using pinbox::test::readFile;
using pinbox::test::readStore;
using pinbox::test::stateOf;
using pinbox::test::storeFixture;
using pinbox::test::TempDir;
using pinbox::test::withoutIdentities;
using pinbox::test::writeFile;
namespace stores = pinbox::stores;

// Reads from memory and asserts nothing, so a test can look at a failure or a warning itself.
// readStore is the counterpart for paths.
std::unique_ptr<pinbox::test::StoreRead> readText(std::string_view json) {
    auto read = std::make_unique<pinbox::test::StoreRead>();
    read->result = stores::readChromiumText(json, read->model.tree, read->model.root, kColors);
    return read;
}

// The tree as shown: references decoded. Chromium's export writes an
// address's "&" as it is, the model as "&amp;", which shows the same.
std::string Shown(const std::string& dump) {
    // Applied to both sides of a comparison, so "a&amp;b" and "a&b" come out the same.
    return decodeEntities(dump);
}

std::string dumpOfExport() {
    return pinbox::test::dumpOfFile(storeFixture("chromium-export.html"));
}

// What Chromium made of rich.html (it dropped the separators, the empty
// folder and the keyword bookmark, put the toolbar's contents in the bar and
// the rest in a folder "Imported") as Chromium's own export shows it.
TEST(ChromiumBookmarks, GivesWhatChromiumsOwnExportGives) {
    TempDir dir;
    std::string profile = makeChromiumProfile(dir);
    // Taken before the read and compared after it, so a file added, changed or removed beside
    // Bookmarks would show.
    FolderState before = stateOf(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    // The checksum Chromium wrote matches.
    EXPECT_TRUE(read->result.warnings.empty());
    // Identities come off the store's side only, while references are decoded on both, as the two
    // spell "&" differently.
    EXPECT_EQ(Shown(withoutIdentities(read->dump())), Shown(dumpOfExport()));
    EXPECT_EQ(stateOf(profile), before);
}

// Each tag keeps its node's GUID and ID, as the file has them.
TEST(ChromiumBookmarks, TextsMadeInPartsOnSeveralCoresGiveWhatOnePartGives) {
    // Some thousands of bookmarks in nested folders, with Japanese titles and
    // the four characters, read in parts of a single bookmark and in one.
    TempDir dir;
    // The source goes the long way round: a generated page is read into a tree, and the Chromium
    // file is generated from that tree.
    Model source;
    generateFirefoxFile(dir / "source.html", 3000);
    ASSERT_TRUE(static_cast<bool>(
        readBookmarkFile(dir / "source.html", source.tree, source.root, kColors)));
    generateChromiumBookmarks(dir / "Bookmarks", source.tree, source.root);
    std::string json = readFile(dir / "Bookmarks");
    // Each call reads into a fresh model, so the two dumps share nothing but the JSON. perPart,
    // the last argument, sets how many bookmarks make one part.
    auto dumpOf = [&](std::size_t perPart) {
        Model model;
        auto result =
            stores::readChromiumText(json, model.tree, model.root, kColors, {}, false, perPart);
        EXPECT_TRUE(result.status);
        EXPECT_TRUE(result.warnings.empty()); // the checksum holds
        return dumpTree(model.tree, model.root);
    };
    // 1 << 30 is far above the number of bookmarks, so this read has a single part and serves as
    // the reference.
    std::string whole = dumpOf(std::size_t{1} << 30);
    // Makes sure the sample has escaped text at all; without it the comparison would say nothing
    // about escaping across parts.
    EXPECT_NE(whole.find("&amp;"), std::string::npos);
    EXPECT_EQ(dumpOf(1), whole);
}

TEST(ChromiumBookmarks, KeepsEachNodesGuidAndId) {
    // Declared first, so it is destroyed after everything else in the test.
    ProfileGuard unchanged(storeFixture(""));
    auto read = readStore(storeFixture("chromium-Bookmarks"));
    ASSERT_TRUE(read->result.status);
    nlohmann::json json = nlohmann::json::parse(readFile(storeFixture("chromium-Bookmarks")));
    const nlohmann::json& bar = json["roots"]["bookmark_bar"];
    const nlohmann::json& first = bar["children"][0];
    ASSERT_EQ(first["name"], "On the toolbar");
    std::string dump = read->dump();
    // The GUID and id are taken from the file, not written out here. The line end in the pattern
    // shows that ID is the last attribute of the tag.
    EXPECT_NE(dump.find("@PERSONAL_TOOLBAR_FOLDER=\"true\" @GUID=\"" +
                        bar["guid"].get<std::string>() + "\" @ID=\"" +
                        bar["id"].get<std::string>() + "\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("- \"On the toolbar\" <\"https://example.org/toolbar\"> text=0 "
                        "back=16777215 @ADD_DATE=\"1700002000\" @GUID=\"" +
                        first["guid"].get<std::string>() + "\" @ID=\"" +
                        first["id"].get<std::string>() + "\"\n"),
              std::string::npos)
        << dump;
}

// The two properties that an import into Chromium should carry over unchanged, kept as text so
// that they compare exactly.
struct Bookmark {
    std::string title;
    std::string added;
};

// Every bookmark of the tree by its address, texts as shown.
std::map<std::string, Bookmark> bookmarks(const Model& model) {
    std::map<std::string, Bookmark> bookmarks;
    // nextFolder leads from the root through the tree and gives null at the end, so folders at any
    // depth are visited.
    for (Folder* folder = model.root; folder != nullptr; folder = nextFolder(model.tree, folder)) {
        for (const Entry* entry : model.tree.contentsOf(folder)->m_itemList) {
            // A separator has no address to be filed under. Of two bookmarks with one address the
            // later stays in the map.
            if (!entry->isSeparator()) {
                // Decoding makes addresses from JSON and from HTML usable as the same key. A
                // bookmark without a date gets an empty one instead of being left out.
                bookmarks[decodeEntities(entry->url())] = {
                    decodeEntities(entry->title()),
                    std::string(findAttribute(entry->attributes(), "ADD_DATE").value_or(""))};
            }
        }
    }
    return bookmarks;
}

// Each bookmark Chromium kept has the title and date of the file it imported.
TEST(ChromiumBookmarks, GivesTheTitlesAndDatesOfTheFileChromiumImported) {
    ProfileGuard unchanged(storeFixture(""));
    auto read = readStore(storeFixture("chromium-Bookmarks"));
    ASSERT_TRUE(read->result.status);
    Model imported;
    ASSERT_TRUE(static_cast<bool>(
        readBookmarkFile(storeFixture("rich.html"), imported.tree, imported.root, kColors)));
    std::map<std::string, Bookmark> original = bookmarks(imported);
    std::map<std::string, Bookmark> kept = bookmarks(read->model);
    // Asserted before the loop, which would pass without a single check if nothing had been read.
    ASSERT_EQ(kept.size(), 10u);
    // Runs over what Chromium kept, not over the page, since Chromium dropped some entries at the
    // import.
    for (const auto& [address, bookmark] : kept) {
        // Chromium keeps an international domain in its ASCII form.
        auto in = original.find(address == "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9"
                                    ? "https://例え.jp/パス"
                                    : address);
        // Must hold before in->second is used in the next two checks.
        ASSERT_NE(in, original.end()) << address;
        EXPECT_EQ(bookmark.title, in->second.title) << address;
        EXPECT_EQ(bookmark.added, in->second.added) << address;
    }
}

TEST(ChromiumBookmarks, AChangedFileIsReadWithAWarningAboutItsChecksum) {
    std::string json = readFile(storeFixture("chromium-Bookmarks"));
    std::size_t at = json.find("\"On the toolbar\"");
    ASSERT_NE(at, std::string::npos);
    // 16 is the length of the title with its two quotes. One letter changes and the JSON stays
    // well formed, so the checksum is the one thing that no longer fits.
    json.replace(at, 16, "\"On the toolbaR\"");
    auto read = readText(json);
    ASSERT_TRUE(read->result.status);
    ASSERT_EQ(read->result.warnings.size(), 1u);
    EXPECT_EQ(read->result.warnings[0], stores::kChecksumMismatch);
    // A mismatch is a warning and not a refusal: the changed title is in the tree.
    EXPECT_NE(read->dump().find("\"On the toolbaR\""), std::string::npos);
}

TEST(ChromiumBookmarks, TheChecksumIsChromiumsMd5OfIdsNamesAndAddresses) {
    // MD5 of nothing (RFC 1321), then of "a" + "" + "url" + "c", and of a
    // name beyond ASCII hashed as UTF-16: "1" + "あ" (42 30) + "folder".
    EXPECT_EQ(stores::ChromiumChecksum().hex(), "d41d8cd98f00b204e9800998ecf8427e");
    stores::ChromiumChecksum bookmark;
    // The type goes into the digest as the word "url" between title and address. Without it an
    // entry whose title and address were divided elsewhere could hash the same.
    bookmark.addBookmark("a", "", "c"); // "aurlc"
    EXPECT_EQ(bookmark.hex(), "44f125f0121ca6d83a6aee615e201adc");
    // A folder has no address: id, name and the word "folder" are hashed, here 1 + 2 + 6 = 9
    // bytes.
    stores::ChromiumChecksum folder;
    folder.addFolder("1", "\xE3\x81\x82");
    EXPECT_EQ(folder.hex(), "39a2d4317c2ef1f704a18391010862b6");
    // Past one 64-byte block.
    stores::ChromiumChecksum longer;
    // 70 + 0 + 3 + 100 = 173 bytes, two full blocks and 45 bytes over. The id by itself already
    // crosses the first block boundary.
    longer.addBookmark(std::string(70, '7'), "", std::string(100, 'u'));
    EXPECT_EQ(longer.hex(), "aaf4c9d626caa98da2b7770a5343de33");
    // Many nodes, hashed in several gathered runs (the value is Python's
    // hashlib over the same bytes).
    stores::ChromiumChecksum many;
    // 3000 bookmarks and, after each hundredth, a folder with the same id, 30 in all. The digest
    // depends on the order of the calls, so the two must stay interleaved as they are.
    for (int i = 0; i < 3000; ++i) {
        std::string id = std::to_string(i);
        many.addBookmark(id, "\xE5\x90\x8D\xE5\x89\x8D " + id, "https://example.org/" + id);
        if (i % 100 == 0) {
            many.addFolder(id, "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80");
        }
    }
    EXPECT_EQ(many.hex(), "31e457a772ae95d416ef79b234c04a97");
    std::string utf16;
    stores::appendUtf16(utf16, "a\xE3\x81\x82\xF0\x9F\x98\x80\xFF");
    // Little-endian: "a" takes 2 bytes, the kana 2, the emoji 4 as a surrogate pair, and the stray
    // 0xFF becomes U+FFFD with 2, so 10 together. The length is given because the literal has zero
    // bytes.
    EXPECT_EQ(utf16, std::string("a\0\x42\x30\x3D\xD8\x00\xDE\xFD\xFF", 10));
}

TEST(ChromiumBookmarks, MobileAndOtherBookmarksStandAtTheTopAfterTheBar) {
    auto read = readText(R"({"checksum": "", "roots": {
        "bookmark_bar": {"children": [], "date_added": "0", "date_modified": "0",
                         "guid": "g1", "id": "1", "name": "Bookmarks bar", "type": "folder"},
        "other": {"children": [{"date_added": "11644473601000000", "guid": "g4", "id": "4",
                                "name": "Other \u0026 one", "type": "url", "url": "https://o/"}],
                  "date_added": "0", "date_modified": "0", "guid": "g2", "id": "2",
                  "name": "Other bookmarks", "type": "folder"},
        "synced": {"children": [{"children": [], "date_added": "0",
                                 "date_modified": "11644473602000000", "guid": "g5", "id": "5",
                                 "name": "Phone", "type": "folder"}],
                   "date_added": "0", "date_modified": "0", "guid": "g3", "id": "3",
                   "name": "Mobile bookmarks", "type": "folder"}},
        "version": 1})");
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    EXPECT_EQ(read->dump(),
              "+ \"Bookmark\"\n"
              "  + \"Bookmarks bar\" @ADD_DATE=\"0\" @LAST_MODIFIED=\"0\" "
              "@PERSONAL_TOOLBAR_FOLDER=\"true\" @GUID=\"g1\" @ID=\"1\"\n"
              "  - \"Other &amp; one\" <\"https://o/\"> text=0 back=16777215 @ADD_DATE=\"1\" "
              "@GUID=\"g4\" @ID=\"4\"\n"
              "  + \"Phone\" @ADD_DATE=\"0\" @LAST_MODIFIED=\"2\" @GUID=\"g5\" @ID=\"5\"\n");
}

TEST(ChromiumBookmarks, AccountBookmarksGoIntoAFolderOfTheirOwn) {
    TempDir dir;
    std::string profile = makeChromiumProfile(dir);
    // The same file serves for both, so each bookmark appears twice and only its place tells whose
    // it is.
    writeFile(profile + "/AccountBookmarks", readFile(storeFixture("chromium-Bookmarks")));
    // Made after the account file is written, so that file belongs to the state it starts from.
    ProfileGuard unchanged(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    std::string dump = read->dump();
    // The line break and the two indents fix the depth: the account folder stands directly under
    // the root, with a bar of its own inside. find gives the first match, so the comparison at the
    // end sets the earliest bar against this folder.
    std::size_t account = dump.find("\n  + \"Account Bookmarks\" @ACCOUNT_BOOKMARKS=\"true\"\n"
                                    "    + \"Bookmarks bar\"");
    ASSERT_NE(account, std::string::npos) << dump;
    // The profile's own bookmarks come first, then the account's.
    EXPECT_LT(dump.find("\"Bookmarks bar\""), account);
}

// what describes the case and also becomes the test's name; text is the whole content of
// Bookmarks.
struct BadFile {
    const char* what;
    std::string text;
};

// The rows range from no JSON at all to valid JSON of the wrong shape. The 100000 brackets would
// exhaust the stack of a parser that recursed without a limit. The raw string keeps "\x" as two
// characters, an escape JSON does not have, while in the last row the compiler turns "\x82" into a
// single byte, a UTF-8 continuation with nothing before it.
const BadFile kBadFiles[] = {
    {"empty", ""},
    {"not JSON", "<DL><p>a bookmark file</DL>"},
    {"other JSON", R"({"roots": {"menu": {}}, "version": 1})"},
    {"a bar that is no folder", R"({"roots": {"bookmark_bar": {"type": "url"}}})"},
    {"half written", R"({"checksum": "1", "roots": {"bookmark_bar": {"children": [ {"date_added)"},
    {"deep nesting", std::string(100000, '[')},
    {"bad escape", R"({"roots": {"bookmark_bar": {"name": "\x", "type": "folder"}}})"},
    {"text after", R"({"roots": {"bookmark_bar": {"type": "folder"}}} x)"},
    {"not UTF-8", "{\"roots\": {\"bookmark_bar\": {\"name\": \"\x82\", \"type\": \"folder\"}}}"},
};

class ChromiumBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ChromiumBadFile, GivesAClearMessageAndNoDocument) {
    TempDir dir;
    std::string profile = dir / "Default";
    std::filesystem::create_directories(profile);
    writeFile(profile + "/Bookmarks", GetParam().text);
    FolderState before = stateOf(profile);
    // The profile folder and the file itself are both tried, as the store is found differently but
    // must fail with the same cause.
    for (const std::string& path : {profile, profile + "/Bookmarks"}) {
        auto read = readStore(path);
        EXPECT_FALSE(read->result.status);
        // Separates a failure that set no cause from one that set the wrong one.
        ASSERT_NE(read->result.status.cause, nullptr);
        EXPECT_STREQ(read->result.status.cause, stores::kNotChromiumFile)
            << read->result.status.reason;
    }
    EXPECT_EQ(stateOf(profile), before);
}

// GoogleTest needs names that are unique and made of letters, digits and underscores, so each
// description passes through caseName and no two may come out alike.
INSTANTIATE_TEST_SUITE_P(Cases, ChromiumBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) { return pinbox::test::caseName(test.param.what); });

TEST(ChromiumBookmarks, BytesNotInUtf8AreTheFaultToldWhateverElseIsWrong) {
    // A small text and one large enough to be checked while it is parsed,
    // each with a byte that is not UTF-8 and text after its value; and the
    // large one whole, which reads.
    for (std::size_t size : {std::size_t{10}, std::size_t{3} << 20}) {
        std::string name(size, 'a');
        std::string json =
            R"({"roots": {"bookmark_bar": {"name": ")" + name + R"(", "type": "folder"}}})";
        // Read before any damage is done, so the failure below comes from the additions and not
        // from the size.
        auto good = readText(json);
        EXPECT_TRUE(good->result.status) << good->result.status.reason;
        // The search finds the run of "a" in the value, and the byte goes in after its first
        // letter, well before the " x" added at the end. Both are faults, and the reason must name
        // the first kind.
        json.insert(json.find(name) + 1, "\xFF");
        auto bad = readText(json + " x");
        EXPECT_FALSE(bad->result.status);
        EXPECT_NE(bad->result.status.reason.find("not UTF-8"), std::string::npos)
            << bad->result.status.reason;
    }
}

TEST(BrowserStore, AFolderWithNoStoreAndAFileOfNoBrowserAreRefused) {
    TempDir dir;
    writeFile(dir / "notes.txt", "nothing of a browser");
    // The folder holds a file, but none that a browser keeps; pointing at that file directly gives
    // a different cause.
    auto folder = readStore(dir.path());
    EXPECT_STREQ(folder->result.status.cause, stores::kNoStoreInFolder);
    auto file = readStore(dir / "notes.txt");
    EXPECT_STREQ(file->result.status.cause, stores::kNotAStore);
    auto missing = readStore(dir / "Bookmarks");
    EXPECT_FALSE(missing->result.status);
    // An HTML bookmark page counts as no store, which keeps it for the page reader.
    EXPECT_EQ(stores::detectBrowserStore(storeFixture("rich.html")), stores::StoreKind::None);
}

} // namespace
