/*
 * Drives the folder pane of a running application with key presses and mouse events, and checks
 * renaming, the context menu, new subfolders and the click that starts a rename. Each test begins
 * with the same document open, with Alpha at row 0 and Beta at row 1 under the root. The tests
 * find the in-place editor among the viewport's children and compare the pane's state with the
 * document's tree and undo stack. The double-click interval is shortened for the whole fixture
 * because the delayed rename is tied to it.
 */
#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "qtmodel/FolderTreeModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>

#include <set>

namespace {

using pinbox::test::AppFixture;

// Beta is empty, so a test that adds a subfolder there can take Beta's first child as the new one.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>Alpha</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a1/\">a1</A>\n"
                          "</DL><p>\n"
                          "<DT><H3 FOLDED>Beta</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "</DL><p>\n";

class FolderPaneTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("folders.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        // The interval belongs to the whole application, so the old value is kept for TearDown to
        // put back. At 150 ms, the waits of two and four intervals used below last 300 and 600 ms.
        m_savedInterval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(150);
    }
    void TearDown() override {
        QApplication::setDoubleClickInterval(m_savedInterval);
        if (m_app != nullptr && document().isModified()) {
            // Closing a modified document asks whether to save it, so the answer has to be in
            // place beforehand.
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    // The root's subfolder at `row`.
    QModelIndex Index(int row) {
        return Folders().model()->index(row, 0, Folders().model()->index(0, 0));
    }
    Folder* folder(int row) { return Folders().treeModel().itemOf(Index(row)); }
    QPoint point(int row) { return Folders().visualRect(Index(row)).center(); }
    // A closed editor can remain a child of the viewport until its deferred deletion, so only a
    // visible one counts. A null result means that no name is being edited.
    QLineEdit* activeEditor() {
        for (QLineEdit* editor : Folders().viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }
    // Returns as soon as an editor shows, so false costs the full `ms` while true is usually
    // quick. The wait has to run the event loop, or the timer behind a delayed rename could not
    // fire.
    bool editingWithin(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (activeEditor() == nullptr && timer.elapsed() < ms) {
            QTest::qWait(10);
        }
        return activeEditor() != nullptr;
    }
    // `button` is the one that changed and `buttons` those still held: a move has NoButton and
    // LeftButton, a release LeftButton and NoButton. The event is delivered before the call
    // returns, so the pane can be checked straight afterwards.
    void mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        QWidget* viewport = Folders().viewport();
        QMouseEvent event(type, point, viewport->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    static int interval() { return QApplication::doubleClickInterval(); }

    int m_savedInterval = 0;
};

TEST_F(FolderPaneTest, F2RenamesAndTheMenuKeysOpenTheMenuAtTheSelectedFolder) {
    Folders().setFocus();
    Folders().selectFolder(folder(1));
    QTest::keyClick(&Folders(), Qt::Key_F2);
    ASSERT_NE(activeEditor(), nullptr);
    EXPECT_EQ(activeEditor()->text(), QStringLiteral("Beta"));
    QTest::keyClick(activeEditor(), Qt::Key_Escape);
    EXPECT_EQ(activeEditor(), nullptr);
    // A name being typed goes in before an undo, which then takes it back.
    QTest::keyClick(&Folders(), Qt::Key_F2);
    ASSERT_NE(activeEditor(), nullptr);
    // Setting the text leaves the editor open, with the document still saying Beta. The later redo
    // giving Typed proves that the name went through the undo stack and was not merely dropped.
    activeEditor()->setText(QStringLiteral("Typed"));
    document().undo();
    EXPECT_EQ(activeEditor(), nullptr);
    EXPECT_EQ(tree().nameOf(folder(1)), "Beta");
    document().redo();
    EXPECT_EQ(tree().nameOf(folder(1)), "Typed");

    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QPoint shownAt;
        QStringList items;
        // Set up before the key press, because the menu runs its own event loop and the press does
        // not return until the menu closes. The timer fires inside that loop, notes the position
        // and items, and closes the menu.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shownAt = menu->pos();
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    items << action->text();
                }
            }
            menu->close();
        });
        QTest::keyClick(&Folders(), key, modifiers);
        EXPECT_EQ(shownAt, Folders().viewport()->mapToGlobal(point(1)));
        // Every item has an access key of its own.
        std::set<QChar> keys;
        for (const QString& text : items) {
            int amp = text.indexOf(u'&');
            ASSERT_GE(amp, 0) << text.toStdString();
            // Inserting a character already in the set yields false, so two items sharing an
            // access key fail here.
            EXPECT_TRUE(keys.insert(text.at(amp + 1)).second) << text.toStdString();
        }
        EXPECT_EQ(items.size(), 11);
        EXPECT_EQ(Folders().selectedFolder(), folder(1));
    }
}

