// The window from the keyboard: the order of Tab, every menu item's access
// key, rename, open, moving rows, F10, and a selected row whenever the
// keyboard comes into the list.

#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/KeyCommands.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Language.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/Entry.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<DL><p>\n"
                          "<DT><H3>Folder</H3>\n"
                          "<DL><p>\n"
                          "<DT><A HREF=\"http://inner/\">inner</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://a/\">a</A>\n"
                          "<DT><A HREF=\"http://b/\">b</A>\n"
                          "<DT><A HREF=\"http://c/\">c</A>\n"
                          "<DT><A HREF=\"http://d/\">d</A>\n"
                          "</DL><p>\n";

// Each test starts with the sample file open in an active window. The addresses the program asks
// to open go into m_opened instead of to a browser.
class KeysTest : public AppFixture {
protected:
    // A failed assertion in open() makes the framework skip the test body, but TearDown still
    // runs, so TearDown can't take a started program for granted.
    void SetUp() override { open(); }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does.
        seams().openUrl = nullptr;
        // A cut leaves its bookmark there, which a new bookmark would take.
        QGuiApplication::clipboard()->clear();
        // The test of both languages ends in English, and another test compares a Japanese title.
        // Putting Japanese back keeps the result independent of the order of the tests.
        language::install(QString::fromLatin1(language::kJapanese));
        // A test may end with a change not undone, as the one that cuts a bookmark does. The
        // answer No is ready for a question about saving.
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    // It returns void because the ASSERT macros leave by a plain return. The test of both
    // languages calls it again for each language.
    void open() {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("keys.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        seams().openUrl = [this](const QUrl& url) { m_opened.push_back(url.toString()); };
        mainWindow().activateWindow();
        // Keyboard focus counts only in an active window; without this wait,
        // QApplication::focusWidget() could be null in the tests.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    }
    // Looked up on every call, so no test holds a view from before another open().
    QAbstractItemView* view() const { return listPane().activeItemView(); }
    Folder* sub() const { return child(Root(), "Folder"); }

    std::vector<QString> m_opened;
};

// The menu open as a popup, its texts and its submenus, while `open` runs;
// it is closed again.
struct MenuTexts {
    QString title;
    QStringList texts;
};
// Walks the actions without opening submenus. A submenu is both an item of its parent and a menu
// of its own, and it lands in the result before its parent, since the parent is added after its
// loop. Separators and hidden items need no access key and are left out.
void collectMenu(QMenu& menu, const QString& title, std::vector<MenuTexts>& into) {
    MenuTexts here{title, {}};
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        here.texts << action->text();
        if (action->menu() != nullptr) {
            collectMenu(*action->menu(), action->text(), into);
        }
    }
    into.push_back(here);
}
// The call to open must run an event loop before it returns, as a menu's exec() does: the timer
// fires inside that loop, and its lambda uses locals of this function by reference.
std::vector<MenuTexts> popupTexts(const std::function<void()>& open) {
    std::vector<MenuTexts> menus;
    bool seen = false;
    // Queued before open() runs, because open() doesn't come back while the menu is up.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        seen = true;
        collectMenu(*menu, menu->title(), menus);
        // Closing the popup ends its loop and lets open() return.
        menu->close();
    });
    open();
    // EXPECT, since ASSERT can't be used in a function that returns a value. With no popup the
    // result is empty.
    EXPECT_TRUE(seen);
    return menus;
}

// Every item has one access key, which no other item of its menu has.
QStringList accessKeyFaults(const MenuTexts& menu) {
    QStringList faults;
    std::map<QChar, QString> taken;
    for (const QString& text : menu.texts) {
        QString keys = text;
        // A doubled ampersand shows as a plain one and marks no key, so it goes first: "A && B"
        // counts as having none.
        keys.replace(QStringLiteral("&&"), QString());
        const qsizetype amp = keys.indexOf(u'&');
        // Three faults in one: no mark, a mark with nothing after it, and a second mark.
        if (amp < 0 || amp + 1 >= keys.size() || keys.indexOf(u'&', amp + 1) >= 0) {
            faults << menu.title + QStringLiteral(": no single access key in ") + text;
            continue;
        }
        // Case doesn't tell keys apart: "&Open" and "&options" would both take O.
        const QChar key = keys[amp + 1].toUpper();
        // When the key is taken, emplace leaves the first entry alone and points to it, so the
        // message can name both items.
        if (auto [at, added] = taken.emplace(key, text); !added) {
            faults << menu.title + QStringLiteral(": ") + text + QStringLiteral(" and ") +
                          at->second;
        }
    }
    return faults;
}

