/*
 * Changes bookmarks and folders through the window's commands, its panes and one command class,
 * and checks that undo brings back the earlier document exactly and redo the changed one. SetUp()
 * calls open(), which makes a fresh window on a fresh file with an empty undo stack, and tests
 * that need other contents call it again. Results are compared as saved files, as dumps of the
 * tree, as the rows of the list and by the addresses of the objects. Two model testers watch the
 * tree and the list during the changes. The other tests cover the modified mark, the Edit menu,
 * the selection after an undo and the question before a folder is deleted.
 */
#include "AppFixture.h"

#include "browser/CurrentPage.h"
#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DocCommands.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "framework/Colors.h"
#include "framework/DropData.h"
#include "list/BookmarkListPane.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// In the root folder the list's rows are zero, one, the separator and two, numbered 0 to 3; the
// subfolders A and B are not rows. A holds a bookmark with a note and a nested folder, so removing
// it takes a whole branch along.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>A</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a1/\">a1</A>\n"
                          "<DD>%255#65535a1 note\n"
                          "<DT><H3 FOLDED>A1</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://deep/\">deep</A>\n"
                          "</DL><p>\n"
                          "</DL><p>\n"
                          "<DT><H3 FOLDED>B</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://b0/\">b0</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "<DD>%16711680#12632256first\n"
                          "<DT><A HREF=\"http://one/\">one</A>\n"
                          "<HR>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "</DL><p>\n";

// A browser that shows one page.
class PageBrowser : public pinbox::PageProvider {
public:
    // Answers at once and ignores the stop token, as there is nothing to wait for or break off.
    std::optional<pinbox::BrowserPage> currentPage(std::stop_token) override {
        return pinbox::BrowserPage{"http://page/", "A page"};
    }
};

