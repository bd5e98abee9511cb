#include "framework/FrameWindow.h"

#include "framework/Document.h"
#include "framework/DocumentApp.h"
#include "framework/Keys.h"
#include "framework/OptionItemAccessible.h"
#include "framework/Pane.h"
#include "framework/TestSeams.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

QString menuAccessibleName(const QString& title) {
    static const QRegularExpression accessKey(QStringLiteral("\\(&[^&]\\)"));
    QString name = title;
    name.remove(accessKey);
    // "&&" is a shown ampersand; a lone one marks the access key.
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(u'&');
    name.replace(u'\x01', u'&');
    return name.trimmed();
}

bool accessibleListening() {
    return seams().accessibleEvent || QAccessible::isActive();
}

void notifyAccessible(QAccessibleEvent& event) {
    if (seams().accessibleEvent) {
        seams().accessibleEvent(event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

void notifyFocus(QWidget* widget) {
    if (widget == nullptr || !accessibleListening()) {
        return;
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface == nullptr) {
        return;
    }
    if (QAccessibleInterface* item = iface->focusChild(); item != nullptr) {
        iface = item;
    }
    QAccessibleEvent event(iface, QAccessible::Focus);
    notifyAccessible(event);
}

namespace {

// Qt keeps one accessible item per action, made for the menu that asked
// first; an action shared by several menus is made the item of `menu` again
// as it opens, so that assistive technology finds it there, focused there.
void claimMenuItems(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        const QList<QObject*> owners = action->associatedObjects();
        const auto menus = std::count_if(owners.begin(), owners.end(), [](QObject* owner) {
            return qobject_cast<QMenu*>(owner) != nullptr;
        });
        if (menus < 2) {
            continue;
        }
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action);
        QAccessibleInterface* parent = item != nullptr ? item->parent() : nullptr;
        if (item != nullptr && (parent == nullptr || parent->object() != &menu)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        }
    }
}

// Tells assistive technology of a menu item's states, which it keeps as it
// was told; Qt tells it of no change of a menu item's, not even of the check
// it turns over itself when the item is chosen. An option says "off" in its
// description, told anew when its check has turned over.
void tellItemState(QMenu& menu, QAction& action, bool enabled, bool checked, bool turnedOver) {
    if (!(enabled || checked) || !accessibleListening()) {
        return;
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&menu);
    QAccessibleInterface* item =
        iface != nullptr ? iface->child(static_cast<int>(menu.actions().indexOf(&action)))
                         : nullptr;
    if (item == nullptr) {
        return;
    }
    QAccessible::State changed;
    changed.disabled = enabled;
    changed.checked = checked;
    QAccessibleStateChangeEvent event(item, changed);
    notifyAccessible(event);
    if (turnedOver) {
        QAccessibleEvent described(item, QAccessible::DescriptionChanged);
        notifyAccessible(described);
    }
}

bool isEditBox(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(object) != nullptr ||
           qobject_cast<const QTextEdit*>(object) != nullptr;
}

// The edit box whose standard context menu `menu` is: Qt parents it to the
// box, or to the viewport of a multi-line one.
QWidget* editBoxOf(const QMenu& menu) {
    QWidget* parent = menu.parentWidget();
    if (parent != nullptr && !isEditBox(parent)) {
        auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
        parent = area != nullptr && area->viewport() == parent ? area : nullptr;
    }
    return parent != nullptr && isEditBox(parent) ? parent : nullptr;
}

// Readies a context menu for assistive technology: names it, when it has no
// name yet; opened by key, makes its first enabled item active once it is
// up (showing it clears the active item), so that it is spoken at once, or
// with no item enabled tells of the menu itself; and when it closes without
// a command, tells again what has the focus, which Qt does not.
void presentPopup(QMenu* menu, const QString& name, bool byKey) {
    if (menu->accessibleName().isEmpty()) {
        menu->setAccessibleName(name);
    }
    if (byKey) {
        QTimer::singleShot(0, menu, [menu] {
            const QList<QAction*> actions = menu->actions();
            auto first = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
                return !action->isSeparator() && action->isEnabled() && action->isVisible();
            });
            if (first != actions.end()) {
                menu->setActiveAction(*first);
            } else {
                notifyFocus(menu); // nothing to choose: the menu itself is heard
            }
        });
    }
    static const char* const kWatched = "pinboxPopupWatched";
    if (menu->property(kWatched).toBool()) {
        return;
    }
    menu->setProperty(kWatched, true);
    auto chosen = std::make_shared<bool>(false);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [chosen] { *chosen = false; });
    QObject::connect(menu, &QMenu::triggered, menu, [chosen] { *chosen = true; });
    // A command is triggered only after its menu has hidden.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [chosen] {
        QTimer::singleShot(0, qApp, [chosen] {
            if (!*chosen && QApplication::activePopupWidget() == nullptr) {
                notifyFocus(QApplication::focusWidget());
            }
        });
    });
}

} // namespace

