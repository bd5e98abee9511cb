#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "folders/FolderView.h"
#include "list/BrowseView.h"
#include "list/DetailView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

using pinbox::test::AppFixture;

class AccessibilityTest : public AppFixture {};

QString Text(const char* source) {
    return strings::Tr(source);
}

// Every stop of the window, as assistive technology meets it.
TEST_F(AccessibilityTest, EveryControlHasARoleAndAName) {
    Start();
    struct Control {
        const char* what;
        std::function<QWidget*()> widget;
        QAccessible::Role role;
        const char* name;
    };
    QSplitter* splitter = Frame().Splitter();
    const Control controls[] = {
        {"folder tree", [&] { return static_cast<QWidget*>(&Folders()); }, QAccessible::Tree,
         strings::kAccFolderPane},
        {"list pane", [&] { return static_cast<QWidget*>(&List()); }, QAccessible::Client,
         strings::kAccListPane},
        {"list", [&] { return List().findChild<QListView*>(); }, QAccessible::List,
         strings::kAccListPane},
        {"details list", [&] { return List().findChild<QTreeView*>(); }, QAccessible::Tree,
         strings::kAccListPane},
        {"search field", [&] { return List().findChild<QLineEdit*>(); }, QAccessible::EditableText,
         strings::kAccSearchField},
        {"detail pane", [&] { return static_cast<QWidget*>(&Detail()); }, QAccessible::Client,
         strings::kAccDetailPane},
        {"address box", [&] { return Detail().findChild<QLineEdit*>(); }, QAccessible::EditableText,
         strings::kAccUrlBox},
        {"comment box", [&] { return Detail().findChild<QPlainTextEdit*>(); },
         QAccessible::EditableText, strings::kAccCommentBox},
        {"update button", [&] { return Detail().findChild<QPushButton*>(); }, QAccessible::Button,
         strings::kAccUpdateButton},
        {"splitter", [&] { return static_cast<QWidget*>(splitter); }, QAccessible::Splitter,
         strings::kAccPanes},
        {"upper handle", [&] { return static_cast<QWidget*>(splitter->handle(1)); },
         QAccessible::Grip, strings::kAccFolderListHandle},
        {"lower handle", [&] { return static_cast<QWidget*>(splitter->handle(2)); },
         QAccessible::Grip, strings::kAccListDetailHandle},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.what);
        QWidget* widget = control.widget();
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), control.role);
        EXPECT_EQ(iface->text(QAccessible::Name), Text(control.name));
    }
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(Detail().findChild<QPushButton*>());
    EXPECT_EQ(button->text(QAccessible::Description), Text(strings::kAccUpdateDescription));
}

// The folder tree's hidden header is not read as a bare section number.
TEST_F(AccessibilityTest, TheFolderTreeHeaderIsNamed) {
    Start();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&Folders());
    ASSERT_NE(tree, nullptr);
    QAccessibleTableInterface* table = tree->tableInterface();
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* header = tree->child(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), Text(strings::kFolderColumn));
}

void CheckKeyboardMenu(QMenu& menu, const QString& name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
    EXPECT_EQ(iface->text(QAccessible::Name), name);
    QAction* active = menu.activeAction();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->isEnabled());
    const QList<QAction*> actions = menu.actions();
    for (int i = 0; i < actions.size() && actions[i] != active; ++i) {
        EXPECT_TRUE(actions[i]->isSeparator() || !actions[i]->isEnabled())
            << actions[i]->text().toStdString();
    }
    // The item assistive technology hears as focused is the active one.
    QStringList focused;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (iface->child(i)->state().focused) {
            focused << iface->child(i)->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(focused, QStringList{QString(active->text()).remove(u'&')});
}

// Opened from the keyboard, a context menu is named and speaks its first
// enabled item at once.
TEST_F(AccessibilityTest, AMenuOpenedByKeyIsNamedWithItsFirstEnabledItemActive) {
    Start();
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
        {"list, Menu key", [&] { return static_cast<QWidget*>(List().ActiveItemView()); },
         Qt::Key_Menu, Qt::NoModifier, strings::kListMenu},
        {"list, Shift+F10", [&] { return static_cast<QWidget*>(List().ActiveItemView()); },
         Qt::Key_F10, Qt::ShiftModifier, strings::kListMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            seen = true;
            CheckKeyboardMenu(*menu, Text(c.name));
            menu->close();
        });
        QTest::keyClick(c.target(), c.key, c.modifiers);
        EXPECT_TRUE(seen);
    }
}

// The View menu's options are heard as options whether on or off.
TEST_F(AccessibilityTest, TheViewOptionsAreCheckableOffAndOn) {
    Start();
    QMenu* view = Frame().menuBar()->actions().at(2)->menu();
    ASSERT_NE(view, nullptr);
    const int options[] = {ID_VIEW_LIST, ID_VIEW_DETAILS, ID_VIEW_URL_COLUMN, ID_TOP_MOST,
                           ID_USE_IMAGE};
    auto state = [&](int id) {
        Frame().UpdateMenu(view);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
        for (int i = 0; i < iface->childCount(); ++i) {
            if (view->actions().at(i)->data() == id) {
                return iface->child(i)->state();
            }
        }
        ADD_FAILURE() << "no item " << id;
        return QAccessible::State();
    };
    for (int id : options) {
        SCOPED_TRACE(id);
        const bool wasOn = state(id).checked;
        EXPECT_TRUE(state(id).checkable);
        ASSERT_TRUE(Frame().Dispatch(id));
        EXPECT_TRUE(state(id).checkable);
        // A view style once chosen stays on; the others turn over.
        const bool style = id == ID_VIEW_LIST || id == ID_VIEW_DETAILS;
        EXPECT_EQ(bool(state(id).checked), style ? true : !wasOn);
    }
    // The styles exclude each other.
    ASSERT_TRUE(Frame().Dispatch(ID_VIEW_LIST));
    EXPECT_TRUE(state(ID_VIEW_LIST).checked);
    EXPECT_FALSE(state(ID_VIEW_DETAILS).checked);
}

// The details list's first column is heard as what it holds.
TEST_F(AccessibilityTest, TheDetailsColumnIsNamedForTheTitles) {
    Start();
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(List().findChild<QTreeView*>());
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* header = list->child(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), Text(strings::kAccTitleColumn));
}

} // namespace
