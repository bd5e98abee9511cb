/*
 * Drives the bookmark list with mouse, key, help and resize events and checks what the user would
 * then see: title editors, menus, new rows, widths, tooltips and sort order. SetUp opens one
 * four-bookmark file, so rows 0 to 3 are "zero", "Row one", "two" and the long title unless a test
 * adds a row or sorts. The helpers ask for the shown view on each call, which lets one test body
 * run under several view styles. Opened links and the drag loop go through shared seams, and the
 * double-click interval is an application-wide setting, so TearDown clears or restores them.
 * Rename tests depend on timing: one click selects, a second starts a delay, and the waiting
 * helpers run the events that let it end.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "framework/BookmarkDrag.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/Entry.h"
#include "platform/IniFile.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QUndoStack>

#include <functional>

namespace {

using pinbox::test::AppFixture;

// The order of the entries is relied on throughout, since tests name rows by number. The long
// title sits in row 3, where the width and tooltip tests look for it.
const char* const kFile = "<DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "<DT><A HREF=\"http://one/\">Row one</A>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "<DT><A HREF=\"http://long/\">A title far too long for a narrow pane, "
                          "which goes on and on well past any reasonable width</A>\n"
                          "</DL><p>\n";
// Has to equal the last title in kFile once its string pieces are joined, because tooltips and
// sorted titles are compared with it in full.
const QString kLongTitle = QStringLiteral("A title far too long for a narrow pane, which goes on "
                                          "and on well past any reasonable width");

// Holds the state that must outlive a single call: the links opened so far and the interval to
// restore. The view itself is not kept, as a change of style can make another one active.
class ListPaneTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("list.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        // Links are recorded instead of opened, so a test can check which addresses a gesture
        // opened, and in what order.
        seams().openUrl = [this](const QUrl& url) { m_opened.push_back(url.toString()); };
        // Short, so that waiting for it takes little time.
        m_savedInterval = QApplication::doubleClickInterval();
        // The rename delay is measured against this value. At 150 ms the waits of two, three and
        // four intervals used below come to 300, 450 and 600 ms.
        QApplication::setDoubleClickInterval(150);
    }
    void TearDown() override {
        // The function set in SetUp captures this fixture, so it must be gone before the fixture
        // is destroyed.
        seams().openUrl = nullptr;
        seams().dragLoop = nullptr;
        QApplication::setDoubleClickInterval(m_savedInterval);
        // A modified document leads to a question about saving when the app goes down. The answer
        // No is queued beforehand, and the document is asked about only while an app exists.
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    QAbstractItemView* shownView() { return listPane().activeItemView(); }
    QWidget* viewport() { return shownView()->viewport(); }
    // The point is in viewport coordinates, which is what the mouse and help events sent to the
    // viewport expect.
    QPoint rowPoint(int row) {
        return shownView()->visualRect(shownView()->model()->index(row, 0)).center();
    }
    // The title editor open in the list, or null.
    QLineEdit* activeEditor() {
        // An item view hides a finished editor and deletes it later, so a closed one can still
        // turn up among the children. Visibility tells the open editor from such leftovers.
        for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }
    bool editing() { return activeEditor() != nullptr; }
    static int interval() { return QApplication::doubleClickInterval(); }

    // Lets `ms` pass with the events running; true once a title editor is open.
    bool editingWithin(int ms) {
        QElapsedTimer timer;
        timer.start();
        // Returns as soon as an editor opens, so an expected rename costs only its own delay,
        // while a check that nothing opens takes the full time. The short waits run the event
        // loop, without which the rename timer could not fire.
        while (!editing() && timer.elapsed() < ms) {
            QTest::qWait(10);
        }
        return editing();
    }
    void click(int row) { QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowPoint(row)); }
    // Sends the event synchronously and states both the button that changed and the buttons held.
    // A move during a drag has no button of its own but must still report the left one as down.
    void mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, viewport()->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    // A press on `row` and moves past the drag distance; `during` stands for
    // the drag loop. The release comes after the loop, as on X11.
    void dragRow(int row, const std::function<void()>& during) {
        bool ran = false;
        // Takes the place of the blocking drag loop. Returning IgnoreAction tells the caller that
        // no drop was accepted, so the rows stay where they are.
        seams().dragLoop = [&](QDrag&, Qt::DropActions) {
            ran = true;
            during();
            return Qt::IgnoreAction;
        };
        const QPoint point = rowPoint(row);
        mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        // The first move, of one pixel, is too short to begin a drag. The second, 30 pixels down,
        // is past Qt's default start distance of 10.
        mouse(QEvent::MouseMove, point + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, point + QPoint(1, 30), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, point + QPoint(1, 30), Qt::LeftButton, Qt::NoButton);
        // The function refers to the local `ran` and to `during`, so it must not stay installed
        // after this method returns.
        seams().dragLoop = nullptr;
        // Without this check, a test that expects no rename would also pass when no drag had
        // started at all.
        EXPECT_TRUE(ran) << "no drag began";
    }

    void unselect() {
        // Clears the current index as well as the selection, so the next click counts as the one
        // that selects the row and not as a click on a row already selected.
        shownView()->selectionModel()->clear();
        shownView()->setFocus();
    }

    // The width a row's title needs, uncut, in the shown view.
    int natural(int row) {
        // Measures with a plain delegate, so that the expected width does not come from the
        // delegate under test. Font and icon size are taken from the shown view to make the two
        // comparable.
        QAbstractItemView* view = shownView();
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.decorationSize = view->iconSize();
        option.features |= QStyleOptionViewItem::HasDisplay;
        if (!view->model()->index(row, 0).data(Qt::DecorationRole).isNull()) {
            option.features |= QStyleOptionViewItem::HasDecoration;
        }
        QStyledItemDelegate plain;
        return plain.sizeHint(option, view->model()->index(row, 0)).width();
    }
    int itemWidth(int row) {
        return shownView()->visualRect(shownView()->model()->index(row, 0)).width();
    }
    // What a pause of the pointer over the row shows: its tooltip, or "".
    QString tooltipOver(int row) {
        // A tooltip takes a moment to go.
        QToolTip::hideText();
        QElapsedTimer timer;
        timer.start();
        // A tooltip still on screen would be read below as this row's own. The wait gives up after
        // two seconds, so a stuck tooltip cannot hang the test.
        while (QToolTip::isVisible() && timer.elapsed() < 2000) {
            QTest::qWait(10);
        }
        // The help event goes straight to the viewport, which avoids waiting for a real hover, and
        // the result can be read as soon as sendEvent returns.
        QHelpEvent help(QEvent::ToolTip, rowPoint(row), viewport()->mapToGlobal(rowPoint(row)));
        QApplication::sendEvent(viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // The details column spans the pane, up to where a vertical scroll bar
    // would begin.
    bool fills() {
        // The maximum viewport size is the one without scroll bars, and the bar's width is taken
        // off whether or not it shows. With 240 pixels and a bar of 16, the column must be exactly
        // 224. The second condition makes sure that nothing is left to scroll sideways.
        QTableView* details = listPane().detailsView();
        int bar = details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                details->verticalScrollBar());
        return listPane().columnWidth() == details->maximumViewportSize().width() - bar &&
               listPane().columnWidth() <= details->viewport()->width();
    }
    void resizeWindow(int width) {
        mainWindow().resize(width, mainWindow().height());
        // Lets the resize reach the panes, so that the widths read next are the new ones.
        QApplication::processEvents();
    }

    // Grows over the whole test and is not cleared between the cases of a loop, so a comparison
    // with it covers everything done so far.
    std::vector<QString> m_opened;
    int m_savedInterval = 0;
};

// Separates the two clicks of a rename: the first only selects, and the second opens the editor,
// but no sooner than the double-click interval. Both halves run in the details view and in the
// list view.
TEST_F(ListPaneTest, AClickOnTheSelectedRowRenamesItAfterTheDoubleClickInterval) {
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList}) {
        SCOPED_TRACE(style);
        mainWindow().onViewStyle(style);
        unselect();
        click(1);
        ASSERT_TRUE(shownView()->selectionModel()->isRowSelected(1, {}));
        // The click that selected the row renames nothing.
        EXPECT_FALSE(editingWithin(interval() * 2));

        QElapsedTimer clicked;
        click(1);
        clicked.start();
        EXPECT_FALSE(editing());
        ASSERT_TRUE(editingWithin(interval() * 4));
        // The stopwatch starts after the click has returned, a little later than the rename delay,
        // so it may read slightly less than the interval. The 20 ms of slack allow for that: with
        // 150 ms, anything from 130 passes.
        EXPECT_GE(clicked.elapsed(), interval() - 20);
        QLineEdit* editor = activeEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Row one"));
        // Escape drops the edit, which leaves the title as it was and the row ready for the next
        // view style.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(editing());
        EXPECT_EQ(listPane().itemData(1)->title(), "Row one");
    }
}

// Each case brings a rename to the point of starting and then does something that must call it
// off. Waiting for three intervals afterwards gives a rename that was not called off ample time to
// show.
TEST_F(ListPaneTest, NoRenameOnceADragADoubleClickOrAKeyFollowsTheClick) {
    const struct {
        const char* name;
        std::function<void()> after;
    } cases[] = {
        // The drag lasts longer than the interval, and the release comes
        // after it.
        {"drag", [this] { dragRow(1, [this] { EXPECT_FALSE(editingWithin(interval() * 2)); }); }},
        {"double click",
         [this] { QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowPoint(1)); }},
        {"key", [this] { QTest::keyClick(shownView(), Qt::Key_Down); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unselect();
        click(1);
        // Waiting here lets anything the selecting click might have started run out, so only the
        // second click can be behind what follows.
        EXPECT_FALSE(editingWithin(interval() * 2));
        click(1);
        c.after();
        EXPECT_FALSE(editingWithin(interval() * 3));
        // A failed EXPECT does not end the loop. An editor left open would receive the next case's
        // input, so it is closed first.
        if (editing()) {
            QTest::keyClick(activeEditor(), Qt::Key_Escape);
        }
    }
    // One address over all the cases shows that the double click opened the link once and that the
    // single clicks, the drag and the key opened none.
    EXPECT_EQ(m_opened, (std::vector<QString>{QStringLiteral("http://one/")}));
    // A drag begun by a press on the selected row renames nothing either.
    dragRow(1, [] {});
    // This drag ends at once, so the wait falls after the release instead of inside the drag loop
    // as in the first case.
    EXPECT_FALSE(editingWithin(interval() * 3));
}

TEST_F(ListPaneTest, F2RenamesInsertAddsAndTheMenuKeysOpenTheMenuAtTheSelection) {
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList}) {
        SCOPED_TRACE(style);
        mainWindow().onViewStyle(style);
        unselect();
        click(2);
        QTest::keyClick(shownView(), Qt::Key_F2);
        // Asserted without any wait: F2 opens the editor directly, unlike a click, which has to
        // rule out a double click first.
        ASSERT_TRUE(editing());
        EXPECT_EQ(activeEditor()->text(), QStringLiteral("two"));
        QTest::keyClick(activeEditor(), Qt::Key_Escape);
        EXPECT_FALSE(editing());

        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            QPoint shownAt;
            // The open menu holds up keyClick until it is closed, so the closing step must be
            // queued before the key is sent. It runs inside the menu's own event loop and notes
            // the position before closing.
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(menu->title(), QStringLiteral("ﾌﾞｯｸﾏｰｸ"));
                shownAt = menu->pos();
                menu->close();
            });
            QTest::keyClick(shownView(), key, modifiers);
            // A menu opened by key belongs at the centre of the selected row, wherever the mouse
            // is. If no menu was found, shownAt keeps its initial (0, 0).
            EXPECT_EQ(shownAt, viewport()->mapToGlobal(rowPoint(2)));
        }
    }
    // A title being typed goes in before an undo, which then takes it back.
    unselect();
    click(1);
    QTest::keyClick(shownView(), Qt::Key_F2);
    ASSERT_TRUE(editing());
    activeEditor()->setText(QStringLiteral("Typed"));
    document().undo();
    EXPECT_FALSE(editing());
    EXPECT_EQ(listPane().itemData(1)->title(), "Row one");
    // Redo bringing back "Typed" proves that the open editor's text became a step of its own
    // before the undo, and was not simply thrown away.
    document().redo();
    EXPECT_EQ(listPane().itemData(1)->title(), "Typed");

    // Insert: a new bookmark before the selected row.
    unselect();
    click(1);
    QTest::keyClick(shownView(), Qt::Key_Insert);
    EXPECT_EQ(listPane().itemData(1)->title(), "新しいﾌﾞｯｸﾏｰｸ");
    // The new entry takes row 1 and moves "Row one" down to row 2, which makes five rows of the
    // four.
    EXPECT_EQ(listPane().itemCount(), 5);
}

// Runs one insertion for each way of ending the title editor, then undoes it, so every case starts
// from the same four unmodified rows.
TEST_F(ListPaneTest, ANewEntryIsSelectedShownAndABookmarkNamedAtOnce) {
    QUndoStack& stack = document().undoStack();
    for (const pinbox::test::EditorAnswer& c :
         pinbox::test::editorAnswers(QStringLiteral("Named"))) {
        SCOPED_TRACE(c.name);
        unselect();
        click(1);
        int before = stack.index();
        mainWindow().setActiveView(&listPane());
        ASSERT_TRUE(mainWindow().dispatch(CommandId::NewBookmark));
        // The pointer follows the entry through the edit. It is not used after the undo loop has
        // taken the entry out again.
        Entry* added = listPane().itemData(1);
        ASSERT_EQ(added->title(), "新しいﾌﾞｯｸﾏｰｸ");
        EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
        EXPECT_EQ(detail().shownEntry(), added);
        ASSERT_TRUE(editing());
        EXPECT_EQ(activeEditor()->text(), QStringLiteral("新しいﾌﾞｯｸﾏｰｸ"));
        c.answer(*activeEditor());
        QApplication::processEvents(); // the editor commits Enter queued
        EXPECT_FALSE(editing());
        EXPECT_EQ(added->title(), c.named ? "Named" : "新しいﾌﾞｯｸﾏｰｸ");
        // Adding the bookmark is one undo step and giving it a name is another, so a named entry
        // counts two. An edit that gives no name must not leave an empty second step.
        EXPECT_EQ(stack.index() - before, (c.named ? 2 : 1));
        // The name is undone first, then the bookmark.
        for (int i = 0; i < (c.named ? 2 : 1); ++i) {
            document().undo();
        }
        EXPECT_EQ(listPane().itemCount(), 4);
        EXPECT_FALSE(document().isModified());
    }

    // A separator is selected and shown, with no name to give.
    unselect();
    click(1);
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::NewSeparator));
    EXPECT_TRUE(listPane().itemData(1)->isSeparator());
    EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(detail().shownEntry(), listPane().itemData(1));
    EXPECT_FALSE(editing());
}

TEST_F(ListPaneTest, TheDetailsColumnFillsThePaneUntilTheUserGivesItAWidth) {
    QTableView* details = listPane().detailsView();
    // Goes wider and then narrower, since a column that only grew with the pane would pass the
    // first two widths and fail the third.
    for (int width : {300, 500, 260}) {
        resizeWindow(width);
        EXPECT_TRUE(fills()) << width;
    }
    EXPECT_FALSE(listPane().columnWidthSet());

    // The user drags the column's right edge 60 pixels to the left.
    QWidget* header = details->horizontalHeader()->viewport();
    // The last pixel inside the column, where the header takes a press as a resize. A column at 0
    // that is 200 wide is gripped at x = 199.
    const QPoint edge(details->horizontalHeader()->sectionViewportPosition(0) +
                          listPane().columnWidth() - 1,
                      header->height() / 2);
    const int chosen = listPane().columnWidth() - 60;
    QTest::mousePress(header, Qt::LeftButton, {}, edge);
    // Built by hand so that it reports the left button as held. A header ignores a move without
    // buttons and would not resize.
    QMouseEvent move(QEvent::MouseMove, edge - QPoint(60, 0),
                     header->mapToGlobal(edge - QPoint(60, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, edge - QPoint(60, 0));
    ASSERT_EQ(listPane().columnWidth(), chosen);
    EXPECT_TRUE(listPane().columnWidthSet());
    resizeWindow(500);
    EXPECT_EQ(listPane().columnWidth(), chosen);
    ASSERT_TRUE(close());
    stop();
    // The width is read from the file only once the app has stopped. The fallback of -1 cannot be
    // mistaken for a stored width.
    EXPECT_EQ(readIniInt("ColumnWidth", "URL", -1, iniPath()), chosen);

    start();
    EXPECT_EQ(listPane().columnWidth(), chosen);
    resizeWindow(420);
    EXPECT_EQ(listPane().columnWidth(), chosen);
    // The app is stopped before the file is edited, so that it cannot write its own width over the
    // edit and has to read the new value on starting.
    stop();

    // The default width an earlier version stored by itself is no choice.
    ASSERT_TRUE(writeIniString("ColumnWidth", "URL", "80", iniPath()));
    start();
    resizeWindow(380);
    EXPECT_TRUE(fills());
    EXPECT_FALSE(listPane().columnWidthSet());
}

TEST_F(ListPaneTest, TheOtherViewsSizeItemsToTheWidestTitleUpToThePanesWidth) {
    for (CommandId style :
         {CommandId::ViewList, CommandId::ViewSmallIcons, CommandId::ViewLargeIcons}) {
        SCOPED_TRACE(style);
        mainWindow().onViewStyle(style);
        resizeWindow(2000);
        // Every title fits whole; all items are as wide as the widest.
        for (int row = 0; row < 4; ++row) {
            EXPECT_GE(itemWidth(row), natural(row)) << row;
            // Row 3 has the longest title and so sets the width for all the rows.
            EXPECT_EQ(itemWidth(row), itemWidth(3)) << row;
        }
        // An upper limit, so that items stretched across the 2000-pixel window would fail although
        // every title fits.
        EXPECT_LT(itemWidth(3), natural(3) + 20);
        // In a narrow pane the items are as wide as the pane, no wider.
        resizeWindow(240);
        EXPECT_LT(itemWidth(3), natural(3));
        EXPECT_LE(itemWidth(3), viewport()->width());
        // The items should use nearly the whole pane: its width less the spacing on both sides and
        // 20 pixels of leeway. With a viewport of 220 and a spacing of 2, at least 196.
        EXPECT_GE(itemWidth(3), viewport()->width() - 2 * listPane().listView()->spacing() - 20);
        EXPECT_GE(itemWidth(1), natural(1));
    }
}

TEST_F(ListPaneTest, ACutTitleShowsWholeInATooltip) {
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList}) {
        SCOPED_TRACE(style);
        mainWindow().onViewStyle(style);
        resizeWindow(240);
        EXPECT_EQ(tooltipOver(3), kLongTitle);
        // The short title fits even in the narrow window, which shows that the tooltip depends on
        // the cut and not merely on the pointer being over a row.
        EXPECT_EQ(tooltipOver(1), QString());
        resizeWindow(2000);
        EXPECT_EQ(tooltipOver(3), QString());
    }
}

// The details table moves as a list of rows: Home and End go to the ends,
// Left and Right leave the row as it is, Tab leaves the list, and every row
// has the one height the first needs.
TEST_F(ListPaneTest, TheDetailsTableMovesAsAListOfRows) {
    mainWindow().onViewStyle(CommandId::ViewDetails);
    QTableView* details = listPane().detailsView();
    ASSERT_EQ(shownView(), details);
    // A widget has the focus only while its window is active, so the focus checks below would fail
    // without this.
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    select({1});
    details->setFocus();
    ASSERT_TRUE(details->hasFocus());
    // Each key starts from the row where the one before ended: from row 1, End gives 3, Up 2,
    // Right and Left stay at 2, and Home gives 0.
    const struct {
        Qt::Key key;
        int row;
    } keys[] = {
        {Qt::Key_End, 3}, {Qt::Key_Up, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 2}, {Qt::Key_Home, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClick(details, k.key);
        EXPECT_EQ(details->currentIndex().row(), k.row);
        EXPECT_EQ(details->currentIndex().column(), 0);
        EXPECT_EQ(selectedRows(), (std::vector<int>{k.row}));
    }
    // As tall as the rows of a tree view with uniform heights.
    QTreeView tree;
    tree.setModel(&listPane().rowModel());
    tree.setUniformRowHeights(true);
    tree.setFont(details->font());
    const int height = tree.visualRect(listPane().rowModel().index(0, 0)).height();
    ASSERT_GT(height, 0);
    for (int row = 0; row < listPane().itemCount(); ++row) {
        EXPECT_EQ(details->rowHeight(row), height) << row;
    }
    // A table view by default uses Tab to step from cell to cell, so losing the focus here shows
    // that this is turned off.
    QTest::keyClick(details, Qt::Key_Tab);
    EXPECT_FALSE(details->hasFocus());
}

TEST_F(ListPaneTest, AHeaderClickSortsAndShowsTheArrowFirstDescending) {
    QHeaderView* header = listPane().detailsView()->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    // Twenty pixels in from the left, clear of the column's edges, where a press would begin a
    // resize instead of a sort.
    const QPoint caption(header->sectionViewportPosition(0) + 20, header->height() / 2);
    // The long title begins with "A" and so comes first in ascending order. The third click
    // repeats the first order, showing that clicks alternate between the two.
    const struct {
        Qt::SortOrder order;
        std::vector<std::string> titles;
    } clicks[] = {
        {Qt::DescendingOrder, {"zero", "two", "Row one", kLongTitle.toStdString()}},
        {Qt::AscendingOrder, {kLongTitle.toStdString(), "Row one", "two", "zero"}},
        {Qt::DescendingOrder, {"zero", "two", "Row one", kLongTitle.toStdString()}},
    };
    for (const auto& click : clicks) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
        EXPECT_EQ(header->sortIndicatorSection(), 0);
        EXPECT_EQ(header->sortIndicatorOrder(), click.order);
        EXPECT_EQ(listTitles(), click.titles);
    }
    // The folder shown again comes in its own order, without an arrow.
    listPane().showFolder(listPane().shownFolder());
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    EXPECT_EQ(listTitles().front(), "zero");
}

} // namespace
