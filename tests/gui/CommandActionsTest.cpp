// Each command has one action, whose enabled and checked states follow the
// active pane, the selection, the clipboard and the undo stack as they
// change, with no menu opened to ask.

#include "AppFixture.h"

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <string>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>A</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a1/\">a1</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://one/\">one</A>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "</DL><p>\n";

class CommandActionsTest : public AppFixture {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        Start();
        ASSERT_EQ(m_app->openDocumentFile(MakeFile("actions.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        Folders().selectFolder(Root());
        Frame().setActiveView(&List());
        List().activeItemView()->selectionModel()->clearSelection();
    }
    void TearDown() override {
        if (m_app != nullptr && Doc().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
        QGuiApplication::clipboard()->clear();
    }

    bool Enabled(CommandId id) {
        // Read as they stand: nothing asks for the states on the way.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QAction* action = Frame().commandAction(id);
        EXPECT_NE(action, nullptr) << id;
        return action != nullptr && action->isEnabled();
    }
};

TEST_F(CommandActionsTest, TheRowCommandsFollowTheSelectionAndTheActivePane) {
    const CommandId rowCommands[] = {CommandId::Delete, CommandId::Cut, CommandId::Copy,
                                     CommandId::CopyAddress};
    for (CommandId id : rowCommands) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    Select({1});
    for (CommandId id : rowCommands) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    List().activeItemView()->selectionModel()->clearSelection();
    for (CommandId id : rowCommands) {
        EXPECT_FALSE(Enabled(id)) << id;
    }

    // In the folder pane the same commands act on the current folder.
    Frame().setActiveView(&Folders());
    EXPECT_TRUE(Enabled(CommandId::Cut));
    EXPECT_TRUE(Enabled(CommandId::Delete));
    EXPECT_FALSE(Enabled(CommandId::CopyAddress));
    Folders().setCurrentIndex({});
    EXPECT_FALSE(Enabled(CommandId::Cut));
    EXPECT_FALSE(Enabled(CommandId::Find));
    Folders().selectFolder(Root());
    EXPECT_TRUE(Enabled(CommandId::Find));
}

TEST_F(CommandActionsTest, PasteFollowsTheClipboardWhoeverFillsIt) {
    EXPECT_FALSE(Enabled(CommandId::Paste));
    // Another program puts a link there.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("http://elsewhere/"));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(Enabled(CommandId::Paste));
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled(CommandId::Paste));
    // Our own copy.
    Select({1});
    ASSERT_TRUE(Frame().dispatch(CommandId::Copy));
    List().activeItemView()->selectionModel()->clearSelection();
    EXPECT_TRUE(Enabled(CommandId::Paste));
}

TEST_F(CommandActionsTest, UndoFollowsTheStackAndTheCommandsFollowAnUndo) {
    QUndoStack& stack = Doc().undoStack();
    ASSERT_EQ(stack.count(), 0);
    EXPECT_FALSE(Enabled(CommandId::Undo));
    EXPECT_FALSE(Enabled(CommandId::Redo));
    // A title typed in place: a change pushed by the model, not a command.
    const QModelIndex first = List().rowModel().index(0, 0);
    ASSERT_TRUE(List().rowModel().setData(first, QStringLiteral("renamed"), Qt::EditRole));
    EXPECT_TRUE(Enabled(CommandId::Undo));
    EXPECT_FALSE(Enabled(CommandId::Redo));
    stack.undo();
    EXPECT_FALSE(Enabled(CommandId::Undo));
    EXPECT_TRUE(Enabled(CommandId::Redo));

    // A delete leaves nothing selected; its undo selects the rows again, and
    // the row commands follow at once.
    Select({1});
    ASSERT_TRUE(Frame().dispatch(CommandId::Delete));
    List().activeItemView()->selectionModel()->clearSelection();
    ASSERT_FALSE(Enabled(CommandId::Delete));
    stack.undo();
    EXPECT_FALSE(List().activeItemView()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(Enabled(CommandId::Delete));
}

TEST_F(CommandActionsTest, AnOptionIsCheckedAsItStandsAndEveryMenuSharesItsAction) {
    QAction* urlColumn = Frame().commandAction(CommandId::AddressColumn);
    ASSERT_NE(urlColumn, nullptr);
    const bool before = urlColumn->isChecked();
    List().showUrlColumn(!List().urlColumnShown());
    Frame().updateCommandStates();
    EXPECT_NE(urlColumn->isChecked(), before);
    ASSERT_TRUE(Frame().dispatch(CommandId::AddressColumn));
    EXPECT_EQ(urlColumn->isChecked(), before);

    // The context menus hold the very actions of the menu bar.
    QAction* inContextMenu = nullptr;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        inContextMenu = ActionOf(*menu, CommandId::Copy);
        menu->close();
    });
    Folders().showContextMenu(Folders().visualRect(Folders().currentIndex()).center());
    EXPECT_EQ(inContextMenu, Frame().commandAction(CommandId::Copy));
}

TEST_F(CommandActionsTest, TheShortcutOfADisabledCommandDoesNothing) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    QAbstractItemView* view = List().activeItemView();
    view->setFocus();
    Frame().setActiveView(&List());
    // A current row but no selection: Copy is disabled, and Ctrl+C copies
    // neither the bookmark nor the row's text.
    view->selectionModel()->setCurrentIndex(List().rowModel().index(1, 0),
                                            QItemSelectionModel::Clear);
    ASSERT_FALSE(Enabled(CommandId::Copy));
    QSignalSpy copies(Frame().commandAction(CommandId::Copy), &QAction::triggered);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 0);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(clip == nullptr || !clip->hasText());
    EXPECT_FALSE(clipboardHasBookmarks());
    // Chosen, the same key copies it.
    Select({1});
    ASSERT_TRUE(Enabled(CommandId::Copy));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 1);
    EXPECT_TRUE(clipboardHasBookmarks());
}

} // namespace
