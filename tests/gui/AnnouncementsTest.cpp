// What a screen reader is told as things change: a row's or folder's new
// text, a folder opened or closed, the current folder when the focus comes
// into the tree, search and Find results, a pane border moved, and colours
// by name.

#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/KeyCommands.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FindDialog.h"
#include "framework/ItemAnnouncements.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "qtmodel/AccessibleText.h"
#include "qtmodel/FolderTreeModel.h"
#include "window/MainWindow.h"
#include "window/PaneSplitter.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<DL><p>\n"
                          "<DT><H3>Folder</H3>\n"
                          "<DL><p>\n"
                          "<DT><H3>Inner</H3>\n"
                          "<DL><p>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://inside/\">inside</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://a/\">alpha</A>\n"
                          "<DT><A HREF=\"http://b/\">beta</A>\n"
                          "</DL><p>\n";

// What assistive technology was told: the event, the name and description
// of what it concerns, and for a state change whether it was an expansion.
struct Heard {
    QAccessible::Event type = QAccessible::Focus;
    QString name;
    QString description;
    bool expansion = false;
    QVariant value;
};

class AnnouncementsTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("told.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        seams().accessibleEvent = [this](QAccessibleEvent& event) {
            QAccessibleInterface* iface = event.accessibleInterface();
            Heard heard;
            heard.type = event.type();
            if (iface != nullptr) {
                heard.name = iface->text(QAccessible::Name);
                heard.description = iface->text(QAccessible::Description);
            }
            if (event.type() == QAccessible::StateChanged) {
                const QAccessible::State changed =
                    static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
                heard.expansion = changed.expanded && changed.collapsed;
            }
            if (event.type() == QAccessible::ValueChanged) {
                heard.value = static_cast<QAccessibleValueChangeEvent&>(event).value();
            }
            m_heard.push_back(heard);
        };
    }
    void TearDown() override {
        seams().accessibleEvent = nullptr;
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    bool told(QAccessible::Event type, const QString& name, const QString& description = {}) const {
        for (const Heard& heard : m_heard) {
            if (heard.type == type && heard.name == name &&
                (description.isEmpty() || heard.description == description)) {
                return true;
            }
        }
        return false;
    }
    // The names of what was told to have the focus, in order.
    std::vector<QString> focusedNames() const {
        std::vector<QString> names;
        for (const Heard& heard : m_heard) {
            if (heard.type == QAccessible::Focus) {
                names.push_back(heard.name);
            }
        }
        return names;
    }
    QModelIndex folderIndex(const std::string& name) const {
        return Folders().treeModel().indexOf(child(Root(), name));
    }

    std::vector<Heard> m_heard;
};

// Every change of what a row says is told as a new name and description of
// that row: a title edited in place, an update from the detail pane, a colour.
TEST_F(AnnouncementsTest, EveryChangeOfARowIsToldAsItsNewNameAndDescription) {
    struct Case {
        const char* what;
        std::function<void()> change;
        QString name;
        QString description;
    };
    const Case cases[] = {
        {"a title edited",
         [this] {
             listPane().rowModel().setData(listPane().rowModel().index(0, 0),
                                           QStringLiteral("renamed"), Qt::EditRole);
         },
         QStringLiteral("renamed"),
         {}},
        {"an update",
         [this] {
             select({1});
             detail().commentBox()->setPlainText(QStringLiteral("a note"));
             detail().onButtonUpdate();
         },
         QStringLiteral("beta"), strings::tr(strings::kAccHasComment)},
        {"a text colour",
         [this] {
             select({0});
             m_prompts.colors = {QColor(0x40, 0x40, 0x40)};
             mainWindow().setActiveView(&listPane());
             ASSERT_TRUE(mainWindow().dispatch(CommandId::TextColour));
         },
         QStringLiteral("renamed"),
         strings::tr(strings::kAccTextColour).arg(keys::tr("Dark grey"))},
    };
    Folders().selectFolder(Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_heard.clear();
        c.change();
        EXPECT_TRUE(told(QAccessible::NameChanged, c.name));
        EXPECT_TRUE(told(QAccessible::DescriptionChanged, c.name, c.description));
    }
}

// A folder renamed is told by its new name, and the focus that comes back to
// the tree rests on the folder; opening and closing a folder is told.
TEST_F(AnnouncementsTest, AFolderRenamedOpenedOrClosedIsTold) {
    Folders().expand(folderIndex("Folder"));
    Folders().selectFolder(child(Root(), "Folder"));
    Folders().setFocus();
    QTest::keyClick(&Folders(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    m_heard.clear();
    editor->setText(QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20); // the editor closes queued, and the folder is told after that
    EXPECT_EQ(QApplication::focusWidget(), &Folders());
    EXPECT_TRUE(told(QAccessible::NameChanged, QStringLiteral("Renamed")));
    ASSERT_FALSE(m_heard.empty());
    const std::vector<QString> focused = focusedNames();
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back(), QStringLiteral("Renamed"));

    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        m_heard.clear();
        Folders().setExpanded(Folders().currentIndex(), open);
        bool told = false;
        for (const Heard& heard : m_heard) {
            told = told || (heard.type == QAccessible::StateChanged && heard.expansion &&
                            heard.name == QStringLiteral("Renamed"));
            // Its new icon says nothing new.
            EXPECT_NE(heard.type, QAccessible::NameChanged);
        }
        EXPECT_TRUE(told);
        // Told again as the focus, for the bus bridge that drops the state change.
        const std::vector<QString> again = focusedNames();
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again.back(), QStringLiteral("Renamed"));
    }
}

