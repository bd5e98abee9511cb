/*
 * Sorts a bookmark file opened in the running application and compares the order in the folder
 * tree's data, in the list pane, in a saved and reread copy, and after undo and redo. A second
 * test reads the sort submenu of the folder context menu and checks that the choice to include
 * subfolders outlives a restart. Each test starts from the same freshly opened file, with model
 * testers attached to the tree model and the row model, so a sort that breaks the rules of Qt's
 * item models ends the run.
 */
#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Colors.h"
#include "list/BookmarkListPane.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "qtmodel/FolderTreeModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using pinbox::test::AppFixture;
using Titles = std::vector<std::string>;

// Titles with numbers, letters of both cases, separators between runs, and
// subfolders out of order, one of them between entries.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>Sub</H3>\n<DL><p>\n"
                          "<DT><H3 FOLDED>zeta</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://y/\">y</A>\n"
                          "<DT><H3 FOLDED>Alpha</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://x/\">x</A>\n"
                          "</DL><p>\n"
                          "<DT><H3 FOLDED>Beta</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://c/\">item 10</A>\n"
                          "<DT><A HREF=\"http://a/\">item 9</A>\n"
                          "<DT><A HREF=\"http://b/\">Banana</A>\n"
                          "<HR>\n"
                          "<DT><A HREF=\"http://e/2\">delta</A>\n"
                          "<DT><A HREF=\"http://e/10\">Charlie</A>\n"
                          "<HR>\n"
                          "<DT><A HREF=\"http://d/\">apple</A>\n"
                          "</DL><p>\n";

class SortTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        std::string path = makeFile("sort.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
        // Attached only after the file is open, so the testers watch the changes the tests make.
        // Fatal stops the program at the first broken rule instead of logging it.
        m_treeTester = std::make_unique<QAbstractItemModelTester>(
            Folders().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &listPane().rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // The answer No is queued only when the document is left modified. The null check comes first,
    // so document() is not asked without an application.
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    Titles names(Folder* parent) {
        Titles names;
        for (Folder* item = tree().firstChild(parent); item != nullptr;
             item = tree().nextSibling(item)) {
            names.push_back(tree().nameOf(item));
        }
        return names;
    }
    // Looked up by name at each call because sorting moves it: "Sub" is the first subfolder of the
    // root in the file and the second after a sort. Null if there is none.
    Folder* sub() {
        for (Folder* item = tree().firstChild(Root()); item != nullptr;
             item = tree().nextSibling(item)) {
            if (tree().nameOf(item) == "Sub") {
                return item;
            }
        }
        return nullptr;
    }
    // Reads the folder's own data, whereas Shown() reads the rows of the list pane; comparing both
    // with one expected order shows that the pane followed the sort. Subfolders are not part of
    // m_itemList.
    Titles entryTitles(Folder* item) {
        Titles titles;
        for (const Entry* entry : tree().contentsOf(item)->m_itemList) {
            titles.push_back(entry->isSeparator() ? "-" : entry->title().str());
        }
        return titles;
    }
    Titles Shown() {
        Titles titles;
        for (int row = 0; row < listPane().itemCount(); ++row) {
            Entry* entry = listPane().itemData(row);
            titles.push_back(entry->isSeparator() ? "-" : entry->title().str());
        }
        return titles;
    }
    // The folder pane is made the active view first, so the command is dispatched with it as the
    // target.
    bool run(CommandId id) {
        mainWindow().setActiveView(&Folders());
        return mainWindow().dispatch(id);
    }

    std::unique_ptr<QAbstractItemModelTester> m_treeTester;
    std::unique_ptr<QAbstractItemModelTester> m_rowTester;
};

const Titles kOriginal{"item 10", "item 9", "Banana", "-", "delta", "Charlie", "-", "apple"};

TEST_F(SortTest, EachRunBetweenSeparatorsIsSortedOnItsOwnAndUndoPutsItBack) {
    struct Case {
        const char* name;
        CommandId command;
        bool subfolders;
        Titles root;
        Titles sub;
        Titles subfolderNames;
    };
    // Worked by address: a, b, c give "item 9", "Banana", "item 10". In the second run e/2 stays
    // ahead of e/10, so "delta" precedes "Charlie"; compared character by character, e/10 would
    // come first. The separators keep their places, and "apple", alone in its run, cannot move.
    const Case cases[] = {
        {"by name, numbers as numbers",
         CommandId::SortByName,
         false,
         {"Banana", "item 9", "item 10", "-", "Charlie", "delta", "-", "apple"},
         {"y", "x"},
         {"zeta", "Alpha"}},
        {"by address",
         CommandId::SortByAddress,
         false,
         {"item 9", "Banana", "item 10", "-", "delta", "Charlie", "-", "apple"},
         {"y", "x"},
         {"zeta", "Alpha"}},
        {"by name with the subfolders",
         CommandId::SortByName,
         true,
         {"Banana", "item 9", "item 10", "-", "Charlie", "delta", "-", "apple"},
         {"x", "y"},
         {"Alpha", "zeta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders().selectFolder(Root());
        // The command toggles, so it is sent only when the state differs from the one the case
        // wants. The pane keeps the state from one case to the next.
        if (Folders().sortSubfolders() != c.subfolders) {
            ASSERT_TRUE(run(CommandId::SortSubfolders));
        }
        ASSERT_TRUE(run(c.command));
        EXPECT_EQ(entryTitles(Root()), c.root);
        // The list follows, and so does the tree: subfolders by name.
        EXPECT_EQ(Shown(), c.root);
        EXPECT_EQ(names(Root()), (Titles{"Beta", "Sub"}));
        // The root's own subfolders are reordered in every case; the option decides only whether
        // the sort goes on into "Sub", whose entries and subfolders otherwise stay in file order.
        EXPECT_EQ(entryTitles(sub()), c.sub);
        EXPECT_EQ(names(sub()), c.subfolderNames);
        EXPECT_TRUE(document().isModified());
        EXPECT_EQ(document().undoStack().undoText(), QStringLiteral("並べ替え"));

        // A save keeps the order.
        std::string path = m_start / "sorted.htm";
        ASSERT_TRUE(static_cast<bool>(document().saveBookmarkFile(path)));
        // Read into a separate tree with a root of its own, so the order seen comes from the saved
        // bytes and not from the open document.
        FolderTree reread;
        Folder* root = insertFolder(reread, strings::kRootFolder, FolderKind::Root, kTopLevel,
                                    currentThemeColors());
        ASSERT_TRUE(static_cast<bool>(readBookmarkFile(path, reread, root, currentThemeColors())));
        Titles saved;
        for (const Entry* entry : reread.contentsOf(root)->m_itemList) {
            saved.push_back(entry->isSeparator() ? "-" : entry->title().str());
        }
        EXPECT_EQ(saved, c.root);
        // The subfolders keep their places among the entries: the first
        // before them all, the second after the first entry.
        std::string bytes = pinbox::test::readFile(path);
        const std::string& first = c.subfolderNames[0];
        const std::string& second = c.subfolderNames[1];
        // Searching for ">x<" finds the title between its tags and not the x in the address. In
        // the first case the order is zeta, y, Alpha, x; in the last it is Alpha, x, zeta, y.
        std::vector<std::size_t> places{
            bytes.find(">" + first + "<"), bytes.find(">" + c.sub[0] + "<"),
            bytes.find(">" + second + "<"), bytes.find(">" + c.sub[1] + "<")};
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
        // npos is the largest value, so a missing last title would still pass as sorted; this
        // count catches it.
        EXPECT_EQ(std::count(places.begin(), places.end(), std::string::npos), 0);

        // One undo brings every order back; a redo sorts again.
        mainWindow().undoAction()->trigger();
        EXPECT_EQ(entryTitles(Root()), kOriginal);
        EXPECT_EQ(names(Root()), (Titles{"Sub", "Beta"}));
        EXPECT_EQ(entryTitles(sub()), (Titles{"y", "x"}));
        EXPECT_EQ(names(sub()), (Titles{"zeta", "Alpha"}));
        mainWindow().redoAction()->trigger();
        EXPECT_EQ(entryTitles(Root()), c.root);
        EXPECT_EQ(entryTitles(sub()), c.sub);
        // Undone once more, so the next case starts from the order of the file.
        mainWindow().undoAction()->trigger();
        EXPECT_EQ(Shown(), kOriginal);
        // Every entry still knows its place.
        for (auto it = tree().contentsOf(Root())->m_itemList.begin();
             it != tree().contentsOf(Root())->m_itemList.end(); ++it) {
            // An entry holds an iterator to itself in the list. By now the list has been reordered
            // four times, by sort, undo, redo and undo, and each iterator must still point at its
            // own entry.
            EXPECT_EQ((*it)->pos(), it);
        }
    }
}

TEST_F(SortTest, TheFolderMenuOffersTheSortAndKeepsTheSubfolderChoice) {
    mainWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow()));
    QStringList items;
    // Starts as true, so the test fails if the subfolder item is never found.
    bool checked = true;
    // Queued before the menu is opened, to run while it is up: the lambda reads the popup and then
    // closes it. A failed ASSERT_NE in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (QMenu* sort = action->menu()) {
                // The submenu is not opened here, so its items are brought up to date by hand
                // before the check mark is read.
                mainWindow().updateMenu(sort);
                for (QAction* item : sort->actions()) {
                    items.push_back(item->isSeparator() ? QStringLiteral("-") : item->text());
                    if (CommandActions::commandOf(item) == CommandId::SortSubfolders) {
                        checked = item->isChecked();
                    }
                }
                // Put in front once the items are collected, so the submenu's title heads the
                // expected list.
                items.prepend(action->text());
            }
        }
        menu->close();
    });
    // The middle of the root's row, so that the menu is asked for on that folder.
    QPoint point = Folders().visualRect(Folders().treeModel().indexOf(Root())).center();
    Folders().showContextMenu(point);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("並べ替え(&S)"), QStringLiteral("名前順(&N)"),
                           QStringLiteral("ｱﾄﾞﾚｽ順(&A)"), "-", QStringLiteral("ｻﾌﾞﾌｫﾙﾀﾞも(&I)")}));
    EXPECT_FALSE(checked);

    ASSERT_TRUE(run(CommandId::SortSubfolders));
    EXPECT_EQ(mainWindow().commandAction(CommandId::SortSubfolders)->isChecked(), 1);
    // After the restart the choice can come only from what the first run kept.
    stop();
    start();
    EXPECT_TRUE(Folders().sortSubfolders());
}

} // namespace
