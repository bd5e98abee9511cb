/*
 * Reads bookmark files, both fixtures from the test data directory and generated exports, into a
 * folder tree and checks that nothing is lost. A tree is judged in two ways: by its dump, where
 * two whole trees must be equal, and by a recursive walk that gathers totals and names to hold
 * against expected values. The round-trip helper fills the model its caller hands in, so the
 * caller can go on to count what was read. Files written on the way go to a temporary directory
 * that lasts as long as the helper or test that made it.
 */
#include "FirefoxFileGenerator.h"
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::readFile;
using pinbox::test::TempDir;

// Comes from the build as a macro. Users add "/" and a file name to it, so it is given as a plain
// directory path.
const std::string kDataDir = PINBOX_TEST_DATA_DIR;

// Lists regular files directly in the directory; subdirectories are not entered, so fixtures kept
// in one do not run through the round trip here.
std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    // The order of directory_iterator is unspecified; sorting gives each run the same order of
    // cases.
    std::sort(names.begin(), names.end());
    return names;
}

// Totals for what lies below a folder. The starting folder is not counted itself, and separators
// appear in neither the numbers nor the names.
struct Counts {
    int folders = 0;
    int bookmarks = 0;
    int untitled = 0;
    std::vector<std::string> names; // of folders and bookmarks
};

// Adds to `counts` without resetting it, which lets the recursion share one object. For a root
// holding A, which holds B with one bookmark, the result is folders 2 and bookmarks 1. The depth
// of recursion is that of the folders, so this suits files of modest nesting.
void count(const FolderTree& tree, Folder* folder, Counts& counts) {
    for (Folder* child = tree.firstChild(folder); child != nullptr;
         child = tree.nextSibling(child)) {
        ++counts.folders;
        counts.names.push_back(tree.nameOf(child));
        count(tree, child, counts);
    }
    // Each folder visited must have contents, since the pointer is used directly. A folder made by
    // insertFolder has them; one made by appendFolder alone does not.
    for (const Entry* item : tree.contentsOf(folder)->m_itemList) {
        // Separators sit in the same list as bookmarks and can carry a title of their own, so
        // counting them would upset both the total and the names.
        if (item->isSeparator()) {
            continue;
        }
        ++counts.bookmarks;
        counts.untitled += item->title().empty() ? 1 : 0;
        counts.names.push_back(item->title());
    }
}

Counts countOf(const Model& model) {
    Counts counts;
    count(model.tree, model.root, counts);
    return counts;
}

// The entry titled `title` anywhere below the root, or null.
const Entry* find(const FolderTree& tree, Folder* folder, const std::string& title) {
    // A folder's own entries are tried before its subfolders, so when a title occurs twice the
    // first in this depth-first order wins. Folder names are not compared, but separators are.
    for (const Entry* item : tree.contentsOf(folder)->m_itemList) {
        if (item->title() == title) {
            return item;
        }
    }
    for (Folder* child = tree.firstChild(folder); child != nullptr;
         child = tree.nextSibling(child)) {
        if (const Entry* found = find(tree, child, title)) {
            return found;
        }
    }
    return nullptr;
}

// Read, write, read again: the same folders, entries, colours and comments;
// and a second write gives the same bytes. A file that `mayBeRefused` may
// instead be refused, leaving the model empty.
void expectRoundTrip(const std::string& path, Model& first, bool mayBeRefused = false) {
    TempDir dir;
    // Taken before reading, as the state a refused file must leave behind.
    const std::string empty = dumpTree(first.tree, first.root);
    pinbox::IoResult read = readBookmarkFile(path, first.tree, first.root, kColors);
    const std::string dump = dumpTree(first.tree, first.root);
    // The flag permits a refusal but does not demand one: if the read succeeds, the full round
    // trip is checked as for any other file.
    if (!read.ok && mayBeRefused) {
        EXPECT_EQ(dump, empty);
        return;
    }
    EXPECT_TRUE(read.ok) << read.reason;
    EXPECT_TRUE(writeBookmarkFile(dir / "once.htm", first.tree, first.root, kColors).ok);

    // A fresh model, so that what the second read misses cannot be covered by what the first one
    // left in the tree.
    Model second;
    EXPECT_TRUE(readBookmarkFile(dir / "once.htm", second.tree, second.root, kColors).ok);
    EXPECT_EQ(dumpTree(second.tree, second.root), dump);
    EXPECT_TRUE(writeBookmarkFile(dir / "twice.htm", second.tree, second.root, kColors).ok);
    // The second output is compared with the first, not with the source file. The first write may
    // therefore lay the file out differently, but from then on the bytes must be stable.
    EXPECT_EQ(readFile(dir / "twice.htm"), readFile(dir / "once.htm"));
}

