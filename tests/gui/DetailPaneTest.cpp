/*
 * Types into the pane that shows one entry's address and comment, inside the running application,
 * and checks when that text reaches the entry. Before each test a small file is written and
 * opened; selecting a row then puts its entry into the boxes. Typed text that differs from the
 * entry is pending: the caption gets a star and the document counts as modified, but the undo
 * stack has no command for it yet. The tests then apply, undo or save it and compare the boxes,
 * the entry, the stack and the file on disk.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <regex>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// Gives the list three rows: First with the comment "plain" at row 0, Second without a comment at
// row 1 and a separator, from the HR line, at row 2. The folder News is in the tree only and takes
// no row number.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>News</H3>\n"
                          "<DL><p>\n"
                          "<DD>daily reading\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://first/\">First</A>\n"
                          "<DD>plain\n"
                          "<DT><A HREF=\"http://second/\">Second</A>\n"
                          "<HR>\n"
                          "</DL><p>\n";

class DetailPaneTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        m_path = makeFile("detail.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    }
    void TearDown() override {
        // A test may have closed the application, so the pointer is checked before document() is
        // used. The save question is answered with No, which drops the changes.
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    void selectRow(int row) {
        QAbstractItemView* view = listPane().activeItemView();
        view->setFocus();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect);
    }
    Entry* entryAt(int row) { return listPane().itemData(row); }
    QUndoStack& stack() { return document().undoStack(); }

    std::string m_path;
};

TEST_F(DetailPaneTest, TheFirstKeystrokeThatDiffersMarksTheTitle) {
    selectRow(0);
    QPlainTextEdit* comment = detail().commentBox();
    comment->setFocus();
    // The comment box has its cursor at the start once the pane has filled it. From the end, the
    // key adds one letter to "plain", and Backspace takes away just that letter.
    comment->moveCursor(QTextCursor::End);
    EXPECT_EQ(caption(), QStringLiteral("detail.htm - Pinbox"));
    QTest::keyClick(comment, Qt::Key_X);
    EXPECT_EQ(caption(), QStringLiteral("detail.htm* - Pinbox"));
    EXPECT_TRUE(document().isModified());
    // Typed back to what the entry holds: nothing is pending any more.
    QTest::keyClick(comment, Qt::Key_Backspace);
    EXPECT_EQ(caption(), QStringLiteral("detail.htm - Pinbox"));
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(stack().count(), 0);
    EXPECT_EQ(entryAt(0)->comment(), "plain");
}

TEST_F(DetailPaneTest, APendingEditIsAppliedAsOneCommandByWhatComesNext) {
    // Each action must apply the pending edit first. The save stands last because it rewrites the
    // file that every pass starts from; a case after it would read the edited address and comment.
    const struct {
        const char* name;
        std::function<void()> next;
    } cases[] = {
        {"another row selected", [this] { selectRow(1); }},
        {"a folder selected", [this] { Folders().selectFolder(tree().firstChild(Root())); }},
        {"the same folder clicked",
         [this] {
             QTest::mouseClick(Folders().viewport(), Qt::LeftButton, {},
                               Folders().visualRect(Folders().model()->index(0, 0)).center());
         }},
        {"another change", [this] { listPane().onNewSeparator(); }},
        {"save", [this] { ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        selectRow(0);
        // Kept as a pointer, since row 0 can name something else after the action: selecting News
        // lists that folder's rows, and a new separator goes in at the selected row.
        Entry* first = entryAt(0);
        QTest::keyClicks(detail().urlBox(), "x");
        detail().commentBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(detail().commentBox(), " note");
        c.next();
        EXPECT_EQ(first->url(), "http://first/x");
        EXPECT_EQ(first->comment(), "plain note");
        ASSERT_GE(stack().count(), 1);
        EXPECT_EQ(stack().command(0)->text(), strings::tr(strings::kCmdUpdate));
        // The edit is undone whole, and only once what followed is.
        document().undo();
        // With one command the index is 0 after the first undo. A new separator adds a command on
        // top of the edit, so there the index went from 2 to 1 and a second undo is needed to take
        // back the edit.
        if (stack().index() > 0) {
            document().undo();
        }
        EXPECT_EQ(first->url(), "http://first/");
        EXPECT_EQ(first->comment(), "plain");
        m_prompts.saveAnswers = {Prompts::Answer::No};
    }
    // What the save wrote.
    const std::string saved = readFile(m_path);
    EXPECT_TRUE(std::regex_search(
        saved, std::regex("<DT><A HREF=\"http://first/x\"[^>]*>First</A>\n<DD>plain note\n")))
        << saved;
}

TEST_F(DetailPaneTest, TypedReferencesStayAsTypedThroughRepeatedUpdates) {
    selectRow(0);
    // The ampersand is stored as a reference and shown as a plain character. The second update is
    // the one that matters: escaping the stored text again would give "a &amp;amp; b".
    detail().commentBox()->setPlainText(QStringLiteral("a & b"));
    for (int update = 0; update < 2; ++update) {
        detail().onButtonUpdate();
        EXPECT_EQ(entryAt(0)->comment(), "a &amp; b");
        EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("a & b"));
        EXPECT_EQ(caption(), QStringLiteral("detail.htm* - Pinbox"));
    }
    // Undone, the box shows the entry as it was, and nothing is pending.
    document().undo();
    document().undo();
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_FALSE(document().isModified());
}

TEST_F(DetailPaneTest, ClosingAsksAboutAPendingEditAndSavesIt) {
    selectRow(1);
    // Second has no comment, so "kept" is all of it. Nothing applies the edit before the close.
    QTest::keyClicks(detail().commentBox(), "kept");
    m_prompts.saveAnswers = {Prompts::Answer::Yes};
    ASSERT_TRUE(close());
    EXPECT_EQ(m_prompts.asked, (std::vector<QString>{QStringLiteral("detail.htm")}));
    EXPECT_NE(readFile(m_path).find("<DT><A HREF=\"http://second/\">Second</A>\n<DD>kept"),
              std::string::npos);
}

TEST_F(DetailPaneTest, UndoWithAPendingEditTakesBackTheEdit) {
    selectRow(0);
    listPane().onNewSeparator();
    // The separator took row 0, the row selected at the time, and moved First to row 1. The typed
    // text goes in front of "plain", as the cursor is at the start.
    selectRow(1);
    QTest::keyClicks(detail().commentBox(), "typed ");
    // Undo first turns the pending text into a command and then takes that one back. So the
    // separator's command stays applied at index 1, and redo can bring the typed text again;
    // merely resetting the box would lose it.
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(entryAt(1)->comment(), "plain");
    // The separator is still there; a second undo takes it away.
    EXPECT_EQ(listPane().itemCount(), 4);
    EXPECT_EQ(stack().index(), 1);
    mainWindow().redoAction()->trigger();
    EXPECT_EQ(entryAt(1)->comment(), "typed plain");
}

TEST_F(DetailPaneTest, ASeparatorShowsReadOnlyAndCannotBeUpdated) {
    selectRow(2);
    ASSERT_TRUE(entryAt(2)->isSeparator());
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
    EXPECT_TRUE(detail().urlBox()->isReadOnly());
    EXPECT_TRUE(detail().commentBox()->isReadOnly());
    EXPECT_FALSE(detail().updateButton()->isEnabled());
    QTest::keyClicks(detail().commentBox(), "lost");
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
    // Calling the handler directly passes by the disabled button, so the handler must refuse a
    // separator itself.
    detail().onButtonUpdate();
    EXPECT_FALSE(document().isModified());
    // A bookmark shown next can be edited again.
    selectRow(1);
    EXPECT_FALSE(detail().urlBox()->isReadOnly());
    EXPECT_FALSE(detail().commentBox()->isReadOnly());
    EXPECT_TRUE(detail().updateButton()->isEnabled());
}

TEST_F(DetailPaneTest, ADeletedEntryLeavesThePaneAndUndoShowsItAgain) {
    selectRow(1);
    // Kept for comparison by address: undo must put back this same object at row 1, not a copy.
    const Entry* deleted = listPane().itemData(1);
    // With the focus elsewhere, nothing takes its place.
    listPane().searchField()->setFocus();
    listPane().onDelete();
    EXPECT_EQ(detail().shownEntry(), nullptr);
    EXPECT_EQ(detail().urlBox()->text(), QString());
    EXPECT_FALSE(detail().updateButton()->isEnabled());
    document().undo();
    // In the focused list, the row that takes its place is selected and shown.
    ASSERT_EQ(listPane().itemData(1), deleted);
    listPane().activeItemView()->setFocus();
    selectRow(1);
    listPane().onDelete();
    ASSERT_NE(detail().shownEntry(), nullptr);
    EXPECT_NE(detail().shownEntry(), deleted);
    ASSERT_EQ(selectedRows().size(), 1u);
    EXPECT_EQ(detail().shownEntry(), listPane().itemData(selectedRows().front()));
    document().undo();
    ASSERT_NE(detail().shownEntry(), nullptr);
    EXPECT_EQ(detail().shownEntry()->title(), "Second");
    EXPECT_EQ(detail().urlBox()->text(), QStringLiteral("http://second/"));
    EXPECT_TRUE(detail().updateButton()->isEnabled());
}

TEST_F(DetailPaneTest, TheKeyboardMovesBetweenTheBoxesAndApplies) {
    mainWindow().activateWindow();
    // Widgets report the focus only in the active window, so the checks below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    selectRow(0);
    QLineEdit* url = detail().urlBox();
    QPlainTextEdit* comment = detail().commentBox();
    url->setFocus();
    ASSERT_TRUE(url->hasFocus());
    // Tab and Shift+Tab walk the boxes and the button, typing nothing.
    QTest::keyClick(url, Qt::Key_Tab);
    EXPECT_TRUE(comment->hasFocus());
    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_TRUE(detail().updateButton()->hasFocus());
    // Qt delivers Shift+Tab as Key_Backtab, so that key is sent.
    QTest::keyClick(detail().updateButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(comment->hasFocus());
    QTest::keyClick(comment, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(url->hasFocus());
    EXPECT_EQ(url->text(), QStringLiteral("http://first/"));
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(stack().count(), 0);

    // Enter in the address applies, with no line break in it.
    url->end(false);
    // Coming into the box by keyboard selects the whole address. The cursor move just before drops
    // that selection, so "a" is appended and does not replace the text.
    QTest::keyClicks(url, "a");
    QTest::keyClick(url, Qt::Key_Return);
    EXPECT_EQ(entryAt(0)->url(), "http://first/a");
    EXPECT_EQ(stack().count(), 1);
    // Enter in the comment breaks the line; Ctrl+Enter applies.
    comment->setFocus();
    comment->moveCursor(QTextCursor::End);
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClicks(comment, "more");
    EXPECT_EQ(stack().count(), 1);
    QTest::keyClick(comment, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(entryAt(0)->comment(), "plain\nmore");
    EXPECT_EQ(stack().count(), 2);

    // The button has an access key; Space on it applies.
    EXPECT_EQ(QKeySequence::mnemonic(detail().updateButton()->text()),
              QKeySequence(Qt::ALT | Qt::Key_U));
    url->setFocus();
    url->end(false);
    QTest::keyClicks(url, "b");
    detail().updateButton()->setFocus();
    QTest::keyClick(detail().updateButton(), Qt::Key_Space);
    EXPECT_EQ(entryAt(0)->url(), "http://first/ab");
    EXPECT_EQ(stack().count(), 3);
}

} // namespace
