/*
 * Runs the built tool as a separate process and judges it by its exit status, its output and the
 * files it writes. Each test makes its profiles in its own TempDir and passes the tool one command
 * line with quoted paths. Dumps are the common measure: an export is right when its dump equals
 * that of the source, and a rewritten file when it reads like the browser's own export.
 */
#include "ModelHelpers.h"
#include "StoreFixtures.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using pinbox::test::dumpOfFile;
using pinbox::test::FolderState;
using pinbox::test::Model;
using pinbox::test::stateOf;
using pinbox::test::TempDir;
using pinbox::test::withoutIdentities;

// The arguments are joined into one command line as they are, so callers quote each path
// themselves.
pinbox::test::ProgramRun runTool(const TempDir& dir, const std::string& arguments) {
    return pinbox::test::runProgram(dir, std::string(PINBOX_TOOL_PATH) + " " + arguments);
}

// Keeps spaces and "$" literal. The path itself must hold no single quote, which would end the
// quoting.
std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

TEST(StoreTool, RewritesAFirefoxProfileAsTheBookmarkFileFirefoxExports) {
    TempDir dir;
    std::string profile = pinbox::test::makeFirefoxProfile(dir);
    FolderState before = stateOf(profile);
    auto run =
        runTool(dir, "rewrite " + shellQuoted(profile) + " " + shellQuoted(dir / "out.html"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the tool's side is stripped, as the browser's export has no identities to remove.
    EXPECT_EQ(withoutIdentities(dumpOfFile(dir / "out.html")),
              dumpOfFile(pinbox::test::storeFixture("firefox-export.html")));
    EXPECT_EQ(stateOf(profile), before);
}

// What the tool writes for each browser reads back as the document it came
// from: Chromium's own file through a Bookmarks file, Firefox's database
// through a file for its Restore.
TEST(StoreTool, ExportsForTheBrowsersReadBackWhole) {
    TempDir dir;
    struct Case {
        std::string in;
        const char* format;
        const char* out;
        bool icons; // the export keeps the icons' data
    };
    // The two profiles get different default folder names, "Default" and "profile", so they can
    // share `dir`. The exported Bookmarks file lands in `dir` itself and does not overwrite its
    // source.
    const Case cases[] = {
        {pinbox::test::makeChromiumProfile(dir) + "/Bookmarks", "chromium", "Bookmarks", true},
        {pinbox::test::makeFirefoxProfile(dir) + "/places.sqlite", "firefox-json", "backup.json",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto run = runTool(dir, std::string("export --format ") + c.format + " " +
                                    shellQuoted(c.in) + " " + shellQuoted(dir / c.out));
        ASSERT_EQ(run.status, 0) << run.err;
        auto expected = runTool(dir, "dump " + shellQuoted(c.in));
        auto written = runTool(dir, "dump " + shellQuoted(dir / c.out));
        ASSERT_EQ(written.status, 0) << written.err;
        std::string want = expected.out;
        if (!c.icons) {
            // Icons are taken out of the expected dump only, so an export that did write them
            // would fail the comparison.
            want = std::regex_replace(want, std::regex(R"( @ICON="[^"]*")"), "");
        }
        EXPECT_EQ(written.out, want);
    }
}

TEST(StoreTool, DumpsAChromiumBookmarksFileAndAPlacesDatabase) {
    TempDir dir;
    std::string chromium = pinbox::test::makeChromiumProfile(dir);
    // Lives until the test ends, so it compares the folder after the tool has run.
    pinbox::test::ProfileGuard chromiumUnchanged(chromium);
    auto bookmarks = runTool(dir, "dump " + shellQuoted(chromium + "/Bookmarks"));
    ASSERT_EQ(bookmarks.status, 0) << bookmarks.err;
    // The dump gives a title both as stored, with its entity, and as shown, so this covers the
    // escaping and the decoding at once.
    EXPECT_NE(bookmarks.out.find("\"Menu &amp; more\" (shown \"Menu & more\")"), std::string::npos);
    std::string firefox = pinbox::test::makeFirefoxProfile(dir);
    pinbox::test::ProfileGuard firefoxUnchanged(firefox);
    auto places = runTool(dir, "dump " + shellQuoted(firefox + "/places.sqlite"));
    ASSERT_EQ(places.status, 0) << places.err;
    EXPECT_NE(places.out.find("@PERSONAL_TOOLBAR_FOLDER=\"true\""), std::string::npos);
}

// The reason goes to the error stream and standard output stays empty, so a caller reading the
// dump gets no partial text.
TEST(StoreTool, AFolderWithoutBookmarksIsAnErrorWithItsReason) {
    TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    auto run = runTool(dir, "dump " + shellQuoted(dir / "empty"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the folder holds no browser bookmarks"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

TEST(StoreTool, ListsTheProfilesFound) {
    TempDir dir;
    std::string profile = pinbox::test::makeChromiumProfile(dir, ".config/chromium/Default");
    // The variables must stand before the program's name, so runTool does not fit here. HOME leads
    // the search to the temporary folder, and the emptied XDG_CONFIG_HOME keeps an inherited value
    // from leading it to the user's own profiles.
    auto run =
        pinbox::test::runProgram(dir, "HOME=" + shellQuoted(dir.path()) +
                                          " XDG_CONFIG_HOME= " + PINBOX_TOOL_PATH + " browsers");
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole output is compared, so a second profile found would fail the test as well.
    EXPECT_EQ(run.out, "Chromium - Default\t" + profile + "\n");
}

} // namespace