// Tab or F6 into the tree tells its current folder after the tree.
TEST_F(AnnouncementsTest, ComingIntoTheTreeTellsTheCurrentFolder) {
    Folders().selectFolder(child(Root(), "Folder"));
    listPane().activeItemView()->setFocus();
    m_heard.clear();
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::PreviousPane));
    ASSERT_EQ(QApplication::focusWidget(), &Folders());
    QCoreApplication::processEvents();
    const std::vector<QString> focused = focusedNames();
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back(), QStringLiteral("Folder"));
}

// The number of a search's hits is told in the field the user types into,
// as its description, which a reader speaks when it changes; so is a Find
// result in the find dialog.
TEST_F(AnnouncementsTest, SearchAndFindResultsAreToldWhereTheFocusIs) {
    QLineEdit* field = listPane().searchField();
    field->setFocus();
    // Once the search ends the field is described as it was.
    const QString idle =
        QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
    struct Case {
        const char* typed;
        QString told;
    };
    const Case cases[] = {
        {"http", keys::tr(keys::kSearchHits).arg(3)},
        {"alpha", keys::tr(keys::kSearchOneHit)},
        {"nowhere", keys::tr(keys::kSearchNoHits)},
        {"", idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QString::fromUtf8(c.typed));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Description), c.told);
    }

    Folders().selectFolder(Root());
    mainWindow().setActiveView(&Folders());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
    FindDialog* dialog = mainWindow().m_findDialog;
    ASSERT_NE(dialog, nullptr);
    dialog->textBox()->setFocus();
    for (const auto& [text, told] :
         {std::pair{"beta", keys::tr(keys::kFindFound).arg(QStringLiteral("beta"))},
          std::pair{"nowhere", strings::tr(strings::kFindNotFound)}}) {
        SCOPED_TRACE(text);
        dialog->textBox()->setText(QString::fromUtf8(text));
        QTest::keyClick(dialog->textBox(), Qt::Key_Return);
        QWidget* focus = dialog->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Description),
                  told);
    }
    dialog->close();
}

// A pane border dragged with the mouse tells its new place, as one moved by
// key does.
TEST_F(AnnouncementsTest, APaneBorderMovedByTheMouseTellsItsNewValue) {
    QWidget* handle = mainWindow().splitter()->handle(1);
    ASSERT_NE(handle, nullptr);
    const int before = mainWindow().splitter()->sizes().value(0);
    const QPoint start(handle->width() / 2, handle->height() / 2);
    const QPoint end = start + QPoint(0, 40);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    m_heard.clear();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    const int after = mainWindow().splitter()->sizes().value(0);
    ASSERT_NE(after, before);
    bool told = false;
    for (const Heard& heard : m_heard) {
        told = told || (heard.type == QAccessible::ValueChanged && heard.value.toInt() == after);
    }
    EXPECT_TRUE(told);
}

// An option that is off says so in its description, which a reader hears
// where Qt 6.4's bridge passes on no check; choosing it tells of the change.
TEST_F(AnnouncementsTest, AnOptionThatIsOffSaysSoInItsDescription) {
    QMenu* view = nullptr;
    for (QAction* action : mainWindow().menuBar()->actions()) {
        if (action->text() == strings::tr(strings::kMenuView)) {
            view = action->menu();
        }
    }
    ASSERT_NE(view, nullptr);
    QAction* topMost = actionOf(*view, CommandId::TopMost);
    ASSERT_NE(topMost, nullptr);
    mainWindow().updateMenu(view);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(menu, nullptr);
    const int index = static_cast<int>(view->actions().indexOf(topMost));
    const QString name = strings::tr(strings::kMenuTopMost).remove(u'&');
    const QString off = QCoreApplication::translate("keys", "Off");
    for (bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        m_heard.clear();
        if (topMost->isChecked() != on) {
            ASSERT_TRUE(mainWindow().dispatch(CommandId::TopMost));
        }
        mainWindow().updateMenu(view);
        QAccessibleInterface* item = menu->child(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name), name);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(bool(item->state().checked), on);
        EXPECT_EQ(item->text(QAccessible::Description), on ? QString() : off);
        EXPECT_EQ(item->parent()->object(), view);
        // The item still chooses the option.
        ASSERT_NE(item->actionInterface(), nullptr);
    }
    EXPECT_TRUE(told(QAccessible::DescriptionChanged, name, off));
    // Pressed through its accessible action, it is chosen.
    QAccessibleInterface* item = menu->child(index);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(mainWindow().m_topMost);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::TopMost));
}

// A colour is heard by the name of the nearest named colour, not its code.
TEST(ColourNamesTest, AColourIsHeardByTheNearestName) {
    const struct {
        unsigned colour; // 0xBBGGRR
        QString name;
    } cases[] = {
        {0x0000FF, strings::tr("Red")},    {0x0000FE, strings::tr("Red")},
        {0x404040, keys::tr("Dark grey")}, {0x3A3A3A, keys::tr("Dark grey")},
        {0xFDFDFD, strings::tr("White")},  {0x00EEFF, strings::tr("Yellow")},
        {0xFF901E, keys::tr("Sky blue")},  {0x101010, strings::tr("Black")},
        {0x7F7F7F, strings::tr("Grey")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourName(c.colour), c.name) << std::hex << c.colour;
    }
}

} // namespace
