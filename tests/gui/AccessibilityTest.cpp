#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "folders/FolderView.h"
#include "list/BrowseView.h"
#include "list/DetailView.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

#include <functional>

namespace {

using pinbox::test::AppFixture;

class AccessibilityTest : public AppFixture {};

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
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

} // namespace