class UndoTest : public AppFixture {
protected:
    void SetUp() override { open("undo.htm"); }
    // The No is queued for tests that end with unsaved changes, so that closing can drop them.
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    // A fresh window on a fresh copy of the file; the item models checked on
    // every change.
    void open(const std::string& name, const std::string& bytes = kFile) {
        // The testers are tied to the models of the old window, so they go before start() replaces
        // it.
        m_treeTester.reset();
        m_rowTester.reset();
        start();
        m_path = makeFile(name, bytes);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        // Made after the file is read, so the testers see the changes of the test and not the
        // loading. With Fatal, the first broken rule of a model ends the run at the change that
        // broke it.
        m_treeTester = std::make_unique<QAbstractItemModelTester>(
            Folders().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &listPane().rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // A() and B() search the tree on each call, so they find a folder again after an undo and give
    // null once it is deleted.
    Folder* A() { return child(Root(), "A"); }
    Folder* B() { return child(Root(), "B"); }
    FolderContents* nodeOf(Folder* item) { return tree().contentsOf(item); }
    // The tree view gives an empty rectangle for a folder under a collapsed parent, so the folder
    // must be showing for this point to hit it.
    QPoint folderPoint(Folder* item) {
        return Folders().visualRect(Folders().treeModel().indexOf(item)).center();
    }
    QAbstractItemView* view() { return listPane().activeItemView(); }
    // Most callers here drop the result and look at the undo stack or the document to see whether
    // the command did its work.
    bool run(Pane* pane, CommandId id) {
        mainWindow().setActiveView(pane);
        return mainWindow().dispatch(id);
    }
    void undo() { mainWindow().undoAction()->trigger(); }
    void redo() { mainWindow().redoAction()->trigger(); }

    // Saves the document, reads the file back into a model of its own, which
    // must be the document's, and gives the file's bytes.
    std::string saveAndReread(const std::string& name) {
        // Each state is saved under a name of its own, which leaves the opened file at m_path
        // untouched.
        std::string path = m_start / name;
        EXPECT_TRUE(static_cast<bool>(document().saveBookmarkFile(path)));
        FolderTree reread;
        // The reader fills a root it is given, so the second tree gets an empty one first.
        Folder* root = insertFolder(reread, strings::kRootFolder, FolderKind::Root, kTopLevel,
                                    currentThemeColors());
        EXPECT_TRUE(static_cast<bool>(readBookmarkFile(path, reread, root, currentThemeColors())));
        // The two trees share no objects, so they are compared by their dumps. This catches
        // something the writer drops or the reader takes in differently, which comparing two saved
        // files would miss.
        EXPECT_EQ(dumpTree(reread, root), dumpTree(tree(), Root()));
        return readFile(path);
    }
    // The list shows the entries of its folder, in the folder's order.
    void expectListFollowsItsFolder() {
        FolderContents* node = listPane().shownFolder();
        if (node == nullptr) {
            EXPECT_EQ(listPane().itemCount(), 0);
            return;
        }
        // Pointers are compared, not titles, so a row that shows a different entry with the same
        // title fails.
        std::vector<Entry*> entries(node->m_itemList.begin(), node->m_itemList.end());
        std::vector<Entry*> rows;
        for (int row = 0; row < listPane().itemCount(); ++row) {
            rows.push_back(listPane().itemData(row));
        }
        EXPECT_EQ(rows, entries);
        for (auto it = node->m_itemList.begin(); it != node->m_itemList.end(); ++it) {
            // An entry keeps its own position in the list as an iterator. Taking an entry out and
            // putting it back must renew that iterator, and a stale one would not show in the
            // titles or in the saved file.
            EXPECT_EQ((*it)->pos(), it);
        }
    }

    std::string m_path;
    // As members of the derived class the testers are destroyed before the members of AppFixture,
    // and so before a window that the fixture still holds.
    std::unique_ptr<QAbstractItemModelTester> m_treeTester;
    std::unique_ptr<QAbstractItemModelTester> m_rowTester;
};

// Each case must come out as a single command with the right menu text, alter the saved file, and
// then give the same bytes after each undo and each redo.
TEST_F(UndoTest, EveryChangeIsUndoneAndRedoneExactly) {
    struct Case {
        const char* name; // as the Edit menu shows it
        std::function<void()> change;
    };
    // Several cases share a name because different actions give the same menu text; the case
    // number in the trace tells them apart. The lambdas run after open(), so each looks up its
    // folders and rows in its own fresh window.
    const Case cases[] = {
        {"新しいﾌﾞｯｸﾏｰｸ",
         [&] {
             select({1});
             run(&listPane(), CommandId::NewBookmark);
         }},
        {"新しい区切り線", [&] { run(&listPane(), CommandId::NewSeparator); }},
        {"新しいｻﾌﾞﾌｫﾙﾀﾞ",
         [&] {
             Folders().selectFolder(A());
             run(&Folders(), CommandId::NewSubfolder);
         }},
        {"削除",
         [&] {
             // Two rows that don't touch, deleted in one go, have to make one command and not two.
             select({0, 2});
             run(&listPane(), CommandId::Delete);
         }},
        {"ﾌｫﾙﾀﾞの削除",
         [&] {
             Folders().selectFolder(A());
             run(&Folders(), CommandId::Delete);
         }},
        {"ﾌｫﾙﾀﾞ名の変更",
         [&] {
             // Setting the edit role on the model is how an in-place edit ends, so this renames
             // without opening an editor.
             Folders().model()->setData(Folders().treeModel().indexOf(B()), QStringLiteral("Bee"),
                                        Qt::EditRole);
         }},
        {"ﾀｲﾄﾙの変更",
         [&] {
             listPane().rowModel().setData(listPane().rowModel().index(1, 0), QStringLiteral("uno"),
                                           Qt::EditRole);
         }},
        {"文字色の設定",
         [&] {
             select({0});
             // The colour is queued before the command runs, because the question comes up during
             // the dispatch.
             m_prompts.colors = {QColor(1, 2, 3)};
             run(&listPane(), CommandId::TextColour);
         }},
        {"文字背景色の設定",
         [&] {
             select({3});
             m_prompts.colors = {QColor(200, 100, 50)};
             run(&listPane(), CommandId::BackColour);
         }},
        {"URLとｺﾒﾝﾄの更新",
         [&] {
             select({1});
             // Both boxes are filled before the one click, so address and comment change together
             // in a single command.
             detail().urlBox()->setText(QStringLiteral("http://uno/"));
             detail().commentBox()->setPlainText(QStringLiteral("line 1\nline 2"));
             detail().updateButton()->click();
         }},
        {"ﾌﾞｯｸﾏｰｸの移動",
         [&] {
             listPane().setDraggedRow(3);
             listPane().setDropRow(0);
             listPane().moveDraggedItem();
         }},
        {"ﾌﾞｯｸﾏｰｸの移動",
         [&] {
             // The payload names rows 0 and 2, the bookmark zero and the separator. Without a
             // modifier the drop moves them; the next case holds Control, and the same kind of
             // drop copies.
             std::unique_ptr<QMimeData> data = makeBookmarkDragData("0,2,");
             Folders().dropRows(*data, Qt::NoModifier, folderPoint(B()));
         }},
        {"ﾌﾞｯｸﾏｰｸのｺﾋﾟｰ",
         [&] {
             std::unique_ptr<QMimeData> data = makeBookmarkDragData("1,3,");
             Folders().dropRows(*data, Qt::ControlModifier, folderPoint(A()));
         }},
        {"ﾌｧｲﾙのﾄﾞﾛｯﾌﾟ",
         [&] {
             select({2});
             listPane().onLinksDropped(
                 {{"/home/u/a.txt", "[a.txt]", true}, {"http://link/", "link", false}});
         }},
        {"ﾌｧｲﾙのﾄﾞﾛｯﾌﾟ",
         [&] {
             Folders().selectFolder(B());
             Folders().onLinksDropped({{"/home/u/b.txt", "[b.txt]", true}});
         }},
        {"ﾌﾞﾗｳｻﾞのﾍﾟｰｼﾞの挿入",
         [&] {
             // The providers are replaced by the test's own, so the page doesn't depend on a
             // browser running on the machine.
             m_app->m_browserPages.clear();
             m_app->m_browserPages.add(std::make_shared<PageBrowser>());
             select({1});
             run(&listPane(), CommandId::InsertBrowserPage);
             // The page comes in after the command has returned, so the case waits for it;
             // otherwise the stack could still be empty when it is counted.
             EXPECT_TRUE(waitForBrowserPage());
         }},
        {"ﾌｫﾙﾀﾞの移動", [&] { Folders().moveBranch(B(), child(A(), "A1")); }},
        {"切り取り",
         [&] {
             select({0, 3});
             run(&listPane(), CommandId::Cut);
         }},
        {"切り取り",
         [&] {
             Folders().selectFolder(A());
             run(&Folders(), CommandId::Cut);
         }},
        {"貼り付け",
         [&] {
             // One command is expected for copy and paste together, so Copy must push nothing onto
             // the stack.
             select({0, 2});
             run(&listPane(), CommandId::Copy);
             select({1});
             run(&listPane(), CommandId::Paste);
         }},
        {"貼り付け",
         [&] {
             Folders().selectFolder(A());
             run(&Folders(), CommandId::Copy);
             Folders().selectFolder(B());
             run(&Folders(), CommandId::Paste);
         }},
        {"貼り付け",
         [&] {
             // Plain text from outside the program, two lines of it, still has to paste as one
             // change.
             QGuiApplication::clipboard()->setText(QStringLiteral("http://x/\nhttp://y/"));
             Folders().selectFolder(B());
             run(&Folders(), CommandId::Paste);
         }},
    };
    int file = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(file++);
        SCOPED_TRACE(name + " " + c.name);
        open(name + ".htm");
        // The baseline is a save of the untouched document and not kFile, so differences in how
        // the writer lays out a file don't count as changes.
        const std::string before = saveAndReread(name + "-before.htm");
        c.change();
        // An assertion that stops the test, because each undo() below takes back one command and
        // would fall short if the case had pushed two.
        ASSERT_EQ(document().undoStack().count(), 1);
        EXPECT_EQ(mainWindow().undoAction()->text(),
                  QStringLiteral("元に戻す(&U) ") + QString::fromUtf8(c.name));
        expectListFollowsItsFolder();
        const std::string after = saveAndReread(name + "-after.htm");
        // Without this a command that did nothing would pass all the checks that follow.
        EXPECT_NE(after, before);
        // The second round undoes a change that was made by redo and not by the first run, so it
        // finds a command that works once but keeps wrong positions or pointers for the next time.
        for (int round = 0; round < 2; ++round) {
            undo();
            expectListFollowsItsFolder();
            EXPECT_EQ(saveAndReread(name + "-undone.htm"), before);
            redo();
            expectListFollowsItsFolder();
            EXPECT_EQ(saveAndReread(name + "-redone.htm"), after);
        }
        // Ends on the undone state, so the command is thrown away while its change is not in the
        // document.
        undo();
        EXPECT_EQ(saveAndReread(name + "-last.htm"), before);
    }
}

TEST_F(UndoTest, TheStarFollowsTheSavedState) {
    EXPECT_EQ(caption(), QStringLiteral("undo.htm - Pinbox"));
    // One command is on the stack from here to the New below, and the star is checked as the undo
    // position moves between 0 and 1 around it.
    run(&listPane(), CommandId::NewBookmark);
    EXPECT_EQ(caption(), QStringLiteral("undo.htm* - Pinbox"));
    undo();
    EXPECT_EQ(caption(), QStringLiteral("undo.htm - Pinbox"));
    EXPECT_FALSE(document().isModified());
    redo();
    EXPECT_EQ(caption(), QStringLiteral("undo.htm* - Pinbox"));

    // Saved: the stack stays, and the saved state is the clean one.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_EQ(caption(), QStringLiteral("undo.htm - Pinbox"));
    EXPECT_TRUE(mainWindow().undoAction()->isEnabled());
    // The save made position 1 the clean one. Undo to 0 therefore shows the star, although that is
    // the state the file was opened in, and redo to 1 takes it away again.
    undo();
    EXPECT_EQ(caption(), QStringLiteral("undo.htm* - Pinbox"));
    redo();
    EXPECT_EQ(caption(), QStringLiteral("undo.htm - Pinbox"));
    // Save As keeps the stack too.
    m_prompts.fileNames = {QString::fromStdString(m_start / "other.htm")};
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSaveAs));
    EXPECT_EQ(document().undoStack().count(), 1);

    // New and Open forget every change.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileNew));
    EXPECT_EQ(document().undoStack().count(), 0);
    EXPECT_FALSE(mainWindow().undoAction()->isEnabled());
    // Gives the new document an unsaved change, so the Open that follows has something to ask
    // about; the queued No lets it go on without saving.
    run(&listPane(), CommandId::NewSeparator);
    EXPECT_TRUE(document().isModified());
    m_prompts.saveAnswers = {Prompts::Answer::No};
    ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    EXPECT_EQ(document().undoStack().count(), 0);
    EXPECT_FALSE(document().isModified());
}

