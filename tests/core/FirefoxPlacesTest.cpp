/*
 * Checks how bookmarks are read from Firefox's places.sqlite and the files beside it. A test makes
 * a profile in a temporary directory, may change it through SQLite or byte by byte, reads it, and
 * compares a text dump of the tree with what is expected. Many also compare the profile before and
 * after, since reading must not alter the browser's files. The cases go from plain reads over
 * databases in use and progress calls to damaged files, which must end with a stated cause.
 */
#include "FirefoxFileGenerator.h"
#include "FirefoxHome.h"
#include "ModelHelpers.h"
#include "StoreFixtures.h"
#include "StoreGenerator.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/TagAttributes.h"
#include "model/TreeDump.h"
#include "stores/BrowserStore.h"
#include "stores/FirefoxPlaces.h"
#include "stores/StoreErrors.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <optional>

namespace {

using pinbox::test::FolderState;
using pinbox::test::kColors;
using pinbox::test::makeFirefoxProfile;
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

// The yardstick for reads of the database. It is compared as it stands, while the dump of the
// database first goes through withoutIdentities.
std::string dumpOfExport() {
    return pinbox::test::dumpOfFile(storeFixture("firefox-export.html"));
}

// A connection of the test's own to a database, as Firefox holds one.
class Connection {
public:
    explicit Connection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
    }
    // Needed after a failed open too, since SQLite can hand out a handle even then.
    ~Connection() { sqlite3_close(m_db); }
    // The first column of the first row of a query.
    std::string text(const std::string& sql) {
        // A query without rows, or with NULL in its first column, gives an empty string. One that
        // cannot be prepared does so too, but fails the test.
        sqlite3_stmt* query = nullptr;
        std::string text;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &query, nullptr), SQLITE_OK);
        if (sqlite3_step(query) == SQLITE_ROW && sqlite3_column_text(query, 0) != nullptr) {
            // Copied now, because sqlite3_finalize frees the column's memory.
            text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
        return text;
    }
    // Runs one or more statements parted by semicolons. SQLite allocates the error text, so it
    // goes back through sqlite3_free, which accepts null.
    void run(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error != nullptr ? error : "") << " in " << sql;
        sqlite3_free(error);
    }

private:
    sqlite3* m_db = nullptr;
};

TEST(FirefoxPlaces, GivesWhatFirefoxsOwnExportGives) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    // Taken before the read and compared at the end, to show that the profile was left as it was.
    FolderState before = stateOf(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    EXPECT_TRUE(read->result.warnings.empty());
    // Folders, separators, toolbar, keywords with POST data, tags, dates,
    // icons, Japanese and the four characters, all as the export has them.
    EXPECT_EQ(withoutIdentities(read->dump()), dumpOfExport());
    EXPECT_EQ(stateOf(profile), before);
}

TEST(FirefoxPlaces, ReadInPartsOnSeveralCoresGivesWhatOnePartGives) {
    // The browser's own database, and a generated one of some thousands of
    // bookmarks with icons, tags and keywords, read in parts of a single
    // row and in one part.
    TempDir dir;
    std::string generated = dir / "generated";
    std::filesystem::create_directories(generated);
    Model source;
    generateFirefoxFile(dir / "source.html", 3000);
    ASSERT_TRUE(static_cast<bool>(
        readBookmarkFile(dir / "source.html", source.tree, source.root, kColors)));
    // The generated bookmarks go from a file into a model and from there into a store, so the
    // second database is far larger than the fixture.
    generateFirefoxStore(storeFixture(""), generated, source.tree, source.root);
    for (const std::string& places :
         {makeFirefoxProfile(dir) + "/places.sqlite", generated + "/places.sqlite"}) {
        // Each call reads into a new model. With one row per part, a mistake in joining parts or
        // in their order would show; 1 << 30 rows is far more than there are, so everything falls
        // into one part.
        auto dumpOf = [&](std::size_t rowsPerPart) {
            Model model;
            auto result =
                stores::readFirefoxPlaces(places, model.tree, model.root, kColors, {}, rowsPerPart);
            EXPECT_TRUE(result.status) << result.status.reason;
            EXPECT_TRUE(result.warnings.empty());
            return dumpTree(model.tree, model.root);
        };
        std::string whole = dumpOf(std::size_t{1} << 30);
        // Makes sure that icons and tags are there at all; otherwise the comparison below would
        // say nothing about them.
        EXPECT_NE(whole.find("@ICON=\"data:"), std::string::npos);
        EXPECT_NE(whole.find("@TAGS=\""), std::string::npos);
        EXPECT_EQ(dumpOf(1), whole) << places;
    }
}

