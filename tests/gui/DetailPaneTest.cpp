#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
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
        ASSERT_EQ(m_app->OpenDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    }
    void TearDown() override {
        if (m_app != nullptr && Doc().IsModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    void SelectRow(int row) {
        QAbstractItemView* view = List().ActiveItemView();
        view->setFocus();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect);
    }
    Entry* entryAt(int row) { return List().itemData(row); }
    QUndoStack& Stack() { return Doc().UndoStack(); }

    std::string m_path;
};

TEST_F(DetailPaneTest, TheFirstKeystrokeThatDiffersMarksTheTitle) {
    SelectRow(0);
    QPlainTextEdit* comment = Detail().CommentBox();
    comment->setFocus();
    comment->moveCursor(QTextCursor::End);
    EXPECT_EQ(Caption(), QStringLiteral("detail.htm - Pinbox"));
    QTest::keyClick(comment, Qt::Key_X);
    EXPECT_EQ(Caption(), QStringLiteral("detail.htm* - Pinbox"));
    EXPECT_TRUE(Doc().IsModified());
    // Typed back to what the entry holds: nothing is pending any more.
    QTest::keyClick(comment, Qt::Key_Backspace);
    EXPECT_EQ(Caption(), QStringLiteral("detail.htm - Pinbox"));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_EQ(entryAt(0)->m_comment, "plain");
}