TEST_F(UndoTest, TheEditMenuNamesTheChangeAndIsDisabledWithoutOne) {
    QStringList menus;
    for (QAction* menu : mainWindow().menuBar()->actions()) {
        menus << menu->text();
    }
    EXPECT_EQ(menus, (QStringList{QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("編集(&E)"),
                                  QStringLiteral("表示(&V)"), QStringLiteral("ﾍﾙﾌﾟ(&H)")}));
    // Taken by position, which the list of menu texts just above has confirmed: 0 is the file menu
    // and 1 is Edit.
    QMenu* edit = mainWindow().menuBar()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    // Items of other features follow the first eight.
    ASSERT_GE(edit->actions().size(), 8);
    // Compares the action objects themselves, so what is checked below on the window's undo and
    // redo actions holds for the menu items too.
    EXPECT_EQ(edit->actions().mid(0, 2),
              (QList<QAction*>{mainWindow().undoAction(), mainWindow().redoAction()}));
    EXPECT_TRUE(edit->actions().at(2)->isSeparator());
    QStringList clipboardItems;
    // Text and shortcut are joined into one string per item. Without an argument toString() gives
    // the portable form, so "Ctrl+X" doesn't vary with the system's language.
    for (QAction* action : edit->actions().mid(3, 3)) {
        clipboardItems << action->text() + u' ' + action->shortcut().toString();
    }
    EXPECT_EQ(clipboardItems, (QStringList{QStringLiteral("切り取り(&T) Ctrl+X"),
                                           QStringLiteral("コピー(&C) Ctrl+C"),
                                           QStringLiteral("貼り付け(&P) Ctrl+V")}));
    EXPECT_TRUE(edit->actions().at(6)->isSeparator());
    EXPECT_EQ(edit->actions().at(7)->text(), QStringLiteral("検索(&F)..."));
    EXPECT_TRUE(edit->actions().at(8)->isSeparator());
    // The link check's submenu is among the other features' items.
    QStringList rest;
    for (QAction* action : edit->actions().mid(9)) {
        rest << action->text();
    }
    // Just the presence of the submenu is asked, not its place, so other items may be added around
    // it.
    EXPECT_TRUE(rest.contains(QStringLiteral("ﾘﾝｸ(&K)"))) << rest.join(u',').toStdString();
    // The whole list of keys is compared, in order, so an extra shortcut fails as well as a
    // missing one.
    EXPECT_EQ(mainWindow().undoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    EXPECT_EQ(mainWindow().redoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

    struct State {
        QString undo;
        bool undoEnabled;
        QString redo;
        bool redoEnabled;
    };
    // Checks both actions together at each step, since an undo moves a name from one to the other:
    // after the first undo below, the subfolder's name leaves the undo text and appears in the
    // redo text.
    auto expect = [&](const State& state) {
        EXPECT_EQ(mainWindow().undoAction()->text(), state.undo);
        EXPECT_EQ(mainWindow().undoAction()->isEnabled(), state.undoEnabled);
        EXPECT_EQ(mainWindow().redoAction()->text(), state.redo);
        EXPECT_EQ(mainWindow().redoAction()->isEnabled(), state.redoEnabled);
    };
    // On an empty stack the texts stand without a name and both actions are disabled.
    expect({QStringLiteral("元に戻す(&U)"), false, QStringLiteral("やり直し(&R)"), false});
    run(&listPane(), CommandId::NewBookmark);
    Folders().selectFolder(B());
    run(&Folders(), CommandId::NewSubfolder);
    expect({QStringLiteral("元に戻す(&U) 新しいｻﾌﾞﾌｫﾙﾀﾞ"), true, QStringLiteral("やり直し(&R)"),
            false});
    undo();
    expect({QStringLiteral("元に戻す(&U) 新しいﾌﾞｯｸﾏｰｸ"), true,
            QStringLiteral("やり直し(&R) 新しいｻﾌﾞﾌｫﾙﾀﾞ"), true});
    undo();
    expect({QStringLiteral("元に戻す(&U)"), false, QStringLiteral("やり直し(&R) 新しいﾌﾞｯｸﾏｰｸ"),
            true});

    // The keys reach the stack from any pane.
    mainWindow().activateWindow();
    Folders().setFocus();
    // Both changes are undone here, so the position is 0. Ctrl+Y takes it to 1, Ctrl+Shift+Z to 2
    // and Ctrl+Z back to 1, with the keys sent to the folder pane once and to the list twice.
    QTest::keyClick(&Folders(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document().undoStack().index(), 1);
    QTest::keyClick(listPane().activeItemView(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(document().undoStack().index(), 2);
    QTest::keyClick(listPane().activeItemView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document().undoStack().index(), 1);
}

TEST_F(UndoTest, UndoSelectsAndShowsWhatItRestored) {
    // Rows: in their folder, selected again, the first one shown.
    Folders().selectFolder(B());
    // Going through B first makes the choice of the root a real change of selection.
    Folders().selectFolder(Root());
    select({1, 3});
    run(&listPane(), CommandId::Delete);
    // Another folder is shown before the undo, so the undo itself has to bring back the root
    // folder, its list and the selected rows.
    Folders().selectFolder(A());
    undo();
    EXPECT_EQ(Folders().selectedFolder(), Root());
    EXPECT_EQ(listPane().shownFolder(), nodeOf(Root()));
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"zero", "one", "===============", "two"}));
    // Of the two restored rows, 1 and 3, the detail pane shows the first.
    EXPECT_EQ(detail().shownEntry(), listPane().itemData(1));

    // A folder: selected again, with its entries and record shown.
    Folder* a1 = child(A(), "A1");
    // Kept before the delete, as the folder can't be looked up while it is gone. The checks after
    // the undo then show that the same folder and node came back, not copies.
    FolderContents* node = nodeOf(a1);
    Folders().selectFolder(a1);
    run(&Folders(), CommandId::Delete);
    // After the delete some other folder has to be selected, and the list must have let go of the
    // deleted folder's node.
    EXPECT_NE(Folders().selectedFolder(), nullptr);
    EXPECT_NE(listPane().shownFolder(), node);
    undo();
    EXPECT_EQ(Folders().selectedFolder(), a1);
    EXPECT_EQ(listPane().shownFolder(), node);
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"deep"}));
    // For a folder the detail pane shows the node's own record, while the list shows its entries.
    EXPECT_EQ(detail().shownEntry(), node->m_record);
}