TEST_F(KeysTest, EveryItemOfEveryMenuHasAnAccessKeyOfItsOwnInBothLanguages) {
    for (const char* language : {language::kJapanese, language::kEnglish}) {
        SCOPED_TRACE(language);
        // The language is set before open(), so that the program starts with it.
        language::install(QString::fromLatin1(language));
        open();
        std::vector<MenuTexts> menus;
        MenuTexts bar{QStringLiteral("menu bar"), {}};
        for (QAction* action : mainWindow().menuBar()->actions()) {
            bar.texts << action->text();
            collectMenu(*action->menu(), action->text(), menus);
        }
        // The titles in the bar share one set of keys, so they are checked as a menu too.
        menus.push_back(bar);
        // The list's menu with and without a search, the folder menu on a
        // folder (with its sort submenu) and on the empty space below them.
        Folders().selectFolder(Root());
        // The selection also gives the current row, whose middle is where the list's menu is asked
        // for.
        select({1});
        auto list = [this] {
            listPane().showContextMenu(view(), view()->visualRect(view()->currentIndex()).center());
        };
        for (const MenuTexts& menu : popupTexts(list)) {
            menus.push_back(menu);
        }
        listPane().searchField()->setText(QStringLiteral("http"));
        select({0});
        for (const MenuTexts& menu : popupTexts(list)) {
            menus.push_back(menu);
        }
        listPane().searchField()->clear();
        Folders().selectFolder(sub());
        const QPoint onFolder = Folders().visualRect(Folders().currentIndex()).center();
        for (const MenuTexts& menu : popupTexts([&] { Folders().showContextMenu(onFolder); })) {
            menus.push_back(menu);
        }
        // Two pixels above the bottom edge, clear of the few rows at the top.
        const QPoint below(5, Folders().viewport()->height() - 2);
        for (const MenuTexts& menu : popupTexts([&] { Folders().showContextMenu(below); })) {
            menus.push_back(menu);
        }
        // A floor on the number of menus, so that the check can't pass because little was
        // collected.
        ASSERT_GE(menus.size(), 10u);
        // Faults of all menus are gathered first, so one failure lists them together.
        QStringList faults;
        for (const MenuTexts& menu : menus) {
            faults << accessKeyFaults(menu);
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// The list menu renames and opens; the folder menu adds a bookmark at the end
// of its folder, its title open for a name.
TEST_F(KeysTest, TheMenusRenameOpenAndAddABookmarkToTheFolder) {
    Folders().selectFolder(Root());
    view()->setFocus();
    select({1});
    // The commands below are dispatched through the window, not typed, so the active view is set
    // to match the focus.
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Open));
    EXPECT_EQ(m_opened, std::vector<QString>{QStringLiteral("http://b/")});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Rename));
    // The cast gives null unless the focus went into a title editor.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("b"));
    // Leaves the title "b" as it was and closes the editor before the folder changes.
    QTest::keyClick(editor, Qt::Key_Escape);

    Folders().selectFolder(sub());
    Folders().setFocus();
    mainWindow().setActiveView(&Folders());
    const int before = document().undoStack().count();
    ASSERT_TRUE(mainWindow().dispatch(CommandId::NewBookmark));
    EXPECT_EQ(document().undoStack().count(), before + 1);
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"inner", "新しいﾌﾞｯｸﾏｰｸ"}));
    // Fetched again, as the first editor is closed.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("新しいﾌﾞｯｸﾏｰｸ"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Escape kept the proposed title without a further change, so a single undo removes the
    // bookmark.
    document().undo();
    EXPECT_EQ(listTitles(), std::vector<std::string>{"inner"});
}

// Ctrl+Shift+Up and Down move a run of selected rows one place, each move
// one change that undo takes back with the run selected again.
TEST_F(KeysTest, CtrlShiftUpAndDownMoveARunOfRowsAsOneChange) {
    struct Case {
        const char* what;
        std::vector<int> rows;
        Qt::Key key;
        std::vector<std::string> titles; // after the move; empty: none
        std::vector<int> selected;
    };
    const std::vector<std::string> start{"a", "b", "c", "d"};
    // For "two down", b and c pass d: a, b, c, d becomes a, d, b, c, and the selection goes from
    // rows 1 and 2 to 2 and 3. The last three cases are refused: no room below, no room above, and
    // a gap between the rows.
    const Case cases[] = {
        {"one up", {2}, Qt::Key_Up, {"a", "c", "b", "d"}, {1}},
        {"two down", {1, 2}, Qt::Key_Down, {"a", "d", "b", "c"}, {2, 3}},
        {"two up", {2, 3}, Qt::Key_Up, {"a", "c", "d", "b"}, {1, 2}},
        {"the last down", {3}, Qt::Key_Down, {}, {3}},
        {"the first up", {0, 1}, Qt::Key_Up, {}, {0, 1}},
        {"not a run", {0, 2}, Qt::Key_Down, {}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders().selectFolder(Root());
        // Holds for later cases only because each move is undone at the end of its turn.
        ASSERT_EQ(listTitles(), start);
        view()->setFocus();
        view()->selectionModel()->clearSelection();
        for (int row : c.rows) {
            // Select without Clear adds each row to those before it, which is why the selection is
            // emptied first.
            view()->selectionModel()->setCurrentIndex(view()->model()->index(row, 0),
                                                      QItemSelectionModel::Select |
                                                          QItemSelectionModel::Rows);
        }
        // The index, not the count: an undone move stays on the stack until the next one replaces
        // it, so from the second move on the count would stay at 1 while the index goes from 0 to
        // 1.
        const int commands = document().undoStack().index();
        const int beeps = m_prompts.beeps;
        QTest::keyClick(view(), c.key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(listTitles(), c.titles.empty() ? start : c.titles);
        std::vector<int> expected = c.selected;
        EXPECT_EQ(selectedRows(), expected);
        // A refused move beeps once and leaves nothing to undo.
        if (c.titles.empty()) {
            EXPECT_EQ(m_prompts.beeps, beeps + 1);
            EXPECT_EQ(document().undoStack().index(), commands);
            continue;
        }
        EXPECT_EQ(document().undoStack().index(), commands + 1);
        document().undo();
        EXPECT_EQ(listTitles(), start);
        EXPECT_EQ(selectedRows(), c.rows);
    }
}

TEST_F(KeysTest, F10OpensTheFirstMenu) {
    view()->setFocus();
    QMenu* shown = nullptr;
    // Queued before the key is sent, in case the menu holds up the key press until it closes.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown != nullptr) {
            shown->close();
        }
    });
    QTest::keyClick(view(), Qt::Key_F10);
    // Gives the timer a chance to run if the key press returned without an event loop.
    QTest::qWait(20);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, mainWindow().menuBar()->actions().front()->menu());
}

