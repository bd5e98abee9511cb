/*
 * Drives the window and its dialogs with key events and reads them through QAccessible, as a
 * screen reader would, to check that links, pane handles, menus and dialog controls can be
 * reached, worked and named without a mouse. Modal dialogs and popup menus hold the test in an
 * event loop of their own, so the checks on them are queued on a timer beforehand and run inside
 * that loop, setting a flag that proves they ran. Hooks in seams() record the links opened and the
 * accessibility events sent, and the tests compare these records with what each key or command
 * should cause.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FindDialog.h"
#include "framework/Language.h"
#include "framework/Shell.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "platform/IniFile.h"
#include "window/MainWindow.h"
#include "window/PaneSplitter.h"
#include "window/PinboxApp.h"
#include "window/VersionDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;

QString text(const char* source) {
    return strings::tr(source);
}

// The languages of the window, each test of names runs in both.
const char* const kLanguages[] = {language::kJapanese, language::kEnglish};

// A control's text as Qt names it: without the ampersand of its access key.
QString Named(QString text) {
    // Every ampersand goes, not just the first: "&File" becomes "File", and a doubled "&&", which
    // Qt would show as one, leaves nothing.
    return text.remove(u'&');
}

// A missing interface is recorded with EXPECT, since ASSERT returns without a value and cannot
// stand in a function that returns one.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface;
}

// Every object under `iface` that assistive technology would announce by its
// role alone: shown, not a separator, scroll bar or bare container.
void collectUnnamed(QAccessibleInterface* iface, const QString& path, QStringList& unnamed) {
    // An invisible object ends the walk for its whole branch, as neither it nor its children are
    // announced. A null child handed in by the loop below ends here too.
    if (iface == nullptr || iface->state().invisible) {
        return;
    }
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name);
    // The path gains a hexadecimal role and a name at each level, so a failure shows where the
    // object sits: a nameless button (2b) in a dialog (12) titled Find reads "/12 'Find'/2b ''".
    const QString here = path + QStringLiteral("/") + QString::number(role, 16) +
                         QStringLiteral(" '") + name + QStringLiteral("'");
    // These roles need no name of their own, but their children are still visited below, so a
    // nameless button inside a bare pane is reported.
    const bool silentByNature = role == QAccessible::Separator || role == QAccessible::ScrollBar ||
                                role == QAccessible::Client || role == QAccessible::Pane;
    if (name.isEmpty() && !silentByNature) {
        unnamed << here;
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        collectUnnamed(iface->child(i), here, unnamed);
    }
}

QStringList unnamedIn(QObject* object) {
    QStringList unnamed;
    collectUnnamed(accessible(object), QString(), unnamed);
    return unnamed;
}

// The open dialog of type T, or null.
template <class T> T* openDialog() {
    // The list of top-level widgets holds hidden ones too, hence the test for visibility. With a
    // broad T such as QDialog the first visible match is taken, so no other dialog may be open.
    // dynamic_cast also serves classes without Q_OBJECT, which qobject_cast does not accept.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<T*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs `inspect` on the modal dialog of type T once it is up, then closes it.
template <class T> void whileModal(std::function<void(T&)> inspect, bool* seen) {
    // The timer cannot fire before an event loop runs, so this must be called just before the call
    // that blocks; the dialog's own loop then runs the lambda. `inspect` is copied into it, but
    // `seen` is only a pointer and must live until then. If no dialog is up, `seen` stays false
    // and the caller's check fails as well.
    QTimer::singleShot(0, [inspect, seen] {
        T* dialog = openDialog<T>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog is open";
            return;
        }
        *seen = true;
        inspect(*dialog);
        // A failed ASSERT in `inspect` returns from `inspect` alone, so this still runs. Without
        // it the modal loop would go on and the test would hang. A dialog that `inspect` has
        // closed itself is left alone.
        if (dialog->isVisible()) {
            dialog->done(0);
        }
    });
}

// SetUp() starts no window. A test that needs one calls start() itself, which lets the tests of
// names install a language first and lets the version link tests do with a dialog alone.
class KeyboardAccessTest : public AppFixture {
protected:
    void SetUp() override {
        seams().openUrl = [this](const QUrl& url) { m_opened.push_back(url.toString()); };
    }
    // Runs after a failed ASSERT too, so a test that stops while English is installed does not
    // pass it on to the next one.
    void TearDown() override { language::install(QString::fromLatin1(language::kJapanese)); }

    std::vector<QString> m_opened;
};

// The version dialog's link is a link to assistive technology, reached by
// Tab and opened from the keyboard as a click opens it.
TEST_F(KeyboardAccessTest, TheVersionLinkIsALinkReachedByTabAndOpenedByKey) {
    const char* address = "https://example.net/pinbox";
    // The hook records a QUrl turned into text, so the expected value takes the same way through
    // QUrl instead of being compared with the raw address.
    const QString opened = shellUrlFor(address).toString();
    struct Case {
        const char* what;
        std::function<void(QWidget& link)> activate;
    };
    // Return and the keypad's Enter are different keys to Qt, so each has a row. The press action
    // is what assistive technology calls without sending any key.
    const Case cases[] = {
        {"Return", [](QWidget& link) { QTest::keyClick(&link, Qt::Key_Return); }},
        {"Enter", [](QWidget& link) { QTest::keyClick(&link, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Space", [](QWidget& link) { QTest::keyClick(&link, Qt::Key_Space); }},
        {"press action",
         [](QWidget& link) {
             QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&link);
             ASSERT_NE(iface->actionInterface(), nullptr);
             iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_opened.clear();
        // Each case has a dialog of its own, so that it starts with the focus on the button and
        // not where the last case left it.
        VersionLinkDialog dialog;
        dialog.setLinkText(address);
        bool seen = false;
        whileModal<QDialog>(
            [&](QDialog& open) {
                // A widget has the focus only while its window is active, so the focus checks must
                // wait for this.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&open));
                QWidget* link = dialog.dlgItem(IDC_VERSION_LINK);
                QAccessibleInterface* iface = accessible(link);
                EXPECT_EQ(iface->role(), QAccessible::Link);
                EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(address));
                EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
                EXPECT_TRUE(iface->state().focusable);
                ASSERT_NE(iface->actionInterface(), nullptr);
                EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()));

                // The dialog opens on its button; Tab goes to the link and back.
                QWidget* button = dialog.dlgItem(
                    dialog.language() == VersionDialog::Language::Japanese ? IDC_VERSION_OK
                                                                           : IDC_VERSION_CANCEL);
                ASSERT_EQ(dialog.focusWidget(), button);
                QTest::keyClick(button, Qt::Key_Tab);
                EXPECT_EQ(dialog.focusWidget(), link);
                EXPECT_TRUE(accessible(link)->state().focused);
                // Reaching the link by Tab must open nothing; only the activation that follows
                // may.
                EXPECT_TRUE(m_opened.empty());

                c.activate(*link);
                // The whole list is compared, so an activation handled twice, which would open the
                // page two times, fails as well.
                EXPECT_EQ(m_opened, std::vector<QString>{opened});
                // Opening the link leaves the dialog open.
                EXPECT_TRUE(dialog.isVisible());
                QTest::keyClick(link, Qt::Key_Tab);
                EXPECT_EQ(dialog.focusWidget(), button);
            },
            &seen);
        dialog.doModal(nullptr);
        EXPECT_TRUE(seen);
    }
}

// The focused link draws its focus; the base dialog's link is no stop.
TEST_F(KeyboardAccessTest, TheFocusedLinkShowsItsFocusAndOnlyTheLinkDialogOffersIt) {
    VersionLinkDialog dialog;
    dialog.setLinkText("https://example.net/");
    bool seen = false;
    whileModal<QDialog>(
        [&](QDialog& open) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&open));
            QWidget* link = dialog.dlgItem(IDC_VERSION_LINK);
            // Grabbed before the link gets the focus. The later picture only has to differ from
            // it, so the test does not depend on how the focus is drawn. The focus is given with
            // Tab's reason because a style may mark keyboard focus only.
            const QImage plain = link->grab().toImage();
            link->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(link->hasFocus());
            EXPECT_NE(link->grab().toImage(), plain);
        },
        &seen);
    dialog.doModal(nullptr);
    EXPECT_TRUE(seen);

    VersionDialog base;
    seen = false;
    whileModal<QDialog>(
        [&](QDialog&) {
            QWidget* link = base.dlgItem(IDC_VERSION_LINK);
            EXPECT_EQ(link->focusPolicy(), Qt::NoFocus);
            // The key is sent straight to the link, past the focus policy, to show that the base
            // dialog opens nothing even then.
            QTest::keyClick(link, Qt::Key_Return);
            EXPECT_TRUE(m_opened.empty());
        },
        &seen);
    base.doModal(nullptr);
    EXPECT_TRUE(seen);
}

// The View menu's command gives the keyboard to the pane handles: it focuses
// the first, then the next; Tab and Shift+Tab walk them; Escape and Enter
// give the focus back to where it was.
TEST_F(KeyboardAccessTest, TheViewCommandFocusesTheHandlesInTurnAndEscapeReturns) {
    start();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    PaneSplitter* splitter = mainWindow().splitter();
    // QSplitter keeps a handle for each pane, but handle 0, before the first pane, is always
    // hidden. With three panes the usable ones are 1 and 2.
    QWidget* upper = splitter->handle(1);
    QWidget* lower = splitter->handle(2);
    struct Step {
        const char* what;
        std::function<void()> act;
        QWidget* focused; // null: back where it was
    };
    // The focus widget is looked up when the step runs, not when the table is built, because each
    // key must go to wherever the step before it left the focus.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [k, modifiers] { QTest::keyClick(QApplication::focusWidget(), k, modifiers); };
    };
    auto command = [this] { ASSERT_TRUE(mainWindow().dispatch(CommandId::MoveSplitter)); };
    // Each row starts from the focus the row before it left, so their order matters. The command
    // goes to upper, lower and upper again, Tab to lower and upper, Shift+Tab back to lower.
    // Escape is therefore pressed on the lower handle and Enter on the upper one, which covers
    // leaving from both.
    const Step steps[] = {
        {"the command", command, upper},
        {"the command again", command, lower},
        {"and again: round to the first", command, upper},
        {"Tab", key(Qt::Key_Tab), lower},
        {"Tab past the last", key(Qt::Key_Tab), upper},
        {"Shift+Tab", key(Qt::Key_Backtab, Qt::ShiftModifier), lower},
        {"Escape", key(Qt::Key_Escape), nullptr},
        {"the command from there", command, upper},
        {"Enter", key(Qt::Key_Return), nullptr},
    };
    // Two starting places are tried, so that a return to one fixed pane, whatever had the focus
    // before, would be caught.
    for (QWidget* start : {static_cast<QWidget*>(&Folders()),
                           static_cast<QWidget*>(detail().findChild<QPlainTextEdit*>())}) {
        ASSERT_NE(start, nullptr);
        start->setFocus(Qt::OtherFocusReason);
        // Read back instead of taken to be `start`, since a widget can pass its focus on to
        // another through a focus proxy.
        QWidget* was = QApplication::focusWidget();
        ASSERT_NE(was, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            QWidget* expected = step.focused != nullptr ? step.focused : was;
            EXPECT_EQ(QApplication::focusWidget(), expected);
            for (QWidget* handle : {upper, lower}) {
                // At most one handle may report the focus, and neither may after Escape or Enter,
                // when `expected` is the widget the round began on.
                EXPECT_EQ(bool(accessible(handle)->state().focused), handle == expected);
            }
        }
        // Once left, a handle takes no focus from a click or Tab.
        EXPECT_EQ(upper->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(lower->focusPolicy(), Qt::NoFocus);
    }
}

// Arrow and page keys move the focused handle; the sizes are kept at close.
TEST_F(KeyboardAccessTest, KeysMoveTheFocusedHandleAndTheSizesAreStored) {
    start();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    PaneSplitter* splitter = mainWindow().splitter();
    ASSERT_TRUE(mainWindow().dispatch(CommandId::MoveSplitter));
    auto* handle = static_cast<PaneHandle*>(splitter->handle(1));
    ASSERT_EQ(QApplication::focusWidget(), handle);
    // The expected moves are multiples of the handle's own step, so the table holds for any step
    // size.
    const int line = handle->lineStep();
    ASSERT_GT(line, 1);
    struct Case {
        Qt::Key key;
        int upperChange; // the folder pane's height; the list's changes the other way
    };
    // Each row is measured against the sizes just before its key. With a step of 10, Down turns
    // heights of 200, 300 and 100 into 210, 290 and 100, and Page Down moves the handle by 50.
    const Case cases[] = {
        {Qt::Key_Down, line},         {Qt::Key_Down, line},        {Qt::Key_Up, -line},
        {Qt::Key_PageDown, 5 * line}, {Qt::Key_PageUp, -5 * line}, {Qt::Key_Left, 0},
        {Qt::Key_Right, 0}, // across a vertical splitter: nothing
    };
    // A screen reader hears each new size.
    std::vector<int> told;
    seams().accessibleEvent = [&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::ValueChanged) {
            // The type test above makes the cast valid, as Qt uses this event class for
            // ValueChanged.
            told.push_back(static_cast<QAccessibleValueChangeEvent&>(event).value().toInt());
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QList<int> before = splitter->sizes();
        told.clear();
        QTest::keyClick(handle, c.key);
        const QList<int> after = splitter->sizes();
        // A move is told exactly once, with the new height of the pane above the handle, and a key
        // that moves nothing is not told at all. The record is cleared before each key so that
        // older events do not count.
        EXPECT_EQ(told, c.upperChange != 0 ? std::vector<int>{after[0]} : std::vector<int>{});
        EXPECT_EQ(after[0] - before[0], c.upperChange);
        EXPECT_EQ(after[1] - before[1], -c.upperChange);
        EXPECT_EQ(after[2], before[2]);
        EXPECT_EQ(accessible(handle)->valueInterface()->currentValue().toInt(), after[0]);
    }

    // The lower handle moves the list against the detail pane.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::MoveSplitter));
    auto* lower = static_cast<PaneHandle*>(splitter->handle(2));
    ASSERT_EQ(QApplication::focusWidget(), lower);
    const QList<int> before = splitter->sizes();
    QTest::keyClick(lower, Qt::Key_Up);
    QList<int> after = splitter->sizes();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1] - line);
    EXPECT_EQ(after[2], before[2] + line);

    // Up to the top the pane collapses rather than pushing past it.
    for (int i = 0; i < 100; ++i) {
        // The key is sent to the first handle directly, although the lower one has the focus. As
        // the step is at least 2, a hundred presses of five steps ask for 1000 pixels or more, and
        // those past the top must not make a size negative.
        QTest::keyClick(handle, Qt::Key_PageUp);
    }
    after = splitter->sizes();
    EXPECT_EQ(after[0], 0);
    EXPECT_GE(after[1], 0);

    QTest::keyClick(lower, Qt::Key_Escape);
    // The sizes and the width are read before close(), as the splitter belongs to the window that
    // is being closed.
    const QList<int> stored = splitter->sizes();
    const int width = splitter->width();
    ASSERT_TRUE(close());
    // The entry holds a width and a height for each pane from the top down: a width of 600 with
    // heights 0, 250 and 150 is stored as "600:0:600:250:600:150", so a collapsed pane keeps its
    // 0. Each arg() fills the lowest marker still left, every copy of it, so the width must come
    // first and the heights in pane order.
    EXPECT_EQ(readIniString("Settings", "WindowPanePos", "", 512, iniPath()),
              QStringLiteral("%1:%2:%1:%3:%1:%4")
                  .arg(width)
                  .arg(stored[0])
                  .arg(stored[1])
                  .arg(stored[2])
                  .toStdString());
}

// The focused handle is drawn in the highlight colour.
TEST_F(KeyboardAccessTest, TheFocusedHandleShowsItHasTheFocus) {
    start();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    QWidget* handle = mainWindow().splitter()->handle(1);
    const QColor highlight = handle->palette().color(QPalette::Highlight);
    // Only the middle pixel is compared, so the handle must be filled there and not merely framed.
    // Each call grabs the handle anew, which lets one lambda serve before, during and after the
    // focus.
    auto highlighted = [&] {
        const QImage image = handle->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2) == highlight;
    };
    EXPECT_FALSE(highlighted());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::MoveSplitter));
    EXPECT_TRUE(highlighted());
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_FALSE(highlighted());
}

// The Menu key reaches a pane only as a request for its context menu; from
// the keyboard the menu opens on its first enabled item, from the mouse on
// none.
TEST_F(KeyboardAccessTest, AContextMenuAskedForByKeyOpensOnItsFirstItem) {
    start();
    struct Case {
        const char* what;
        std::function<QWidget*()> pane;
        QContextMenuEvent::Reason reason;
        bool active;
    };
    // A scroll area receives its context menu requests through its viewport, so the events are
    // sent there. The list's view is looked up anew for each case.
    auto folders = [this] { return Folders().viewport(); };
    auto list = [this] { return listPane().activeItemView()->viewport(); };
    // The list is asked by key once more after the mouse, to show that a menu opened without an
    // active item does not affect the next one.
    const Case cases[] = {
        {"folders, keyboard", folders, QContextMenuEvent::Keyboard, true},
        {"folders, mouse", folders, QContextMenuEvent::Mouse, false},
        {"list, keyboard", list, QContextMenuEvent::Keyboard, true},
        {"list, mouse", list, QContextMenuEvent::Mouse, false},
        {"list, keyboard again", list, QContextMenuEvent::Keyboard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        // The menu holds sendEvent() in its own loop until it closes, so the check has to be
        // queued before the event is sent.
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            seen = true;
            // The active item is read while the menu is open, as hiding a menu clears it. The menu
            // is closed before the checks because a failed ASSERT would return early and leave the
            // menu's loop running.
            QAction* active = menu->activeAction();
            menu->close();
            if (c.active) {
                ASSERT_NE(active, nullptr);
                EXPECT_TRUE(active->isEnabled());
                EXPECT_FALSE(active->isSeparator());
            } else {
                EXPECT_EQ(active, nullptr);
            }
        });
        QWidget* pane = c.pane();
        const QPoint at(5, 5);
        QContextMenuEvent event(c.reason, at, pane->mapToGlobal(at));
        QApplication::sendEvent(pane, &event);
        EXPECT_TRUE(seen);
    }
}

// Assistive technology keeps the states it was told of: when the View menu
// opens, it hears the check of every option, also of one that Qt turned
// over itself as the item was chosen.
TEST_F(KeyboardAccessTest, OpeningAMenuTellsTheChecksOfItsOptions) {
    start();
    std::vector<std::pair<QString, QAccessible::State>> changes;
    seams().accessibleEvent = [&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::StateChanged) {
            // changedStates() marks which states changed, not their new values: `checked` is set
            // here for an option turned off as well. The new value is therefore read from the
            // item's interface further down.
            changes.emplace_back(event.accessibleInterface()->text(QAccessible::Name),
                                 static_cast<QAccessibleStateChangeEvent&>(event).changedStates());
        }
    };
    // The menu is found by its position, third on the bar, so a menu put in before it would shift
    // this index.
    QMenu* view = mainWindow().menuBar()->actions().at(2)->menu();
    ASSERT_NE(view, nullptr);
    QAction* topMost = actionOf(*view, CommandId::TopMost);
    ASSERT_NE(topMost, nullptr);
    const QString name = Named(text(strings::kMenuTopMost));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool checked;
    };
    // The rows build on one another: trigger() turns the option on, with Qt flipping the check
    // itself, the command turns it off, and the last row leaves it off.
    const Case cases[] = {
        {"chosen from the menu", [&] { topMost->trigger(); }, true},
        {"by the command", [&] { ASSERT_TRUE(mainWindow().dispatch(CommandId::TopMost)); }, false},
        {"unchanged", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // Cleared after the act, so that only what updateMenu() tells is counted and not events
        // sent by the change itself.
        changes.clear();
        mainWindow().updateMenu(view);
        bool told = false;
        for (const auto& [item, state] : changes) {
            told = told || (item == name && state.checked);
        }
        // Expected for the unchanged row too, since the check is told at each update and not only
        // when it differs.
        EXPECT_TRUE(told);
        QAccessibleInterface* iface = accessible(view);
        const int index = static_cast<int>(view->actions().indexOf(topMost));
        // The accessible children of a QMenu follow its actions one for one, separators included,
        // so the action's index also finds its child.
        EXPECT_EQ(bool(iface->child(index)->state().checked), c.checked);
    }
}

// The menus of the menu bar are named after their titles, every item has a
// name, and no two items of a menu share an access key.
TEST_F(KeyboardAccessTest, TheMainMenusAndTheirItemsAreNamedWithDistinctAccessKeys) {
    // The names are written out in both languages, so a wrong translation fails along with a
    // missing name, while `title` and `someItems` are source texts looked up in the current
    // language. `someItems` is a sample of the menu and not its full contents.
    struct Menu {
        const char* title;
        const char* names[2]; // Japanese, English
        std::vector<const char*> someItems;
    };
    const Menu menus[] = {
        {strings::kMenuFile, {"ﾌｧｲﾙ", "File"}, {strings::kMenuNew, strings::kMenuRecentFiles}},
        {strings::kMenuReopen,
         {"ｴﾝｺｰﾃﾞｨﾝｸﾞを指定して開き直す", "Reopen with Encoding"},
         {strings::kReopenEncodings[0]}},
        {strings::kMenuEdit, {"編集", "Edit"}, {strings::kMenuUndo, strings::kMenuPaste}},
        {strings::kMenuView,
         {"表示", "View"},
         {strings::kMenuUseImage, strings::kMenuMoveSplitter}},
        {strings::kMenuHelp, {"ﾍﾙﾌﾟ", "Help"}, {strings::kMenuAbout}},
    };
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(kLanguages[language]);
        language::install(QString::fromLatin1(kLanguages[language]));
        start();
        // One recent file, so that its item shows in place of the placeholder.
        const std::string recent =
            makeFile("recent.htm", "<DL><p>\n<DT><A HREF=\"a\">a</A>\n</DL>\n");
        m_app->recentFiles().add(recent);
        QMenuBar* bar = mainWindow().menuBar();
        EXPECT_EQ(accessible(bar)->text(QAccessible::Name), text(strings::kAccMenuBar));
        EXPECT_TRUE(unnamedIn(bar).isEmpty()) << unnamedIn(bar).join(u'\n').toStdString();

        for (const Menu& m : menus) {
            SCOPED_TRACE(m.names[1]);
            QMenu* menu = nullptr;
            // findChildren() searches at any depth, so a submenu is found as well as a menu that
            // sits on the bar itself.
            for (QMenu* candidate : bar->findChildren<QMenu*>()) {
                if (candidate->title() == text(m.title)) {
                    menu = candidate;
                }
            }
            ASSERT_NE(menu, nullptr);
            QAccessibleInterface* iface = accessible(menu);
            EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
            EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(m.names[language]));

            QStringList texts;
            std::map<QChar, QString> keys;
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* item = iface->child(i);
                const QAction* action = menu->actions().at(i);
                if (action->isSeparator()) {
                    EXPECT_EQ(item->role(), QAccessible::Separator);
                    continue;
                }
                EXPECT_FALSE(item->text(QAccessible::Name).isEmpty()) << i;
                // Within this loop the variable hides the function text(), which is used again
                // after it.
                const QString text = action->text();
                texts << Named(text);
                const qsizetype amp = text.indexOf(u'&');
                // In "Cu&t" the ampersand is at 2 and the key is T, in upper case because access
                // keys ignore case. An ampersand at the end names no key, and a doubled one is a
                // plain character, so such an item is left out of the comparison.
                if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != u'&') {
                    const QChar access = text[amp + 1].toUpper();
                    EXPECT_EQ(keys.count(access), 0u)
                        << text.toStdString() << " and " << keys[access].toStdString();
                    keys[access] = text;
                }
            }
            for (const char* item : m.someItems) {
                EXPECT_TRUE(texts.contains(Named(text(item)))) << item;
            }
        }

        // The recent file, once the menu has opened.
        QMenu* file = bar->actions().at(0)->menu();
        // exec() returns only when the menu has closed, so the close is queued first. The items
        // are read after that, with whatever the opening changed in them.
        QTimer::singleShot(0, file, [file] { file->close(); });
        file->exec(QPoint(0, 0));
        QStringList items;
        QAccessibleInterface* iface = accessible(file);
        for (int i = 0; i < iface->childCount(); ++i) {
            items << iface->child(i)->text(QAccessible::Name);
        }
        EXPECT_TRUE(items.contains(QStringLiteral("1 ") + QString::fromStdString(recent)))
            << items.join(u'|').toStdString();
    }
}

// The dialogs: every control is named, and the table's controls as listed.
TEST_F(KeyboardAccessTest, EveryControlOfTheDialogsIsNamed) {
    struct Control {
        QAccessible::Role role;
        QString name;
    };
    auto check = [](QWidget& dialog, const std::vector<Control>& controls) {
        const QStringList unnamed = unnamedIn(&dialog);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
        // Pairs of role and name go into a set, so controls that are alike count once. The table
        // is a required part and not the full list: a dialog may have further controls as long as
        // unnamedIn() finds a name on them. Unlike that walk, this one goes into hidden objects as
        // well.
        std::set<std::pair<int, QString>> found;
        // A std::function, because a plain lambda cannot call itself by name.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
            found.insert({iface->role(), iface->text(QAccessible::Name)});
            for (int i = 0; i < iface->childCount(); ++i) {
                walk(iface->child(i));
            }
        };
        walk(accessible(&dialog));
        for (const Control& control : controls) {
            EXPECT_TRUE(found.count({control.role, control.name}))
                << control.role << " " << control.name.toStdString();
        }
    };

    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        language::install(QString::fromLatin1(language));
        start();

        // The find dialog, before and after a search that found nothing.
        ASSERT_TRUE(mainWindow().dispatch(CommandId::Find));
        FindDialog* find = openDialog<FindDialog>();
        ASSERT_NE(find, nullptr);
        // The prompt beside the text box. Its text without the ampersand is expected below as the
        // accessible name of the box, which has no text of its own to be named by.
        auto* label = qobject_cast<QLabel*>(find->textBox()->parentWidget()->findChild<QLabel*>());
        ASSERT_NE(label, nullptr);
        std::vector<Control> findControls = {
            {QAccessible::Dialog, find->windowTitle()},
            {QAccessible::EditableText, Named(label->text())},
            {QAccessible::CheckBox, Named(find->matchCaseBox()->text())},
            {QAccessible::RadioButton, Named(find->upButton()->text())},
            {QAccessible::RadioButton, Named(find->downButton()->text())},
            {QAccessible::Button, Named(find->findNextButton()->text())},
            {QAccessible::Button, Named(find->cancelButton()->text())},
        };
        check(*find, findControls);
        find->textBox()->setText(QStringLiteral("no such title anywhere"));
        QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
        ASSERT_FALSE(find->statusLabel()->text().isEmpty());
        // The status text is there only after the failed search, so it joins the expected controls
        // for the second check alone.
        findControls.push_back({QAccessible::StaticText, find->statusLabel()->text()});
        check(*find, findControls);
        // None may stay open here, since openDialog<QDialog>() takes the first visible dialog it
        // meets.
        find->close();

        // The version dialog.
        bool seen = false;
        whileModal<QDialog>(
            [&](QDialog& dialog) {
                // Apart from the title, which is read from the dialog, these names are the same in
                // both languages.
                check(dialog, {
                                  {QAccessible::Dialog, dialog.windowTitle()},
                                  {QAccessible::Graphic, QStringLiteral("Pinbox")},
                                  {QAccessible::Link, QStringLiteral(PINBOX_HOME_PAGE)},
                                  {QAccessible::Button, QStringLiteral("OK")},
                              });
            },
            &seen);
        ASSERT_TRUE(mainWindow().dispatch(CommandId::About));
        EXPECT_TRUE(seen);

        // The save prompt, as the program shows it.
        seen = false;
        whileModal<QMessageBox>(
            [&](QMessageBox& box) {
                std::vector<Control> controls;
                // The expected names come from the box's own buttons, so this checks that
                // assistive technology gets the shown text without its access key, whatever the
                // wording.
                for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
                    ASSERT_NE(box.button(button), nullptr);
                    controls.push_back({QAccessible::Button, Named(box.button(button)->text())});
                }
                check(box, controls);
            },
            &seen);
        Prompts dialogs;
        // The answer is not looked at: the box is closed by whileModal() and not by a button, and
        // only its controls matter here.
        dialogs.askSaveChanges(&mainWindow(), QStringLiteral("a.htm"));
        EXPECT_TRUE(seen);
    }
}

} // namespace
