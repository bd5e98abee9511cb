#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "framework/Shell.h"
#include "list/BookmarkDrag.h"
#include "list/BrowseView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "<DT><A HREF=\"http://one/\">Row one</A>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "</DL><p>\n";

class ListPaneTest : public AppFixture {
protected:
    void SetUp() override {
        Start();
        ASSERT_EQ(m_app->OpenDocumentFile(MakeFile("list.htm", kFile)),
                  CWinApp::OpenResult::Opened);
        SetShellOpener([this](const QUrl& url) { m_opened.push_back(url.toString()); });
        // Short, so that waiting for it takes little time.
        m_savedInterval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(150);
    }
    void TearDown() override {
        SetShellOpener(nullptr);
        SetDragLoop(nullptr);
        QApplication::setDoubleClickInterval(m_savedInterval);
        if (m_app != nullptr && Doc().IsModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    QAbstractItemView* View() { return List().ActiveItemView(); }
    QWidget* Viewport() { return View()->viewport(); }
    QPoint RowPoint(int row) { return View()->visualRect(View()->model()->index(row, 0)).center(); }
    // The title editor open in the list, or null.
    QLineEdit* Editor() {
        for (QLineEdit* editor : Viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }
    bool Editing() { return Editor() != nullptr; }
    static int Interval() { return QApplication::doubleClickInterval(); }

    // Lets `ms` pass with the events running; true once a title editor is open.
    bool EditingWithin(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!Editing() && timer.elapsed() < ms) {
            QTest::qWait(10);
        }
        return Editing();
    }
    void Click(int row) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowPoint(row)); }
    void Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, Viewport()->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &event);
    }
    // A press on `row` and moves past the drag distance; `during` stands for
    // the drag loop. The release comes after the loop, as on X11.
    void DragRow(int row, const std::function<void()>& during) {
        bool ran = false;
        SetDragLoop([&](QDrag&, Qt::DropActions) {
            ran = true;
            during();
            return Qt::IgnoreAction;
        });
        const QPoint point = RowPoint(row);
        Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, point + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, point + QPoint(1, 30), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, point + QPoint(1, 30), Qt::LeftButton, Qt::NoButton);
        SetDragLoop(nullptr);
        EXPECT_TRUE(ran) << "no drag began";
    }

    void Unselect() {
        View()->selectionModel()->clear();
        View()->setFocus();
    }

    std::vector<QString> m_opened;
    int m_savedInterval = 0;
};

TEST_F(ListPaneTest, AClickOnTheSelectedRowRenamesItAfterTheDoubleClickInterval) {
    for (int style : {ID_VIEW_DETAILS, ID_VIEW_LIST}) {
        SCOPED_TRACE(style);
        Frame().OnViewStyle(style);
        Unselect();
        Click(1);
        ASSERT_TRUE(View()->selectionModel()->isRowSelected(1, {}));
        // The click that selected the row renames nothing.
        EXPECT_FALSE(EditingWithin(Interval() * 2));

        QElapsedTimer clicked;
        Click(1);
        clicked.start();
        EXPECT_FALSE(Editing());
        ASSERT_TRUE(EditingWithin(Interval() * 4));
        EXPECT_GE(clicked.elapsed(), Interval() - 20);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Row one"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(Editing());
        EXPECT_EQ(List().GetItemData(1)->m_szTitle, "Row one");
    }
}

TEST_F(ListPaneTest, NoRenameOnceADragADoubleClickOrAKeyFollowsTheClick) {
    const struct {
        const char* name;
        std::function<void()> after;
    } cases[] = {
        // The drag lasts longer than the interval, and the release comes
        // after it.
        {"drag", [this] { DragRow(1, [this] { EXPECT_FALSE(EditingWithin(Interval() * 2)); }); }},
        {"double click",
         [this] { QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, RowPoint(1)); }},
        {"key", [this] { QTest::keyClick(View(), Qt::Key_Down); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unselect();
        Click(1);
        EXPECT_FALSE(EditingWithin(Interval() * 2));
        Click(1);
        c.after();
        EXPECT_FALSE(EditingWithin(Interval() * 3));
        if (Editing()) {
            QTest::keyClick(Editor(), Qt::Key_Escape);
        }
    }
    EXPECT_EQ(m_opened, (std::vector<QString>{QStringLiteral("http://one/")}));
    // A drag begun by a press on the selected row renames nothing either.
    DragRow(1, [] {});
    EXPECT_FALSE(EditingWithin(Interval() * 3));
}

} // namespace
