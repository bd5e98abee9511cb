/*
 * Keeps one QAction for each command, shared by the window's shortcuts and its menus, and found by
 * command id. `define` and `showIn` create it on first use, and triggering it calls the window's
 * handler with the id. `refresh` asks the status callback about each action that was not adopted
 * and reports those that turned. While a Batch is alive refreshes are only noted, and the last one
 * to end runs a single refresh.
 */
#include "framework/CommandActions.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace {

const char* const kCommandProperty = "pinboxCommand";

} // namespace

CommandActions::CommandActions(QWidget* window, Trigger trigger, Status status)
    : QObject(window), m_window(window), m_trigger(std::move(trigger)),
      m_status(std::move(status)) {}

QAction* CommandActions::make(CommandId id, const QString& text) {
    auto* action = new QAction(text, m_window);
    action->setProperty(kCommandProperty, static_cast<int>(id));
    action->setData(static_cast<int>(id));
    action->setShortcutContext(Qt::WindowShortcut);
    // Context menus show no shortcuts, as before there was one action.
    action->setShortcutVisibleInContextMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { m_trigger(id); });
    // Its shortcut works wherever the focus is in the window, in a menu or not.
    m_window->addAction(action);
    m_actions.emplace(id, action);
    // The command's own text, to which the action returns when a menu with a different wording
    // closes.
    m_texts[action] = text;
    return action;
}

QAction* CommandActions::define(CommandId id, const QString& text, const QKeySequence& shortcut) {
    QAction* found = action(id);
    QAction* made = found != nullptr ? found : make(id, text);
    if (found != nullptr) {
        m_texts[made] = text;
        made->setText(text);
    }
    // An empty shortcut leaves the one set earlier in place.
    if (!shortcut.isEmpty()) {
        made->setShortcut(shortcut);
    }
    return made;
}

QAction* CommandActions::showIn(QMenu* menu, CommandId id, const QString& text) {
    QAction* found = action(id);
    QAction* shown = found != nullptr ? found : make(id, text);
    if (m_texts[shown] != text) {
        // A menu may word the command differently although the action is shared, so its wording is
        // stored and applied only while the menu is open.
        auto [texts, first] = m_menuTexts.try_emplace(menu);
        texts->second[shown] = text;
        // `first` is true just for the menu's first differing text, so the signals are connected
        // once however many commands it shows.
        if (first) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { showTexts(menu, true); });
            connect(menu, &QMenu::aboutToHide, this, [this, menu] { showTexts(menu, false); });
            // Drops the entry with the menu, so that no dead pointer stays behind as a key.
            connect(menu, &QObject::destroyed, this, [this, menu] { m_menuTexts.erase(menu); });
        }
    }
    return shown;
}

void CommandActions::showTexts(const QMenu* menu, bool open) {
    auto texts = m_menuTexts.find(menu);
    if (texts == m_menuTexts.end()) {
        return;
    }
    for (const auto& [action, text] : texts->second) {
        action->setText(open ? text : m_texts[action]);
    }
}

void CommandActions::adopt(CommandId id, QAction* action) {
    // An adopted action gets the id for `commandOf`, but `refresh` passes it over, so its state is
    // up to its owner.
    action->setProperty(kCommandProperty, static_cast<int>(id));
    m_actions.emplace(id, action);
    m_adopted.insert(action);
}

QAction* CommandActions::action(CommandId id) const {
    auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

std::optional<CommandId> CommandActions::commandOf(const QAction* action) {
    const QVariant id = action != nullptr ? action->property(kCommandProperty) : QVariant();
    // Null and actions without the property both end here.
    if (!id.isValid()) {
        return std::nullopt;
    }
    return static_cast<CommandId>(id.toInt());
}

void CommandActions::refresh() {
    if (m_held > 0) {
        m_pending = true;
        return;
    }
    // A state set may run code that asks for another refresh.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    for (const auto& [id, action] : m_actions) {
        if (m_adopted.count(action) != 0) {
            continue;
        }
        // The old state is read before anything is set, so that `m_changed` hears only of real
        // turns.
        const CommandStatus status = m_status(id);
        const bool wasEnabled = action->isEnabled();
        const bool wasChecked = action->isChecked();
        action->setEnabled(status.enabled);
        // An option made checkable stays so, off as well as on.
        action->setCheckable(action->isCheckable() || status.checked);
        action->setChecked(status.checked);
        const bool enabledTurned = wasEnabled != action->isEnabled();
        const bool checkedTurned = wasChecked != action->isChecked();
        if ((enabledTurned || checkedTurned) && m_changed) {
            m_changed(action, enabledTurned, checkedTurned);
        }
    }
    m_refreshing = false;
}

CommandActions::Batch::~Batch() {
    // With nested batches the count reaches zero only in the outermost, so three requests inside
    // two batches give one refresh. The pending mark is cleared before that refresh runs.
    if (--m_actions.m_held == 0 && std::exchange(m_actions.m_pending, false)) {
        m_actions.refresh();
    }
}

bool CommandActions::isDisabledShortcut(const QKeyEvent& key) const {
    // A shortcut matches only as a whole, modifiers included. Adopted actions are looked at as
    // well.
    const QKeySequence pressed(key.keyCombination());
    for (const auto& [id, action] : m_actions) {
        if (!action->isEnabled() && action->shortcuts().contains(pressed)) {
            return true;
        }
    }
    return false;
}
