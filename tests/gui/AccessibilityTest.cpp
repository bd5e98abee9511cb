/*
 * Asks Qt's accessibility layer what the main window reports and compares its roles, names,
 * descriptions, states and focus events with the texts from the string tables. AccessibilityTest
 * is the plain suite, whose tests start the application themselves; DescriptionTest starts it and
 * opens a small bookmark file first. Many tests hold a table of cases and run them in order
 * against one window, so a case can inherit the folder, selection or view style left by the one
 * before. HeardFocus records focus events through the shared test seam for as long as it lives,
 * which makes the point where a test creates it part of what is tested. checkKeyboardMenu holds
 * the rules that pane menus and edit box menus share, and needs a menu that is already open.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/KeyCommands.h"
#include "document/LooksTexts.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <iterator>

namespace {

using pinbox::test::AppFixture;

// Adds nothing to AppFixture and does not call start(), so every test on this suite has to begin
// with it; DescriptionTest does that in its SetUp.
class AccessibilityTest : public AppFixture {};

// Expected texts go through the same kind of lookup as the window's own, so that a comparison
// follows the language in use and not the source literal.
QString translated(const char* source) {
    return strings::tr(source);
}

// Every stop of the window, as assistive technology meets it.
TEST_F(AccessibilityTest, EveryControlHasARoleAndAName) {
    start();
    struct Control {
        const char* what;
        // Called when the loop reaches the control, so that a lookup which finds nothing is
        // reported under that control's trace.
        std::function<QWidget*()> widget;
        QAccessible::Role role;
        const char* name;
    };
    // QSplitter keeps handle(0) hidden, and handle(n) lies just before the widget at n. The two
    // handles between the three panes are therefore 1 and 2.
    QSplitter* splitter = mainWindow().splitter();
    // The findChild lookups go by type alone, with no object name. A second QLineEdit or
    // QPushButton added to a pane could make a row of this table check another widget than the one
    // it names.
    const Control controls[] = {
        {"folder tree", [&] { return static_cast<QWidget*>(&Folders()); }, QAccessible::Tree,
         strings::kAccFolderPane},
        {"list pane", [&] { return static_cast<QWidget*>(&listPane()); }, QAccessible::Client,
         strings::kAccListPane},
        {"list", [&] { return listPane().findChild<QListView*>(); }, QAccessible::List,
         strings::kAccListPane},
        {"details list", [&] { return listPane().findChild<QTableView*>(); }, QAccessible::Table,
         strings::kAccListPane},
        {"search field", [&] { return listPane().findChild<QLineEdit*>(); },
         QAccessible::EditableText, strings::kAccSearchField},
        // Shown while the field holds text.
        {"search field's clear button",
         [&] {
             // The clear button is reached as the first accessible child of the field. Without the
             // count check a field that has no child would give a null interface to call object()
             // on; with it, the loop's ASSERT_NE reports the missing widget.
             QAccessibleInterface* field =
                 QAccessible::queryAccessibleInterface(listPane().searchField());
             return field->childCount() > 0 ? qobject_cast<QWidget*>(field->child(0)->object())
                                            : nullptr;
         },
         QAccessible::Button, strings::kAccClearSearch},
        {"detail pane", [&] { return static_cast<QWidget*>(&detail()); }, QAccessible::Client,
         strings::kAccDetailPane},
        {"address box", [&] { return detail().findChild<QLineEdit*>(); }, QAccessible::EditableText,
         strings::kAccUrlBox},
        {"comment box", [&] { return detail().findChild<QPlainTextEdit*>(); },
         QAccessible::EditableText, strings::kAccCommentBox},
        {"update button", [&] { return detail().findChild<QPushButton*>(); }, QAccessible::Button,
         strings::kAccUpdateButton},
        {"splitter", [&] { return static_cast<QWidget*>(splitter); }, QAccessible::Splitter,
         strings::kAccPanes},
        {"upper handle", [&] { return static_cast<QWidget*>(splitter->handle(1)); },
         QAccessible::Separator, strings::kAccFolderListHandle},
        {"lower handle", [&] { return static_cast<QWidget*>(splitter->handle(2)); },
         QAccessible::Separator, strings::kAccListDetailHandle},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.what);
        QWidget* widget = control.widget();
        // A failed ASSERT ends the whole test, leaving the later controls unchecked, while a
        // failed EXPECT below lets the loop go on to the next control.
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), control.role);
        EXPECT_EQ(iface->text(QAccessible::Name), translated(control.name));
    }
    // The update button must carry a description besides its name. The loop has already asserted
    // that this button and its interface exist, so neither is checked again.
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(detail().findChild<QPushButton*>());
    EXPECT_EQ(button->text(QAccessible::Description), translated(strings::kAccUpdateDescription));
}

// The folder tree's hidden header is not read as a bare section number.
TEST_F(AccessibilityTest, TheFolderTreeHeaderIsNamed) {
    start();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&Folders());
    ASSERT_NE(tree, nullptr);
    QAccessibleTableInterface* table = tree->tableInterface();
    ASSERT_NE(table, nullptr);
    // Qt numbers the children of an item view row by row with the header row first, so child 0 is
    // the header of the first column, even though the tree does not show its header.
    QAccessibleInterface* header = tree->child(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), translated(strings::kFolderColumn));
}

// Checks a menu that is already open. A failed ASSERT in here leaves this function but not the
// calling test, so the caller still gets to close the menu.
void checkKeyboardMenu(QMenu& menu, const QString& name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
    EXPECT_EQ(iface->text(QAccessible::Name), name);
    QAction* active = menu.activeAction();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->isEnabled());
    const QList<QAction*> actions = menu.actions();
    // Walks the items above the active one, each of which must be a separator or disabled. With a
    // disabled item, a separator and then an enabled one, the active index is 2 and items 0 and 1
    // are checked; if the first item is active there is nothing to check.
    for (int i = 0; i < actions.size() && actions[i] != active; ++i) {
        EXPECT_TRUE(actions[i]->isSeparator() || !actions[i]->isEnabled())
            << actions[i]->text().toStdString();
    }
    // The item assistive technology hears as focused is the active one.
    QStringList focused;
    // Collects every child reported as focused, so that the comparison fails when none is focused
    // as well as when two are.
    for (int i = 0; i < iface->childCount(); ++i) {
        if (iface->child(i)->state().focused) {
            focused << iface->child(i)->text(QAccessible::Name);
        }
    }
    // The action's text still has its mnemonic mark while the accessible name does not: "&Open"
    // has to be heard as "Open".
    EXPECT_EQ(focused, QStringList{QString(active->text()).remove(u'&')});
}

// Opened from the keyboard, a context menu is named and speaks its first
// enabled item at once.
TEST_F(AccessibilityTest, AMenuOpenedByKeyIsNamedWithItsFirstEnabledItemActive) {
    start();
    struct Case {
        const char* what;
        std::function<QWidget*()> target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const Case cases[] = {
        {"folder pane, Menu key", [&] { return static_cast<QWidget*>(&Folders()); }, Qt::Key_Menu,
         Qt::NoModifier, strings::kFolderMenu},
        {"folder pane, Shift+F10", [&] { return static_cast<QWidget*>(&Folders()); }, Qt::Key_F10,
         Qt::ShiftModifier, strings::kFolderMenu},
        {"list, Menu key", [&] { return static_cast<QWidget*>(listPane().activeItemView()); },
         Qt::Key_Menu, Qt::NoModifier, strings::kListMenu},
        {"list, Shift+F10", [&] { return static_cast<QWidget*>(listPane().activeItemView()); },
         Qt::Key_F10, Qt::ShiftModifier, strings::kListMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT that fails inside the timer's lambda leaves only the lambda, so this flag is
        // what tells the test that a menu really came up.
        bool seen = false;
        // The timer is set before the key is sent because a pane's menu runs its own event loop:
        // keyClick does not return until the menu closes. The lambda runs inside that loop, checks
        // the menu and closes it; without the close the test would hang.
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            seen = true;
            checkKeyboardMenu(*menu, translated(c.name));
            menu->close();
        });
        QTest::keyClick(c.target(), c.key, c.modifiers);
        EXPECT_TRUE(seen);
    }
}

// The View menu's options are heard as options whether on or off.
TEST_F(AccessibilityTest, TheViewOptionsAreCheckableOffAndOn) {
    start();
    // The View menu is found by its place, third in the menu bar, so a menu put in before it
    // changes this index.
    QMenu* view = mainWindow().menuBar()->actions().at(2)->menu();
    ASSERT_NE(view, nullptr);
    const CommandId options[] = {CommandId::ViewList, CommandId::ViewDetails,
                                 CommandId::AddressColumn, CommandId::TopMost, CommandId::UseImage};
    // Brings the menu up to date without opening it, then reads the item's state afresh. Qt gives
    // a menu one accessible child per action, separators included, which is why index i means the
    // same item in both lists. An id that is not found adds a failure and gives a state with
    // nothing set.
    auto state = [&](CommandId id) {
        mainWindow().updateMenu(view);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
        for (int i = 0; i < iface->childCount(); ++i) {
            if (CommandActions::commandOf(view->actions().at(i)) == id) {
                return iface->child(i)->state();
            }
        }
        ADD_FAILURE() << "no item " << id;
        return QAccessible::State();
    };
    for (CommandId id : options) {
        SCOPED_TRACE(id);
        // Read before the command runs, because the expectation for the options that turn over is
        // the opposite of this value.
        const bool wasOn = state(id).checked;
        EXPECT_TRUE(state(id).checkable);
        ASSERT_TRUE(mainWindow().dispatch(id));
        EXPECT_TRUE(state(id).checkable);
        // A view style once chosen stays on; the others turn over.
        const bool style = id == CommandId::ViewList || id == CommandId::ViewDetails;
        // The state's checked member is a one-bit integer field, hence the cast before comparing
        // it with a bool. TopMost, if off before, must now be on; ViewList must be on whatever it
        // was before.
        EXPECT_EQ(bool(state(id).checked), style ? true : !wasOn);
    }
    // The styles exclude each other.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::ViewList));
    // Of the two styles the loop chose ViewDetails last, so choosing ViewList is a real change and
    // has to turn the details item off.
    EXPECT_TRUE(state(CommandId::ViewList).checked);
    EXPECT_FALSE(state(CommandId::ViewDetails).checked);
}

// The details list's columns are heard as what they hold.
TEST_F(AccessibilityTest, TheDetailsColumnsAreNamedForWhatTheyHold) {
    start();
    // This one interface is kept through all the cases below, so it has to follow columns that are
    // shown and hidden after it was fetched.
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(listPane().findChild<QTableView*>());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    // The children of the table include its cells as well as its headers, so the role picks out
    // the column headers, in column order.
    auto columnNames = [&] {
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child != nullptr && child->role() == QAccessible::ColumnHeader) {
                names << child->text(QAccessible::Name);
            }
        }
        return names;
    };
    // Off, on, then off again: the third case checks that the address column's header is gone once
    // the column is hidden, not just that it can appear.
    const struct {
        bool urlColumn;
        QStringList names;
    } cases[] = {
        {false, {translated(strings::kAccTitleColumn)}},
        {true, {translated(strings::kAccTitleColumn), translated(strings::kUrlColumn)}},
        {false, {translated(strings::kAccTitleColumn)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.urlColumn);
        // The command turns the column over and does not set it, so it is sent only when the
        // column is not yet as the case wants it. The first case thus works from either starting
        // state.
        if (listPane().urlColumnShown() != c.urlColumn) {
            ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
        }
        EXPECT_EQ(list->tableInterface()->columnCount(), c.names.size());
        EXPECT_EQ(columnNames(), c.names);
    }
}

// The top folder holds folder A and five list rows: red on yellow, dodger blue, noted, a separator
// and plain, numbered 0 to 4 in the tests below. A holds a1, a separator and the folder A1, which
// holds deep and deeper. In a DD line the number after % is the text colour and the one after #
// the background: 255 and 65535 are heard as red on yellow, while 16777215 is heard as no
// background at all.
const char* const kDescribedFile = "<DL><p>\n"
                                   "<DT><H3>A</H3>\n<DL><p>\n"
                                   "<DT><A HREF=\"http://a1/\">a1</A>\n"
                                   "<DT><H3>A1</H3>\n<DL><p>\n"
                                   "<DT><A HREF=\"http://deep/\">deep</A>\n"
                                   "<DT><A HREF=\"http://deeper/\">deeper</A>\n"
                                   "</DL><p>\n"
                                   "<HR>\n"
                                   "</DL><p>\n"
                                   "<DT><A HREF=\"http://red/\">red on yellow</A>\n"
                                   "<DD>%255#65535\n"
                                   "<DT><A HREF=\"http://blue/\">dodger blue</A>\n"
                                   "<DD>%16748574#16777215\n"
                                   "<DT><A HREF=\"http://noted/\">noted</A>\n"
                                   "<DD>a comment\n"
                                   "<HR>\n"
                                   "<DT><A HREF=\"http://plain/\">plain</A>\n"
                                   "</DL><p>\n";

// Opens the described file afresh for each test, so changes made by one do not reach the next. If
// the file does not open, the fatal failure in SetUp keeps the test body from running.
class DescriptionTest : public AccessibilityTest {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("described.htm", kDescribedFile)),
                  DocumentApp::OpenResult::Opened);
    }
};

// A row's colours, comment or separator are heard, as the eye sees them.
TEST_F(DescriptionTest, ARowCarriesItsColoursItsCommentAndWhetherItIsASeparator) {
    // Builds the expected description with the text colour before the background. An empty
    // argument leaves its part out: Red and Yellow give two parts with the joining text between
    // them, an empty text colour and Blue give the background part alone.
    auto colours = [](const QString& text, const QString& back) {
        QStringList parts;
        if (!text.isEmpty()) {
            parts << translated(strings::kAccTextColour).arg(text);
        }
        if (!back.isEmpty()) {
            parts << translated(strings::kAccBackColour).arg(back);
        }
        return parts.join(translated(strings::kAccListJoin));
    };
    // Listed in the order of the rows in the list, since the loop uses the row number as the index
    // into this table.
    const struct {
        const char* title;
        QString description;
    } rows[] = {
        {"red on yellow", colours(translated("Red"), translated("Yellow"))},
        {"dodger blue", colours(keys::tr("Sky blue"), {})},
        {"noted", translated(strings::kAccHasComment)},
        {kSeparatorTitle, translated(strings::kAccSeparator)},
        {"plain", QString()},
    };
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList}) {
        SCOPED_TRACE(style);
        // The two styles use different views, so the active view and its interface are fetched
        // again after each switch.
        mainWindow().onViewStyle(style);
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(listPane().activeItemView());
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->tableInterface(), nullptr);
        // Has to be an ASSERT: the loop runs to itemCount() and would read past the end of rows if
        // the list were longer than the table.
        ASSERT_EQ(listPane().itemCount(), static_cast<int>(std::size(rows)));
        for (int row = 0; row < listPane().itemCount(); ++row) {
            SCOPED_TRACE(rows[row].title);
            // Column 0 holds the title, and it is this cell that carries the row's description in
            // both styles.
            QAccessibleInterface* cell = list->tableInterface()->cellAt(row, 0);
            ASSERT_NE(cell, nullptr);
            // A separator is heard as one, not as its row of equals signs.
            const bool separator = std::string_view(rows[row].title) == kSeparatorTitle;
            EXPECT_EQ(cell->text(QAccessible::Name), separator
                                                         ? looks::tr(looks::kSeparator)
                                                         : QString::fromUtf8(rows[row].title));
            EXPECT_EQ(cell->text(QAccessible::Description), rows[row].description);
        }
    }
    // A colour set from the list is heard at once.
    select({4});
    // The answer to the colour prompt has to be waiting before the command is dispatched. The
    // selected row 4 is "plain", whose description was empty until now, so the new one must be the
    // background part alone.
    m_prompts.colors = {QColor(0x00, 0x00, 0xFF)};
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::BackColour));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(listPane().activeItemView());
    EXPECT_EQ(list->tableInterface()->cellAt(4, 0)->text(QAccessible::Description),
              colours({}, translated("Blue")));
}

// A folder is heard with its level and the bookmarks it holds itself.
TEST_F(DescriptionTest, AFolderCarriesItsLevelAndItsNumberOfBookmarks) {
    // Qt's accessible tree has children only for rows that are laid out, so A1 would not be found
    // while A is collapsed.
    Folders().expandAll();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&Folders());
    ASSERT_NE(tree, nullptr);
    // Finds a folder by its accessible name. The role test passes over the column header, which is
    // a child of the tree too.
    auto description = [&](const QString& name) {
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* child = tree->child(i);
            if (child != nullptr && child->role() == QAccessible::TreeItem &&
                child->text(QAccessible::Name) == name) {
                return child->text(QAccessible::Description);
            }
        }
        ADD_FAILURE() << "no folder " << name.toStdString();
        return QString();
    };
    // Levels count from 1 at the top folder. Of its five rows four are bookmarks; A counts a1
    // alone, leaving out its separator and the two bookmarks inside A1.
    const struct {
        QString name;
        int level;
        int bookmarks; // separators are no bookmarks
    } folders[] = {
        {Folders().model()->index(0, 0).data().toString(), 1, 4},
        {"A", 2, 1},
        {"A1", 3, 2},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name.toStdString());
        // Each arg() call fills the lowest-numbered place left in the text, so the level must come
        // before the count: for A1 first 3, then 2.
        EXPECT_EQ(
            description(folder.name),
            translated(strings::kAccFolderDescription).arg(folder.level).arg(folder.bookmarks));
    }
}

// The editors that rename in place are named for what they edit.
TEST_F(DescriptionTest, TheRenameEditorsAreNamed) {
    const struct {
        const char* what;
        // Starts the editing and returns the view whose current index is being edited, which is
        // where the loop looks for the editor.
        std::function<QAbstractItemView*()> open;
        const char* name;
    } cases[] = {
        {"folder tree",
         [&]() -> QAbstractItemView* {
             Folders().selectFolder(child(Root(), "A"));
             Folders().edit(Folders().currentIndex());
             return &Folders();
         },
         strings::kAccFolderNameEditor},
        {"details list",
         [&] {
             mainWindow().onViewStyle(CommandId::ViewDetails);
             select({0});
             listPane().renameSelectedRow();
             return listPane().activeItemView();
         },
         strings::kAccTitleColumn},
        {"list",
         [&] {
             mainWindow().onViewStyle(CommandId::ViewList);
             select({0});
             listPane().renameSelectedRow();
             return listPane().activeItemView();
         },
         strings::kAccTitleColumn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QAbstractItemView* view = c.open();
        // For an index that is being edited, indexWidget gives the open editor; it is null if the
        // rename did not start.
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        ASSERT_NE(editor, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(editor);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::EditableText);
        EXPECT_EQ(iface->text(QAccessible::Name), translated(c.name));
        // Escape drops the edit, and the view gives up its editor at once. The next case therefore
        // starts with no editor open.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(view->indexWidget(view->currentIndex()), nullptr);
    }
    // Neither the three cancelled renames nor the changes of view style may count as a change to
    // the document.
    EXPECT_FALSE(document().isModified());
}

// Focus events told to assistive technology, as (view or widget, name).
class HeardFocus {
public:
    // Takes over the one hook in the shared seams, so two of these must not live at the same time:
    // the second would replace the first, and whichever ends first would clear the hook for both.
    // The hook holds this object's address, which is why copying is deleted and the destructor
    // removes it.
    HeardFocus() {
        seams().accessibleEvent = [this](QAccessibleEvent& event) {
            if (event.type() == QAccessible::Focus) {
                QAccessibleInterface* iface = event.accessibleInterface();
                ASSERT_NE(iface, nullptr);
                QObject* owner = iface->object();
                if (owner == nullptr && iface->parent() != nullptr) {
                    owner = iface->parent()->object(); // an item: its view
                }
                // The name is read while the event is being told, so it is what a reader would
                // hear then and not what the item is called later.
                heard.emplace_back(owner, iface->text(QAccessible::Name));
            }
        };
    }
    ~HeardFocus() { seams().accessibleEvent = nullptr; }
    HeardFocus(const HeardFocus&) = delete;
    HeardFocus& operator=(const HeardFocus&) = delete;

    // In the order in which the events came. The owners are only compared and never used as
    // objects, so a pointer may outlive its widget here.
    std::vector<std::pair<QObject*, QString>> heard;
};

// The edit boxes' own menus, opened by key, are named after their boxes and
// speak their first enabled item at once, as the panes' menus do.
TEST_F(DescriptionTest, AnEditBoxMenuOpenedByKeyIsNamedWithItsFirstEnabledItemActive) {
    // Focus widgets and focus events belong to the active window, so the test waits for activation
    // before it relies on either.
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    // Gives Paste something to insert. The search field is empty, and without this its menu would
    // have no enabled item to make active.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    struct Case {
        const char* what;
        std::function<QWidget*()> open; // focuses the box
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    auto rowEditor = [&](CommandId style) {
        // The style is captured by value because this lambda runs from the table below, long after
        // the call to rowEditor has returned.
        return [this, style]() -> QWidget* {
            mainWindow().onViewStyle(style);
            select({0});
            listPane().renameSelectedRow();
            QAbstractItemView* view = listPane().activeItemView();
            return view->indexWidget(view->currentIndex());
        };
    };
    const Case cases[] = {
        {"comment box, Menu key",
         [&]() -> QWidget* {
             select({2}); // "noted"
             detail().commentBox()->setFocus();
             return detail().commentBox();
         },
         Qt::Key_Menu, Qt::NoModifier, strings::kAccCommentBox},
        {"address box, Shift+F10",
         [&]() -> QWidget* {
             select({0});
             detail().urlBox()->setFocus();
             return detail().urlBox();
         },
         Qt::Key_F10, Qt::ShiftModifier, strings::kAccUrlBox},
        {"search field, Menu key",
         [&]() -> QWidget* {
             listPane().searchField()->setFocus();
             return listPane().searchField();
         },
         Qt::Key_Menu, Qt::NoModifier, strings::kAccSearchField},
        {"title editor of the details, Shift+F10", rowEditor(CommandId::ViewDetails), Qt::Key_F10,
         Qt::ShiftModifier, strings::kAccTitleColumn},
        {"title editor of the list, Menu key", rowEditor(CommandId::ViewList), Qt::Key_Menu,
         Qt::NoModifier, strings::kAccTitleColumn},
        {"folder name editor, Shift+F10",
         [&]() -> QWidget* {
             Folders().selectFolder(child(Root(), "A"));
             Folders().edit(Folders().currentIndex());
             return Folders().indexWidget(Folders().currentIndex());
         },
         Qt::Key_F10, Qt::ShiftModifier, strings::kAccFolderNameEditor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* box = c.open();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, c.key, c.modifiers);
        QMenu* menu = nullptr;
        // An edit box's menu is popped up without an event loop of its own, so keyClick returns
        // while it is open and the test can go on from here. The wait also covers the active item,
        // which may be set after the menu appears.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->activeAction() != nullptr;
        }));
        // Qt's own menu of the box, not a pane's.
        EXPECT_EQ(menu->parentWidget() == box || menu->parentWidget()->parentWidget() == box, true);
        checkKeyboardMenu(*menu, translated(c.name));
        QTest::keyClick(menu, Qt::Key_Escape);
        // Waits until the popup is gone, so that the next case cannot take this menu for its own.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        // The comment box, the address box and the search field are part of the panes and stay.
        // Any other box is an editor opened in place, which has to be closed before the next case.
        if (box != detail().commentBox() && box != detail().urlBox() &&
            box != listPane().searchField()) {
            QTest::keyClick(box, Qt::Key_Escape); // closes the editor unchanged
        }
    }
    EXPECT_FALSE(document().isModified());
}

// An edit box's menu with nothing to choose, opened by key, is heard itself.
TEST_F(DescriptionTest, AnEditBoxMenuWithNothingEnabledIsHeardItself) {
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    // With an empty field and an empty clipboard there is nothing to undo, cut, copy, paste or
    // select, so no item of the menu is enabled.
    QApplication::clipboard()->clear();
    QLineEdit* field = listPane().searchField();
    ASSERT_TRUE(field->text().isEmpty());
    field->setFocus();
    // Created after the field has taken the focus, so that only what opening the menu tells is
    // recorded.
    HeardFocus focus;
    QTest::keyClick(field, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && !focus.heard.empty();
    }));
    EXPECT_EQ(menu->activeAction(), nullptr);
    const std::vector<std::pair<QObject*, QString>> expected = {
        {menu, translated(strings::kAccSearchField)}};
    // Compares the whole record: the menu must be told once, under the name of its box, and
    // nothing else may be told beside it.
    EXPECT_EQ(focus.heard, expected);
    menu->close();
}

// Only the view the list shows is heard: the one its stack hides takes no
// focus and tells of no current row.
TEST_F(DescriptionTest, OnlyTheShownViewOfTheListTakesTheFocusAndTellsItsRow) {
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    auto* list = listPane().findChild<QListView*>();
    auto* details = listPane().findChild<QTableView*>();
    const struct {
        CommandId style;
        QAbstractItemView* shown;
        QAbstractItemView* hidden;
    } cases[] = {
        {CommandId::ViewDetails, details, list},
        {CommandId::ViewList, list, details},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        mainWindow().onViewStyle(c.style);
        ASSERT_EQ(listPane().activeItemView(), c.shown);
        // Both views exist all the time and only their roles change with the style, so the focus
        // policy has to move from one to the other at every switch.
        EXPECT_EQ(c.hidden->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(c.hidden)->state().focusable);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(c.shown)->state().focusable);
        // Another folder and back: the list has no current row until it gets the focus.
        Folders().setFocus();
        Folders().selectFolder(child(Root(), "A"));
        Folders().selectFolder(Root());
        // Starts listening after the folder changes, so that what they tell stays out of the
        // record.
        HeardFocus focus;
        mainWindow().moveToPane(1);
        EXPECT_EQ(QApplication::focusWidget(), c.shown);
        // Down while the tree has the focus changes the list's current row unheard.
        QTest::keyClick(c.shown, Qt::Key_Down);
        Folders().setFocus();
        c.shown->setCurrentIndex(c.shown->model()->index(3, 0));
        // Row 0 is told when the list takes the focus and row 1 after Down. Row 3 is made current
        // while the tree has the focus, so it must not appear.
        const std::vector<std::pair<QObject*, QString>> expected = {
            {c.shown, QStringLiteral("red on yellow")}, {c.shown, QStringLiteral("dodger blue")}};
        EXPECT_EQ(focus.heard, expected);
    }
}

// Qt tells of the view last when it gets the focus; the list then tells of
// its current row again, so that a reader rests on the row.
TEST_F(DescriptionTest, TheListTellsItsCurrentRowAfterItGetsTheFocus) {
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    for (CommandId style : {CommandId::ViewDetails, CommandId::ViewList}) {
        SCOPED_TRACE(style);
        mainWindow().onViewStyle(style);
        QAbstractItemView* shown = listPane().activeItemView();
        Folders().setFocus();
        // Row 1 is made current while the tree has the focus and before anything is recorded, so a
        // later mention of it can only come from the list taking the focus.
        shown->setCurrentIndex(shown->model()->index(1, 0));
        HeardFocus focus;
        mainWindow().moveToPane(1);
        ASSERT_EQ(QApplication::focusWidget(), shown);
        // The list tells its row in a later turn of the event loop, which has to run before the
        // record is read. Only the last entry is checked, since that is where a reader comes to
        // rest.
        QCoreApplication::processEvents();
        ASSERT_FALSE(focus.heard.empty());
        EXPECT_EQ(focus.heard.back(),
                  (std::pair<QObject*, QString>(shown, QStringLiteral("dodger blue"))));
        // Gone before the turn came: nothing is told of the list (the tree,
        // which has the focus now, tells its folder).
        focus.heard.clear();
        Folders().setFocus();
        // The list gets the focus and loses it again before any events are processed, so the
        // telling it has put off must find the focus gone and stay silent.
        shown->setFocus();
        Folders().setFocus();
        QCoreApplication::processEvents();
        for (const auto& [owner, name] : focus.heard) {
            EXPECT_NE(owner, shown) << name.toStdString();
        }
    }
}

// A context menu closed without a command tells again what has the focus;
// one closed by a command leaves that to what the command does.
TEST_F(DescriptionTest, AContextMenuClosedWithoutACommandTellsTheFocusAgain) {
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    mainWindow().onViewStyle(CommandId::ViewDetails);
    struct Case {
        const char* what;
        std::function<QWidget*()> focus;
        Qt::Key close; // Escape, or Enter on the first item
        QString heard; // empty: nothing
    };
    // The order matters. The first case leaves folder A selected, so the second goes back to the
    // top folder before it selects a row; the last one relies on row 2 still being selected from
    // the case before it.
    const Case cases[] = {
        {"folder pane",
         [&]() -> QWidget* {
             Folders().setFocus();
             Folders().selectFolder(child(Root(), "A"));
             return &Folders();
         },
         Qt::Key_Escape, QStringLiteral("A")},
        {"list",
         [&]() -> QWidget* {
             Folders().selectFolder(Root());
             listPane().activeItemView()->setFocus();
             select({1});
             return listPane().activeItemView();
         },
         Qt::Key_Escape, QStringLiteral("dodger blue")},
        {"comment box",
         [&]() -> QWidget* {
             select({2});
             detail().commentBox()->setFocus();
             return detail().commentBox();
         },
         Qt::Key_Escape, translated(strings::kAccCommentBox)},
        {"comment box, a command",
         [&]() -> QWidget* {
             detail().commentBox()->setFocus();
             return detail().commentBox();
         },
         Qt::Key_Return, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* target = c.focus();
        ASSERT_EQ(QApplication::focusWidget(), target);
        HeardFocus focus;
        bool seen = false;
        // Set before the key is sent, because a pane's menu keeps keyClick from returning until it
        // is closed. An edit box's menu does not, so the wait for the flag below serves both
        // kinds.
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(menu->activeAction(), nullptr);
            seen = true;
            // Forgets what opening the menu told, so that the record holds only what follows its
            // closing.
            focus.heard.clear();
            QTest::keyClick(menu, c.close);
        });
        QTest::keyClick(target, Qt::Key_Menu);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }));
        // Leaves time for a telling that comes after the menu has closed, and equally for an
        // unwanted one to show up in the case that expects none.
        QTest::qWait(20);
        EXPECT_EQ(QApplication::focusWidget(), target);
        std::vector<std::pair<QObject*, QString>> expected;
        if (!c.heard.isEmpty()) {
            expected.emplace_back(target, c.heard);
        }
        // An exact comparison: the focus must be told once and not repeated, and after a command
        // the record has to be empty.
        EXPECT_EQ(focus.heard, expected);
    }
}

} // namespace
