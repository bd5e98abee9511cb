/*
 * Sends drags through the list and the folder tree and checks that the views, the model and the
 * saved file agree afterwards. A list drag starts from mouse events; the hook in seams() replaces
 * Qt's drag loop, and from inside it a test delivers the drag's data to a viewport as enter, move
 * and drop events. A folder drag needs no such data: the tree pane follows the mouse by itself
 * from press to release. Files and links from outside are delivered as data alone. Where a case
 * changes the document, the next one starts from a fresh file.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/DragImage.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "framework/Colors.h"
#include "framework/Document.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "qtmodel/FolderTreeModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QBrush>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using pinbox::test::AppFixture;

// A name longer than 49 bytes, of three-byte characters.
const std::string kLongName = "長い名前のフォルダ長い名前のフォルダX";

// Root rows r0 to r7, red on green; folder A (with a comment, a coloured
// bookmark and the subfolder with the long name) and folder B (with a
// bookmark and a subfolder).
std::string fileText() {
    // A comment may begin with its entry's colours, the text colour after the percent sign and the
    // back colour after the hash: %255#65280c3 is read as the comment "c3" with 255 and 65280. B
    // has b0 as its only entry; B1 is a folder and does not count among its rows.
    std::string text = "<DL><p>\n"
                       "<DT><H3 FOLDED>A</H3>\n<DL><p>\n<DD>folder A\n"
                       "<DT><H3 FOLDED>" +
                       kLongName +
                       "</H3>\n<DL><p>\n"
                       "<DT><A HREF=\"http://deep/\">deep</A>\n<DD>%255#65280deep note\n"
                       "</DL><p>\n"
                       "<DT><A HREF=\"http://a1/\">a1</A>\n<DD>%16711680#65535a1 note\n"
                       "</DL><p>\n"
                       "<DT><H3 FOLDED>B</H3>\n<DL><p>\n"
                       "<DT><H3 FOLDED>B1</H3>\n<DL><p>\n</DL><p>\n"
                       "<DT><A HREF=\"http://b0/\">b0</A>\n"
                       "</DL><p>\n";
    for (int i = 0; i < 8; ++i) {
        std::string n = std::to_string(i);
        text += "<DT><A HREF=\"http://r" + n + "/\">r" + n + "</A>\n<DD>%255#65280c" + n + "\n";
    }
    return text + "</DL><p>\n";
}

using Titles = std::vector<std::string>;

class DragDropTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        open("drag.htm");
    }
    void TearDown() override {
        // The hook set by dragRow refers to that call's local variables, so it must not outlive
        // the test.
        seams().dragLoop = nullptr;
        if (m_app != nullptr && m_app->document()->isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    // Opens a fresh copy of the file, dropping the changes of the last one.
    void open(const std::string& name) {
        if (m_app->document()->isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
        m_path = makeFile(name, fileText());
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        m_prompts.beeps = 0;
    }

    QAbstractItemView* view() { return listPane().activeItemView(); }
    bool modified() { return m_app->document()->isModified(); }
    // Looked up by name under the root at each call, so the answer is null once the folder has
    // moved away; the tests use that as proof of a move.
    Folder* A() { return child(Root(), "A"); }
    Folder* B() { return child(Root(), "B"); }
    FolderContents* nodeOf(Folder* item) { return tree().contentsOf(item); }
    QModelIndex indexOf(Folder* item) {
        // The cast is not checked at run time; it holds as long as the pane uses a FolderTreeModel
        // directly, with no proxy model in between.
        auto* model = static_cast<FolderTreeModel*>(Folders().model());
        return model->indexOf(item);
    }
    // The whole tree as text. Two equal dumps show that a refused drop changed nothing in any
    // folder, not just in the shown list.
    std::string dump() { return dumpTree(tree(), Root()); }

    static Titles entryTitles(const FolderContents* node) {
        Titles titles;
        for (const Entry* item : node->m_itemList) {
            titles.push_back(item->title());
        }
        return titles;
    }
    // An entry keeps the iterator of its own place in its folder's list. After a move, a copy or
    // an insertion it must point back at that entry, or a later removal could take out the wrong
    // element.
    static void expectPositionsValid(const FolderContents* node) {
        for (auto it = node->m_itemList.begin(); it != node->m_itemList.end(); ++it) {
            EXPECT_EQ((*it)->pos(), it) << (*it)->title();
            EXPECT_TRUE((*it)->isLinked());
        }
    }

    // Saves, and reads the file back: what it holds must be the live model.
    void expectSaveWritesTheModel() {
        ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
        EXPECT_FALSE(modified());
        // A second tree is filled from the file, with a root of its own and the same theme
        // colours, so nothing of the live model can reach it. Equal dumps mean that the file lost
        // and invented nothing.
        FolderTree read;
        Folder* root = insertFolder(read, strings::kRootFolder, FolderKind::Root, kTopLevel,
                                    currentThemeColors());
        ASSERT_TRUE(readBookmarkFile(m_path, read, root, currentThemeColors()));
        EXPECT_EQ(dumpTree(read, root), dump());
    }

    // The row is scrolled into view first, since visualRect gives a place relative to the
    // viewport. The point is good only until the next scroll or change of rows, which is why tests
    // ask for it at the moment of the drop.
    QPoint rowPoint(int row) {
        QModelIndex index = view()->model()->index(row, 0);
        view()->scrollTo(index);
        return view()->visualRect(index).center();
    }
    // The folder must be showing: one inside a collapsed parent has an empty rectangle, so tests
    // expand A before pointing at its subfolder.
    QPoint folderPoint(Folder* item) { return Folders().visualRect(indexOf(item)).center(); }
    QPoint emptyTreePoint() {
        QPoint point(5, Folders().viewport()->height() - 3);
        EXPECT_EQ(Folders().folderAt(point), nullptr);
        return point;
    }

    // `button` is the one that changed and `buttons` those still held, so a move passes NoButton
    // with LeftButton, and a release the reverse. sendEvent returns only when the handler is done.
    static void mouse(QWidget* viewport, QEvent::Type type, const QPoint& point,
                      Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, viewport->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // A real drag of list rows: a press on `row` and moves past the drag
    // distance. `during` stands for the drag loop, with the drag's data; as
    // in a real drag, the loop takes the release.
    void dragRow(int row, const std::function<void(QDrag&, Qt::DropActions)>& during) {
        bool ran = false;
        seams().dragLoop = [&](QDrag& drag, Qt::DropActions actions) {
            ran = true;
            during(drag, actions);
            // A move is reported even if `during` dropped nothing. The test of a drag that ends
            // nowhere thereby also shows that the list removes no rows on account of this answer.
            return Qt::MoveAction;
        };
        QWidget* viewport = view()->viewport();
        QPoint point = rowPoint(row);
        mouse(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        // One pixel is too short to begin a drag; the next move goes 30 down, past the drag
        // distance.
        mouse(viewport, QEvent::MouseMove, point + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, point + QPoint(1, 30), Qt::NoButton, Qt::LeftButton);
        seams().dragLoop = nullptr;
        EXPECT_TRUE(ran) << "no drag began";
    }

    // `entered` and `dropped` tell whether the widget accepted the event; `action` is what the
    // drop event held at the end and means something only together with `dropped`.
    struct Delivered {
        bool entered = false;
        bool dropped = false;
        Qt::DropAction action = Qt::IgnoreAction;
    };
    // What Qt does with a drag that enters a viewport, moves and drops at
    // `point`: a drop reaches only a widget that took the drag's entry.
    static Delivered deliver(QWidget* viewport, const QMimeData& data, const QPoint& point,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                             Qt::DropActions actions = Qt::MoveAction) {
        Delivered result;
        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &enter);
        result.entered = enter.isAccepted();
        QDragMoveEvent move(point, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(point), actions, &data, Qt::LeftButton, modifiers);
        drop.setAccepted(false);
        QApplication::sendEvent(viewport, &drop);
        result.dropped = drop.isAccepted();
        result.action = drop.dropAction();
        return result;
    }

    // A folder drag with the pane's own mouse handling: a press on `from`,
    // moves through `path`, the release at its last point.
    void dragFolder(Folder* from, const std::vector<QPoint>& path,
                    const std::function<void()>& beforeRelease = {}) {
        QWidget* viewport = Folders().viewport();
        mouse(viewport, QEvent::MouseButtonPress, folderPoint(from), Qt::LeftButton,
              Qt::LeftButton);
        // Each point is a move of its own, so a path can pass over one folder and end somewhere
        // else. It must have at least one point, as the release uses the last.
        for (const QPoint& point : path) {
            mouse(viewport, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        }
        if (beforeRelease) {
            beforeRelease();
        }
        mouse(viewport, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    }

    std::string m_path;
};

TEST_F(DragDropTest, ADragOffersTheSelectedRowsForMovingOnlyWithTheMarkOfThisProcess) {
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList, CommandId::ViewSmallIcons,
                            CommandId::ViewLargeIcons}) {
        SCOPED_TRACE(style);
        mainWindow().onViewStyle(style);
        // Selected out of order: the data must still list the rows in ascending order, each
        // followed by a comma.
        select({7, 1, 4});
        // A leftover drop row; the start of the drag must set it back to 0.
        listPane().setDropRow(3);
        dragRow(4, [&](QDrag& drag, Qt::DropActions actions) {
            EXPECT_EQ(actions, Qt::MoveAction);
            const QMimeData& data = *drag.mimeData();
            EXPECT_EQ(data.data(QString::fromLatin1(kBookmarkDragMime)), "1,4,7,");
            EXPECT_EQ(data.data(QString::fromLatin1(kDragSourceMime)), thisProcessDragMark());
            EXPECT_EQ(ownBookmarkPayload(data), std::optional<std::string>("1,4,7,"));
            EXPECT_FALSE(drag.pixmap().isNull());
            EXPECT_EQ(drag.hotSpot(), QPoint(0, 0));
            // The row under the press, though row 1 comes first in the selection.
            EXPECT_EQ(listPane().draggedRow(), 4);
            EXPECT_EQ(listPane().dropRow(), 0);
        });
        // A drag ending nowhere changes nothing, and the selection stays.
        EXPECT_EQ(selectedRows(), (std::vector<int>{1, 4, 7}));
        EXPECT_EQ(listPane().itemCount(), 8);
        EXPECT_FALSE(modified());
    }
    EXPECT_FALSE(thisProcessDragMark().isEmpty());
    // The process number is at the front, so the marks of two running copies differ.
    EXPECT_TRUE(thisProcessDragMark().startsWith(QByteArray::number(::getpid()) + '-'));
}

TEST_F(DragDropTest, QtsOwnDragLoopEndsWithNothingChanged) {
    // The offscreen platform ends the drag at once; the list stays as it was.
    select({2});
    QWidget* viewport = view()->viewport();
    QPoint point = rowPoint(2);
    mouse(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    mouse(viewport, QEvent::MouseMove, point + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    mouse(viewport, QEvent::MouseMove, point + QPoint(1, 30), Qt::NoButton, Qt::LeftButton);
    // The number outlives the drag: it is set at the start, and the end does not clear it.
    EXPECT_EQ(listPane().draggedRow(), 2);
    EXPECT_EQ(listTitles(), (Titles{"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"}));
    EXPECT_FALSE(modified());
}

TEST_F(DragDropTest, ADropOnTheListMovesTheRowTheDragBeganOnBeforeTheRowUnderThePointer) {
    // `from` is the pressed row, `onto` the row dropped on and `selectedAfter` the row where the
    // moved entry must end up, selected.
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        int from;
        int onto;
        Titles rows;
        int selectedAfter;
    };
    // The moved row goes in before the row dropped on, and taking it out can shift that row. Row 1
    // onto row 5: without r1, r5 stands at row 4, so r1 goes in there and r5 is back at 5. Row 5
    // onto row 1 needs no such shift, as the gap opens behind the target.
    const Case cases[] = {
        {"row 5 onto row 1", {5}, 5, 1, {"r0", "r5", "r1", "r2", "r3", "r4", "r6", "r7"}, 1},
        {"row 1 onto row 5", {1}, 1, 5, {"r0", "r2", "r3", "r4", "r1", "r5", "r6", "r7"}, 4},
        {"a row onto itself", {3}, 3, 3, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"}, 3},
        {"rows 1, 4, 7 begun on 4, onto row 0: only row 4 moves",
         {1, 4, 7},
         4,
         0,
         {"r4", "r0", "r1", "r2", "r3", "r5", "r6", "r7"},
         0},
    };
    int file = 0;
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(style);
            open("reorder" + std::to_string(file++) + ".htm");
            mainWindow().onViewStyle(style);
            select(c.selected);
            Entry* moving = listPane().itemData(c.from);
            Delivered delivered;
            dragRow(c.from, [&](QDrag& drag, Qt::DropActions) {
                delivered = deliver(view()->viewport(), *drag.mimeData(), rowPoint(c.onto));
            });
            EXPECT_TRUE(delivered.entered);
            EXPECT_TRUE(delivered.dropped);
            EXPECT_EQ(delivered.action, Qt::MoveAction);
            EXPECT_EQ(listTitles(), c.rows);
            EXPECT_EQ(entryTitles(listPane().shownFolder()), c.rows);
            expectPositionsValid(listPane().shownFolder());
            EXPECT_EQ(listPane().itemData(c.selectedAfter), moving);
            EXPECT_TRUE(view()->selectionModel()->isRowSelected(c.selectedAfter));
            // Also true for a row dropped onto itself: the order stays the same, yet the document
            // counts as changed.
            EXPECT_TRUE(modified());
            EXPECT_EQ(mainWindow().windowTitle(),
                      QString::fromStdString(fileTitle(m_path)) + QStringLiteral("* - Pinbox"));
            expectSaveWritesTheModel();
        }
    }
}

TEST_F(DragDropTest, AReorderedEntryCanThenBeDraggedIntoAFolderAlone) {
    select({5});
    dragRow(5, [&](QDrag& drag, Qt::DropActions) {
        deliver(view()->viewport(), *drag.mimeData(), rowPoint(1));
    });
    // r5 now stands at row 1. If its stored place were still the old one, taking it out of the
    // root here could hit another entry.
    select({1});
    dragRow(1, [&](QDrag& drag, Qt::DropActions) {
        deliver(Folders().viewport(), *drag.mimeData(), folderPoint(B()));
    });
    EXPECT_EQ(listTitles(), (Titles{"r0", "r1", "r2", "r3", "r4", "r6", "r7"}));
    EXPECT_EQ(entryTitles(listPane().shownFolder()), listTitles());
    EXPECT_EQ(entryTitles(nodeOf(B())), (Titles{"b0", "r5"}));
    expectSaveWritesTheModel();
}

TEST_F(DragDropTest, RowsDroppedOnAFolderMoveThereOrAreCopiedWithCtrlOrShift) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool copy;
    };
    const Case cases[] = {
        {"no keys: moved", Qt::NoModifier, false},
        {"Ctrl: copied", Qt::ControlModifier, true},
        {"Shift: copied", Qt::ShiftModifier, true},
    };
    const ThemeColors defaults = currentThemeColors();
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("rows" + std::to_string(file++) + ".htm");
        Entry* one = listPane().itemData(1);
        Entry* three = listPane().itemData(3);
        // A separator stays one.
        one->setSeparator(true);
        one->setComment(kSeparatorComment);
        one->setTextColor(defaults.windowText);
        one->setBackColor(defaults.window);
        select({1, 3});
        Delivered delivered;
        dragRow(1, [&](QDrag& drag, Qt::DropActions) {
            EXPECT_EQ(drag.mimeData()->data(QString::fromLatin1(kBookmarkDragMime)), "1,3,");
            delivered =
                deliver(Folders().viewport(), *drag.mimeData(), folderPoint(B()), c.modifiers);
        });
        EXPECT_TRUE(delivered.dropped);
        // A copy is reported as a move as well: only MoveAction was offered, and the keys alone
        // decide what the tree does.
        EXPECT_EQ(delivered.action, Qt::MoveAction);
        FolderContents* b = nodeOf(B());
        ASSERT_EQ(entryTitles(b), (Titles{"b0", "r1", "r3"}));
        expectPositionsValid(b);
        expectPositionsValid(listPane().shownFolder());
        // The rows come behind b0 in list order, so r1 is second and r3 last.
        Entry* first = *std::next(b->m_itemList.begin());
        Entry* second = b->m_itemList.back();
        // A copy makes new entries in the theme's colours and leaves the source rows alone. A move
        // hands over the same objects, and r3 keeps its 255 on 65280.
        if (c.copy) {
            EXPECT_EQ(listTitles(), (Titles{"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"}));
            EXPECT_NE(first, one);
            EXPECT_NE(second, three);
            for (Entry* twin : {first, second}) {
                EXPECT_EQ(twin->textColor(), defaults.windowText);
                EXPECT_EQ(twin->backColor(), defaults.window);
            }
        } else {
            EXPECT_EQ(listTitles(), (Titles{"r0", "r2", "r4", "r5", "r6", "r7"}));
            EXPECT_EQ(first, one);
            EXPECT_EQ(second, three);
            EXPECT_EQ(second->textColor(), 255u);
            EXPECT_EQ(second->backColor(), 65280u);
        }
        EXPECT_EQ(entryTitles(listPane().shownFolder()), listTitles());
        EXPECT_EQ(first->url(), "http://r1/");
        EXPECT_EQ(first->comment(), kSeparatorComment);
        EXPECT_TRUE(first->isSeparator());
        EXPECT_FALSE(second->isSeparator());
        EXPECT_EQ(second->comment(), "c3");
        EXPECT_EQ(Folders().dropHighlightFolder(), nullptr);
        EXPECT_EQ(m_prompts.beeps, 0);
        EXPECT_TRUE(modified());
        expectSaveWritesTheModel();
    }
}

TEST_F(DragDropTest, RowsDroppedOnTheShownFolderOrOnNoFolderChangeNothing) {
    struct Case {
        const char* name;
        std::function<QPoint()> point;
        int beeps;
    };
    // Both drops are accepted and both change nothing; the beep is what tells them apart. The
    // points are functions because they are worked out at the moment of the drop.
    const Case cases[] = {
        {"the shown folder", [&] { return folderPoint(Root()); }, 1},
        {"below the folders", [&] { return emptyTreePoint(); }, 0},
    };
    const std::string before = dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.beeps = 0;
        select({1, 3});
        Delivered delivered;
        dragRow(1, [&](QDrag& drag, Qt::DropActions) {
            delivered = deliver(Folders().viewport(), *drag.mimeData(), c.point());
        });
        EXPECT_TRUE(delivered.dropped);
        EXPECT_EQ(m_prompts.beeps, c.beeps);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(listPane().itemCount(), 8);
        EXPECT_FALSE(modified());
        EXPECT_EQ(Folders().dropHighlightFolder(), nullptr);
    }
}

TEST_F(DragDropTest, RowsOfAnotherProcessOrBeforeTheFirstDragAreRefused) {
    struct Case {
        const char* name;
        QByteArray mark;
    };
    const Case cases[] = {
        {"another running copy", "1-5eed"},
        {"a drag with no mark", QByteArray()},
    };
    const std::string before = dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        // Rows 1 and 3 exist here too, so the numbers alone would pass; only the mark tells that
        // they belong to another list.
        data.setData(QString::fromLatin1(kBookmarkDragMime), "1,3,");
        if (!c.mark.isEmpty()) {
            data.setData(QString::fromLatin1(kDragSourceMime), c.mark);
        }
        EXPECT_FALSE(deliver(Folders().viewport(), data, folderPoint(B())).entered);
        EXPECT_FALSE(deliver(view()->viewport(), data, rowPoint(0)).entered);
        // The handlers themselves refuse it too.
        EXPECT_EQ(Folders().dragAnswer(data, folderPoint(B())), Qt::IgnoreAction);
        EXPECT_FALSE(Folders().dropRows(data, Qt::NoModifier, folderPoint(B())));
        // Gives the list a row it could move, so that a refusal cannot come from having none.
        listPane().setDraggedRow(5);
        EXPECT_EQ(listPane().dragAnswer(data, view(), rowPoint(0)), Qt::IgnoreAction);
        EXPECT_FALSE(listPane().dropRows(data, view(), rowPoint(0)));
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(listPane().itemCount(), 8);
        EXPECT_FALSE(modified());
        EXPECT_EQ(Folders().dropHighlightFolder(), nullptr);
    }
}

TEST_F(DragDropTest, RowNumbersThatNameNoRowAreSkipped) {
    // The list has rows 0 to 7. Row 2 is good, 8 is one past the end, 40 far beyond and -1 below
    // the start; the bad ones are passed over and the drop as a whole still succeeds.
    std::unique_ptr<QMimeData> data = makeBookmarkDragData("2,8,40,-1,");
    EXPECT_TRUE(Folders().dropRows(*data, Qt::NoModifier, folderPoint(B())));
    EXPECT_EQ(entryTitles(nodeOf(B())), (Titles{"b0", "r2"}));
    EXPECT_EQ(listTitles(), (Titles{"r0", "r1", "r3", "r4", "r5", "r6", "r7"}));
}

TEST_F(DragDropTest, AFolderDraggedWhereItCannotGoBeepsAndNothingChanges) {
    Folders().expand(indexOf(A()));
    struct Case {
        const char* name;
        std::function<Folder*()> from;
        std::function<std::vector<QPoint>()> path;
    };
    // B onto itself still needs some movement, so the pointer goes 12 pixels to the right and
    // stays on the folder. The last case passes over no folder at all, which matters because a
    // target once passed is remembered until the release.
    const Case cases[] = {
        {"the root onto a folder", [&] { return Root(); },
         [&] { return std::vector<QPoint>{folderPoint(B())}; }},
        {"a folder onto its own parent", [&] { return A(); },
         [&] { return std::vector<QPoint>{folderPoint(Root())}; }},
        {"a folder onto itself", [&] { return B(); },
         [&] { return std::vector<QPoint>{folderPoint(B()) + QPoint(12, 0)}; }},
        {"a folder onto a folder inside it", [&] { return A(); },
         [&] { return std::vector<QPoint>{folderPoint(child(A(), kLongName))}; }},
        {"released with no folder hit", [&] { return B(); },
         [&] {
             return std::vector<QPoint>{emptyTreePoint(), QPoint(-20, -20)};
         }},
    };
    const std::string before = dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.beeps = 0;
        // The root is selected at the start, so a press or release that selected the dragged
        // folder would show in the check below, except where the root itself is dragged.
        Folders().selectFolder(Root());
        dragFolder(c.from(), c.path());
        EXPECT_EQ(m_prompts.beeps, 1);
        EXPECT_EQ(dump(), before);
        EXPECT_FALSE(modified());
        EXPECT_EQ(Folders().selectedFolder(), Root()) << "a drag selects nothing";
        EXPECT_FALSE(Folders().dragging());
        EXPECT_EQ(Folders().dragImage(), nullptr);
        EXPECT_EQ(Folders().dropHighlightFolder(), nullptr);
    }
}

TEST_F(DragDropTest, AMovedFolderGoesLastUnderTheTargetWithEverythingItHeld) {
    struct Case {
        const char* name;
        std::function<std::vector<QPoint>()> path;
    };
    // Once B was under the pointer it stays the target, even if the release falls on no folder or
    // outside the pane.
    const Case cases[] = {
        {"released over the target", [&] { return std::vector<QPoint>{folderPoint(B())}; }},
        {"released below the folders after passing the target",
         [&] {
             return std::vector<QPoint>{folderPoint(B()), emptyTreePoint()};
         }},
        {"released outside the pane after passing the target",
         [&] {
             return std::vector<QPoint>{folderPoint(B()), QPoint(-30, 500)};
         }},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("branch" + std::to_string(file++) + ".htm");
        Folders().expand(indexOf(A()));
        // Taken before the move, because A() finds nothing once the folder has left the root.
        FolderContents* a = nodeOf(A());
        FolderContents* inner = nodeOf(child(A(), kLongName));
        Entry* a1 = a->m_itemList.front();
        Entry* deep = inner->m_itemList.front();
        Folders().selectFolder(Root());
        bool highlighted = false;
        bool imageShown = false;
        // The highlight and the image are gone after the release, so both are recorded in the
        // callback and checked later.
        dragFolder(A(), c.path(), [&] {
            highlighted = Folders().dropHighlightFolder() == B() &&
                          indexOf(B()).data(Qt::BackgroundRole).value<QBrush>().color() ==
                              QGuiApplication::palette().color(QPalette::Highlight);
            imageShown = Folders().dragImage() != nullptr && Folders().dragImage()->isVisible();
        });
        EXPECT_TRUE(highlighted);
        EXPECT_TRUE(imageShown);
        EXPECT_EQ(Folders().dragImage(), nullptr);
        EXPECT_EQ(Folders().dropHighlightFolder(), nullptr);
        EXPECT_EQ(m_prompts.beeps, 0);
        EXPECT_EQ(A(), nullptr);
        Folder* moved = child(B(), "A");
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(tree().nextSibling(moved), nullptr) << "last under the target";
        EXPECT_EQ(tree().nameOf(tree().firstChild(B())), "B1");
        Folder* movedInner = tree().firstChild(moved);
        ASSERT_NE(movedInner, nullptr);
        EXPECT_EQ(tree().nameOf(movedInner), kLongName) << "the whole name";
        // The same nodes and entries, nothing copied.
        EXPECT_EQ(nodeOf(moved), a);
        EXPECT_EQ(nodeOf(movedInner), inner);
        EXPECT_EQ(a->m_itemList.front(), a1);
        EXPECT_EQ(inner->m_itemList.front(), deep);
        // These come from %16711680#65535 in the file and must survive the move.
        EXPECT_EQ(a1->textColor(), 16711680u);
        EXPECT_EQ(a1->backColor(), 65535u);
        EXPECT_EQ(deep->comment(), "deep note");
        EXPECT_EQ(a->m_record->comment(), "folder A");
        EXPECT_EQ(FolderTree::kindOf(moved), FolderKind::Ordinary);
        EXPECT_FALSE(Folders().isExpanded(indexOf(moved)));
        EXPECT_FALSE(Folders().isExpanded(indexOf(movedInner)));
        EXPECT_EQ(Folders().selectedFolder(), Root());
        EXPECT_EQ(listPane().shownFolder(), nodeOf(Root()));
        EXPECT_TRUE(modified());
        expectSaveWritesTheModel();
    }
}

TEST_F(DragDropTest, MovingTheBranchThatHeldTheSelectedFolderLeavesTheListOnTheNewSelection) {
    Folders().expand(indexOf(A()));
    // The list shows the node of a folder that is about to move along with A. After the drag only
    // the node is used again; `inner` is not, and the folder is looked up anew under B.
    Folder* inner = child(A(), kLongName);
    FolderContents* innerNode = nodeOf(inner);
    Folders().selectFolder(inner);
    ASSERT_EQ(listPane().shownFolder(), innerNode);
    dragFolder(A(), {folderPoint(B())});
    Folder* selected = Folders().selectedFolder();
    ASSERT_NE(selected, nullptr);
    // Which folder gets selected is left open. The list and the detail pane just have to follow
    // it, the detail pane with the folder's own record.
    EXPECT_EQ(listPane().shownFolder(), nodeOf(selected));
    EXPECT_EQ(detail().shownEntry(), nodeOf(selected)->m_record);
    EXPECT_EQ(nodeOf(tree().firstChild(child(B(), "A"))), innerNode);
    EXPECT_EQ(entryTitles(innerNode), (Titles{"deep"}));
    expectSaveWritesTheModel();
}

TEST_F(DragDropTest, FoldersDeletedDuringAFolderDragEndIt) {
    // A is selected, so Delete removes A while B is being dragged over it: the folder that goes is
    // the drop target, not the dragged one.
    Folders().selectFolder(A());
    Folder* b = B();
    dragFolder(b, {folderPoint(A())}, [&] {
        ASSERT_TRUE(Folders().dragging());
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&Folders(), &del);
        EXPECT_EQ(A(), nullptr);
        EXPECT_FALSE(Folders().dragging());
        EXPECT_EQ(Folders().dragImage(), nullptr);
    });
    // The release still arrives, but by then the drag is over, so it neither moves B nor beeps.
    EXPECT_EQ(B(), b) << "nothing moved";
    EXPECT_EQ(m_prompts.beeps, 0);
}

TEST_F(DragDropTest, AClickOnAFolderStillSelectsIt) {
    QWidget* viewport = Folders().viewport();
    // A press may be the start of a folder drag, so it selects nothing; the release without a move
    // in between does.
    mouse(viewport, QEvent::MouseButtonPress, folderPoint(B()), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Folders().selectedFolder(), Root()) << "not before the release";
    mouse(viewport, QEvent::MouseButtonRelease, folderPoint(B()), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Folders().selectedFolder(), B());
    EXPECT_EQ(listPane().shownFolder(), nodeOf(B()));
    EXPECT_EQ(m_prompts.beeps, 0);
}

class DroppedFilesTest : public DragDropTest {
protected:
    // Three files (one a directory) and a path too short to take, as a file
    // manager offers them.
    QMimeData* files() {
        // Each call refills both members, and expectDropped compares with the paths left here, so
        // files() has to be called before it. The returned pointer is to a member and needs no
        // deleting.
        m_files.clear();
        QList<QUrl> urls;
        for (const char* name : {"one.txt", "two.html"}) {
            m_files.push_back(makeFile(name, "x"));
        }
        m_files.push_back(m_start / "three");
        // A second call in the same test finds the directory already there, which create_directory
        // does not treat as an error.
        std::filesystem::create_directory(m_files.back());
        for (const std::string& path : m_files) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        // The short path "/" goes in between the first two files: leaving it out must not stop or
        // shift the ones behind it. It is not in m_files, so no entry is expected for it.
        urls.insert(1, QUrl(QStringLiteral("file:///")));
        m_data.setUrls(urls);
        return &m_data;
    }
    Titles droppedTitles() { return {"[one.txt]", "[two.html]", "[three]"}; }
    void expectDropped(const FolderContents* node, std::size_t at) {
        // Guards the iterator below, which would otherwise run past the end.
        ASSERT_GE(node->m_itemList.size(), at + 3);
        auto it = std::next(node->m_itemList.begin(), static_cast<long>(at));
        for (std::size_t i = 0; i < 3; ++i, ++it) {
            // The address is the plain local path, without the file scheme of the URL.
            EXPECT_EQ((*it)->url(), m_files[i]);
            EXPECT_EQ((*it)->title(), droppedTitles()[i]);
            EXPECT_EQ((*it)->textColor(), currentThemeColors().windowText);
            EXPECT_EQ((*it)->backColor(), currentThemeColors().window);
            EXPECT_FALSE((*it)->isSeparator());
            EXPECT_EQ((*it)->comment(), "");
        }
    }

    std::vector<std::string> m_files;
    QMimeData m_data;
};

TEST_F(DroppedFilesTest, OnTheTreeTheyGoToTheSelectedFolderWhereverTheyFall) {
    Folders().selectFolder(B());
    // The pointer is over A, but B is selected and gets the files. Copy is taken though move is
    // offered as well, so the source has no reason to delete its files.
    Delivered delivered = deliver(Folders().viewport(), *files(), folderPoint(A()), Qt::NoModifier,
                                  Qt::CopyAction | Qt::MoveAction);
    EXPECT_TRUE(delivered.dropped);
    EXPECT_EQ(delivered.action, Qt::CopyAction);
    ASSERT_EQ(nodeOf(B())->m_itemList.size(), 4u);
    expectDropped(nodeOf(B()), 1);
    expectPositionsValid(nodeOf(B()));
    EXPECT_EQ(entryTitles(nodeOf(A())), (Titles{"a1"}));
    EXPECT_EQ(listTitles(), (Titles{"b0", "[one.txt]", "[two.html]", "[three]"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(modified());
    expectSaveWritesTheModel();
}

TEST_F(DroppedFilesTest, OnTheTreeWithNoFolderSelectedNothingIsTaken) {
    Folders().setCurrentIndex(QModelIndex());
    ASSERT_EQ(Folders().selectedFolder(), nullptr);
    const std::string before = dump();
    deliver(Folders().viewport(), *files(), folderPoint(A()), Qt::NoModifier, Qt::CopyAction);
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(modified());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DroppedFilesTest, OnTheListTheyGoBeforeTheSelectedRowOrAtTheEnd) {
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        std::size_t at;
    };
    // The pointer is over row 5 in both cases and does not count. With row 1 selected the files
    // take rows 1 to 3; with none they follow the eight rows, from 8 to 10.
    const Case cases[] = {{"row 1 selected", {1}, 1}, {"nothing selected", {}, 8}};
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("files" + std::to_string(file++) + ".htm");
        select(c.selected);
        Delivered delivered =
            deliver(view()->viewport(), *files(), rowPoint(5), Qt::NoModifier, Qt::CopyAction);
        EXPECT_TRUE(delivered.dropped);
        EXPECT_EQ(delivered.action, Qt::CopyAction);
        ASSERT_EQ(listPane().itemCount(), 11);
        expectDropped(listPane().shownFolder(), c.at);
        EXPECT_EQ(entryTitles(listPane().shownFolder()), listTitles());
        expectPositionsValid(listPane().shownFolder());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(modified());
        expectSaveWritesTheModel();
    }
}

TEST_F(DroppedFilesTest, OnlyAShortPathDroppedOnTheListStillMarksTheDocument) {
    QMimeData data;
    // The path "/" makes no entry, so 8 rows remain. The document is marked all the same: the mark
    // does not depend on an entry being added.
    data.setUrls({QUrl(QStringLiteral("file:///"))});
    deliver(view()->viewport(), data, rowPoint(0), Qt::NoModifier, Qt::CopyAction);
    EXPECT_EQ(listPane().itemCount(), 8);
    EXPECT_TRUE(modified());
}

TEST_F(DroppedFilesTest, ABrowsersLinksBecomeBookmarksOfTheirTitlesOrAddresses) {
    QMimeData titled;
    // This format has addresses and titles on alternating lines, in UTF-16.
    QString pairs = QStringLiteral("https://example.org/\nExample Domain\nhttps://two/\nTwo");
    // The size of a QString counts 16-bit units, so the byte length is twice that.
    titled.setData(QStringLiteral("text/x-moz-url"),
                   QByteArray(reinterpret_cast<const char*>(pairs.utf16()), pairs.size() * 2));
    // The same two links without titles. A drop that preferred this format would lose the titles.
    titled.setData(QStringLiteral("text/uri-list"), "https://example.org/\r\nhttps://two/\r\n");
    QMimeData plain;
    plain.setData(QStringLiteral("text/uri-list"), "https://example.org/a?b=1\r\n");
    struct Case {
        const char* name;
        const QMimeData* data;
        std::vector<std::pair<std::string, std::string>> links;
    };
    const Case cases[] = {
        {"with titles",
         &titled,
         {{"https://example.org/", "Example Domain"}, {"https://two/", "Two"}}},
        {"without", &plain, {{"https://example.org/a?b=1", "https://example.org/a?b=1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool onTree : {true, false}) {
            open(std::string(onTree ? "tree" : "list") + c.name + ".htm");
            // Selecting B makes it both the tree's target and the folder shown in the list, so
            // both ways can be checked in one place.
            Folders().selectFolder(B());
            QWidget* viewport = onTree ? Folders().viewport() : view()->viewport();
            QPoint point = onTree ? folderPoint(A()) : rowPoint(0);
            Delivered delivered = deliver(viewport, *c.data, point, Qt::NoModifier,
                                          Qt::CopyAction | Qt::LinkAction | Qt::MoveAction);
            EXPECT_EQ(delivered.action, Qt::CopyAction);
            std::vector<std::pair<std::string, std::string>> links;
            for (const Entry* item : nodeOf(B())->m_itemList) {
                if (item->title() != "b0") {
                    links.emplace_back(item->url(), item->title());
                }
            }
            EXPECT_EQ(links, c.links) << (onTree ? "tree" : "list");
            EXPECT_EQ(entryTitles(nodeOf(B())), listTitles());
            EXPECT_TRUE(modified());
        }
    }
}

} // namespace