TEST(FirefoxPlaces, KeepsEachItemsGuidAndTheRootsByTheirs) {
    TempDir dir;
    std::string places = makeFirefoxProfile(dir) + "/places.sqlite";
    ProfileGuard unchanged(dir / "profile");
    // The test asks the database itself for the GUID, so it does not depend on a value written
    // down here. The temporary connection closes at the end of this statement, before the read.
    std::string guid = Connection(places).text("SELECT guid FROM moz_bookmarks "
                                               "WHERE title = 'Menu & more'");
    // An empty result would mean that the row is missing, and the search below would look for the
    // wrong text.
    ASSERT_EQ(guid.size(), 12u);
    // Here readStore is given the database file, in other tests the profile directory; both have
    // to work.
    auto read = readStore(places);
    ASSERT_TRUE(read->result.status);
    std::string dump = read->dump();
    // The database holds the title as plain text and the tree holds it encoded, so "Menu & more"
    // appears with &amp;.
    EXPECT_NE(dump.find("\"Menu &amp; more\" <\"https://example.org/menu\"> "
                        "text=0 back=16777215 @ADD_DATE=\"1700000000\" "
                        "@LAST_MODIFIED=\"1700000100\" @GUID=\"" +
                        guid + "\""),
              std::string::npos)
        << dump;
    // The roots have fixed GUIDs, filled up with underscores to 12 characters.
    EXPECT_NE(dump.find("@PERSONAL_TOOLBAR_FOLDER=\"true\" @GUID=\"toolbar_____\""),
              std::string::npos);
    EXPECT_NE(dump.find("@UNFILED_BOOKMARKS_FOLDER=\"true\" @GUID=\"unfiled_____\""),
              std::string::npos);
}

TEST(FirefoxPlaces, WrittenAsABookmarkFileReadsBackTheSame) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    ProfileGuard unchanged(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status);
    ASSERT_TRUE(static_cast<bool>(
        writeBookmarkFile(dir / "out.html", read->model.tree, read->model.root, kColors)));
    Model again;
    ASSERT_TRUE(
        static_cast<bool>(readBookmarkFile(dir / "out.html", again.tree, again.root, kColors)));
    // Identities stay in on both sides here, so the written file has to carry the GUIDs as well.
    EXPECT_EQ(dumpTree(again.tree, again.root), read->dump());
    // The title with all four characters is written as browsers write it.
    EXPECT_NE(readFile(dir / "out.html").find(">Deep &lt;b&gt; &amp; &quot;quoted&quot;</A>"),
              std::string::npos);
}

// A running Firefox: another connection holds the database in WAL mode, with
// changes in the write-ahead log not yet in the database, and a read
// transaction open while Pinbox reads.
TEST(FirefoxPlaces, ReadsADatabaseThatAnotherConnectionHoldsInWalMode) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    Connection firefox(profile + "/places.sqlite");
    // With automatic checkpoints off, SQLite does not move the log into the database by itself, so
    // the rows added next stay in places.sqlite-wal.
    firefox.run("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    firefox.run("INSERT INTO moz_places (id, url, guid, url_hash) "
                "VALUES (900, 'https://example.org/while-running', 'running_____', 0)");
    // fk ties the bookmark to the address inserted above. Times are in microseconds:
    // 1700009000000000 comes out as ADD_DATE 1700009000.
    firefox.run("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, "
                "lastModified, guid) VALUES (900, 1, 900, 2, 4, 'Added while running', "
                "1700009000000000, 1700009000000000, 'runningguid1')");
    // BEGIN alone does not start reading; the SELECT opens the read transaction that is then held
    // until COMMIT.
    firefox.run("BEGIN; SELECT count(*) FROM moz_bookmarks;");
    // Without a log on disk the test would prove nothing about WAL mode.
    ASSERT_TRUE(pinbox::test::fileExists(profile + "/places.sqlite-wal"));
    // Taken while the log is in use, so a read that folded it into the database would be noticed.
    FolderState before = stateOf(profile);

    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    EXPECT_NE(read->dump().find("- \"Added while running\" <\"https://example.org/while-running\"> "
                                "text=0 back=16777215 @ADD_DATE=\"1700009000\""),
              std::string::npos)
        << read->dump();
    EXPECT_EQ(stateOf(profile), before);
    firefox.run("COMMIT");
}

