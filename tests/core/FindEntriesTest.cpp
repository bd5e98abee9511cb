/*
 * Checks the search that goes from hit to hit through the entries of nested folders, and the walk
 * over the folders themselves. One small bookmark file is read into a tree, and a helper keeps the
 * selected folder and the last index between presses, since each press goes on from where the one
 * before it stopped. Tables of presses state the folder and entry each must land on. The last test
 * compares the walk in both directions.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/FindEntries.h"
#include "model/FolderWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pinbox::test::kColors;

// Hits for "hit" in titles, an address and a comment, in nested folders, and
// in both letter cases. The folders go Bookmark, A, A1, B, B1, B11 downward.
constexpr const char* kFile = "<DL><p>\n"
                              "<DT><A HREF=\"http://r0/\">root hit</A>\n"
                              "<DT><H3>A</H3>\n"
                              "<DL><p>\n"
                              "<DT><A HREF=\"http://a0/\">plain</A>\n"
                              "<DT><A HREF=\"http://a1/\">A HIT</A>\n"
                              "<DT><H3>A1</H3>\n"
                              "<DL><p>\n"
                              "<DT><A HREF=\"http://x/?q=hit&amp;b=0\">x</A>\n"
                              "</DL><p>\n"
                              "<DT><A HREF=\"http://a2/\">after</A>\n"
                              "<DD>a comment with a hit\n"
                              "</DL><p>\n"
                              "<DT><H3>B</H3>\n"
                              "<DL><p>\n"
                              "<DT><H3>B1</H3>\n"
                              "<DL><p>\n"
                              "<DT><H3>B11</H3>\n"
                              "<DL><p>\n"
                              "<DT><A HREF=\"http://d/\">deep Hit</A>\n"
                              "</DL><p>\n"
                              "</DL><p>\n"
                              "<DT><A HREF=\"http://b0/\">b0 over\r\ntwo lines</A>\n"
                              "</DL><p>\n"
                              "<DT><A HREF=\"http://r1/\">last hit</A>\n"
                              "</DL><p>\n";

// Find Next as the folder pane runs it: the hit's folder becomes the
// selected one.
struct Finder {
    const FolderTree& tree;
    Folder* selected;
    // With -1 no entry is current: a search down then begins at the folder's first entry and a
    // search up at its last.
    int index = -1; // as the dialog opens

    // One press. findNextInFolders chooses the folders and the callback searches one of them; a
    // hit is returned as folder name and entry index, such as "A:2".
    std::string next(bool down, bool matchCase) {
        // Kept apart from `selected`, so that a miss leaves the selection where it was.
        Folder* found = nullptr;
        bool hit = findNextInFolders(tree, selected, index, down, [&](Folder* folder) {
            int at = findInFolder(tree, folder, index, "hit", matchCase, down, false);
            // A negative result is no hit in this folder. The index is left alone, and false lets
            // the search go on to another folder.
            if (at < 0) {
                return false;
            }
            index = at;
            found = folder;
            return true;
        });
        // After a miss the place must be the old one: from B11:0 a miss downward and then a press
        // upward give A1:0, not B11:0 again.
        if (!hit) {
            return "miss";
        }
        selected = found;
        return tree.nameOf(found) + ":" + std::to_string(index);
    }
};

// Walks downward from `root` and returns the first folder of that name, or null when there is
// none, which the caller has to check.
Folder* folderNamed(const FolderTree& tree, Folder* root, const std::string& name) {
    for (Folder* at = root; at != nullptr; at = nextFolder(tree, at)) {
        if (tree.nameOf(at) == name) {
            return at;
        }
    }
    return nullptr;
}

struct Step {
    bool down;
    std::string hit;
};

// One search session: the folder it begins in and the presses made one after another. The place
// carries over from step to step, so their order matters.
struct Case {
    const char* start;
    bool matchCase;
    std::vector<Step> steps;
};

constexpr bool kDown = true;
constexpr bool kUp = false;

TEST(FindEntries, UpVisitsTheHitsOfDownInReverseAndEveryFirstPressMoves) {
    // Entries are counted without the folders between them: "last hit" is Bookmark:1 although A
    // and B come before it in the file. A:2 is hit by its comment and A1:0 by its address. With
    // the case matched, "A HIT" (A:1) and "deep Hit" (B11:0) drop out.
    const std::vector<Case> cases = {
        // Down to the end, then all the way back up.
        {"Bookmark",
         false,
         {{kDown, "Bookmark:0"},
          {kDown, "Bookmark:1"},
          {kDown, "A:1"},
          {kDown, "A:2"},
          {kDown, "A1:0"},
          {kDown, "B11:0"},
          {kDown, "miss"},
          {kUp, "A1:0"},
          {kUp, "A:2"},
          {kUp, "A:1"},
          {kUp, "Bookmark:1"},
          {kUp, "Bookmark:0"},
          {kUp, "miss"},
          {kDown, "Bookmark:1"}}},
        {"Bookmark",
         true,
         {{kDown, "Bookmark:0"},
          {kDown, "Bookmark:1"},
          {kDown, "A:2"},
          {kDown, "A1:0"},
          {kDown, "miss"},
          {kUp, "A:2"},
          {kUp, "Bookmark:1"},
          {kUp, "Bookmark:0"},
          {kUp, "miss"}}},
        // From a folder just chosen: its last entry first upward, its first
        // downward.
        {"A", false, {{kUp, "A:2"}, {kUp, "A:1"}, {kUp, "Bookmark:1"}, {kUp, "Bookmark:0"}}},
        {"A", false, {{kDown, "A:1"}, {kDown, "A:2"}, {kDown, "A1:0"}, {kDown, "B11:0"}}},
        // Up from a folder without entries goes through its parent and the
        // earlier branches' deepest folders first.
        {"B1", false, {{kUp, "A1:0"}, {kUp, "A:2"}, {kUp, "A:1"}, {kDown, "A:2"}, {kDown, "A1:0"}}},
        {"B1", false, {{kDown, "B11:0"}, {kDown, "miss"}, {kUp, "A1:0"}}},
        {"B", true, {{kUp, "A1:0"}, {kUp, "A:2"}, {kUp, "Bookmark:1"}}},
        {"B11", false, {{kUp, "B11:0"}, {kUp, "A1:0"}, {kDown, "B11:0"}, {kDown, "miss"}}},
        {"B11", true, {{kUp, "A1:0"}, {kDown, "miss"}}},
    };
    pinbox::test::TempDir dir;
    pinbox::test::writeFile(dir / "find.htm", kFile);
    pinbox::test::Model model;
    ASSERT_TRUE(readBookmarkFile(dir / "find.htm", model.tree, model.root, kColors).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.matchCase ? ", match case" : ""));
        // A new finder for each case puts the index back to -1; the tree is read once and shared.
        Finder finder{model.tree, folderNamed(model.tree, model.root, c.start)};
        ASSERT_NE(finder.selected, nullptr);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(finder.next(c.steps[i].down, c.matchCase), c.steps[i].hit);
        }
    }
}

// A title over two lines is searched as the list shows it, on one line.
TEST(FindEntries, ATitleOverTwoLinesIsFoundAsShown) {
    pinbox::test::Model model;
    ASSERT_TRUE(readBookmarkText(kFile, model.tree, model.root, kColors).ok);
    Folder* b = model.tree.nextSibling(model.tree.firstChild(model.root));
    ASSERT_EQ(model.tree.nameOf(b), "B");
    for (bool matchCase : {false, true}) {
        // The title in B breaks with \r\n between "over" and "two". Shown as one space it is hit
        // at entry 0, while the stored form of the break finds nothing.
        EXPECT_EQ(findInFolder(model.tree, b, -1, "over two", matchCase, true, false), 0);
        EXPECT_EQ(findInFolder(model.tree, b, -1, "over\r\ntwo", matchCase, true, false), -1);
    }
}

TEST(FolderWalk, UpwardIsTheDownwardOrderReversed) {
    pinbox::test::Model model;
    ASSERT_TRUE(readBookmarkText(kFile, model.tree, model.root, kColors).ok);
    std::vector<Folder*> down;
    for (Folder* at = model.root; at != nullptr; at = nextFolder(model.tree, at)) {
        down.push_back(at);
    }
    // The root and the five folders under it. Without this count, two walks that both stop early
    // could still agree.
    ASSERT_EQ(down.size(), 6u);
    std::vector<Folder*> up;
    // Starts from the last folder reached downward, B11, and has to end with the root.
    for (Folder* at = down.back(); at != nullptr; at = prevFolder(model.tree, at)) {
        up.push_back(at);
    }
    EXPECT_EQ(up, std::vector<Folder*>(down.rbegin(), down.rend()));
}

} // namespace
