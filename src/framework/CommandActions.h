#pragma once

#include "framework/CommandHandlers.h"
#include "framework/CommandId.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// The one QAction of each command, made once and shared by the menu bar, the
// context menus and the shortcuts. Their enabled and checked states are
// pushed: refresh() asks for every command's status and sets it on its
// action, whenever something a status depends on changes, so a menu, a
// context menu and a shortcut always meet the present state.
class CommandActions : public QObject {
public:
    using Trigger = std::function<void(CommandId)>;
    using Status = std::function<CommandStatus(CommandId)>;
    // Told of each action whose enabled or checked state a refresh turned.
    using Changed = std::function<void(QAction*, bool enabledTurned, bool checkedTurned)>;

    // The actions belong to `window` and work its shortcuts; a chosen one
    // calls `trigger`, and `status` says where a command stands.
    CommandActions(QWidget* window, Trigger trigger, Status status);

    // The action of `id`, made the first time. Its text is `text` wherever
    // no menu shows it otherwise; an empty `shortcut` leaves the one it has.
    QAction* define(CommandId id, const QString& text, const QKeySequence& shortcut = {});
    // The action of `id` as `menu` shows it: made with `text` if it is not
    // there yet, and shown as `text` while `menu` is open.
    QAction* showIn(QMenu* menu, CommandId id, const QString& text);
    // An action whose states someone else keeps (the undo stack's), known
    // by its command.
    void adopt(CommandId id, QAction* action);

    // The action of `id`; null when it was never made.
    QAction* action(CommandId id) const;
    // The command of one of these actions.
    static std::optional<CommandId> commandOf(const QAction* action);

    // Sets every action's enabled and checked state to where its command
    // stands now.
    void refresh();
    // Whether `key` is the shortcut of a command that is disabled now.
    bool isDisabledShortcut(const QKeyEvent& key) const;
    void setChangedCallback(Changed changed) { m_changed = std::move(changed); }

    // Holds the refreshes asked for while it lives, and makes one when it
    // ends: a command that inserts thousands of rows and selects them is one
    // refresh, not one for each signal on the way.
    class Batch {
    public:
        explicit Batch(CommandActions& actions) : m_actions(actions) { ++m_actions.m_held; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CommandActions& m_actions;
    };

private:
    QAction* make(CommandId id, const QString& text);
    void showTexts(const QMenu* menu, bool open);

    QWidget* m_window;
    Trigger m_trigger;
    Status m_status;
    Changed m_changed;
    std::unordered_map<CommandId, QAction*> m_actions;
    std::unordered_map<const QAction*, QString> m_texts;
    // The texts a menu shows in place of its actions' own.
    std::unordered_map<const QMenu*, std::unordered_map<QAction*, QString>> m_menuTexts;
    std::unordered_set<const QAction*> m_adopted;
    bool m_refreshing = false;
    int m_held = 0;
    bool m_pending = false;
};