TEST_F(UndoTest, DeletingAFolderAsksFirstAndNamesIt) {
    Folders().selectFolder(B());
    // One refusal is queued. The folder must then stay, with nothing on the stack and the document
    // unmodified.
    m_prompts.confirmations = {false};
    run(&Folders(), CommandId::Delete);
    EXPECT_EQ(m_prompts.confirmationsAsked,
              (std::vector<QString>{QStringLiteral("ﾌｫﾙﾀﾞ「B」とその中身をすべて削除しますか?")}));
    EXPECT_NE(B(), nullptr);
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(document().undoStack().count(), 0);
    // The Delete key asks the same.
    QTest::keyClick(&Folders(), Qt::Key_Delete);
    // The count covers both questions. The refusal was meant for the first, so this one counts on
    // a yes from the prompts.
    EXPECT_EQ(m_prompts.confirmationsAsked.size(), 2u);
    EXPECT_EQ(B(), nullptr);
}

// Ownership moves between the tree and the command: the same folder, node and
// entries come back, however often, and the sanitizer build sees every one
// of them freed once.
TEST_F(UndoTest, ALargeFolderDeletedUndoneAndRedone) {
    std::string bytes = "<DL><p>\n<DT><H3 FOLDED>Big</H3>\n<DL><p>\n";
    // The numbers in each comment line differ from entry to entry, so entries that come back
    // swapped or with another's values change the dump. Entry 3, for example, gets "%3#21c".
    for (int i = 0; i < 10000; ++i) {
        bytes += "<DT><A HREF=\"http://e" + std::to_string(i) + "/\">e" + std::to_string(i) +
                 "</A>\n<DD>%" + std::to_string(i) + "#" + std::to_string(i * 7) + "c\n";
    }
    bytes += "</DL><p>\n<DT><A HREF=\"http://after/\">after</A>\n</DL><p>\n";
    open("big.htm", bytes);
    const std::string dump = dumpTree(tree(), Root());
    Folder* big = child(Root(), "Big");
    ASSERT_NE(big, nullptr) << dump.substr(0, 300);
    FolderContents* node = nodeOf(big);
    Entry* first = node->m_itemList.front();
    // Shows all the entries in the list, so the delete has to clear a list that is displaying the
    // folder it removes.
    Folders().selectFolder(big);
    ASSERT_EQ(listPane().itemCount(), 10000);
    run(&Folders(), CommandId::Delete);
    EXPECT_EQ(child(Root(), "Big"), nullptr);
    EXPECT_NE(listPane().shownFolder(), node);
    // The rounds begin and end with the folder deleted, which is why each one undoes first.
    for (int round = 0; round < 2; ++round) {
        undo();
        EXPECT_EQ(child(Root(), "Big"), big);
        EXPECT_EQ(nodeOf(big), node);
        EXPECT_EQ(node->m_itemList.front(), first);
        EXPECT_EQ(listPane().itemCount(), 10000);
        EXPECT_EQ(dumpTree(tree(), Root()), dump);
        redo();
        EXPECT_EQ(child(Root(), "Big"), nullptr);
    }
    // The last redo left the folder deleted, so not even its last entry may be in the file.
    EXPECT_EQ(saveAndReread("big-saved.htm").find("e9999"), std::string::npos);
    // Dropping the command (Open) frees what it held.
    ASSERT_EQ(m_app->openDocumentFile(makeFile("small.htm", kFile)),
              DocumentApp::OpenResult::Opened);
    EXPECT_EQ(document().undoStack().count(), 0);
}

