/*
 * Drives the commands of the list and folder panes through the main window: new entries and
 * folders, deletion, renaming, colours, opening and the two context menus. The fixture opens a
 * small file, and its prompts object supplies the answers to dialogs and records what was asked.
 * Opened addresses go to a recording function instead of the desktop. Results are read from the
 * list, the folder's own entry list and often the saved file, because a sorted view can differ
 * from the order that is stored. The pane made active before a command decides what that command
 * acts on.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Shell.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QTreeView>
#include <optional>
#include <regex>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// The root shows rows 0 to 3: zero, one, two and three. Folder A holds one bookmark and B is
// empty; the tests count on both, and on the absence of separators.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>A</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a1/\">a1</A>\n"
                          "</DL><p>\n"
                          "<DT><H3 FOLDED>B</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "<DT><A HREF=\"http://one/\">one</A>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "<DT><A HREF=\"http://three/\">three</A>\n"
                          "</DL><p>\n";

class CommandsTest : public AppFixture {
protected:
    // The path is kept so that a test can read the file again after FileSave. The recording
    // function is set after the file is open, and it captures this, so it must not outlive the
    // fixture.
    void SetUp() override {
        start();
        m_path = makeFile("cmd.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        seams().openUrl = [this](const QUrl& url) { m_opened.push_back(url.toString()); };
    }
    void TearDown() override {
        // Reset first, because the function stored there refers to this fixture's m_opened.
        seams().openUrl = nullptr;
        if (m_app != nullptr && m_app->document()->isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    QAbstractItemView* view() { return listPane().activeItemView(); }

    // Gives the order stored in the folder, which is the order that is saved. listTitles() gives
    // the order on screen, and after a sort the two differ.
    std::vector<std::string> folderTitles(FolderContents* node) {
        std::vector<std::string> titles;
        for (Entry* item : node->m_itemList) {
            titles.push_back(item->title());
        }
        return titles;
    }
    // Runs a command from the pane as a context menu would.
    bool run(Pane* pane, CommandId id) {
        mainWindow().setActiveView(pane);
        return mainWindow().dispatch(id);
    }
    // Looks at the root's direct children only and returns null when none has the name, which is
    // how the tests see that a folder has been deleted.
    Folder* folder(const char* name) {
        for (Folder* item = tree().firstChild(Root()); item != nullptr;
             item = tree().nextSibling(item)) {
            if (tree().nameOf(item) == name) {
                return item;
            }
        }
        return nullptr;
    }

    std::string m_path;
    std::vector<QString> m_opened;
};

TEST_F(CommandsTest, NewEntriesGoBeforeTheFirstSelectedRowOrAtTheEnd) {
    // The expected rows and the expected folder order are kept apart for the sorted case, where
    // they differ.
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool sortFirst;
        std::vector<std::string> rows;
        std::vector<std::string> folder;
    };
    const std::string n = "新しいﾌﾞｯｸﾏｰｸ";
    const std::string s = "===============";
    // The new bookmark is selected, so the separator goes just above it.
    const Case cases[] = {
        {"nothing selected: appended",
         {},
         false,
         {"zero", "one", "two", "three", s, n},
         {"zero", "one", "two", "three", s, n}},
        {"row 2 selected: above it",
         {2, 3},
         false,
         {"zero", "one", s, n, "two", "three"},
         {"zero", "one", s, n, "two", "three"}},
        {"after a sort: before the selected row's entry",
         {0},
         true,
         {s, n, "zero", "two", "three", "one"},
         {s, n, "zero", "one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going to A first makes the return to the root a real change of folder, so the list is
        // filled anew for each case.
        Folders().selectFolder(tree().firstChild(Root()));
        Folders().selectFolder(Root());
        // Takes back the modified mark that the case before left, so that the asterisk in the
        // caption further down is due to this case's commands.
        m_app->document()->updateTitle(false);
        if (c.sortFirst) {
            // A click on the header turns the direction round, so starting from ascending makes
            // the click sort descending whatever was set before.
            listPane().setSortDescending(false);
            listPane().onHeaderClicked(0); // descending: zero two three one
        }
        view()->selectionModel()->clearSelection();
        // The rows are added one at a time to an emptied selection. With 2 and 3 selected, the new
        // entries must go above 2, the first of them.
        for (int row : c.selected) {
            view()->selectionModel()->select(view()->model()->index(row, 0),
                                             QItemSelectionModel::Select);
        }
        ASSERT_TRUE(run(&listPane(), CommandId::NewBookmark));
        // The order of the two commands matters: the bookmark just made is selected, so the
        // separator lands directly above it. With row 2 selected this gives zero, one, separator,
        // bookmark, two, three.
        ASSERT_TRUE(run(&listPane(), CommandId::NewSeparator));
        EXPECT_EQ(listTitles(), c.rows);
        EXPECT_EQ(folderTitles(listPane().shownFolder()), c.folder);
        EXPECT_EQ(caption(), QStringLiteral("cmd.htm* - Pinbox"));
        // Every entry keeps an iterator to its own place in the folder's list. Insertions must
        // leave it pointing at the entry itself, in the new entries as in the old ones.
        for (Entry* item : listPane().shownFolder()->m_itemList) {
            EXPECT_EQ(*item->pos(), item);
        }
        // Undo for the next case: delete the two new rows.
        view()->selectionModel()->clearSelection();
        // The new rows sit in different places from case to case, so they are found by title or as
        // separators. The file has neither, so its own four bookmarks stay.
        for (int row = 0; row < listPane().itemCount(); ++row) {
            if (listPane().itemData(row)->title() == n || listPane().itemData(row)->isSeparator()) {
                view()->selectionModel()->select(view()->model()->index(row, 0),
                                                 QItemSelectionModel::Select);
            }
        }
        listPane().onDelete();
    }
}

TEST_F(CommandsTest, DeleteUnlinksEverySelectedRowOnceConfirmedAndTheDetailPaneLetsItGo) {
    mainWindow().setActiveView(&listPane());
    EXPECT_FALSE(mainWindow().commandAction(CommandId::Delete)->isEnabled());
    select({1, 3});
    // With several rows selected the detail pane shows one entry, here that of row 3. It is among
    // those deleted below, so the pane must let go of it.
    ASSERT_EQ(detail().shownEntry()->title(), "three");
    EXPECT_TRUE(mainWindow().commandAction(CommandId::Delete)->isEnabled());

    // No: nothing goes.
    m_prompts.confirmations = {false};
    // The command counts as handled even when the user declines, so dispatch() is true although
    // nothing was deleted.
    ASSERT_TRUE(run(&listPane(), CommandId::Delete));
    EXPECT_EQ(m_prompts.confirmationsAsked,
              (std::vector<QString>{QStringLiteral("選択した2個の項目を削除しますか?")}));
    EXPECT_EQ(listPane().itemCount(), 4);
    EXPECT_FALSE(m_app->document()->isModified());

    // No answer is queued this time and the deletion goes through; tests that queue nothing rely
    // on that.
    ASSERT_TRUE(run(&listPane(), CommandId::Delete));
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"zero", "two"}));
    EXPECT_EQ(folderTitles(listPane().shownFolder()), (std::vector<std::string>{"zero", "two"}));
    EXPECT_EQ(caption(), QStringLiteral("cmd.htm* - Pinbox"));
    // An edit of a deleted entry would reach no file: the pane shows nothing.
    EXPECT_EQ(detail().shownEntry(), nullptr);
    EXPECT_FALSE(detail().updateButton()->isEnabled());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    // The file is read back to show that the entries have left the folder that is written and not
    // just the list on screen.
    const std::string saved = readFile(m_path);
    EXPECT_EQ(saved.find("three"), std::string::npos);
    EXPECT_NE(saved.find("two"), std::string::npos);

    // The Delete key does the same.
    select({0});
    // The key goes to the view itself, not through dispatch(), so this also covers the shortcut.
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"two"}));
}

// Titles are set through the model's setData() with the edit role, the call an in-place editor
// ends with, so no editor widget has to be opened.
TEST_F(CommandsTest, TitlesEditedInPlace) {
    EntryRowModel& rows = listPane().rowModel();
    ASSERT_TRUE(rows.setData(rows.index(1, 0), QStringLiteral("renamed"), Qt::EditRole));
    EXPECT_EQ(listPane().itemData(1)->title(), "renamed");
    EXPECT_EQ(rows.index(1, 0).data().toString(), QStringLiteral("renamed"));
    EXPECT_EQ(caption(), QStringLiteral("cmd.htm* - Pinbox"));
    // An empty title is accepted and stored; it does not restore the old one. The saved line
    // checked below therefore has nothing between its tags.
    ASSERT_TRUE(rows.setData(rows.index(2, 0), QString(), Qt::EditRole));
    EXPECT_EQ(listPane().itemData(2)->title(), "");
    // A title of 5000 characters must come back whole, neither cut short nor refused.
    const std::string longTitle(5000, 'L');
    ASSERT_TRUE(rows.setData(rows.index(3, 0), QString::fromStdString(longTitle), Qt::EditRole));
    EXPECT_EQ(listPane().itemData(3)->title(), longTitle);
    // The date is the time of the edit, so the pattern below asks for digits only.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    // An edited title dates the change.
    EXPECT_TRUE(std::regex_search(
        readFile(m_path), std::regex("<DT><A HREF=\"http://two/\" LAST_MODIFIED=\"[0-9]+\"></A>")));
}

TEST_F(CommandsTest, ColoursGoIntoTheEntryAndOntoItsCommentLine) {
    // The comment is entered through the detail pane and its update button, so that the colours
    // later have a comment line to share. The modified mark this leaves is then cleared, or the
    // test of the cancelled dialog could not tell.
    select({2});
    detail().commentBox()->setPlainText(QStringLiteral("daily"));
    detail().updateButton()->click();
    m_app->document()->updateTitle(false);

    // An empty optional stands for a dialog that was cancelled.
    m_prompts.colors = {std::nullopt};
    ASSERT_TRUE(run(&listPane(), CommandId::TextColour));
    EXPECT_FALSE(m_app->document()->isModified()) << "a cancelled dialog changes nothing";

    // The answers are used in order: red for the text, then white for the background.
    m_prompts.colors = {QColor(255, 0, 0), QColor(255, 255, 255)};
    ASSERT_TRUE(run(&listPane(), CommandId::TextColour));
    ASSERT_TRUE(run(&listPane(), CommandId::BackColour));
    Entry* entry = listPane().itemData(2);
    // Red is held in the lowest byte, so (255, 0, 0) is 255, where a value with red on top would
    // be 16711680. White is the same either way: 255 * 65536 + 255 * 256 + 255 = 16777215.
    EXPECT_EQ(entry->textColor(), 255u);
    EXPECT_EQ(entry->backColor(), 16777215u);
    EXPECT_EQ(m_prompts.colorsOffered.back(), QColor(255, 255, 255));
    // The list has to paint the new colour as well, so the model is asked for the brush it would
    // draw row 2 with.
    EXPECT_EQ(listPane().rowModel().index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
    EXPECT_TRUE(m_app->document()->isModified());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    // Both colours stand before the comment on its line, as %text#back, with no space before the
    // word that follows.
    EXPECT_NE(readFile(m_path).find("<DT><A HREF=\"http://two/\">two</A>\n"
                                    "<DD>%255#16777215daily\n"),
              std::string::npos)
        << readFile(m_path);
}

TEST_F(CommandsTest, EnterOpensEverySelectedRowAndADoubleClickOnlyTheOneUnderIt) {
    // The rows are selected out of order on purpose: the addresses must open in row order, 0, 2,
    // 3.
    select({3, 0, 2});
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(m_opened, (std::vector<QString>{"http://zero/", "http://two/", "http://three/"}));

    m_opened.clear();
    QRect second = view()->visualRect(view()->model()->index(1, 0));
    // A point near the right edge of row 1, far from its title: the row has to react over its full
    // width. Rows 0, 2 and 3 were selected before the click, yet just the row under the mouse
    // opens.
    QPoint farRight(view()->viewport()->width() - 2, second.center().y());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, farRight);
    EXPECT_EQ(m_opened, (std::vector<QString>{"http://one/"}));
}

TEST(shellUrlFor, AddressesGoAsUrlsAndPathsAsLocalFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.org/a?b=c", "http://example.org/a?b=c"},
        {"example.org", "http://example.org"},
        {"/home/u/My File.txt", "file:///home/u/My File.txt"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const auto& [text, url] : cases) {
        // toString() gives the readable form of a URL, so the space in the path appears as a space
        // and not as %20.
        EXPECT_EQ(shellUrlFor(text).toString(), QString::fromUtf8(url)) << text;
    }
    // Empty text gives an invalid URL, not one that consists of a bare scheme.
    EXPECT_FALSE(shellUrlFor("").isValid());
}

TEST_F(CommandsTest, NewSubfolderAndDeleteFollowTheActivePane) {
    Folders().selectFolder(folder("B"));
    ASSERT_TRUE(run(&Folders(), CommandId::NewSubfolder));
    // The first new folder is selected when this runs, so the second is made inside it and B still
    // has a single child.
    ASSERT_TRUE(run(&Folders(), CommandId::NewSubfolder));
    Folder* b = folder("B");
    ASSERT_EQ(tree().childCount(b), 1);
    Folder* first = tree().firstChild(b);
    EXPECT_EQ(tree().nameOf(first), "新しいﾌｫﾙﾀﾞ");
    // The second went below the first, which was selected then.
    EXPECT_EQ(tree().nameOf(tree().firstChild(first)), "新しいﾌｫﾙﾀﾞ");
    EXPECT_EQ(Folders().selectedFolder(), tree().firstChild(first));
    // Read from the inside out: the root, then row 1 below it, which is B, then row 0 below that,
    // the first new folder. It must be expanded for the second one to be visible.
    EXPECT_TRUE(Folders().isExpanded(Folders().model()->index(
        0, 0, Folders().model()->index(1, 0, Folders().model()->index(0, 0)))));

    // Delete with the list active removes rows, not the folder.
    Folders().selectFolder(Root());
    select({0});
    ASSERT_TRUE(run(&listPane(), CommandId::Delete));
    EXPECT_NE(folder("B"), nullptr);
    EXPECT_EQ(listPane().itemCount(), 3);
    // With the folder pane active the selected folder goes, with its subtree.
    Folders().selectFolder(folder("B"));
    // B holds two nested folders by now, so this removes a branch and not just an empty folder.
    ASSERT_TRUE(run(&Folders(), CommandId::Delete));
    EXPECT_EQ(folder("B"), nullptr);
    EXPECT_NE(folder("A"), nullptr);
}

// A right click on the folder pane's viewport as the mouse gives it: the
// press, the context menu there, whose texts are noted and whose item `choose`
// (if any) is chosen with the keyboard.
QStringList rightClickFolders(FolderPane& folders, QPoint point, std::optional<CommandId> choose) {
    QStringList items;
    // The menu runs its own event loop inside sendEvent() below, which does not return until the
    // menu closes. The timer is therefore set beforehand and fires within that loop. It may use
    // the locals by reference because the function is still waiting then.
    QTimer::singleShot(0, [&] {
        // A failed assertion here leaves the lambda only, and the caller then sees an empty list.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (choose.has_value() && CommandActions::commandOf(action) == choose) {
                EXPECT_TRUE(action->isEnabled());
                // Making the item the active one is what lets the Return key choose it below.
                menu->setActiveAction(action);
            }
        }
        if (choose.has_value()) {
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without this the menu would stay open and the test would hang.
            menu->close();
        }
    });
    QWidget* viewport = folders.viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, point);
    // QTest's mouse press does not bring a context menu event along, so one is built by hand and
    // sent between press and release, with the position in both viewport and screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, point);
    return items;
}

TEST_F(CommandsTest, ARightClickSelectsTheFolderUnderItAndTheMenuActsOnThatOne) {
    Folders().selectFolder(folder("A"));
    mainWindow().setActiveView(&listPane());
    // The middle of B's row, worked out once. It still fits for the second click, as the rows have
    // not moved in between.
    QPoint onB = Folders()
                     .visualRect(Folders().model()->index(1, 0, Folders().model()->index(0, 0)))
                     .center();

    QStringList items = rightClickFolders(Folders(), onB, std::nullopt);
    EXPECT_EQ(items,
              (QStringList{
                  QStringLiteral("ﾌﾞﾗｳｻﾞで表示中のﾌﾞｯｸﾏｰｸを挿入(&A)"), "-",
                  QStringLiteral("新しいｻﾌﾞﾌｫﾙﾀﾞ(&N)"), QStringLiteral("新しいﾌﾞｯｸﾏｰｸ(&B)"), "-",
                  QStringLiteral("検索(&F)"), QStringLiteral("並べ替え(&S)"), "-",
                  QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                  QStringLiteral("貼り付け(&P)"), "-", QStringLiteral("ﾘﾝｸを確認(&L)"),
                  QStringLiteral("ﾘﾝｸを確認(ｻﾌﾞﾌｫﾙﾀﾞも)(&K)"), "-", QStringLiteral("削除(&D)")}));
    // The click changed three things before the menu came up: B is selected, the list shows B's
    // empty contents, and the folder pane is active although the list was before.
    EXPECT_EQ(Folders().selectedFolder(), folder("B"));
    EXPECT_EQ(listPane().shownFolder(), tree().contentsOf(folder("B")));
    EXPECT_EQ(listPane().itemCount(), 0);
    EXPECT_EQ(mainWindow().activeView(), static_cast<Pane*>(&Folders()));

    // Back on A, a right click on B and 削除 delete B, not A.
    Folders().selectFolder(folder("A"));
    rightClickFolders(Folders(), onB, CommandId::Delete);
    EXPECT_EQ(folder("B"), nullptr);
    ASSERT_NE(folder("A"), nullptr);
    // A is still there with its bookmark, so the deletion used the folder under the mouse and not
    // the one selected before the click.
    EXPECT_EQ(folderTitles(tree().contentsOf(folder("A"))), (std::vector<std::string>{"a1"}));
}

TEST_F(CommandsTest, ARightClickOnEmptySpaceOffersANewTopFolderAndFindOnly) {
    Folders().selectFolder(folder("A"));
    // A point just above the lower edge of the viewport. The assertion that follows makes sure
    // that no folder's row reaches down to it, or the test would check the wrong menu.
    const QPoint below(5, Folders().viewport()->height() - 3);
    ASSERT_FALSE(Folders().indexAt(below).isValid());

    // A stays selected from before, so a command that simply used the selection would put the new
    // folder inside A. The checks on the parent and on A's children tell the two apart.
    QStringList items = rightClickFolders(Folders(), below, CommandId::NewSubfolder);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("新しいｻﾌﾞﾌｫﾙﾀﾞ(&N)"), "-", QStringLiteral("検索(&F)")}));
    // The new folder lies under the root, after A and B; A has none.
    Folder* added = Folders().selectedFolder();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tree().parentOf(added), Root());
    EXPECT_EQ(tree().nameOf(added), "新しいﾌｫﾙﾀﾞ");
    EXPECT_EQ(tree().firstChild(folder("A")), nullptr);
    EXPECT_TRUE(document().isModified());
}

TEST_F(CommandsTest, TheListMenuOffersItsCommandsWithDeleteOnlyForASelection) {
    std::vector<std::pair<QString, bool>> items;
    // Empties the list first, because it runs twice. As in the folder pane, it is set on a timer
    // before the menu is opened, and it closes the menu so that showContextMenu() can return.
    auto capture = [&] {
        items.clear();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            // Separators are left out, so the numbers used below count commands only.
            if (!action->isSeparator()) {
                items.emplace_back(action->text(), action->isEnabled());
            }
        }
        menu->close();
    };
    view()->selectionModel()->clearSelection();
    QTimer::singleShot(0, capture);
    listPane().showContextMenu(view(), QPoint(5, 5));
    // Has to be an assertion that ends the test, since the lines below index up to 14 without a
    // check.
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0], std::make_pair(QStringLiteral("開く(&O)"), false));
    EXPECT_EQ(items[1], std::make_pair(QStringLiteral("名前の変更(&M)"), false));
    EXPECT_EQ(items[3], std::make_pair(QStringLiteral("新しいﾌﾞｯｸﾏｰｸ(&B)"), true));
    EXPECT_EQ(items[4], std::make_pair(QStringLiteral("新しい区切り線(&S)"), true));
    EXPECT_EQ(items[5], std::make_pair(QStringLiteral("切り取り(&T)"), false));
    EXPECT_EQ(items[6], std::make_pair(QStringLiteral("コピー(&C)"), false));
    // Only the text is compared: whether Paste is enabled depends on the clipboard, which this
    // fixture does not set.
    EXPECT_EQ(items[7].first, QStringLiteral("貼り付け(&P)"));
    EXPECT_EQ(items[8], std::make_pair(QStringLiteral("ｱﾄﾞﾚｽをｺﾋﾟｰ(&Y)"), false));
    // Only a moved bookmark can take its new address.
    EXPECT_EQ(items[9], std::make_pair(QStringLiteral("新しいｱﾄﾞﾚｽに更新(&E)"), false));
    EXPECT_EQ(items[10], std::make_pair(QStringLiteral("削除(&D)"), false));
    EXPECT_EQ(items[11], std::make_pair(QStringLiteral("上へ移動(&U)"), false));
    EXPECT_EQ(items[12], std::make_pair(QStringLiteral("下へ移動(&W)"), false));
    // The colour commands are enabled even with nothing selected, unlike the others that change a
    // bookmark.
    EXPECT_EQ(items[13], std::make_pair(QStringLiteral("文字色設定(&X)..."), true));
    EXPECT_EQ(items[14], std::make_pair(QStringLiteral("文字背景色設定(&R)..."), true));
    select({1});
    QTimer::singleShot(0, capture);
    listPane().showContextMenu(view(), QPoint(5, 5));
    // These are the items that were disabled without a selection. Item 9 is left out because the
    // bookmark has not moved, and item 7 because it follows the clipboard. Row 1 has neighbours on
    // both sides, so it can move up as well as down. at() checks the index, as the number of items
    // is not tested again.
    for (std::size_t item : {0, 1, 5, 6, 8, 10, 11, 12}) {
        EXPECT_TRUE(items.at(item).second) << item;
    }
}

} // namespace