TEST_F(DetailPaneTest, APendingEditIsAppliedAsOneCommandByWhatComesNext) {
    const struct {
        const char* name;
        std::function<void()> next;
    } cases[] = {
        {"another row selected", [this] { SelectRow(1); }},
        {"a folder selected", [this] { Folders().SelectItem(Tree().childItem(Root())); }},
        {"the same folder clicked",
         [this] {
             QTest::mouseClick(Folders().viewport(), Qt::LeftButton, {},
                               Folders().visualRect(Folders().model()->index(0, 0)).center());
         }},
        {"another change", [this] { List().OnNewSeparator(); }},
        {"save", [this] { ASSERT_TRUE(Frame().Dispatch(ID_FILE_SAVE)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_app->OpenDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        SelectRow(0);
        Entry* first = entryAt(0);
        QTest::keyClicks(Detail().UrlBox(), "x");
        Detail().CommentBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Detail().CommentBox(), " note");
        c.next();
        EXPECT_EQ(first->m_url, "http://first/x");
        EXPECT_EQ(first->m_comment, "plain note");
        ASSERT_GE(Stack().count(), 1);
        EXPECT_EQ(Stack().command(0)->text(), strings::Tr(strings::kCmdUpdate));
        // The edit is undone whole, and only once what followed is.
        Doc().Undo();
        if (Stack().index() > 0) {
            Doc().Undo();
        }
        EXPECT_EQ(first->m_url, "http://first/");
        EXPECT_EQ(first->m_comment, "plain");
        m_prompts.saveAnswers = {Prompts::Answer::No};
    }
    // What the save wrote.
    const std::string saved = ReadFile(m_path);
    EXPECT_TRUE(std::regex_search(
        saved, std::regex("<DT><A HREF=\"http://first/x\"[^>]*>First</A>\r\n<DD>plain note\r\n")))
        << saved;
}

TEST_F(DetailPaneTest, TypedReferencesStayAsTypedThroughRepeatedUpdates) {
    SelectRow(0);
    Detail().CommentBox()->setPlainText(QStringLiteral("a & b"));
    for (int update = 0; update < 2; ++update) {
        Detail().OnButtonUpdate();
        EXPECT_EQ(entryAt(0)->m_comment, "a &amp; b");
        EXPECT_EQ(Detail().CommentBox()->toPlainText(), QStringLiteral("a & b"));
        EXPECT_EQ(Caption(), QStringLiteral("detail.htm* - Pinbox"));
    }
    // Undone, the box shows the entry as it was, and nothing is pending.
    Doc().Undo();
    Doc().Undo();
    EXPECT_EQ(Detail().CommentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(DetailPaneTest, ClosingAsksAboutAPendingEditAndSavesIt) {
    SelectRow(1);
    QTest::keyClicks(Detail().CommentBox(), "kept");
    m_prompts.saveAnswers = {Prompts::Answer::Yes};
    ASSERT_TRUE(Close());
    EXPECT_EQ(m_prompts.asked, (std::vector<QString>{QStringLiteral("detail.htm")}));
    EXPECT_NE(ReadFile(m_path).find("<DT><A HREF=\"http://second/\">Second</A>\r\n<DD>kept"),
              std::string::npos);
}

TEST_F(DetailPaneTest, UndoWithAPendingEditTakesBackTheEdit) {
    SelectRow(0);
    List().OnNewSeparator();
    SelectRow(1);
    QTest::keyClicks(Detail().CommentBox(), "typed ");
    Frame().UndoAction()->trigger();
    EXPECT_EQ(Detail().CommentBox()->toPlainText(), QStringLiteral("plain"));
    EXPECT_EQ(entryAt(1)->m_comment, "plain");
    // The separator is still there; a second undo takes it away.
    EXPECT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(Stack().index(), 1);
    Frame().RedoAction()->trigger();
    EXPECT_EQ(entryAt(1)->m_comment, "typed plain");
}

TEST_F(DetailPaneTest, ASeparatorShowsReadOnlyAndCannotBeUpdated) {
    SelectRow(2);
    ASSERT_TRUE(entryAt(2)->m_separator);
    EXPECT_EQ(Detail().CommentBox()->toPlainText(), QStringLiteral("Separator"));
    EXPECT_TRUE(Detail().UrlBox()->isReadOnly());
    EXPECT_TRUE(Detail().CommentBox()->isReadOnly());
    EXPECT_FALSE(Detail().UpdateButton()->isEnabled());
    QTest::keyClicks(Detail().CommentBox(), "lost");
    EXPECT_EQ(Detail().CommentBox()->toPlainText(), QStringLiteral("Separator"));
    Detail().OnButtonUpdate();
    EXPECT_FALSE(Doc().IsModified());
    // A bookmark shown next can be edited again.
    SelectRow(1);
    EXPECT_FALSE(Detail().UrlBox()->isReadOnly());
    EXPECT_FALSE(Detail().CommentBox()->isReadOnly());
    EXPECT_TRUE(Detail().UpdateButton()->isEnabled());
}

TEST_F(DetailPaneTest, ADeletedEntryLeavesThePaneAndUndoShowsItAgain) {
    SelectRow(1);
    List().OnDelete();
    EXPECT_EQ(Detail().Item(), nullptr);
    EXPECT_EQ(Detail().UrlBox()->text(), QString());
    EXPECT_FALSE(Detail().UpdateButton()->isEnabled());
    Doc().Undo();
    ASSERT_NE(Detail().Item(), nullptr);
    EXPECT_EQ(Detail().Item()->m_title, "Second");
    EXPECT_EQ(Detail().UrlBox()->text(), QStringLiteral("http://second/"));
    EXPECT_TRUE(Detail().UpdateButton()->isEnabled());
}

TEST_F(DetailPaneTest, TheKeyboardMovesBetweenTheBoxesAndApplies) {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    SelectRow(0);
    QLineEdit* url = Detail().UrlBox();
    QPlainTextEdit* comment = Detail().CommentBox();
    url->setFocus();
    ASSERT_TRUE(url->hasFocus());
    // Tab and Shift+Tab walk the boxes and the button, typing nothing.
    QTest::keyClick(url, Qt::Key_Tab);
    EXPECT_TRUE(comment->hasFocus());
    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_TRUE(Detail().UpdateButton()->hasFocus());
    QTest::keyClick(Detail().UpdateButton(), Qt::Key_Backtab, Qt::ShiftModifier);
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
    EXPECT_EQ(entryAt(0)->m_url, "http://first/a");
    EXPECT_EQ(Stack().count(), 1);
    // Enter in the comment breaks the line; Ctrl+Enter applies.
    comment->setFocus();
    comment->moveCursor(QTextCursor::End);
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClicks(comment, "more");
    EXPECT_EQ(Stack().count(), 1);
    QTest::keyClick(comment, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(entryAt(0)->m_comment, "plain\nmore");
    EXPECT_EQ(Stack().count(), 2);

    // The button has an access key; Space on it applies.
    EXPECT_EQ(QKeySequence::mnemonic(Detail().UpdateButton()->text()),
              QKeySequence(Qt::ALT | Qt::Key_U));
    url->setFocus();
    url->end(false);
    QTest::keyClicks(url, "b");
    Detail().UpdateButton()->setFocus();
    QTest::keyClick(Detail().UpdateButton(), Qt::Key_Space);
    EXPECT_EQ(entryAt(0)->m_url, "http://first/ab");
    EXPECT_EQ(Stack().count(), 3);
}

} // namespace
