/*
 * Drives the whole main window through the application fixture: start() brings the program up,
 * stop() takes it down, and a second start() in the same test shows what was kept in the settings
 * file. Tests open a small bookmark file, act through the panes or through dispatch, and compare
 * the list, the detail boxes, the caption, the settings and the file on disk. Message boxes are
 * replaced by m_prompts, which answers from queued lists and records what was asked. A document
 * left modified asks on closing, so tests queue an answer for that. Pointers to panes, folders and
 * entries hold only until the next stop() or reset.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Colors.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "platform/IniFile.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <regex>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// Black text on white, then red on green, a folder with a comment, a
// separator.
const char* const kFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<DL><p>\n"
                          "<DT><H3 FOLDED>News</H3>\n"
                          "<DL><p>\n"
                          "<DD>daily reading\n"
                          "<DT><A HREF=\"http://news/\">News site</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://first/\">First</A>\n"
                          "<DD>plain\n"
                          "<DT><A HREF=\"http://second/\">Second</A>\n"
                          "<DD>%255#65280coloured\n"
                          "<HR>\n"
                          "</DL><p>\n";

// Adds shortcuts over the fixture that work on the running window, so they are of use only between
// start() and stop().
class WindowTest : public AppFixture {
protected:
    // Works on the view in use, whichever style is set. The row becomes current and the only one
    // selected, as a plain click would make it; the detail pane follows from that.
    void selectRow(int row) {
        QAbstractItemView* view = listPane().activeItemView();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect);
    }
    // Null when the root has no subfolder; tests use that to see that a folder is gone.
    Folder* firstFolder() { return tree().firstChild(Root()); }
    std::string setting(const char* key) {
        // A missing key reads as "(none)", which keeps it apart from a key stored with an empty
        // value.
        return readIniString("Settings", key, "(none)", 512, iniPath());
    }
    // The first start's window: the whole menu bar, a list wide enough for
    // a few words, and all of it on the screen.
    void expectFirstStartSize() {
        // The part of the screen that panels and docks leave free, not the whole screen.
        const QRect area = mainWindow().screen()->availableGeometry();
        EXPECT_GE(mainWindow().width(), mainWindow().menuBar()->sizeHint().width());
        // Forty average characters of the pane's font, so the limit grows with the font instead of
        // being a fixed number of pixels.
        EXPECT_GE(listPane().detailsView()->columnWidth(0),
                  listPane().fontMetrics().averageCharWidth() * 40);
        EXPECT_TRUE(area.contains(mainWindow().geometry())) << mainWindow().geometry().width();
        EXPECT_LE(mainWindow().height(), 740);
    }
    std::string storedSize() {
        // The last four numbers are the left, top, right and bottom edges. Right and bottom equal
        // width and height only for a window at 0,0, so this fits no moved window. A window of 640
        // by 700 gives "0:1:-1:-1:-1:-1:0:0:640:700".
        return "0:1:-1:-1:-1:-1:0:0:" + std::to_string(mainWindow().width()) + ":" +
               std::to_string(mainWindow().height());
    }
};

TEST_F(WindowTest, FirstStartShowsTheDefaultWindowAndWritesTheOptions) {
    start();
    EXPECT_EQ(mainWindow().pos(), QPoint(0, 0));
    expectFirstStartSize();
    QList<int> heights = mainWindow().splitter()->sizes();
    ASSERT_EQ(heights.size(), 3);
    EXPECT_EQ(heights[0], 272);
    EXPECT_EQ(heights[1], 302);
    // The third pane takes what the first two leave, which depends on the window's height, so only
    // its presence is checked.
    EXPECT_GT(heights[2], 0);
    EXPECT_EQ(caption(), QStringLiteral("無題 - Pinbox"));
    EXPECT_EQ(tree().nameOf(Root()), "Bookmark");
    EXPECT_EQ(Folders().selectedFolder(), Root());
    EXPECT_EQ(listPane().itemCount(), 0);
    EXPECT_FALSE(detail().updateButton()->isEnabled());
    // These are read while the window is still open: the options are written at the start, whereas
    // the placement is written on closing.
    EXPECT_EQ(setting("LoadLastFile"), "1");
    EXPECT_EQ(setting("TopMost"), "0");
    EXPECT_EQ(setting("UseImage"), "1");
    EXPECT_EQ(setting("ListStyleID"), "3");
    EXPECT_EQ(listPane().viewType(), ListViewType::Details);

    // The window is closed but still exists until stop(), so its size can be compared with what
    // was stored.
    ASSERT_TRUE(close());
    EXPECT_EQ(setting("WindowPos"), storedSize());
    const std::string width = std::to_string(mainWindow().splitter()->width());
    // Width and height of each pane from top to bottom. With a splitter 640 wide and a third pane
    // of 100 this is "640:272:640:302:640:100".
    EXPECT_EQ(setting("WindowPanePos"),
              width + ":272:" + width + ":302:" + width + ":" + std::to_string(heights[2]));
    stop();
    // The column filled the pane: it has no width of its own to store.
    EXPECT_EQ(readIniInt("ColumnWidth", "URL", -1, iniPath()), -1);
}

TEST_F(WindowTest, OpeningAFileListsTheRootsEntriesInFileOrderInTheirColours) {
    start();
    std::string path = makeFile("marks.htm", kFile);
    ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);

    EXPECT_EQ(caption(), QStringLiteral("marks.htm - Pinbox"));
    EXPECT_EQ(Folders().selectedFolder(), Root());
    EXPECT_TRUE(Folders().isExpanded(Folders().model()->index(0, 0)));
    // The folder News is not among the rows, as the list holds only the folder's own entries. The
    // rule in the file shows as a row of equals signs.
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"First", "Second", "==============="}));
    QModelIndex coloured = listPane().rowModel().index(1, 0);
    // The file's comment starts with %255#65280, the text and the background colour. Red sits in
    // the lowest byte: 255 is 0x0000FF, red 255, and 65280 is 0x00FF00, green 255.
    EXPECT_EQ(coloured.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(coloured.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    // Filling the tree while loading must not count as an edit, or every opened file would ask to
    // be saved.
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(m_app->recentFiles()[0], path);
}

TEST_F(WindowTest, SelectingAFolderOrARowShowsItInTheDetailPane) {
    start();
    m_app->openDocumentFile(makeFile("marks.htm", kFile));

    Folders().selectFolder(firstFolder());
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"News site"}));
    EXPECT_TRUE(detail().urlBox()->isEnabled());
    // A folder has no address to edit. The box is made read-only and not disabled.
    EXPECT_TRUE(detail().urlBox()->isReadOnly());
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("daily reading"));
    EXPECT_TRUE(detail().updateButton()->isEnabled());

    // Back to the root first: row 0 is then First, and not the only entry of News.
    Folders().selectFolder(Root());
    selectRow(0);
    EXPECT_TRUE(detail().urlBox()->isEnabled());
    EXPECT_EQ(detail().urlBox()->text(), QStringLiteral("http://first/"));
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(listPane().focusedRow(), 0);

    selectRow(2);
    EXPECT_TRUE(detail().urlBox()->isEnabled());
    // A separator has no address, and the box must not keep the one of the row shown before.
    EXPECT_EQ(detail().urlBox()->text(), QString());
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
}

TEST_F(WindowTest, UpdateWritesTheBoxesBackAndSaveWritesTheFile) {
    start();
    std::string path = makeFile("marks.htm", kFile);
    m_app->openDocumentFile(path);
    selectRow(0);
    detail().urlBox()->setText(QStringLiteral("http://changed/"));
    detail().commentBox()->setPlainText(QStringLiteral("two\nlines"));
    // Typing into the boxes changes nothing in the entry; the button copies both boxes into it and
    // marks the document, which the star in the caption shows.
    detail().updateButton()->click();
    Entry* entry = listPane().itemData(0);
    EXPECT_EQ(entry->url(), "http://changed/");
    EXPECT_EQ(entry->comment(), "two\nlines");
    EXPECT_EQ(caption(), QStringLiteral("marks.htm* - Pinbox"));

    EXPECT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_EQ(caption(), QStringLiteral("marks.htm - Pinbox"));
    // Saving keeps the file's former contents beside it under the extension .bak.
    EXPECT_EQ(readFile(m_start / "marks.bak"), kFile);
    const std::string saved = readFile(path);
    // The changed address dates the change.
    EXPECT_TRUE(std::regex_search(saved, std::regex("<DT><A HREF=\"http://changed/\" "
                                                    "LAST_MODIFIED=\"[0-9]+\">First</A>\n"
                                                    "<DD>two\nlines\n")))
        << saved;

    // Pressing the button without a change still marks the document.
    detail().updateButton()->click();
    EXPECT_TRUE(document().isModified());
    // The document is modified again, so closing asks. No leaves the file as it was saved above,
    // and that is what the restart must read.
    m_prompts.saveAnswers = {Prompts::Answer::No};
    stop();
    // The path goes in as a command line argument, so the file is opened by the start itself.
    start({QString::fromStdString(path)});
    EXPECT_EQ(listPane().itemData(0)->url(), "http://changed/");
    EXPECT_EQ(listPane().itemData(0)->comment(), "two\nlines");
    // The second entry was never edited; its text colour has to survive the round trip through the
    // file.
    EXPECT_EQ(listPane().itemData(1)->textColor(), 255u);
}

TEST_F(WindowTest, NewAsksToSaveAModifiedDocument) {
    struct Case {
        Prompts::Answer answer;
        // `emptied` says whether a new document replaces the old one, `saved` whether the edit
        // reached the file first. Only Cancel keeps the old document.
        bool emptied;
        bool saved;
    };
    for (Case c : {Case{Prompts::Answer::Yes, true, true}, Case{Prompts::Answer::No, true, false},
                   Case{Prompts::Answer::Cancel, false, false}}) {
        start();
        std::string path = makeFile("new.htm", kFile);
        m_app->openDocumentFile(path);
        selectRow(0);
        detail().commentBox()->setPlainText(QStringLiteral("edited"));
        detail().updateButton()->click();

        // Exactly one answer is queued. The list being empty afterwards shows that the question
        // was asked and took it.
        m_prompts.saveAnswers = {c.answer};
        mainWindow().dispatch(CommandId::FileNew);
        EXPECT_EQ(m_prompts.asked.back(), QStringLiteral("new.htm"));
        EXPECT_TRUE(m_prompts.saveAnswers.empty());
        EXPECT_EQ(readFile(path).find("edited") != std::string::npos, c.saved);
        if (c.emptied) {
            EXPECT_EQ(caption(), QStringLiteral("無題 - Pinbox"));
            EXPECT_FALSE(document().isModified());
            EXPECT_EQ(tree().firstChild(Root()), nullptr);
            // The list has to follow to the new root's contents; the ones it showed before belong
            // to the old document.
            EXPECT_EQ(listPane().shownFolder(), tree().contentsOf(Root()));
            // No path: the first save asks for one.
            EXPECT_TRUE(document().pathName().empty());
        } else {
            EXPECT_EQ(caption(), QStringLiteral("new.htm* - Pinbox"));
            EXPECT_EQ(listPane().itemCount(), 3);
            // After Cancel the document is still modified, so closing asks once more.
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
        stop();
        // The Yes case saved and left a backup. It is removed so that each case begins with the
        // same folder; where there is none, the failed removal does not matter.
        std::remove((m_start / "new.bak").c_str());
    }
}

TEST_F(WindowTest, ViewStylesFollowTheMenuAndTheStoredSetting) {
    start();
    struct Case {
        CommandId command;
        ListViewType type;
        // The views belong to the running window, so the table can be filled only after start()
        // and must not be used after stop().
        QAbstractItemView* view;
        const char* stored;
    };
    for (Case c :
         {Case{CommandId::ViewList, ListViewType::List, listPane().listView(), "2"},
          Case{CommandId::ViewDetails, ListViewType::Details, listPane().detailsView(), "3"}}) {
        EXPECT_TRUE(mainWindow().dispatch(c.command));
        EXPECT_EQ(listPane().viewType(), c.type);
        EXPECT_EQ(listPane().activeItemView(), c.view);
        // The style is stored as soon as the command runs, not on closing.
        EXPECT_EQ(setting("ListStyleID"), c.stored);
        // The two commands exclude each other: checking one must clear the other.
        EXPECT_EQ(mainWindow().commandAction(CommandId::ViewList)->isChecked(),
                  c.command == CommandId::ViewList);
        EXPECT_EQ(mainWindow().commandAction(CommandId::ViewDetails)->isChecked(),
                  c.command == CommandId::ViewDetails);
    }
    // The program must be down before the settings file is edited below, so that the two do not
    // write it in turn.
    stop();

    // Large and small icons come only from the settings file; a value out of
    // range is taken as details.
    for (auto [stored, type] :
         {std::pair{"0", ListViewType::LargeIcons}, std::pair{"1", ListViewType::SmallIcons},
          std::pair{"9", ListViewType::Details}, std::pair{"2147483647", ListViewType::Details},
          std::pair{"-2147483648", ListViewType::Details}}) {
        ASSERT_TRUE(writeIniString("Settings", "ListStyleID", stored, iniPath()));
        start();
        EXPECT_EQ(listPane().viewType(), type) << stored;
        // The icon styles have no mark of their own here, so with them both commands stay
        // unchecked.
        EXPECT_EQ(mainWindow().commandAction(CommandId::ViewList)->isChecked(), 0);
        EXPECT_EQ(mainWindow().commandAction(CommandId::ViewDetails)->isChecked(),
                  type == ListViewType::Details);
        stop();
    }
}

TEST_F(WindowTest, OptionsToggleTheirCheckMarksAndSettings) {
    start();
    for (auto [command, key] :
         {std::pair{CommandId::LoadLastFile, "LoadLastFile"},
          std::pair{CommandId::TopMost, "TopMost"}, std::pair{CommandId::UseImage, "UseImage"}}) {
        // Tested against the state found, so it holds for either default. From the first start's
        // values LoadLastFile goes 1 to 0, TopMost 0 to 1 and UseImage 1 to 0.
        int before = mainWindow().commandAction(command)->isChecked();
        EXPECT_TRUE(mainWindow().dispatch(command));
        EXPECT_EQ(mainWindow().commandAction(command)->isChecked(), !before) << key;
        EXPECT_EQ(setting(key), std::to_string(!before)) << key;
    }
    EXPECT_TRUE(mainWindow().windowFlags() & Qt::WindowStaysOnTopHint);
    stop();
    // The second start reads the toggled values back: the window is on top and images are off from
    // the beginning.
    start();
    EXPECT_TRUE(mainWindow().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(listPane().useImage());
    EXPECT_TRUE(listPane().rowModel().index(0, 0).data(Qt::DecorationRole).isNull());
}

TEST_F(WindowTest, ARestartFindsTheWindowAsItWasLeft) {
    start();
    mainWindow().move(40, 50);
    mainWindow().resize(300, 600);
    mainWindow().splitter()->setSizes({150, 200, 200});
    listPane().detailsView()->setColumnWidth(0, 133);
    // Lets the layout settle. The splitter may adjust the heights asked for, so the real ones are
    // read afterwards and compared after the restart.
    QApplication::processEvents();
    QList<int> heights = mainWindow().splitter()->sizes();
    ASSERT_TRUE(close());
    stop();

    start();
    EXPECT_EQ(mainWindow().pos(), QPoint(40, 50));
    EXPECT_EQ(mainWindow().size(), QSize(300, 600));
    // Only the first two heights are compared; the third pane gets the rest.
    EXPECT_EQ(mainWindow().splitter()->sizes().value(0), heights[0]);
    EXPECT_EQ(mainWindow().splitter()->sizes().value(1), heights[1]);
    EXPECT_EQ(listPane().columnWidth(), 133);
    // Second round: the window is left maximized at a known normal size.
    mainWindow().showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(close());
    stop();

    start();
    EXPECT_TRUE(mainWindow().isMaximized());
    // The size to return to must be the one from before maximizing. Had the maximized size been
    // stored, restoring the window would leave it filling the screen.
    EXPECT_EQ(mainWindow().normalGeometry().size(), QSize(300, 600));
}

// Numbers no window can have, whose differences would overflow, are taken as
// a missing value: the window and the panes get their default sizes.
TEST_F(WindowTest, PlacementsOutOfRangeAreTakenAsTheDefault) {
    // The width would be 2147483647 - (-2147483648) = 4294967295, which a 32-bit int cannot hold,
    // so the numbers have to be checked before they are subtracted.
    ASSERT_TRUE(writeIniString("Settings", "WindowPos",
                               "0:1:-1:-1:-1:-1:-2147483648:-2147483648:2147483647:2147483647",
                               iniPath()));
    ASSERT_TRUE(
        writeIniString("Settings", "WindowPanePos", "1:2147483647:1:2147483647:1:1", iniPath()));
    start();
    EXPECT_EQ(mainWindow().pos(), QPoint(0, 0));
    expectFirstStartSize();
    EXPECT_EQ(mainWindow().splitter()->sizes().value(0), 272);
    EXPECT_EQ(mainWindow().splitter()->sizes().value(1), 302);
    ASSERT_TRUE(close());
    // Closing replaces the unusable numbers with the real placement, so they do not come back at
    // the next start.
    EXPECT_EQ(setting("WindowPos"), storedSize());
}

TEST_F(WindowTest, TheLastFileOpensAtStartWhenTheOptionIsOn) {
    start();
    std::string first = makeFile("first.htm", kFile);
    // One entry with its own title, so that the list tells which of the two files is open.
    std::string second = makeFile("second.htm", "<DL><p>\n<DT><A HREF=\"u\">only</A>\n");
    m_app->openDocumentFile(first);
    m_app->openDocumentFile(second);
    // The newest file comes first; this is also the one that the next start opens.
    EXPECT_EQ(m_app->recentFiles()[0], second);
    EXPECT_EQ(m_app->recentFiles()[1], first);
    stop();

    start();
    EXPECT_EQ(document().pathName(), second);
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"only"}));
    // Index 1 is the second entry of the recent files, here first.htm, as second.htm was opened
    // last.
    EXPECT_TRUE(mainWindow().dispatch(commandAt(CommandId::RecentFile1, 1)));
    EXPECT_EQ(document().pathName(), first);
    // The option is on by default, so this one toggle turns it off for the next start.
    mainWindow().dispatch(CommandId::LoadLastFile);
    stop();

    start();
    EXPECT_EQ(document().pathName(), "");
    EXPECT_EQ(caption(), QStringLiteral("無題 - Pinbox"));
}

// A file that cannot be read is reported, and the document stays as it was.
TEST_F(WindowTest, AFileThatCannotBeOpenedChangesNothing) {
    start();
    std::string path = makeFile("marks.htm", kFile);
    m_app->openDocumentFile(path);
    selectRow(0);
    // The button marks the document even without a change. The test needs a modified document to
    // see that the failed opening does not reset the mark.
    detail().updateButton()->click();
    const std::string missing = m_start / "gone.htm";

    // Ready for a question about the unsaved changes before the other file is tried.
    m_prompts.saveAnswers = {Prompts::Answer::No};
    EXPECT_EQ(m_app->openDocumentFile(missing), DocumentApp::OpenResult::Failed);
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].contains(QString::fromStdString(missing)));
    EXPECT_EQ(document().pathName(), path);
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(caption(), QStringLiteral("marks.htm* - Pinbox"));
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"First", "Second", "==============="}));
    // The path that failed must not enter the recent files, or the next start would try it again.
    EXPECT_EQ(m_app->recentFiles()[0], path);
    // The mark is still set, so closing the window at the end of the test needs an answer too.
    m_prompts.saveAnswers = {Prompts::Answer::No};
}

// Bytes that hold no list and no entry are no bookmark file: the window
// says so and the open document stays.
TEST_F(WindowTest, AFileThatIsNoBookmarkFileIsRefused) {
    start();
    std::string path = makeFile("marks.htm", kFile);
    m_app->openDocumentFile(path);
    // The length is given because the bytes contain NULs; without it the string would end at the
    // first one. 8 + 4 + 4 bytes make 16.
    const std::string binary =
        makeFile("picture.htm", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));

    // The document is unmodified, so no answer is queued.
    EXPECT_EQ(m_app->openDocumentFile(binary), DocumentApp::OpenResult::Failed);
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].contains(QStringLiteral("ﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません")))
        << m_prompts.errors[0].toStdString();
    EXPECT_EQ(document().pathName(), path);
    EXPECT_EQ(caption(), QStringLiteral("marks.htm - Pinbox"));
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"First", "Second", "==============="}));
}

TEST_F(WindowTest, ASaveThatFailsIsReportedAndTheDocumentStaysModified) {
    start();
    m_app->openDocumentFile(makeFile("marks.htm", kFile));
    detail().updateButton()->click();
    // The folders on the way do not exist, so the file cannot be created.
    const std::string target = m_start / "no/such/dir/x.htm";
    // Answers the file dialog that Save As would open.
    m_prompts.fileNames = {QString::fromStdString(target)};
    // True means that the command was handled, not that the save succeeded; the failure shows in
    // the recorded error.
    EXPECT_TRUE(mainWindow().dispatch(CommandId::FileSaveAs));
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].contains(QString::fromStdString(target)));
    EXPECT_TRUE(document().isModified());
    // The document takes a new path only with a successful save. With the failed one kept, the
    // next plain save would go there.
    EXPECT_EQ(document().pathName(), m_start / "marks.htm");
    m_prompts.saveAnswers = {Prompts::Answer::No};
}

// No pane keeps what a folder deletion or a reset destroyed.
TEST_F(WindowTest, DestroyedFoldersLeaveNoPaneHoldingThem) {
    start();
    m_app->openDocumentFile(makeFile("marks.htm", kFile));
    Folders().selectFolder(firstFolder());
    selectRow(0);
    // Precondition: the detail pane holds an entry of the folder that is about to be deleted.
    ASSERT_EQ(detail().shownEntry(), listPane().itemData(0));

    // Makes the folder the selected item again, since the deletion acts on the selection.
    Folders().selectFolder(firstFolder());
    Folders().onDeleteFolder();
    EXPECT_EQ(tree().firstChild(Root()), nullptr);
    EXPECT_EQ(caption(), QStringLiteral("marks.htm* - Pinbox"));
    EXPECT_NE(detail().shownEntry(), nullptr); // the root's record, now selected
    // Writes through whatever entry the pane holds now. If it still held the deleted folder's
    // entry, this would write to freed memory.
    detail().updateButton()->click();

    selectRow(0);
    // Destroys the root as well. Unlike after the deletion there is nothing left to move to, so
    // both panes must end up empty.
    document().resetTree();
    EXPECT_EQ(detail().shownEntry(), nullptr);
    EXPECT_FALSE(detail().updateButton()->isEnabled());
    EXPECT_EQ(listPane().shownFolder(), nullptr);
    EXPECT_EQ(listPane().itemCount(), 0);
    detail().onButtonUpdate(); // must not touch the destroyed entry
}

// The header sorts by the text as the list shows it (references decoded, a
// break as a space), in the user's language: case aside, numbers by value.
TEST_F(WindowTest, AHeaderClickSortsTheRowsByTheShownTextFirstDescending) {
    start();
    // Reads the rows from the view's own model, in the order the user sees. The folder's entries
    // keep the file's order and would not show the sorting.
    auto shownTitles = [this] {
        std::vector<std::string> titles;
        QAbstractItemModel* rows = listPane().activeItemView()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            titles.push_back(rows->index(row, 0).data().toString().toStdString());
        }
        return titles;
    };
    // The titles cover the hard cases: &#122; is a z, a line break has to read as a space, b and B
    // differ only in case, and 10 and 2 sort differently as text and as numbers.
    m_app->openDocumentFile(
        makeFile("sort.htm", "<DL><p>\n<DT><A HREF=\"1\">b</A>\n<DT><A HREF=\"2\">B</A>\n<HR>\n"
                             "<DT><A HREF=\"3\">&#122;ebra</A>\n<DT><A HREF=\"4\">a</A>\n"
                             "<DT><A HREF=\"5\">item 10</A>\n<DT><A HREF=\"6\">item\n2</A>\n"));
    const std::vector<std::string> fileOrder = {"b", "B",       "===============", "zebra",
                                                "a", "item 10", "item 2"};
    ASSERT_EQ(shownTitles(), fileOrder);
    listPane().onHeaderClicked(0);
    // b stays before B here and in the ascending order below: they compare equal, so they keep the
    // file's order both ways.
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"zebra", "item 10", "item 2", "b", "B", "a",
                                                       "==============="}));
    listPane().onHeaderClicked(0);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"===============", "a", "b", "B", "item 2",
                                                       "item 10", "zebra"}));
    // The folder's own order is untouched and comes back when it is shown again.
    Folders().selectFolder(Root());
    // Showing the folder again drops the sorting, even though it is the same folder.
    listPane().showFolder(listPane().shownFolder());
    EXPECT_EQ(shownTitles(), fileOrder);
    // Sorting is a matter of the view and must not lead to a question about saving.
    EXPECT_FALSE(document().isModified());
}

TEST_F(WindowTest, OnlyTheRowThatTakesTheFocusWhileSelectedIsShown) {
    start();
    m_app->openDocumentFile(makeFile("marks.htm", kFile));
    selectRow(0);
    QItemSelectionModel* selection = listPane().activeItemView()->selectionModel();
    QAbstractItemModel* rows = listPane().activeItemView()->model();
    // Shift+click to row 2: the selection grows, the focus moves once.
    selection->setCurrentIndex(rows->index(2, 0), QItemSelectionModel::NoUpdate);
    // At the moment the focus moved, row 2 was not yet selected; it becomes so only here. The pane
    // has to notice the row although the two changes arrive one after the other.
    selection->select(QItemSelection(rows->index(0, 0), rows->index(2, 0)),
                      QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(listPane().focusedRow(), 2);
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
    // A row that only joins the selection changes nothing.
    selection->select(rows->index(1, 0), QItemSelectionModel::Deselect);
    // Row 1 leaves and joins the selection without being the current row, so the detail pane must
    // stay with row 2.
    selection->select(rows->index(1, 0), QItemSelectionModel::Select);
    EXPECT_EQ(listPane().focusedRow(), 2);
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
}

TEST_F(WindowTest, RenamingAFolderInPlaceChangesItsNameOnly) {
    start();
    std::string path = makeFile("marks.htm", kFile);
    m_app->openDocumentFile(path);
    Folder* news = firstFolder();
    // The first child of the first top-level item: the root's folder News.
    QModelIndex index = Folders().model()->index(0, 0, Folders().model()->index(0, 0));
    // An item view's editor hands its text over through this same call, so no editor needs to be
    // opened.
    ASSERT_TRUE(Folders().model()->setData(index, QStringLiteral("Nachrichten"), Qt::EditRole));
    EXPECT_EQ(tree().nameOf(news), "Nachrichten");
    // The name lives in the tree; the folder's record has a title of its own, which a rename
    // leaves empty.
    EXPECT_EQ(tree().contentsOf(news)->m_record->title(), "");
    EXPECT_EQ(caption(), QStringLiteral("marks.htm* - Pinbox"));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_NE(readFile(path).find("<DT><H3 FOLDED>Nachrichten</H3>"), std::string::npos);

    // The Delete key removes the selected folder with its entries.
    Folders().selectFolder(news);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent straight to the pane, so the test does not depend on which widget has the focus. After
    // this `news` points to a destroyed folder and must not be used.
    QApplication::sendEvent(&Folders(), &del);
    EXPECT_EQ(firstFolder(), nullptr);
    EXPECT_TRUE(document().isModified());
    m_prompts.saveAnswers = {Prompts::Answer::No};
}

TEST_F(WindowTest, ClosingAsksOnceAndCancelKeepsTheWindowOpen) {
    start();
    std::string path = makeFile("marks.htm", kFile);
    m_app->openDocumentFile(path);
    detail().updateButton()->click();

    m_prompts.saveAnswers = {Prompts::Answer::Cancel};
    EXPECT_FALSE(close());
    EXPECT_TRUE(mainWindow().isVisible());
    // The placement is written only when the window really closes; a cancelled close leaves the
    // settings as they were.
    EXPECT_EQ(setting("WindowPos"), "(none)");

    m_prompts.saveAnswers = {Prompts::Answer::No};
    EXPECT_TRUE(close());
    // Two attempts to close and two questions, so each attempt asks once.
    EXPECT_EQ(m_prompts.asked.size(), 2u);
    // After No, the file is byte for byte what it was.
    EXPECT_EQ(readFile(path), kFile);
    EXPECT_NE(setting("WindowPos"), "(none)");
}

TEST_F(WindowTest, TheRootCannotBeDeleted) {
    start();
    Folders().selectFolder(Root());
    Folders().onDeleteFolder();
    // The refusal is a single beep, with no question asked and nothing changed.
    EXPECT_EQ(m_prompts.beeps, 1);
    EXPECT_EQ(tree().firstTopLevel(), Root());
    EXPECT_FALSE(document().isModified());
}

TEST_F(WindowTest, F6WalksThePanes) {
    start();
    // Keyboard focus works only in the active window, and the walk starts from the pane that has
    // it.
    mainWindow().activateWindow();
    Folders().setFocus();
    EXPECT_TRUE(mainWindow().dispatch(CommandId::NextPane));
    EXPECT_EQ(mainWindow().activeView(), static_cast<Pane*>(&listPane()));
    EXPECT_TRUE(mainWindow().dispatch(CommandId::PreviousPane));
    EXPECT_TRUE(mainWindow().dispatch(CommandId::PreviousPane));
    // One step back returns to the folders, the second wraps from the first pane round to the
    // last.
    EXPECT_EQ(mainWindow().activeView(), static_cast<Pane*>(&detail()));
}

// An editor left by F6 with the name as it was changes nothing.
TEST_F(WindowTest, ARenameThatChangesNothingLeavesTheDocumentUnmodified) {
    // A null `typed` leaves the editor's text alone. The root is a case of its own, as the name it
    // shows does not come from the file.
    const struct {
        bool root;
        const char* typed;
        bool modified;
    } cases[] = {{true, nullptr, false}, {false, nullptr, false}, {false, "Renamed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "(as it was)");
        SCOPED_TRACE(c.root ? "root" : "folder");
        start();
        m_app->openDocumentFile(makeFile("marks.htm", kFile));
        mainWindow().activateWindow();
        Folder* folder = c.root ? Root() : firstFolder();
        const std::string before = tree().nameOf(folder);
        Folders().selectFolder(folder);
        Folders().setFocus();
        mainWindow().setActiveView(&Folders());
        Folders().edit(Folders().currentIndex());
        // The tree view creates its editor as a child widget when editing begins, so it can be
        // found only after edit().
        auto* editor = Folders().findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        if (c.typed != nullptr) {
            editor->setText(QString::fromUtf8(c.typed));
        }
        // Leaving the pane takes the focus from the editor, and that commits the text. An
        // unchanged name is committed too and must not mark the document.
        EXPECT_TRUE(mainWindow().dispatch(CommandId::NextPane));
        // Runs the events still waiting from the end of the editing before the result is checked.
        QApplication::processEvents();
        EXPECT_EQ(document().isModified(), c.modified);
        EXPECT_EQ(tree().nameOf(folder), c.typed != nullptr ? c.typed : before);
        stop();
    }
}

// With a folder shown its address box is read, not typed into: F6 lands on
// the comment box, which takes input.
TEST_F(WindowTest, F6LandsOnTheFirstDetailBoxThatTakesInput) {
    start();
    m_app->openDocumentFile(makeFile("marks.htm", kFile));
    mainWindow().activateWindow();
    struct Case {
        const char* what;
        bool folder;
        // The widget expected to have the focus. It belongs to the window started above, so all
        // cases run in one session.
        QWidget* lands;
    };
    const Case cases[] = {
        {"folder", true, detail().commentBox()},
        {"bookmark", false, detail().urlBox()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders().selectFolder(c.folder ? firstFolder() : Root());
        // Choosing the root alone would show the root's record, which is a folder too; the
        // bookmark case needs a row selected.
        if (!c.folder) {
            selectRow(0);
        }
        // Clicked into below its rows: the folder stays shown in detail.
        listPane().activeItemView()->setFocus(Qt::MouseFocusReason);
        // Makes the list the active pane, from which one step forward leads to the detail pane.
        mainWindow().setActiveView(&listPane());
        EXPECT_TRUE(mainWindow().dispatch(CommandId::NextPane));
        EXPECT_EQ(QApplication::focusWidget(), c.lands);
        QAccessibleInterface* url = QAccessible::queryAccessibleInterface(detail().urlBox());
        // Assistive tools must still be able to reach and read the address, so it is reported as
        // read-only with a folder and as disabled in neither case.
        EXPECT_FALSE(url->state().disabled);
        EXPECT_EQ(bool(url->state().readOnly), c.folder);
    }
}

} // namespace