TEST(FixtureRoundTrip, EveryFixtureReadsBackTheSameAfterWriting) {
    const std::vector<std::string> names = fixtureNames();
    // Without this an empty directory would let the loop below pass with nothing tested.
    ASSERT_FALSE(names.empty()) << "no fixtures in " << kDataDir;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Model model;
        // A file with nothing in it need not be taken as a bookmark file.
        expectRoundTrip(kDataDir + "/" + name, model, name == "empty.htm");
    }
}

// What each fixture must keep: these names among its folders and bookmarks,
// the count of its folders, and the comment of a given entry.
struct Kept {
    const char* file;
    // Only presence is checked: further names in the file, or a name occurring more than once, go
    // unnoticed here.
    std::vector<std::string> names;
    int folders; // -1: not checked
    // Set together with `comment`; null skips the comment check. It must be the title of an entry,
    // as folders are not searched.
    const char* commented = nullptr;
    const char* comment = nullptr;
};

TEST(FixtureRoundTrip, EachFixtureKeepsWhatItShows) {
    // Names and comments are written as the tree holds them, with entities left undecoded, as in
    // "ご紹介 &amp; お知らせ".
    const Kept cases[] = {
        {"bom.htm", {"First after the byte-order mark", "Reading", "Café · ñandú · 東京"}, 1},
        {"multi-line-comment.htm",
         {"Notes", "Next", "A folder with a comment", "Inside"},
         1,
         "Notes",
         "The first line of a comment\nthat goes on over a second line\n"
         "and a third, with &lt;markup&gt; &amp; \"quotes\"."},
        {"unbalanced-nesting.htm",
         {"Before any list", "Closed twice", "A", "After too many closings", "Never closed",
          "Deeper, never closed", "B"},
         3},
        {"separator-on-bookmark-line.htm",
         {"One", "Two, on the separator's line", "Three", "Four, after a separator of its own"},
         0},
        {"firefox-style.html",
         {"Bookmarks Toolbar", "Get Firefox", "Search with a keyword", "ご紹介 &amp; お知らせ",
          "Other Bookmarks", "Recently Bookmarked"},
         3,
         "Search with a keyword",
         "Type s and a word in the address bar"},
        {"chromium-style.html",
         {"Bookmarks bar", "Work", "Example", "Open issues", "Wiki — start page", "Share this page",
          "Straße"},
         3},
        {"ie-style.htm",
         {"Links", "Suggested Sites", "Favorites Bar", "Start page (CR LF line ends)"},
         2},
        {"netscape-style.htm",
         {"Personal Toolbar Folder", "Home Page", "FTP archive", "Search the Web",
          "Write to someone"},
         2,
         "Search the Web",
         "The search service of the day"},
        {"pinbox-colours.htm",
         {"Coloured", "Red on white", "Blue on yellow, with a comment", "In the system colours"},
         1,
         "Blue on yellow, with a comment",
         "A comment after the colours"},
        {"delicious-style.htm",
         {"Bread without kneading", "Private tools list", "Tokyo station"},
         0,
         "Tokyo station",
         "Two lines of notes:\nthe second one."},
        // Only what is read whatever the case of the tags.
        {"lower-case-tags.htm", {"Upper-case bookmark among them"}, -1},
        {"empty.htm", {}, 0},
    };
    for (const Kept& kept : cases) {
        SCOPED_TRACE(kept.file);
        Model model;
        // A refused file shows as missing names; the empty one may be refused.
        static_cast<void>(
            readBookmarkFile(kDataDir + "/" + kept.file, model.tree, model.root, kColors));
        const Counts counts = countOf(model);
        if (kept.folders >= 0) {
            EXPECT_EQ(counts.folders, kept.folders);
        }
        for (const std::string& name : kept.names) {
            EXPECT_NE(std::find(counts.names.begin(), counts.names.end(), name), counts.names.end())
                << name;
        }
        EXPECT_EQ(counts.untitled, 0);
        if (kept.commented != nullptr) {
            // The comment is read through this pointer, so a missing entry has to end the test
            // here, along with the cases that would follow.
            const Entry* item = find(model.tree, model.root, kept.commented);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->comment(), kept.comment);
        }
    }
}