// Rows that do not stand together leave and come back each in its old place,
// in the list as in the file, also while a search shows them, and whether
// they are a few runs or many; the change is redone exactly.
TEST_F(UndoTest, ScatteredRowsComeBackInTheirExactOrder) {
    using Titles = std::vector<std::string>;
    constexpr int kItems = 40;
    std::string bytes = "<DL><p>\n<DT><H3 FOLDED>T</H3>\n<DL><p>\n"
                        "<DT><A HREF=\"http://t0/\">t0</A>\n</DL><p>\n";
    for (int i = 0; i < kItems; ++i) {
        bytes += "<DT><A HREF=\"http://i" + std::to_string(i) + "/\">item" + std::to_string(i) +
                 "</A>\n";
    }
    bytes += "</DL><p>\n";
    // Reads the folder itself and not the list pane, so it also serves for the target folder T and
    // during a search.
    auto titles = [](const FolderContents* node) {
        Titles result;
        for (const Entry* entry : node->m_itemList) {
            result.push_back(entry->title());
        }
        return result;
    };
    auto item = [](int index) { return "item" + std::to_string(index); };
    // The index counts in the root folder as it stands at the call, so it means "item" plus that
    // number just as long as nothing has been removed.
    auto entry = [this](int index) {
        return *std::next(nodeOf(Root())->m_itemList.begin(), index);
    };
    // stepping(1, 2) gives 1, 3, 5 up to 39, and stepping(0, 3) gives 0, 3, 6 up to 39.
    auto stepping = [](int first, int step) {
        std::vector<int> rows;
        for (int row = first; row < kItems; row += step) {
            rows.push_back(row);
        }
        return rows;
    };
    // Selects the rows, the last one given current.
    auto select = [this](const std::vector<int>& rows) {
        // The rows are gathered first and handed over in one call, so the panes see one change of
        // selection and not one per row.
        QItemSelection selection;
        for (int row : rows) {
            selection.select(listPane().rowModel().index(row, 0),
                             listPane().rowModel().index(row, 0));
        }
        QItemSelectionModel& model = *view()->selectionModel();
        model.select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection just made. The rows must
        // not be empty, as the last one is used.
        model.setCurrentIndex(listPane().rowModel().index(rows.back(), 0),
                              QItemSelectionModel::NoUpdate);
    };
    // Returns a function and does nothing yet. The table of cases is built once, but each case
    // runs later in the window that open() makes for it, so the rows are kept by value.
    auto command = [this, select](std::vector<int> rows, CommandId id) {
        return [this, select, rows, id] {
            select(rows);
            run(&listPane(), id);
        };
    };
    auto drop = [this, select](std::vector<int> rows) {
        return [this, select, rows] {
            select(rows);
            std::string payload;
            for (int row : rows) {
                payload += std::to_string(row) + ",";
            }
            std::unique_ptr<QMimeData> data = makeBookmarkDragData(payload);
            // T's row has to be laid out before folderPoint() can give a point on it.
            Folders().expandAll();
            ASSERT_TRUE(Folders().dropRows(*data, Qt::NoModifier, folderPoint(child(Root(), "T"))));
        };
    };
    // The command itself, given the entries in the order of `indices`.
    auto remove = [this, &entry](std::vector<int> indices, bool move) {
        return [this, &entry, indices, move] {
            // All entries are looked up before the command runs, since removing one would shift
            // the indices of those behind it. They keep the order given, which the list pane's own
            // commands would not let the test choose.
            std::vector<Entry*> entries;
            for (int index : indices) {
                entries.push_back(entry(index));
            }
            document().execute(
                new RemoveEntriesCommand(document(), QStringLiteral("x"), nodeOf(Root()), entries,
                                         move ? nodeOf(child(Root(), "T")) : nullptr));
        };
    };
    std::vector<int> everyThirdBackwards = stepping(0, 3);
    std::reverse(everyThirdBackwards.begin(), everyThirdBackwards.end());
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> gone;  // the items that leave the folder
        std::vector<int> moved; // the items that come to the target, in their order there
        int current;            // the item current after the change, or -1: not asked
    };
    // The expected current row follows from the last row selected: deleting 0, 2, up to 38 leaves
    // 38 current, it goes, and 37 before it takes over. For {0, 2, 7} it is 6.
    const Case cases[] = {
        {"every other row deleted",
         command(stepping(0, 2), CommandId::Delete),
         stepping(0, 2),
         {},
         37},
        {"every other row cut", command(stepping(1, 2), CommandId::Cut), stepping(1, 2), {}, 38},
        {"a few rows deleted", command({2, 3, 7, 39}, CommandId::Delete), {2, 3, 7, 39}, {}, 38},
        {"rows given out of order deleted", remove({7, 2, 3, 0}, false), {0, 2, 3, 7}, {}, -1},
        {"every third row dragged onto a folder", drop(stepping(0, 3)), stepping(0, 3),
         stepping(0, 3), 38},
        {"a few rows dragged onto a folder", drop({0, 2, 7}), {0, 2, 7}, {0, 2, 7}, 6},
        {"rows given out of order moved", remove({7, 2, 0}, true), {0, 2, 7}, {7, 2, 0}, -1},
        {"many rows given backwards moved", remove(everyThirdBackwards, true), stepping(0, 3),
         everyThirdBackwards, -1},
    };
    // Counts on through both loops, so the searching and the plain run of a case use different
    // files.
    int file = 0;
    for (bool search : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (search ? " while searching" : ""));
            open("scattered" + std::to_string(file++) + ".htm", bytes);
            Folders().selectFolder(Root());
            if (search) {
                // All forty titles contain "item", so the results have the same row numbers as the
                // folder and the cases can use their indices unchanged.
                listPane().searchField()->setText(QStringLiteral("item"));
                ASSERT_TRUE(listPane().isSearching());
            }
            Titles left;
            // Works out the expected titles from the indices alone, without asking the program.
            for (int i = 0; i < kItems; ++i) {
                if (std::find(c.gone.begin(), c.gone.end(), i) == c.gone.end()) {
                    left.push_back(item(i));
                }
            }
            Titles target{"t0"};
            // Moved entries come after t0 in the order given to the command and not in row order:
            // {7, 2, 0} gives t0, item7, item2, item0.
            for (int i : c.moved) {
                target.push_back(item(i));
            }
            FolderContents* root = nodeOf(Root());
            // Taken before the change, to show that an undo puts back the very same objects in the
            // same order.
            const std::vector<Entry*> before(root->m_itemList.begin(), root->m_itemList.end());
            const Titles rowsBefore = listTitles();
            const std::string dump = dumpTree(tree(), Root());
            c.change();
            ASSERT_EQ(document().undoStack().count(), 1);
            const std::string changed = dumpTree(tree(), Root());
            // A current row that went passes to the one before it.
            if (c.current >= 0) {
                Entry* current =
                    listPane().itemData(view()->selectionModel()->currentIndex().row());
                ASSERT_NE(current, nullptr);
                EXPECT_EQ(current->title(), item(c.current));
            }
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(titles(root), left);
                EXPECT_EQ(titles(nodeOf(child(Root(), "T"))), target);
                // The search goes on until a change is shown in its folder.
                if (listPane().isSearching()) {
                    // While the search is still on, its results must have lost the removed rows
                    // too. This branch is for the first round, as the undo below ends the search.
                    EXPECT_EQ(listTitles(), left);
                } else {
                    expectListFollowsItsFolder();
                }
                undo();
                // The same entries, each in its old place.
                EXPECT_EQ(std::vector<Entry*>(root->m_itemList.begin(), root->m_itemList.end()),
                          before);
                EXPECT_EQ(dumpTree(tree(), Root()), dump);
                // Undo shows what it restored in its folder, which ends the search; the redo and
                // the second round then work on the plain list.
                EXPECT_FALSE(listPane().isSearching());
                EXPECT_EQ(listTitles(), rowsBefore);
                expectListFollowsItsFolder();
                // What came back is what is selected.
                Titles selected;
                for (int row : selectedRows()) {
                    selected.push_back(listPane().itemData(row)->title());
                }
                Titles gone;
                for (int i : c.gone) {
                    gone.push_back(item(i));
                }
                // Both lists are sorted as text, so item10 comes before item2 in each. Which rows
                // are selected matters here, not their order.
                std::sort(gone.begin(), gone.end());
                std::sort(selected.begin(), selected.end());
                EXPECT_EQ(selected, gone);
                redo();
                // Compared with the dump taken right after the first run, so this covers the order
                // in T as well as the rows that left.
                EXPECT_EQ(dumpTree(tree(), Root()), changed);
            }
        }
    }
}

} // namespace
