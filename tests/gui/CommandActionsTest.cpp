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
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("actions.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        Folders().selectFolder(Root());
        mainWindow().setActiveView(&listPane());
        listPane().activeItemView()->selectionModel()->clearSelection();
    }
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
        QGuiApplication::clipboard()->clear();
    }

    bool enabled(CommandId id) {
        // Read as they stand: nothing asks for the states on the way.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QAction* action = mainWindow().commandAction(id);
        EXPECT_NE(action, nullptr) << id;
        return action != nullptr && action->isEnabled();
    }
};

TEST_F(CommandActionsTest, TheRowCommandsFollowTheSelectionAndTheActivePane) {
    const CommandId rowCommands[] = {CommandId::Delete, CommandId::Cut, CommandId::Copy,
                                     CommandId::CopyAddress};
    for (CommandId id : rowCommands) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    select({1});
    for (CommandId id : rowCommands) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    listPane().activeItemView()->selectionModel()->clearSelection();
    for (CommandId id : rowCommands) {
        EXPECT_FALSE(enabled(id)) << id;
    }

    // In the folder pane the same commands act on the current folder.
    mainWindow().setActiveView(&Folders());
    EXPECT_TRUE(enabled(CommandId::Cut));
    EXPECT_TRUE(enabled(CommandId::Delete));
    EXPECT_FALSE(enabled(CommandId::CopyAddress));
    Folders().setCurrentIndex({});
    EXPECT_FALSE(enabled(CommandId::Cut));
    EXPECT_FALSE(enabled(CommandId::Find));
    Folders().selectFolder(Root());
    EXPECT_TRUE(enabled(CommandId::Find));
}

TEST_F(CommandActionsTest, PasteFollowsTheClipboardWhoeverFillsIt) {
    EXPECT_FALSE(enabled(CommandId::Paste));
    // Another program puts a link there.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("http://elsewhere/"));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(enabled(CommandId::Paste));
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled(CommandId::Paste));
    // Our own copy.
    select({1});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Copy));
    listPane().activeItemView()->selectionModel()->clearSelection();
    EXPECT_TRUE(enabled(CommandId::Paste));
}

TEST_F(CommandActionsTest, UndoFollowsTheStackAndTheCommandsFollowAnUndo) {
    QUndoStack& stack = document().undoStack();
    ASSERT_EQ(stack.count(), 0);
    EXPECT_FALSE(enabled(CommandId::Undo));
    EXPECT_FALSE(enabled(CommandId::Redo));
    // A title typed in place: a change pushed by the model, not a command.
    const QModelIndex first = listPane().rowModel().index(0, 0);
    ASSERT_TRUE(listPane().rowModel().setData(first, QStringLiteral("renamed"), Qt::EditRole));
    EXPECT_TRUE(enabled(CommandId::Undo));
    EXPECT_FALSE(enabled(CommandId::Redo));
    stack.undo();
    EXPECT_FALSE(enabled(CommandId::Undo));
    EXPECT_TRUE(enabled(CommandId::Redo));

    // A delete leaves nothing selected; its undo selects the rows again, and
    // the row commands follow at once.
    select({1});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Delete));
    listPane().activeItemView()->selectionModel()->clearSelection();
    ASSERT_FALSE(enabled(CommandId::Delete));
    stack.undo();
    EXPECT_FALSE(listPane().activeItemView()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(enabled(CommandId::Delete));
}

TEST_F(CommandActionsTest, AnOptionIsCheckedAsItStandsAndEveryMenuSharesItsAction) {
    QAction* urlColumn = mainWindow().commandAction(CommandId::AddressColumn);
    ASSERT_NE(urlColumn, nullptr);
    const bool before = urlColumn->isChecked();
    listPane().showUrlColumn(!listPane().urlColumnShown());
    mainWindow().updateCommandStates();
    EXPECT_NE(urlColumn->isChecked(), before);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    EXPECT_EQ(urlColumn->isChecked(), before);

    // The context menus hold the very actions of the menu bar.
    QAction* inContextMenu = nullptr;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        inContextMenu = actionOf(*menu, CommandId::Copy);
        menu->close();
    });
    Folders().showContextMenu(Folders().visualRect(Folders().currentIndex()).center());
    EXPECT_EQ(inContextMenu, mainWindow().commandAction(CommandId::Copy));
}

TEST_F(CommandActionsTest, TheShortcutOfADisabledCommandDoesNothing) {
    mainWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow()));
    QAbstractItemView* view = listPane().activeItemView();
    view->setFocus();
    mainWindow().setActiveView(&listPane());
    // A current row but no selection: Copy is disabled, and Ctrl+C copies
    // neither the bookmark nor the row's text.
    view->selectionModel()->setCurrentIndex(listPane().rowModel().index(1, 0),
                                            QItemSelectionModel::Clear);
    ASSERT_FALSE(enabled(CommandId::Copy));
    QSignalSpy copies(mainWindow().commandAction(CommandId::Copy), &QAction::triggered);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 0);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(clip == nullptr || !clip->hasText());
    EXPECT_FALSE(clipboardHasBookmarks());
    // Chosen, the same key copies it.
    select({1});
    ASSERT_TRUE(enabled(CommandId::Copy));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 1);
    EXPECT_TRUE(clipboardHasBookmarks());
}

} // namespace