TEST(FixtureRoundTrip, ColoursInTheCommentLinesAreKept) {
    Model model;
    ASSERT_TRUE(
        readBookmarkFile(kDataDir + "/pinbox-colours.htm", model.tree, model.root, kColors).ok);
    const struct {
        const char* title;
        // Red is in the lowest byte and blue in the third: 255 is 0x0000FF, the red of the first
        // title, 16711680 is 0xFF0000, the blue of the second, and 65535 is 0x00FFFF, its yellow.
        // The last case expects the colours passed to the reader.
        PackedColor text;
        PackedColor back;
    } cases[] = {
        {"Red on white", 255, 16777215},
        {"Blue on yellow, with a comment", 16711680, 65535},
        {"In the system colours", kColors.windowText, kColors.window},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.title);
        const Entry* item = find(model.tree, model.root, expected.title);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->textColor(), expected.text);
        EXPECT_EQ(item->backColor(), expected.back);
    }
}

// A generated export of a few thousand bookmarks: every folder and bookmark
// is read, each with its title, and survives a round trip.
TEST(GeneratedExport, KeepsEveryFolderAndBookmark) {
    TempDir dir;
    const std::string path = dir / "generated.html";
    // The generator reports how many folders and bookmarks it wrote; the counts below are held
    // against that report and not against the numbers asked for.
    const GeneratedFile generated = generateFirefoxFile(path, 3000, 7);
    Model model;
    expectRoundTrip(path, model);
    const Counts counts = countOf(model);
    EXPECT_EQ(counts.folders, generated.folders);
    EXPECT_EQ(counts.bookmarks, generated.bookmarks);
    EXPECT_EQ(counts.untitled, 0);
}

// Lengths leave out the line feed but include a carriage return before it. For "ab\ncdef" the
// first pass measures 2 and moves to position 3, the second measures 7 - 3 = 4, and 4 is returned.
// Empty input gives 0.
std::size_t longestLine(const std::string& bytes) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        // When no line feed is left, find returns npos, the largest value, and min turns it into
        // the end of the text.
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// Inline icons make lines far longer than any line buffer: every bookmark
// still keeps its title.
TEST(GeneratedExport, LinesLongerThan64KBKeepEveryTitle) {
    TempDir dir;
    const std::string path = dir / "long-icons.html";
    const GeneratedFile generated = generateFirefoxFile(path, 320, 11, 96 * 1024);
    // Measures the file really produced. The size asked for is 96 * 1024 = 98304, above the limit
    // of 65536, but if the lines came out shorter the test would pass without showing anything.
    ASSERT_GT(longestLine(readFile(path)), 64u * 1024u) << "the input does not show the case";
    Model model;
    expectRoundTrip(path, model);
    const Counts counts = countOf(model);
    EXPECT_EQ(counts.folders, generated.folders);
    EXPECT_EQ(counts.bookmarks, generated.bookmarks);
    EXPECT_EQ(counts.untitled, 0);
}

} // namespace