// The browser was writing a transaction when the log was read: its frames
// are not yet committed and are left out; what was committed before counts.
TEST(FirefoxPlaces, LeavesOutWhatTheLogHoldsOfAnUnfinishedWrite) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    {
        Connection firefox(profile + "/places.sqlite");
        firefox.run("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        firefox.run("UPDATE moz_bookmarks SET title = 'Renamed' WHERE title = 'Menu & more'");
        // Closing would checkpoint the log into the database; a copy of the
        // files now is what a running Firefox leaves.
        writeFile(dir / "places.sqlite", readFile(profile + "/places.sqlite"));
        writeFile(dir / "places.sqlite-wal", readFile(profile + "/places.sqlite-wal"));
    }
    // Only the database and its log are put here, without a shared-memory file, so the reader has
    // just these two to go by.
    std::string running = pinbox::test::FirefoxHome::makeDirectory(dir / "running");
    writeFile(running + "/places.sqlite", readFile(dir / "places.sqlite"));
    // Offset 32 skips the log's own header, so the added bytes begin like the first frame but
    // break off before its end. The rename committed before them must still be seen.
    std::string log = readFile(dir / "places.sqlite-wal");
    // Half a frame of a transaction that goes on.
    writeFile(running + "/places.sqlite-wal", log + log.substr(32, 1500));
    std::optional<ProfileGuard> unchanged(running);
    auto read = readStore(running);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    EXPECT_NE(read->dump().find("- \"Renamed\" <\"https://example.org/menu\">"), std::string::npos);
    // A log whose frames do not hold is left out whole.
    std::string damaged = log;
    // Byte 40 lies in the header of the first frame, in the salt that has to match the log's
    // header. One flipped bit makes that frame invalid, and as frames count only in an unbroken
    // row from the start, those after it fall away too.
    damaged[40] = static_cast<char>(damaged[40] ^ 1);
    // The guard is dropped before the test rewrites the log and made anew afterwards, so that it
    // covers only the read.
    unchanged.reset();
    writeFile(running + "/places.sqlite-wal", damaged);
    unchanged.emplace(running);
    auto old = readStore(running);
    ASSERT_TRUE(old->result.status) << old->result.status.reason;
    // The old title is back, so the bookmarks came from the database alone.
    EXPECT_NE(old->dump().find("- \"Menu &amp; more\" <\"https://example.org/menu\">"),
              std::string::npos);
}

// A rollback journal beside the database is SQLite's to read; the profile's
// journal stays as it was all the same.
TEST(FirefoxPlaces, AJournalBesideTheDatabaseStaysInTheProfile) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    // The filler has no journal header, so there is nothing to roll back and the bookmarks must
    // still equal the export.
    writeFile(profile + "/places.sqlite-journal", std::string(512, '\x17'));
    FolderState before = stateOf(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    EXPECT_EQ(withoutIdentities(read->dump()), dumpOfExport());
    EXPECT_EQ(stateOf(profile), before);
}

TEST(FirefoxPlaces, ReadsMobileBookmarksAndDescriptions) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    {
        // The block closes this connection before the guard is made and the profile is read.
        Connection db(profile + "/places.sqlite");
        db.run("INSERT INTO moz_places (id, url, guid, url_hash) "
               "VALUES (901, 'https://example.org/phone', 'phone_______', 0)");
        // Parent 6 has to be the mobile folder of the fixture, since the dump below expects the
        // bookmark in it.
        db.run("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, "
               "lastModified, guid) VALUES (901, 1, 901, 6, 0, 'From the phone', "
               "1700009100000000, 1700009200000000, 'phoneguid123')");
        // A description is an annotation: this row names the kind, and the next insert ties the
        // text to bookmark 901 through attribute 50.
        db.run("INSERT INTO moz_anno_attributes (id, name) "
               "VALUES (50, 'bookmarkProperties/description')");
        db.run("INSERT INTO moz_items_annos (item_id, anno_attribute_id, content, flags, "
               "expiration, type, dateAdded, lastModified) "
               "VALUES (901, 50, 'Said <this> & that', 0, 4, 3, 0, 0)");
    }
    ProfileGuard unchanged(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status) << read->result.status.reason;
    std::string dump = read->dump();
    std::size_t unfiled = dump.find("+ \"Other Bookmarks\"");
    std::size_t mobile = dump.find("+ \"Mobile Bookmarks\" @ADD_DATE=");
    ASSERT_NE(mobile, std::string::npos) << dump;
    // If the first folder were missing, its position would be npos, the largest value, and this
    // comparison would fail, so it needs no check of its own.
    EXPECT_LT(unfiled, mobile);
    // The description arrives as the entry's comment, encoded like a title: <this> becomes
    // &lt;this&gt;.
    EXPECT_NE(dump.find("@GUID=\"mobile______\"\n    - \"From the phone\" "
                        "<\"https://example.org/phone\"> text=0 back=16777215 "
                        "@ADD_DATE=\"1700009100\" @LAST_MODIFIED=\"1700009200\" "
                        "@GUID=\"phoneguid123\" // \"Said &lt;this&gt; &amp; that\""),
              std::string::npos)
        << dump;
}