TEST_F(FolderPaneTest, ANewSubfolderIsSelectedAndNamedAtOnce) {
    QUndoStack& stack = document().undoStack();
    // All answers run on one document, so the undos at the end must leave Beta empty for the next
    // round. An answer that names the folder makes two undo steps, the creation and the rename;
    // otherwise there is one and the default name stays.
    for (const pinbox::test::EditorAnswer& c :
         pinbox::test::editorAnswers(QStringLiteral("Gamma"))) {
        SCOPED_TRACE(c.name);
        Folders().selectFolder(folder(1));
        mainWindow().setActiveView(&Folders());
        ASSERT_TRUE(mainWindow().dispatch(CommandId::NewSubfolder));
        Folder* added = tree().firstChild(folder(1));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(Folders().selectedFolder(), added);
        EXPECT_EQ(listPane().shownFolder(), tree().contentsOf(added));
        ASSERT_NE(activeEditor(), nullptr);
        EXPECT_EQ(activeEditor()->text(), QStringLiteral("新しいﾌｫﾙﾀﾞ"));
        c.answer(*activeEditor());
        QApplication::processEvents(); // the editor commits Enter queued
        EXPECT_EQ(activeEditor(), nullptr);
        EXPECT_EQ(tree().nameOf(added), c.named ? "Gamma" : "新しいﾌｫﾙﾀﾞ");
        EXPECT_EQ(stack.index(), (c.named ? 2 : 1));
        for (int i = 0; i < (c.named ? 2 : 1); ++i) {
            document().undo();
        }
        EXPECT_EQ(tree().firstChild(folder(1)), nullptr);
        EXPECT_FALSE(document().isModified());
    }
}

TEST_F(FolderPaneTest, AClickOnTheSelectedFolderRenamesItUnlessADragFollows) {
    Folders().setFocus();
    QTest::mouseClick(Folders().viewport(), Qt::LeftButton, {}, point(0));
    ASSERT_EQ(Folders().selectedFolder(), folder(0));
    // The first click only selects. Waiting two intervals shows that no rename was left pending by
    // it.
    EXPECT_FALSE(editingWithin(interval() * 2));

    // A second click renames it after the interval.
    QTest::mouseClick(Folders().viewport(), Qt::LeftButton, {}, point(0));
    EXPECT_EQ(activeEditor(), nullptr);
    ASSERT_TRUE(editingWithin(interval() * 4));
    QTest::keyClick(activeEditor(), Qt::Key_Escape);

    // A click, then a drag begun within the interval: no editor, during the
    // drag or after its drop.
    QTest::mouseClick(Folders().viewport(), Qt::LeftButton, {}, point(0));
    const QPoint start = point(0);
    // Sent by hand because a whole click would also release the button. The press and the 30-pixel
    // move follow the click at once, while its rename is still pending, so starting the drag has
    // to cancel it.
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(Folders().dragging());
    EXPECT_FALSE(editingWithin(interval() * 2));
    mouse(QEvent::MouseButtonRelease, start + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(editingWithin(interval() * 2));
}

} // namespace