// Tab goes down the window as it stands: the tree, the search field, the
// list, the address, the comment, the button.
TEST_F(KeysTest, TabFollowsTheScreenFromTheTreeToTheUpdateButton) {
    Folders().selectFolder(Root());
    Folders().setFocus();
    const std::vector<QWidget*> order{listPane().searchField(), view(), detail().urlBox(),
                                      detail().commentBox(), detail().updateButton()};
    for (QWidget* next : order) {
        // The key goes to whatever has the focus now, so each step starts from where the last one
        // really ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "none");
    }
}

// Coming into the list by Tab or F6 selects its current row, or the first,
// which the detail pane then shows; so does a delete that leaves no row
// selected. A click in the empty space selects nothing.
TEST_F(KeysTest, TheKeyboardComingIntoTheListSelectsARow) {
    struct Case {
        const char* what;
        int current; // -1: none
        std::function<void()> enter;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"Tab from the search field, no current row",
         -1,
         [this] { QTest::keyClick(listPane().searchField(), Qt::Key_Tab); },
         {0}},
        {"F6 from the tree, a current row",
         2,
         [this] {
             // The assertion leaves only this lambda; the checks after enter() still run.
             Folders().setFocus();
             ASSERT_TRUE(mainWindow().dispatch(CommandId::NextPane));
         },
         {2}},
        {"a click", 2, [this] { view()->setFocus(Qt::MouseFocusReason); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders().selectFolder(Root());
        // The focus starts outside the list, so that entering it is a real change of focus.
        listPane().searchField()->setFocus();
        if (c.current >= 0) {
            // NoUpdate makes the row current without selecting it.
            view()->selectionModel()->setCurrentIndex(view()->model()->index(c.current, 0),
                                                      QItemSelectionModel::NoUpdate);
        }
        // Clears the selection but keeps the current row, so any row selected later was selected
        // by entering the list.
        view()->selectionModel()->clearSelection();
        c.enter();
        EXPECT_EQ(QApplication::focusWidget(), view());
        EXPECT_EQ(selectedRows(), c.selected);
        // The click case ends here: row 2 is current, yet nothing is selected.
        if (!c.selected.empty()) {
            EXPECT_EQ(detail().shownEntry(), listPane().itemData(c.selected.front()));
            EXPECT_TRUE(mainWindow().commandAction(CommandId::Cut)->isEnabled());
        }
    }
    // A cut in the focused list: the next row takes the selection.
    view()->setFocus();
    // Row 1 is b. Once it is cut, c moves up into row 1 and is the one selected.
    select({1});
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Cut));
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(detail().shownEntry(), listPane().itemData(1));
}

// Down in the search field goes on into the hits, the first selected.
TEST_F(KeysTest, DownInTheSearchFieldMovesIntoTheHits) {
    listPane().searchField()->setFocus();
    QTest::keyClicks(listPane().searchField(), QStringLiteral("http"));
    ASSERT_TRUE(listPane().isSearching());
    // With more than one hit, a selection of row 0 alone shows that Down stopped at the first.
    ASSERT_GT(listPane().itemCount(), 1);
    QTest::keyClick(listPane().searchField(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    // No hits: Down stays in the field.
    listPane().searchField()->setFocus();
    // No title or address in the sample contains this word.
    listPane().searchField()->setText(QStringLiteral("nowhere"));
    QTest::keyClick(listPane().searchField(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), listPane().searchField());
}

} // namespace
