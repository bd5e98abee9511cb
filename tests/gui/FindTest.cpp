/*
 * Runs Find at three levels: the folder pane's search, the frame's notification and the dialog
 * with its keys and buttons. The tests describe six folders as rows of text, write them as a
 * bookmark file, open it and compare the selected folder and row after each search with a list of
 * expected hits. Where a search goes on depends on the selected folder and on the index of the
 * last hit, which the folder pane keeps between searches, so a case that must begin afresh calls
 * startIn first. The last fixture also reads the debug log that a search writes.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FindDialog.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

struct Row {
    Row(std::string t, std::string u = "http://e/", std::string c = {})
        : title(std::move(t)), url(std::move(u)), comment(std::move(c)) {}
    std::string title;
    std::string url;
    std::string comment;
    bool separator = false;
};

// A row that entriesOf writes as "<HR>"; its title, address and comment are not used.
Row separator() {
    Row separator("");
    separator.separator = true;
    return separator;
}

// The entries of the tree Bookmark { A { A1, A2 }, B { B1 } }.
struct FolderShape {
    // One list for each folder, in the order in which a downward search visits them: the root, A,
    // A1, A2, B, B1.
    std::vector<Row> root, a, a1, a2, b, b1;
};

// Writes the texts as they are, without character references, so a row must not hold "<" or "&"
// that is meant as text. The "<DD>" line is left out for an empty comment.
std::string entriesOf(const std::vector<Row>& entries) {
    std::string text;
    for (const Row& e : entries) {
        if (e.separator) {
            text += "<HR>\n";
            continue;
        }
        text += "<DT><A HREF=\"" + e.url + "\">" + e.title + "</A>\n";
        if (!e.comment.empty()) {
            text += "<DD>" + e.comment + "\n";
        }
    }
    return text;
}

// FOLDED makes the folder start collapsed, which the test of the opened ancestors relies on.
std::string folderOf(const std::string& name, const std::string& inside) {
    return "<DT><H3 FOLDED>" + name + "</H3>\n<DL><p>\n" + inside + "</DL><p>\n";
}

// Each folder's own entries come before its subfolders, and A1 and A2 lie inside A's list as B1
// lies inside B's.
std::string fileOf(const FolderShape& tree) {
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n" + entriesOf(tree.root) +
           folderOf("A", entriesOf(tree.a) + folderOf("A1", entriesOf(tree.a1)) +
                             folderOf("A2", entriesOf(tree.a2))) +
           folderOf("B", entriesOf(tree.b) + folderOf("B1", entriesOf(tree.b1))) + "</DL><p>\n";
}

// Where a search left the panes: the selected folder's name and the list's
// focused, selected row (-1 for none).
struct Shown {
    std::string folder;
    int row;
    // Compares folder and row, so the same row in another folder is a different place.
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print the place, as in "A1 row 2", instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.folder << " row " << shown.row;
}

// Row -2 keeps a miss apart from whatever now() returns, which is a real row or -1.
const Shown kMiss{"", -2}; // in a list of expected hits: no hit, a beep

class FindTest : public AppFixture {
protected:
    // The seam outlives a single test. Clearing it here keeps a maker that a test put in from
    // reaching the next one, even when an ASSERT ended the test early.
    void TearDown() override { seams().makeFindDialog = nullptr; }

    // Gives the list's current view, not a model; the callers reach the model and the selection
    // through it.
    QAbstractItemView* rowModel() { return listPane().activeItemView(); }
    // Null while no dialog is open, so a test checks it after the Find command before using it.
    FindDialog* findDialog() { return mainWindow().m_findDialog; }

    void open(const ::FolderShape& tree) {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("find.htm", fileOf(tree))),
                  DocumentApp::OpenResult::Opened);
    }

    // Walks from the root by nextFolder and returns the first folder with this name. The names in
    // the test tree are unique, so the first is the right one.
    Folder* folderNamed(const std::string& name) {
        for (Folder* item = Root(); item != nullptr; item = Folders().nextFolder(item)) {
            if (tree().nameOf(item) == name) {
                return item;
            }
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the caller gets null.
        ADD_FAILURE() << "no folder " << name;
        return nullptr;
    }

    // The state a freshly opened dialog starts from, in the folder `name`.
    void startIn(const std::string& name) {
        Folders().selectFolder(folderNamed(name));
        // Choosing a folder keeps the index of the last hit, so without the reset a search after a
        // hit at 2 would begin at entry 3 of the new folder.
        Folders().resetFind();
    }

    void selectRow(int row) {
        rowModel()->selectionModel()->setCurrentIndex(rowModel()->model()->index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect);
    }

    // Reads the place from the panes themselves. A current row that is not selected counts as
    // none, because a hit has to do both.
    Shown now() {
        Folder* folder = Folders().selectedFolder();
        QModelIndex current = rowModel()->selectionModel()->currentIndex();
        bool selected = current.isValid() && rowModel()->selectionModel()->isSelected(current);
        return {folder != nullptr ? tree().nameOf(folder) : "(none)",
                selected ? current.row() : -1};
    }

    // One Find Next as the dialog sends it; the hit, or kMiss with a beep
    // and the place of the last hit kept.
    Shown FindNext(const std::string& text, bool matchCase = false, bool down = true) {
        // The beep is the sign of a miss, so the count is taken before the search and compared
        // afterwards. A miss must add exactly one beep and leave the index alone.
        int beeps = m_prompts.beeps;
        const int place = Folders().findIndex();
        mainWindow().onFindNotification(true, matchCase, down, false, text);
        if (m_prompts.beeps != beeps) {
            EXPECT_EQ(m_prompts.beeps, beeps + 1);
            EXPECT_EQ(Folders().findIndex(), place);
            return kMiss;
        }
        return now();
    }

    // Checks everything a hit shows besides its place.
    void expectHitShown(const Shown& hit) {
        // Looked up by name again, so the checks below start from the expected folder and not from
        // what the panes claim.
        Folder* folder = folderNamed(hit.folder);
        FolderContents* node = tree().contentsOf(folder);
        // The list must show this folder's contents in full, and its single selected row must be
        // the entry in the detail pane.
        EXPECT_EQ(listPane().shownFolder(), node);
        EXPECT_EQ(listPane().itemCount(), static_cast<int>(node->m_itemList.size()));
        EXPECT_EQ(Folders().findIndex(), hit.row);
        EXPECT_EQ(rowModel()->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(detail().shownEntry(), listPane().itemData(hit.row));
        EXPECT_TRUE(detail().urlBox()->isEnabled());
        // Starts at the parent: the folders above the hit must be open for it to be visible in the
        // tree, while the hit's own folder may stay collapsed.
        for (Folder* up = tree().parentOf(folder); up != nullptr; up = tree().parentOf(up)) {
            EXPECT_TRUE(Folders().isExpanded(indexOf(up))) << tree().nameOf(up);
        }
    }

    // Builds the index from the root down by recursion. For A2 it asks for A's index, which asks
    // for the root's at (0, 0), and then takes each folder's row under its parent.
    QModelIndex indexOf(Folder* item) {
        if (item == Root()) {
            return Folders().model()->index(0, 0);
        }
        return Folders().model()->index(tree().rowOf(item), 0, indexOf(tree().parentOf(item)));
    }

    void expectHits(const std::string& text, bool matchCase, bool down,
                    const std::vector<Shown>& hits) {
        // The presses build on each other: each one goes on from where the one before it stopped,
        // so the list is a path and not a set of separate cases.
        for (std::size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE("Find Next " + std::to_string(i + 1) + " of \"" + text + "\"");
            Shown got = FindNext(text, matchCase, down);
            EXPECT_EQ(got, hits[i]);
            // The panes are examined when the place is right. A miss has no folder to look up, and
            // after a wrong hit the further checks would only add noise.
            if (got == hits[i] && got != kMiss) {
                expectHitShown(got);
            }
        }
    }
};

// One entry with "x-" in each folder, at different rows.
::FolderShape walkTree() {
    ::FolderShape tree;
    // The leading rows without "x-" make the hit's row change between folders. After the hit at 1
    // in the root, A's is at 0, so an index wrongly carried into the next folder would miss it.
    tree.root = {{"r0"}, {"x-r"}};
    tree.a = {{"x-a"}};
    tree.a1 = {{"c0"}, {"c1"}, {"x-c"}};
    tree.a2 = {{"x-d"}};
    tree.b = {{"e0"}, {"x-e"}};
    tree.b1 = {{"x-f"}};
    return tree;
}

TEST_F(FindTest, DownAndUpVisitTheFoldersInTheirOrdersWithoutWrapping) {
    open(walkTree());
    struct Case {
        const char* start;
        bool down;
        std::vector<Shown> hits;
    };
    const std::vector<Case> cases = {
        {"Bookmark",
         true,
         {{"Bookmark", 1}, {"A", 0}, {"A1", 2}, {"A2", 0}, {"B", 1}, {"B1", 0}, kMiss}},
        // Upward is downward reversed: nothing comes before the root.
        {"Bookmark", false, {{"Bookmark", 1}, kMiss}},
        {"B1",
         false,
         {{"B1", 0}, {"B", 1}, {"A2", 0}, {"A1", 2}, {"A", 0}, {"Bookmark", 1}, kMiss}},
        {"A2", true, {{"A2", 0}, {"B", 1}, {"B1", 0}, kMiss}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.down ? " down" : " up"));
        // The case before ended with a miss that kept its last index, so each case has to reset
        // before it starts.
        startIn(c.start);
        expectHits("x-", false, c.down, c.hits);
    }
}

TEST_F(FindTest, EachFindNextGoesOnFromTheLastHitInEitherDirection) {
    ::FolderShape tree;
    for (int i = 0; i < 7; ++i) {
        tree.root.push_back({"m" + std::to_string(i)});
    }
    // Neither this title nor its address holds an "m", so going on past the root's seven entries
    // ends in a miss.
    tree.b = {{"other"}};
    open(tree);
    startIn("Bookmark");
    struct Step {
        bool down;
        Shown hit;
    };
    // From the first entry on, each Find Next goes on after the last hit.
    for (int row = 0; row <= 5; ++row) {
        expectHits("m", false, true, {{"Bookmark", row}});
    }
    // The steps share the index left by the loop above, which is 5. The two misses after the hit
    // at 6 leave it at 6, so the next press up finds 5.
    const std::vector<Step> steps = {
        {false, {"Bookmark", 4}}, // after a hit at 5, up goes on at 4
        {true, {"Bookmark", 5}},  // and down again after it
        {true, {"Bookmark", 6}},  // the last entry
        {true, kMiss},            // the end of the tree: no wrap-around
        {true, kMiss},            // and none the next time either
        {false, {"Bookmark", 5}}, // the first press up moves from the last hit
        {false, {"Bookmark", 4}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        expectHits("m", false, steps[i].down, {steps[i].hit});
    }
}

// Up visits exactly the hits down visits, in reverse, across nested folders
// and in both case modes; the first press up after the last hit moves.
TEST_F(FindTest, UpVisitsTheHitsOfDownInReverseFromEveryStart) {
    ::FolderShape tree;
    tree.root = {{"hit r"}, {"none"}};
    tree.a = {{"Hit a"}};
    tree.a1 = {{"x"}, {"hit c"}, {"x"}};
    // Title and comment both hold the text in some spelling, but the entry must count as one hit.
    // Matching case, "Hit" finds it by the comment alone.
    tree.a2 = {{"HIT d", "http://e/", "Hit in a comment"}};
    tree.b = {{"hit e"}, {"x"}, {"Hit e2"}};
    // The second entry is a hit by its address alone.
    tree.b1 = {{"x"}, {"x", "http://hit/"}};
    open(tree);
    struct Case {
        const char* text;
        bool matchCase;
        std::vector<Shown> down; // from the top
    };
    const std::vector<Case> cases = {
        {"hit",
         false,
         {{"Bookmark", 0}, {"A", 0}, {"A1", 1}, {"A2", 0}, {"B", 0}, {"B", 2}, {"B1", 1}}},
        {"Hit", true, {{"A", 0}, {"A2", 0}, {"B", 2}}},
        {"hit", true, {{"Bookmark", 0}, {"A1", 1}, {"B", 0}, {"B1", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.matchCase ? " matching case" : ""));
        startIn("Bookmark");
        std::vector<Shown> down = c.down;
        // The end of the tree is part of the path: after the last hit a further press must miss.
        down.push_back(kMiss);
        expectHits(c.text, c.matchCase, true, down);
        // Back up from the last hit: every other hit in reverse, then the end.
        std::vector<Shown> up(c.down.rbegin() + 1, c.down.rend());
        up.push_back(kMiss);
        // The last hit is left out, as the search already stands on it. For "Hit" matching case,
        // down gives A 0, A2 0, B 2, and up then gives A2 0, A 0 and a miss.
        expectHits(c.text, c.matchCase, false, up);
        // From each hit's folder anew, up begins at its last entry: its own
        // hits and every one before them, in reverse.
        for (std::size_t i = 0; i < c.down.size(); ++i) {
            SCOPED_TRACE("up from " + c.down[i].folder);
            startIn(c.down[i].folder);
            // Finds the last hit in the same folder, since a fresh search up begins at the
            // folder's end. For "hit" without case and i = 4, which is B 0, last becomes 5, which
            // is B 2.
            std::size_t last = i;
            while (last + 1 < c.down.size() && c.down[last + 1].folder == c.down[i].folder) {
                ++last;
            }
            // Takes the reversed list from that hit on. With 7 hits and last = 5 it skips 7 - 1 -
            // 5 = 1 of them, the one in B1, and begins with B 2, B 0, A2 0.
            std::vector<Shown> expected(c.down.rbegin() +
                                            static_cast<std::ptrdiff_t>(c.down.size() - 1 - last),
                                        c.down.rend());
            expected.push_back(kMiss);
            expectHits(c.text, c.matchCase, false, expected);
        }
    }
}

TEST_F(FindTest, AnotherFolderIsSearchedFromJustAfterThePreviousHitsIndex) {
    ::FolderShape tree;
    tree.root = {{"m0"}, {"m1"}, {"m2"}};
    tree.a = {{"m-a0"}, {"m-a1"}, {"m-a2"}, {"m-a3"}, {"m-a4"}};
    // This entry would be a hit if B were searched from its start, so the later hit in B1 proves
    // that the index was carried over.
    tree.b = {{"m-b0"}};
    tree.b1 = {{"m-f0"}};
    open(tree);
    startIn("Bookmark");
    expectHits("m", false, true, {{"Bookmark", 0}, {"Bookmark", 1}, {"Bookmark", 2}});
    // Choosing a folder keeps the index: A is searched from entry 3 on.
    Folders().selectFolder(folderNamed("A"));
    expectHits("m", false, true, {{"A", 3}});
    // B has no entry 4, so the search goes on with the next folder.
    Folders().selectFolder(folderNamed("B"));
    expectHits("m", false, true, {{"B1", 0}});
}

TEST_F(FindTest, AHitInTheSelectedFolderFillsTheListAgain) {
    ::FolderShape tree;
    tree.root = {{"alpha"}, {"zeta"}, {"beta"}};
    open(tree);
    startIn("Bookmark");
    // Sorting changes the rows shown, not the folder's own order. With zeta first, beta stands at
    // row 1, while the search counts it as entry 2; the hit must fill the list anew for the row to
    // fit.
    listPane().onHeaderClicked(0); // the rows now stand in another order
    ASSERT_EQ(listPane().itemData(0)->title(), "zeta");
    expectHits("beta", false, true, {{"Bookmark", 2}});
    EXPECT_EQ(listPane().itemData(0)->title(), "alpha");
    EXPECT_EQ(listPane().itemData(2)->title(), "beta");
}

TEST_F(FindTest, ANoHitBeepsAndLeavesTheSelectionAsItWas) {
    ::FolderShape tree;
    tree.root = {{"one"}};
    tree.a = {{"two"}, {"three"}};
    open(tree);
    startIn("A");
    // Selects a row by hand, so that there is a selection a miss could wrongly change.
    selectRow(1);
    Entry* shown = detail().shownEntry();
    ASSERT_EQ(shown, listPane().itemData(1));
    for (bool down : {true, false}) {
        expectHits("nowhere", false, down, {kMiss});
        EXPECT_EQ(now(), (Shown{"A", 1}));
        EXPECT_EQ(detail().shownEntry(), shown);
    }
    // A hit, then a miss in the other direction: the place of the hit stays,
    // so that the search goes on from it.
    expectHits("three", false, true, {{"A", 1}});
    expectHits("three", false, false, {kMiss});
    // Going up from the kept place at 1, the next entry is "two" at 0. Had the miss moved the
    // place, the search would have gone on from somewhere else.
    expectHits("t", false, false, {{"A", 0}});

    // Without a selected folder nothing is searched, and the frame beeps.
    Folders().selectFolder(nullptr);
    EXPECT_FALSE(mainWindow().commandAction(CommandId::Find)->isEnabled());
    // The command is disabled, but the notification can still arrive from a dialog that is already
    // open; it must end as an ordinary miss.
    expectHits("one", false, true, {kMiss});
    Folders().selectFolder(folderNamed("A"));
    EXPECT_TRUE(mainWindow().commandAction(CommandId::Find)->isEnabled());
}

TEST_F(FindTest, MatchCaseHighBytesAndFieldEnds) {
    ::FolderShape tree;
    // The hits lie at the start, in the middle and at the very end of a field: "Tail" ends its
    // title, and "Whole" is the entire title.
    tree.root = {{"abc page"},
                 {"ends with Tail"},
                 {"Whole"},
                 {"\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3"}, // half-width katakana
                 {"last", "http://e/PATH"}};
    open(tree);
    struct Case {
        std::string text;
        bool matchCase;
        int row; // -1: no hit
    };
    // "\xB2" alone is no complete character, yet it is expected to match the last byte of the
    // second katakana, EF BD B2: the search compares bytes. "path" differs from "PATH" in the
    // address by case alone.
    const std::vector<Case> cases = {
        {"ABC", false, 0},   {"ABC", true, -1},          {"abc", true, 0},
        {"Tail", false, 1},  {"Tail", true, 1},          {"tail", true, -1},
        {"Whole", false, 2}, {"Whole", true, 2},         {"\xB2", false, 3},
        {"\xB2", true, 3},   {"\xEF\xBD\xB3", false, 3}, {"\xEF\xBD\xB3", true, 3},
        {"path", false, 4},  {"path", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.matchCase ? " matching case" : ""));
        startIn("Bookmark");
        expectHits(c.text, c.matchCase, true, {c.row < 0 ? kMiss : Shown{"Bookmark", c.row}});
    }
}

TEST_F(FindTest, SeparatorsAndEveryFieldAreSearchedButFolderNamesAreNot) {
    ::FolderShape tree;
    // The text "dup" stands in the title and address of row 0, in the comment of row 2 and in the
    // address of row 3, which gives three hits and no fourth.
    tree.root = {{"dup", "http://dup/"},
                 separator(),
                 {"plain", "http://e/", "dup in the comment"},
                 {"other", "http://dup.example/"}};
    // A1 and B1 get an entry each that does not hold their names, so they are searched and a hit
    // could come from the folder's name alone.
    tree.a1 = {{"one"}};
    tree.b1 = {{"two"}};
    open(tree);
    struct Case {
        std::string text;
        bool matchCase;
        std::vector<Shown> hits;
    };
    // A separator is searched by a title it gets when the file is read: that title holds "=" and
    // the word "Separator".
    const std::vector<Case> cases = {
        {"=", false, {{"Bookmark", 1}, kMiss}},
        {"Separator", true, {{"Bookmark", 1}, kMiss}},
        {"separator", false, {{"Bookmark", 1}, kMiss}},
        // Title and address both hold it: still one hit; then the comment,
        // then an address alone.
        {"dup", true, {{"Bookmark", 0}, {"Bookmark", 2}, {"Bookmark", 3}, kMiss}},
        {"A1", false, {kMiss}},
        {"B1", true, {kMiss}},
        {"Bookmark", false, {kMiss}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        startIn("Bookmark");
        expectHits(c.text, c.matchCase, true, c.hits);
    }
}

TEST_F(FindTest, AHitInACollapsedFolderOpensItsAncestorsButDoesNotScrollTheList) {
    ::FolderShape tree;
    for (int i = 0; i < 200; ++i) {
        tree.a2.push_back({"row " + std::to_string(i)});
    }
    // The comment alone holds the text, in a row far below the visible part of the list.
    tree.a2[150].comment = "needle";
    open(tree);
    // If A were open from the start, the check that the hit opens it would prove nothing.
    ASSERT_FALSE(Folders().isExpanded(indexOf(folderNamed("A"))));
    startIn("Bookmark");
    expectHits("needle", false, true, {{"A2", 150}});
    EXPECT_EQ(Folders().currentIndex(), indexOf(folderNamed("A2")));
    // Lets pending layout work run first, since the scroll bar's range is read next.
    QApplication::processEvents();
    QScrollBar* bar = rowModel()->verticalScrollBar();
    // A list that fits its window has nothing to scroll, and the value 0 below would then say
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FindTest, TheDialogLooksLikeTheSystemsFindDialog) {
    open(walkTree());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    FindDialog* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(mainWindow().m_findDialogOpen);
    EXPECT_TRUE(dialog->isVisible());
    // The frame stays usable while the dialog is open; other tests choose folders and send the
    // Find command again meanwhile.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), &mainWindow());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("検索"));

    QLabel* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("検索する文字列(&N):"));
    // The buddy makes the label's Alt+N move the focus to the text box.
    EXPECT_EQ(label->buddy(), dialog->textBox());
    EXPECT_EQ(dialog->matchCaseBox()->text(), QStringLiteral("大文字と小文字を区別する(&C)"));
    EXPECT_EQ(dialog->findChildren<QCheckBox*>().size(), 1); // no whole-word box
    QGroupBox* direction = dialog->findChild<QGroupBox*>();
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->title(), QStringLiteral("方向"));
    EXPECT_EQ(dialog->upButton()->text(), QStringLiteral("上へ(&U)"));
    EXPECT_EQ(dialog->downButton()->text(), QStringLiteral("下へ(&D)"));
    EXPECT_EQ(dialog->findNextButton()->text(), QStringLiteral("次を検索(&F)"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("キャンセル"));
    // The default button is the one that Enter presses from the text box.
    EXPECT_TRUE(dialog->findNextButton()->isDefault());

    EXPECT_EQ(dialog->textBox()->text(), QString());
    EXPECT_FALSE(dialog->matchCaseBox()->isChecked());
    EXPECT_TRUE(dialog->downButton()->isChecked());
    EXPECT_FALSE(dialog->upButton()->isChecked());
    // The window is closed with the frame while the dialog is open.
}

TEST_F(FindTest, FindNextIsOfferedOnlyForAText) {
    open(walkTree());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    FindDialog* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->findNextButton()->isEnabled());
    // Sends real key events, so the button is enabled by the dialog's own reaction to the changed
    // text.
    QTest::keyClicks(dialog->textBox(), "x-");
    EXPECT_TRUE(dialog->findNextButton()->isEnabled());
    QTest::keyClick(dialog->textBox(), Qt::Key_Return); // Enter presses Find Next
    // Entry 0 of the root is "r0", so the first hit is "x-r" at row 1.
    EXPECT_EQ(now(), (Shown{"Bookmark", 1}));
    EXPECT_EQ(mainWindow().m_findText, "x-");

    dialog->textBox()->clear();
    EXPECT_FALSE(dialog->findNextButton()->isEnabled());
    // With the button disabled Enter must do nothing: no beep, the index still 1 and the last
    // searched text kept.
    QTest::keyClick(dialog->textBox(), Qt::Key_Return);
    EXPECT_EQ(m_prompts.beeps, 0);
    EXPECT_EQ(Folders().findIndex(), 1);
    EXPECT_EQ(mainWindow().m_findText, "x-");
}

TEST_F(FindTest, TheTextTakesAtMost127BytesOfWholeCharacters) {
    open(walkTree());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    QLineEdit* box = findDialog()->textBox();
    const QString a = QStringLiteral("a");
    const QString kana = QStringLiteral("あ"); // 3 bytes
    const QString emoji = QStringLiteral("😀"); // 4 bytes, two UTF-16 units
    struct Case {
        QString set;
        QString kept;
    };
    // The limit counts UTF-8 bytes. 43 kana are 129 bytes, so 42 of them, 126 bytes, stay. 124 + 4
    // = 128 is one too many and the emoji goes as a whole, while 123 + 4 = 127 fits exactly.
    const std::vector<Case> cases = {
        {a.repeated(127), a.repeated(127)},
        {a.repeated(200), a.repeated(127)},
        {kana.repeated(43), kana.repeated(42)}, // 129 bytes: the last one goes whole
        {a.repeated(124) + emoji, a.repeated(124)},
        {a.repeated(123) + emoji, a.repeated(123) + emoji},
    };
    for (const Case& c : cases) {
        box->setText(c.set);
        EXPECT_EQ(box->text(), c.kept) << c.set.size();
        EXPECT_LE(box->text().toUtf8().size(), FindDialog::kMaxTextBytes);
    }

    // Typing into a full box changes nothing; a paste keeps what fits of its
    // start, where it was put.
    box->setText(a.repeated(126));
    // One byte is free after 126, so the "b" goes in and the "c" is refused.
    QTest::keyClicks(box, "bc");
    EXPECT_EQ(box->text(), a.repeated(126) + "b");
    box->setText(QStringLiteral("x").repeated(120));
    box->setCursorPosition(60);
    // 120 bytes leave room for 7, so of the 11 pasted characters "PASTED-" stays, at the cursor in
    // the middle. The text behind the cursor must not be cut to make room: 60 + 7 + 60 = 127.
    box->insert(QStringLiteral("PASTED-TEXT"));
    EXPECT_EQ(box->text(),
              QStringLiteral("x").repeated(60) + "PASTED-" + QStringLiteral("x").repeated(60));
    EXPECT_EQ(findDialog()->findString().size(), 127u);
}

// Whatever hands Find a text, no more than the dialog's 127 bytes of it are
// searched for or kept: the rest would find nothing here.
TEST_F(FindTest, ATextLongerThanTheDialogTakesIsCutWhereverItComesFrom) {
    const std::string kept(127, 'y');
    ::FolderShape tree;
    // The entry holds the 127 characters and goes on differently from the longer text. The cut
    // text is found here, and the uncut one would not be.
    tree.root = {{"other"}, {kept + "-title"}};
    open(tree);
    const std::string longer = kept + "-not in any entry";
    struct Case {
        const char* name;
        std::function<bool()> find;
    };
    // The second case calls the pane without going through the frame, so the limit has to hold in
    // the pane's search as well.
    const std::vector<Case> cases = {
        {"the frame's notification", [&] { return FindNext(longer) != kMiss; }},
        {"the folder pane's search", [&] { return Folders().findInFolders(longer, true, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startIn("Bookmark");
        EXPECT_TRUE(c.find());
        EXPECT_EQ(now(), (Shown{"Bookmark", 1}));
    }
    EXPECT_EQ(mainWindow().m_findText, kept);
    // The dialog then offers the text as it was kept.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    EXPECT_EQ(findDialog()->findString(), kept);
}

TEST_F(FindTest, TheEditMenuAndCtrlFOpenFind) {
    open(walkTree());
    QMenu* edit = nullptr;
    // The menu is found by its translated title, and the action in it by its command, so neither
    // depends on its position.
    for (QAction* action : mainWindow().menuBar()->actions()) {
        if (action->text() == strings::tr(strings::kMenuEdit)) {
            edit = action->menu();
        }
    }
    ASSERT_NE(edit, nullptr);
    QAction* find = nullptr;
    for (QAction* action : edit->actions()) {
        if (CommandActions::commandOf(action) == CommandId::Find) {
            find = action;
        }
    }
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), QStringLiteral("検索(&F)..."));
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    // Opening the menu enables find by its handler and leaves undo to the
    // stack: nothing to undo yet.
    emit edit->aboutToShow();
    EXPECT_TRUE(find->isEnabled());
    EXPECT_FALSE(mainWindow().undoAction()->isEnabled());
    emit edit->aboutToHide();
    EXPECT_FALSE(mainWindow().undoAction()->isEnabled());

    // A shortcut is delivered through the active window and the focused widget, so both are set
    // before the key is sent.
    mainWindow().activateWindow();
    listPane().activeItemView()->setFocus();
    QTest::keyClick(listPane().activeItemView(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(findDialog(), nullptr);
    EXPECT_TRUE(mainWindow().m_findDialogOpen);
    findDialog()->cancelButton()->click();
}

TEST_F(FindTest, OneDialogAtATimeReopenedWithTheLastTextSearched) {
    open(walkTree());
    using Closer = std::function<void(FindDialog&)>;
    // Three ways to close the dialog, which must all leave the same state behind.
    const std::vector<std::pair<const char*, Closer>> closers = {
        {"Cancel", [](FindDialog& d) { d.cancelButton()->click(); }},
        {"Escape", [](FindDialog& d) { QTest::keyClick(d.textBox(), Qt::Key_Escape); }},
        {"close box", [](FindDialog& d) { d.close(); }},
    };
    std::string last;
    for (const auto& [how, close] : closers) {
        SCOPED_TRACE(how);
        startIn("B");
        ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
        // A QPointer becomes null when its object is destroyed, which is how the check at the end
        // of the pass sees that the dialog is gone.
        QPointer<FindDialog> dialog = findDialog();
        ASSERT_FALSE(dialog.isNull());
        // The last text searched, not the last typed; match case off; down.
        EXPECT_EQ(dialog->findString(), last);
        EXPECT_FALSE(dialog->matchCase());
        EXPECT_TRUE(dialog->searchDown());

        dialog->textBox()->setText(QStringLiteral("x-"));
        dialog->matchCaseBox()->setChecked(true);
        dialog->upButton()->click();
        dialog->findNextButton()->click();
        // A fresh search up begins at B's last entry, row 1, which is the hit.
        EXPECT_EQ(now(), (Shown{"B", 1}));
        dialog->findNextButton()->click();
        EXPECT_EQ(now(), (Shown{"A2", 0})); // up, from the last hit
        last = "x-";

        // A second Find command leaves the open dialog as it is.
        dialog->textBox()->setText(QStringLiteral("typed only"));
        ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
        EXPECT_EQ(findDialog(), dialog.data());
        EXPECT_EQ(dialog->textBox()->text(), QStringLiteral("typed only"));
        EXPECT_TRUE(dialog->matchCase());
        // Opening a dialog sets the index back to -1, so the 0 from the hit in A2 shows that the
        // second command did not start a new search.
        EXPECT_EQ(Folders().findIndex(), 0);

        close(*dialog);
        EXPECT_FALSE(mainWindow().m_findDialogOpen);
        // The frame forgets the dialog at once, before the object itself is destroyed.
        EXPECT_EQ(findDialog(), nullptr);
        // A deferred deletion waits in the event queue, and this call carries it out now instead
        // of at a later return to the event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()); // it deleted itself
    }
    // Reopened, the search starts again at the selected folder's first entry.
    Folders().selectFolder(folderNamed("B"));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    // Choosing B kept the index 0 from the last pass, so the -1 comes from opening the dialog.
    EXPECT_EQ(Folders().findIndex(), -1);
    findDialog()->findNextButton()->click();
    EXPECT_EQ(now(), (Shown{"B", 1}));
    findDialog()->findNextButton()->click();
    EXPECT_EQ(now(), (Shown{"B1", 0}));
}

TEST_F(FindTest, TheDialogOpensBesideTheWindowAndReopensWhereTheUserMovedIt) {
    open(walkTree());
    const QRect area = mainWindow().screen()->availableGeometry();
    enum Side { Right, Left, Below };
    const struct {
        QRect window;
        Side side;
    } cases[] = {
        {{area.topLeft(), QSize(171, 500)}, Right},
        {{QPoint(area.right() + 1 - 200, area.top() + 10), QSize(200, 450)}, Left},
        {{area.topLeft(), QSize(area.width(), 250)}, Below},
    };
    for (const auto& c : cases) {
        mainWindow().move(c.window.topLeft());
        mainWindow().resize(c.window.size());
        // The window's new place has to take effect before the Find command, which chooses the
        // dialog's place by it.
        QApplication::processEvents();
        ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
        const QRect window = mainWindow().frameGeometry();
        const QRect dialog = findDialog()->frameGeometry();
        EXPECT_FALSE(dialog.intersects(window)) << c.side;
        EXPECT_TRUE(area.contains(dialog)) << c.side;
        // Each comparison has a truth value on both sides, so the dialog must lie on the expected
        // side and on neither of the other two.
        EXPECT_EQ(c.side == Right, dialog.left() > window.right()) << c.side;
        EXPECT_EQ(c.side == Left, dialog.right() < window.left()) << c.side;
        EXPECT_EQ(c.side == Below, dialog.top() > window.bottom()) << c.side;
        findDialog()->cancelButton()->click();
    }

    // Moved by the user, it comes back there while the program runs.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    const QPoint chosen(area.left() + 30, area.top() + 40);
    findDialog()->move(chosen);
    findDialog()->cancelButton()->click();
    // The frame moves as well, so a place worked out anew from it would not be the chosen one.
    mainWindow().move(area.left() + 50, area.top() + 5);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    EXPECT_EQ(findDialog()->pos(), chosen);
    findDialog()->cancelButton()->click();
    // Ends the application: the remembered place must not come back in the next run.
    stop();

    start();
    mainWindow().resize(171, 500); // room beside it
    QApplication::processEvents();
    // Find is enabled with a selected folder, so one is chosen before the command is sent.
    Folders().selectFolder(Root());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    EXPECT_NE(findDialog()->pos(), chosen);
    EXPECT_FALSE(findDialog()->frameGeometry().intersects(mainWindow().frameGeometry()));
}

TEST_F(FindTest, ASearchThatFindsNothingSaysSoInTheDialogAndBeeps) {
    open(walkTree());
    startIn("Bookmark");
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    FindDialog* dialog = findDialog();
    EXPECT_EQ(dialog->statusLabel()->text(), QString());
    QTest::keyClicks(dialog->textBox(), QStringLiteral("nowhere"));
    QTest::keyClick(dialog->textBox(), Qt::Key_Return);
    EXPECT_EQ(m_prompts.beeps, 1);
    EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("見つかりません"));
    EXPECT_TRUE(dialog->statusLabel()->isVisible());

    // A new text takes the last answer away; a hit says nothing.
    dialog->textBox()->setText(QStringLiteral("x-"));
    EXPECT_EQ(dialog->statusLabel()->text(), QString());
    // The dialog opened with the index at -1 and the miss left it there, so this search starts at
    // the root's first entry.
    dialog->findNextButton()->click();
    EXPECT_EQ(now(), (Shown{"Bookmark", 1}));
    EXPECT_EQ(dialog->statusLabel()->text(), QString());

    // The same text missed from the last folder, then found from the first.
    startIn("B1");
    dialog->textBox()->setText(QStringLiteral("x-r"));
    dialog->findNextButton()->click();
    EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("見つかりません"));
    startIn("Bookmark");
    dialog->findNextButton()->click();
    EXPECT_EQ(now(), (Shown{"Bookmark", 1}));
    EXPECT_EQ(dialog->statusLabel()->text(), QString());
    // One beep for each of the two misses; the hits in between add none.
    EXPECT_EQ(m_prompts.beeps, 2);
}

// Stands in for the dialog's maker and gives no dialog, without an exception.
FindDialog* noDialog(QWidget*, const std::string&) {
    return nullptr;
}

// The other way to fail: the maker throws, and the frame has to catch it.
FindDialog* outOfMemory(QWidget*, const std::string&) {
    throw std::bad_alloc();
}

TEST_F(FindTest, ADialogThatCannotBeShownLeavesFindClosed) {
    open(walkTree());
    using Maker = FindDialog* (*)(QWidget*, const std::string&);
    for (Maker maker : {&noDialog, &outOfMemory}) {
        seams().makeFindDialog = maker;
        // The command counts as handled even when no dialog comes up, and the frame must not
        // believe that one is open.
        EXPECT_TRUE(mainWindow().dispatch(CommandId::Find));
        EXPECT_FALSE(mainWindow().m_findDialogOpen);
        EXPECT_EQ(findDialog(), nullptr);
    }
    // With the seam cleared the real dialog is made again, which shows that the failures left
    // nothing behind that blocks Find.
    seams().makeFindDialog = nullptr;
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    EXPECT_TRUE(mainWindow().m_findDialogOpen);
    ASSERT_NE(findDialog(), nullptr);
    EXPECT_TRUE(findDialog()->isVisible());
}

// Adds a log folder of its own to the search tests and reads back the lines written there.
class FindLogTest : public FindTest {
protected:
    std::vector<std::string> lines() const { return debugLogLines(m_log); }

    // Writes a folder's address as the log does: the low 32 bits as eight upper-case hex digits.
    // With "0x" and the ending null that is 11 characters, so the 16 are enough.
    static std::string handle(Folder* folder) {
        char text[16];
        std::snprintf(
            text, sizeof text, "0x%08lX",
            static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(folder) & 0xFFFFFFFFu));
        return text;
    }

    TempDir m_log;
};

TEST_F(FindLogTest, EveryStepIsLoggedWithTheTextsAsArguments) {
    ::FolderShape tree;
    // One entry without a comment and one with: an empty comment is not searched and so leaves no
    // line in the log.
    tree.root = {{"Title1", "http://u1/"}, {"T2", "http://u2/", "c2"}};
    // "%d" in a title and in the searched text must appear in the log as it stands. Used as a
    // format, it would be replaced by a number or read an argument that is not there.
    tree.a = {{"50%d off", "http://h/"}, {"after", "http://h2/"}};
    open(tree);
    // Started after the file is open, so the log begins with the search itself and can be compared
    // in full.
    startDebugLog(m_log);

    startIn("Bookmark");
    expectHits("%d", false, true, {{"A", 0}});
    const std::string notFound = "<=FindStringFromBuffer(not found)()";
    const std::string found = "<=FindStringFromBuffer(発見)()";
    // Each searched folder has its own block. The root's five texts miss; in A the address is
    // still searched after the title has hit, and then the search stops, so the entry "after" does
    // not appear.
    const std::vector<std::string> expected = {
        "=>FindBrowserItem(\"%d\")",
        "  FindBrowserItem/フォルダ:\"Bookmark\"を検索(hFolder=" + handle(folderNamed("Bookmark")) +
            ")",
        "  FindBrowserItem/URLタイトル:\"Title1\"を検索",
        notFound,
        "  FindBrowserItem/URL:\"http://u1/\"を検索",
        notFound,
        "  FindBrowserItem/URLタイトル:\"T2\"を検索",
        notFound,
        "  FindBrowserItem/URL:\"http://u2/\"を検索",
        notFound,
        "  FindBrowserItem/URLコメント:\"c2\"を検索",
        notFound,
        "<=FindBrowserItem(not found)()",
        "=>FindBrowserItem(\"%d\")",
        "  FindBrowserItem/フォルダ:\"A\"を検索(hFolder=" + handle(folderNamed("A")) + ")",
        "  FindBrowserItem/URLタイトル:\"50%d off\"を検索",
        found,
        "  FindBrowserItem/URL:\"http://h/\"を検索",
        notFound,
        "<=FindBrowserItem(URL発見!!)()",
    };
    EXPECT_EQ(lines(), expected);
    // Checks the handle's form apart from handle(), which would otherwise confirm its own way of
    // writing it.
    for (const std::string& line : lines()) {
        if (line.find("hFolder=") != std::string::npos) {
            EXPECT_TRUE(std::regex_search(line, std::regex(R"(hFolder=0x[0-9A-F]{8}\)$)"))) << line;
        }
    }
    // Matching case, the same steps log the same lines.
    startIn("Bookmark");
    expectHits("%d", true, true, {{"A", 0}});
    std::vector<std::string> again = lines();
    // The log grows, so the first search's lines are still at its front; without them the rest
    // must equal the same list.
    again.erase(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(again, expected);

    // With the application's level at 0 nothing is written, though the log
    // itself is on.
    m_app->m_debugLevel = 0;
    const std::size_t before = lines().size();
    // The index is still at A 0, so this finds the next entry. Neither a hit nor a miss may add a
    // line.
    expectHits("after", false, true, {{"A", 1}});
    expectHits("nowhere", false, true, {kMiss});
    EXPECT_EQ(lines().size(), before);
}

} // namespace
