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
using pinbox::test::ReadFile;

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
        Start();
        m_path = MakeFile("detail.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    }
    void TearDown() override {
        if (m_app != nullptr && Doc().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    void SelectRow(int row) {
        QAbstractItemView* view = List().activeItemView();
        view->setFocus();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect);
    }
    Entry* entryAt(int row) { return List().itemData(row); }
    QUndoStack& Stack() { return Doc().undoStack(); }

    std::string m_path;
};

TEST_F(DetailPaneTest, TheFirstKeystrokeThatDiffersMarksTheTitle) {
    SelectRow(0);
    QPlainTextEdit* comment = Detail().commentBox();
    comment->setFocus();
    comment->moveCursor(QTextCursor::End);
    EXPECT_EQ(Caption(), QStringLiteral("detail.htm - Pinbox"));
    QTest::keyClick(comment, Qt::Key_X);
    EXPECT_EQ(Caption(), QStringLiteral("detail.htm* - Pinbox"));
    EXPECT_TRUE(Doc().isModified());
    // Typed back to what the entry holds: nothing is pending any more.
    QTest::keyClick(comment, Qt::Key_Backspace);
    EXPECT_EQ(Caption(), QStringLiteral("detail.htm - Pinbox"));
    EXPECT_FALSE(Doc().isModified());
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_EQ(entryAt(0)->comment(), "plain");
}

TEST_F(DetailPaneTest, APendingEditIsAppliedAsOneCommandByWhatComesNext) {
    const struct {
        const char* name;
        std::function<void()> next;
    } cases[] = {
        {"another row selected", [this] { SelectRow(1); }},
        {"a folder selected", [this] { Folders().selectFolder(tree().childItem(Root())); }},
        {"the same folder clicked",
         [this] {
             QTest::mouseClick(Folders().viewport(), Qt::LeftButton, {},
                               Folders().visualRect(Folders().model()->index(0, 0)).center());
         }},
        {"another change", [this] { List().onNewSeparator(); }},
        {"save", [this] { ASSERT_TRUE(Frame().dispatch(CommandId::FileSave)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        SelectRow(0);
        Entry* first = entryAt(0);
        QTest::keyClicks(Detail().urlBox(), "x");
        Detail().commentBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Detail().commentBox(), " note");
        c.next();
        EXPECT_EQ(first->url(), "http://first/x");
        EXPECT_EQ(first->comment(), "plain note");
        ASSERT_GE(Stack().count(), 1);
        EXPECT_EQ(Stack().command(0)->text(), strings::tr(strings::kCmdUpdate));
        // The edit is undone whole, and only once what followed is.
        Doc().undo();
        if (Stack().index() > 0) {
            Doc().undo();
        }
        EXPECT_EQ(first->url(), "http://first/");
        EXPECT_EQ(first->comment(), "plain");
        m_prompts.saveAnswers = {Prompts::Answer::No};
    }
    // What the save wrote.
    const std::string saved = ReadFile(m_path);
    EXPECT_TRUE(std::regex_search(
        saved, std::regex("<DT><A HREF=\"http://first/x\"[^>]*>First</A>\n<DD>plain note\n")))
        << saved;
}

TEST_F(DetailPaneTest, TypedReferencesStayAsTypedThroughRepeatedUpdates) {
    SelectRow(0);
    Detail().commentBox()->setPlainText(QStringLiteral("a & b"));
    for (int update = 0; update < 2; ++update) {
        Detail().onButtonUpdate();
        EXPECT_EQ(entryAt(0)->comment(), "a &amp; b");
        EXPECT_EQ(Detail().commentBox()->toPlainText(), QStringLiteral("a & b"));
        EXPECT_EQ(Caption(), QStringLiteral("detail.htm* - Pinbox"));
    }
    // Undone, the box shows the entry as it was, and nothing is pending.
    Doc().undo();
    Doc().undo();
    EXPECT_EQ(Detail().commentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_FALSE(Doc().isModified());
}

TEST_F(DetailPaneTest, ClosingAsksAboutAPendingEditAndSavesIt) {
    SelectRow(1);
    QTest::keyClicks(Detail().commentBox(), "kept");
    m_prompts.saveAnswers = {Prompts::Answer::Yes};
    ASSERT_TRUE(Close());
    EXPECT_EQ(m_prompts.asked, (std::vector<QString>{QStringLiteral("detail.htm")}));
    EXPECT_NE(ReadFile(m_path).find("<DT><A HREF=\"http://second/\">Second</A>\n<DD>kept"),
              std::string::npos);
}

TEST_F(DetailPaneTest, UndoWithAPendingEditTakesBackTheEdit) {
    SelectRow(0);
    List().onNewSeparator();
    SelectRow(1);
    QTest::keyClicks(Detail().commentBox(), "typed ");
    Frame().undoAction()->trigger();
    EXPECT_EQ(Detail().commentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(entryAt(1)->comment(), "plain");
    // The separator is still there; a second undo takes it away.
    EXPECT_EQ(List().itemCount(), 4);
    EXPECT_EQ(Stack().index(), 1);
    Frame().redoAction()->trigger();
    EXPECT_EQ(entryAt(1)->comment(), "typed plain");
}

TEST_F(DetailPaneTest, ASeparatorShowsReadOnlyAndCannotBeUpdated) {
    SelectRow(2);
    ASSERT_TRUE(entryAt(2)->isSeparator());
    EXPECT_EQ(Detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
    EXPECT_TRUE(Detail().urlBox()->isReadOnly());
    EXPECT_TRUE(Detail().commentBox()->isReadOnly());
    EXPECT_FALSE(Detail().updateButton()->isEnabled());
    QTest::keyClicks(Detail().commentBox(), "lost");
    EXPECT_EQ(Detail().commentBox()->toPlainText(), QStringLiteral("Separator"));
    Detail().onButtonUpdate();
    EXPECT_FALSE(Doc().isModified());
    // A bookmark shown next can be edited again.
    SelectRow(1);
    EXPECT_FALSE(Detail().urlBox()->isReadOnly());
    EXPECT_FALSE(Detail().commentBox()->isReadOnly());
    EXPECT_TRUE(Detail().updateButton()->isEnabled());
}

TEST_F(DetailPaneTest, ADeletedEntryLeavesThePaneAndUndoShowsItAgain) {
    SelectRow(1);
    const Entry* deleted = List().itemData(1);
    // With the focus elsewhere, nothing takes its place.
    List().searchField()->setFocus();
    List().onDelete();
    EXPECT_EQ(Detail().shownEntry(), nullptr);
    EXPECT_EQ(Detail().urlBox()->text(), QString());
    EXPECT_FALSE(Detail().updateButton()->isEnabled());
    Doc().undo();
    // In the focused list, the row that takes its place is selected and shown.
    ASSERT_EQ(List().itemData(1), deleted);
    List().activeItemView()->setFocus();
    SelectRow(1);
    List().onDelete();
    ASSERT_NE(Detail().shownEntry(), nullptr);
    EXPECT_NE(Detail().shownEntry(), deleted);
    ASSERT_EQ(selectedRows().size(), 1u);
    EXPECT_EQ(Detail().shownEntry(), List().itemData(selectedRows().front()));
    Doc().undo();
    ASSERT_NE(Detail().shownEntry(), nullptr);
    EXPECT_EQ(Detail().shownEntry()->title(), "Second");
    EXPECT_EQ(Detail().urlBox()->text(), QStringLiteral("http://second/"));
    EXPECT_TRUE(Detail().updateButton()->isEnabled());
}

TEST_F(DetailPaneTest, TheKeyboardMovesBetweenTheBoxesAndApplies) {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    SelectRow(0);
    QLineEdit* url = Detail().urlBox();
    QPlainTextEdit* comment = Detail().commentBox();
    url->setFocus();
    ASSERT_TRUE(url->hasFocus());
    // Tab and Shift+Tab walk the boxes and the button, typing nothing.
    QTest::keyClick(url, Qt::Key_Tab);
    EXPECT_TRUE(comment->hasFocus());
    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_TRUE(Detail().updateButton()->hasFocus());
    QTest::keyClick(Detail().updateButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(comment->hasFocus());
    QTest::keyClick(comment, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(url->hasFocus());
    EXPECT_EQ(url->text(), QStringLiteral("http://first/"));
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(Stack().count(), 0);

    // Enter in the address applies, with no line break in it.
    url->end(false);
    QTest::keyClicks(url, "a");
    QTest::keyClick(url, Qt::Key_Return);
    EXPECT_EQ(entryAt(0)->url(), "http://first/a");
    EXPECT_EQ(Stack().count(), 1);
    // Enter in the comment breaks the line; Ctrl+Enter applies.
    comment->setFocus();
    comment->moveCursor(QTextCursor::End);
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClicks(comment, "more");
    EXPECT_EQ(Stack().count(), 1);
    QTest::keyClick(comment, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(entryAt(0)->comment(), "plain\nmore");
    EXPECT_EQ(Stack().count(), 2);

    // The button has an access key; Space on it applies.
    EXPECT_EQ(QKeySequence::mnemonic(Detail().updateButton()->text()),
              QKeySequence(Qt::ALT | Qt::Key_U));
    url->setFocus();
    url->end(false);
    QTest::keyClicks(url, "b");
    Detail().updateButton()->setFocus();
    QTest::keyClick(Detail().updateButton(), Qt::Key_Space);
    EXPECT_EQ(entryAt(0)->url(), "http://first/ab");
    EXPECT_EQ(Stack().count(), 3);
}

} // namespace