// Watches every context menu asked for: whether it came from the keyboard
// (the Menu key reaches a pane only as such a request), Shift+F10 in an edit
// box, which Qt leaves alone, and the edit boxes' own menus, which Qt makes.
class FrameWindow::ContextMenuReason : public QObject {
public:
    explicit ContextMenuReason(QObject* parent) : QObject(parent) {}
    bool byKey = false;
    // Before a key is matched against the shortcuts: a state that nothing
    // announced (a search begun, a read finished) holds for the key too.
    std::function<void()> beforeShortcut;
    // Whether a key that reached a view is the shortcut of a disabled
    // command, which then does nothing: the view's own use of the key (Qt's
    // item views copy the current cell's text) is not the command's.
    std::function<bool(QObject*, const QKeyEvent&)> disabledShortcut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (beforeShortcut) {
                beforeShortcut();
            }
            break;
        case QEvent::ContextMenu:
            byKey = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
            break;
        case QEvent::KeyPress:
            if (disabledShortcut && disabledShortcut(watched, *static_cast<QKeyEvent*>(event))) {
                return true;
            }
            if (isEditBox(watched) && isContextMenuKey(*static_cast<QKeyEvent*>(event))) {
                // At the text cursor, as the platform places the Menu key's menu.
                auto* box = static_cast<QWidget*>(watched);
                const QPoint at = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, box->mapToGlobal(at));
                QApplication::sendEvent(box, &menuEvent);
                return true;
            }
            break;
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                if (QWidget* box = editBoxOf(*menu)) {
                    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
                    presentPopup(menu,
                                 iface != nullptr ? iface->text(QAccessible::Name) : QString(),
                                 std::exchange(byKey, false));
                }
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

FrameWindow::FrameWindow(DocumentApp& app)
    : m_app(app), m_contextMenuReason(new ContextMenuReason(this)),
      m_commands(new CommandActions(
          this, [this](CommandId id) { dispatch(id); },
          [this](CommandId id) { return commandStatus(id); })) {
    installOptionItemAccessibility();
    qApp->installEventFilter(m_contextMenuReason);
    m_contextMenuReason->beforeShortcut = [this] { updateCommandStates(); };
    m_contextMenuReason->disabledShortcut = [this](QObject* watched, const QKeyEvent& key) {
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        return view != nullptr && view->window() == this && m_commands->isDisabledShortcut(key);
    };
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { focusChanged(now); });
    // Paste follows what the clipboard holds, whoever put it there.
    updateStatesOn(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    m_commands->setChangedCallback([](QAction* action, bool enabledTurned, bool checkedTurned) {
        for (QObject* owner : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                tellItemState(*menu, *action, enabledTurned, checkedTurned, checkedTurned);
            }
        }
    });
}

FrameWindow::~FrameWindow() {
    // The panes change the focus and their selections while they are
    // destroyed, when the rules would ask what is no longer there.
    disconnect(m_focusConnection);
    delete std::exchange(m_commands, nullptr);
}

void FrameWindow::addPane(QWidget* widget, Pane* view) {
    m_panes.emplace_back(widget, view);
    if (m_activeView == nullptr) {
        m_activeView = view;
    }
}

Document* FrameWindow::activeDocument() const {
    return m_app.m_documentBase;
}

void FrameWindow::focusChanged(QWidget* now) {
    for (const auto& [widget, view] : m_panes) {
        if (now != nullptr && (now == widget || widget->isAncestorOf(now))) {
            setActiveView(view);
            return;
        }
    }
}

void FrameWindow::setActiveView(Pane* view) {
    if (view != m_activeView) {
        m_activeView = view;
        updateCommandStates();
    }
}

void FrameWindow::updateCommandStates() {
    if (m_commands != nullptr) {
        m_commands->refresh();
    }
}

std::array<CommandHandlers*, 4> FrameWindow::handlersInTurn() {
    return {m_activeView, activeDocument(), this, &m_app};
}