TEST(FirefoxPlaces, StopsWhenTheProgressSaysSo) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    ProfileGuard unchanged(profile);
    int asked = 0;
    auto read = readStore(profile, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_LE(done, total);
        ++asked;
        // The first answer is already no, so the read must end at once.
        return false;
    });
    EXPECT_FALSE(read->result.status);
    // The flag and the cause tell a cancelled read from one that failed.
    EXPECT_TRUE(read->result.cancelled);
    EXPECT_STREQ(read->result.status.cause, stores::kCancelled);
    // After a no the callback must not be asked again.
    EXPECT_EQ(asked, 1);
}

TEST(FirefoxPlaces, TellsHowFarItCame) {
    TempDir dir;
    std::uint64_t last = 0;
    std::uint64_t total = 0;
    std::string profile = makeFirefoxProfile(dir);
    ProfileGuard unchanged(profile);
    auto read = readStore(profile, [&](std::uint64_t done, std::uint64_t all) {
        // Progress may stand still between two calls but must not go back.
        EXPECT_GE(done, last);
        last = done;
        total = all;
        return true;
    });
    ASSERT_TRUE(read->result.status);
    // If the callback were not called, both numbers would be 0 and the next check would pass
    // without proving anything.
    EXPECT_GT(total, 0u);
    EXPECT_EQ(last, total);
}

// One kind of bad file and the cause its reading must give. `make` is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct BadDatabase {
    const char* what;
    // Makes the bad places.sqlite in the profile.
    void (*make)(const std::string& places);
    const char* cause;
};

// Keeps the first `keep` bytes, or the whole file if it is shorter.
void truncate(const std::string& places, std::size_t keep) {
    std::string bytes = readFile(places);
    writeFile(places, bytes.substr(0, keep));
}

// Files that are no SQLite database, or that lack Firefox's tables or root folders, count as not
// Firefox's. Those that begin like a database but are cut off or spoiled count as damaged; 100
// bytes, for example, is just SQLite's file header.
const BadDatabase kBadDatabases[] = {
    {"text", [](const std::string& p) { writeFile(p, "<DL><p>not a database</DL>\n"); },
     stores::kNotFirefoxDatabase},
    {"empty", [](const std::string& p) { writeFile(p, ""); }, stores::kNotFirefoxDatabase},
    {"another program's database",
     [](const std::string& p) {
         // SQLite takes an empty file as a new database. Without this the fixture's own tables
         // would still be there beside the new one.
         writeFile(p, "");
         Connection db(p);
         db.run("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); "
                "INSERT INTO notes (text) VALUES ('hello')");
     },
     stores::kNotFirefoxDatabase},
    {"no roots",
     [](const std::string& p) {
         Connection db(p);
         db.run("DELETE FROM moz_bookmarks");
     },
     stores::kNotFirefoxDatabase},
    {"half written", [](const std::string& p) { truncate(p, readFile(p).size() / 2); },
     stores::kDamagedDatabase},
    {"header only", [](const std::string& p) { truncate(p, 100); }, stores::kDamagedDatabase},
    {"damaged pages",
     [](const std::string& p) {
         std::string bytes = readFile(p);
         // The first 1024 bytes stay whole, so the file is still recognised as a database; from
         // there on every seventh byte is changed.
         for (std::size_t at = 1024; at < bytes.size(); at += 7) {
             bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
         }
         writeFile(p, bytes);
     },
     stores::kDamagedDatabase},
};

class FirefoxBadDatabase : public ::testing::TestWithParam<BadDatabase> {};

TEST_P(FirefoxBadDatabase, GivesAClearMessageAndChangesNothing) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    GetParam().make(profile + "/places.sqlite");
    // Taken after the damage is done, so that only changes made by the read count.
    FolderState before = stateOf(profile);
    auto read = readStore(profile);
    EXPECT_FALSE(read->result.status);
    ASSERT_NE(read->result.status.cause, nullptr) << read->result.status.reason;
    EXPECT_STREQ(read->result.status.cause, GetParam().cause) << read->result.status.reason;
    EXPECT_EQ(stateOf(profile), before);
}

// GoogleTest needs a distinct name for each case, so every row of the table must have its own
// `what`.
INSTANTIATE_TEST_SUITE_P(Cases, FirefoxBadDatabase, ::testing::ValuesIn(kBadDatabases),
                         [](const auto& test) { return pinbox::test::caseName(test.param.what); });

TEST(FirefoxPlaces, WithoutItsIconsStillGivesTheBookmarks) {
    TempDir dir;
    std::string profile = makeFirefoxProfile(dir);
    // Icons are kept in a database of their own. If it cannot be read, only they are lost: the
    // status stays good and the bookmarks are complete without @ICON.
    writeFile(profile + "/favicons.sqlite", "damaged");
    ProfileGuard unchanged(profile);
    auto read = readStore(profile);
    ASSERT_TRUE(read->result.status);
    EXPECT_EQ(read->dump().find("@ICON"), std::string::npos);
    EXPECT_NE(read->dump().find("\"On the toolbar\""), std::string::npos);
}

} // namespace