CommandStatus FrameWindow::commandStatus(CommandId id) {
    for (CommandHandlers* handlers : handlersInTurn()) {
        if (handlers != nullptr) {
            if (std::optional<CommandStatus> status = handlers->commandStatus(id)) {
                return *status;
            }
        }
    }
    return {};
}

bool FrameWindow::dispatch(CommandId id) {
    if (!commandStatus(id).enabled) {
        return false;
    }
    // Whatever the command changed shows in every action's state, set once
    // when it is done.
    std::optional<CommandActions::Batch> batch;
    if (m_commands != nullptr) {
        batch.emplace(*m_commands);
        m_commands->refresh();
    }
    for (CommandHandlers* handlers : handlersInTurn()) {
        if (handlers != nullptr && handlers->runCommand(id)) {
            return true;
        }
    }
    return false;
}

QAction* FrameWindow::addCommand(QMenu* menu, CommandId id, const QString& text,
                                 const QKeySequence& shortcut) {
    QAction* action = m_commands->define(id, text, shortcut);
    if (menu != nullptr) {
        menu->addAction(action);
    }
    return action;
}

void FrameWindow::updateMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->menu() == nullptr &&
            CommandActions::commandOf(action).has_value() && action->isCheckable()) {
            tellItemState(*menu, *action, false, true, false);
        }
    }
}

QMenu* FrameWindow::makePopupMenu(QWidget* parent, const std::vector<MenuItem>& items) {
    auto* menu = new QMenu(parent);
    for (const MenuItem& item : items) {
        if (item.id.has_value()) {
            menu->addAction(m_commands->showIn(menu, *item.id, item.text));
        } else {
            menu->addSeparator();
        }
    }
    return menu;
}

void FrameWindow::defineCommands(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.id.has_value() && m_commands->action(*item.id) == nullptr) {
            m_commands->define(*item.id, item.text);
        }
    }
}

void FrameWindow::trackPopupMenu(QMenu* menu, const QPoint& globalPos, bool byKey) {
    byKey = byKey || std::exchange(m_contextMenuReason->byKey, false);
    claimMenuItems(*menu);
    updateMenu(menu);
    presentPopup(menu, menuAccessibleName(menu->title()), byKey);
    menu->exec(globalPos);
}

void FrameWindow::bindMenu(QMenu* menu) {
    menu->setAccessibleName(menuAccessibleName(menu->title()));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The title may have changed with the language.
        menu->setAccessibleName(menuAccessibleName(menu->title()));
        claimMenuItems(*menu);
        updateMenu(menu);
    });
}

void FrameWindow::setRecentFilePlaceholder(QMenu* menu, QAction* placeholder) {
    m_recentPlaceholder = placeholder;
    placeholder->setEnabled(false);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { rebuildRecentFiles(menu); });
}

void FrameWindow::rebuildRecentFiles(QMenu* menu) {
    for (QAction* action : m_recentActions) {
        menu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    RecentFileList& recent = m_app.recentFiles();
    for (int i = 0; i < recent.size() && !recent[i].empty(); ++i) {
        auto* action = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFile::decodeName(recent[i].c_str())), menu);
        // The list's own items, made anew as the list changes.
        const CommandId id = commandAt(m_app.m_firstRecentCommand, i);
        connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
        menu->insertAction(m_recentPlaceholder, action);
        m_recentActions.push_back(action);
    }
    m_recentPlaceholder->setVisible(m_recentActions.empty());
}

void FrameWindow::initialUpdateFrame() {
    for (const auto& [widget, view] : m_panes) {
        view->initialUpdate();
    }
}

void FrameWindow::updateCaption() {
    const Document* document = activeDocument();
    const QString application = QApplication::applicationName();
    setWindowTitle(document == nullptr || document->title().isEmpty()
                       ? application
                       : document->title() + QStringLiteral(" - ") + application);
}

void FrameWindow::moveToPane(int step) {
    if (m_panes.empty()) {
        return;
    }
    int count = static_cast<int>(m_panes.size());
    int current = 0;
    for (int i = 0; i < count; ++i) {
        if (m_panes[static_cast<std::size_t>(i)].second == m_activeView) {
            current = i;
        }
    }
    int next = ((current + step) % count + count) % count;
    auto& [widget, view] = m_panes[static_cast<std::size_t>(next)];
    m_activeView = view;
    QWidget* target = view->focusTarget();
    (target != nullptr ? target : widget)->setFocus(Qt::OtherFocusReason);
}

bool FrameWindow::onClose() {
    Document* document = activeDocument();
    return document == nullptr || document->saveModified();
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (onClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}
