#pragma once

#include "framework/CommandActions.h"
#include "framework/CommandHandlers.h"

#include <QKeySequence>
#include <QMainWindow>

#include <array>
#include <optional>
#include <string>
#include <vector>

class Document;
class QAccessibleEvent;
class Pane;
class DocumentApp;
class QAction;
class QMenu;

// The main window of the single-document framework. Each command has one
// action (commands()), shared by the menu bar, the context menus and the
// shortcuts; a chosen one goes to the active view (the pane last focused),
// then the document, the frame and the application, and the same chain says
// whether it is enabled and checked. Those states are pushed to the actions
// whenever the active pane, a pane's selection, the clipboard, the undo stack
// or the document change, and after every command.
// What assistive technology calls a menu titled `title`: the title without
// its access key, "ﾌｧｲﾙ(&F)" is "ﾌｧｲﾙ".
QString menuAccessibleName(const QString& title);

// Whether assistive technology (or a test, TestSeams::accessibleEvent)
// listens; and tells it of `event`.
bool accessibleListening();
void notifyAccessible(QAccessibleEvent& event);
// Tells assistive technology that `widget` has the focus, on its focused
// item (a view's current row) when it has one.
void notifyFocus(QWidget* widget);

class FrameWindow : public QMainWindow, public CommandHandlers {
public:
    explicit FrameWindow(DocumentApp& app);
    ~FrameWindow() override;

    // The panes, in the order F6 walks them.
    void addPane(QWidget* widget, Pane* view);
    Pane* activeView() const { return m_activeView; }
    void setActiveView(Pane* view);
    Document* activeDocument() const;

    // Offers the command to the chain; false when nobody handles it or its
    // rule disables it.
    bool dispatch(CommandId id);

    // The one action of every command.
    CommandActions& commands() { return *m_commands; }
    // The action of `id`; null when no menu, context menu or key has it.
    QAction* commandAction(CommandId id) const {
        return m_commands != nullptr ? m_commands->action(id) : nullptr;
    }
    // Sets every action's state anew: called when something the states
    // depend on has changed (the window, the panes and the document call it).
    void updateCommandStates();
    // Sets every action's state anew whenever `sender` emits `signal`, for
    // as long as the window lasts (not while it is destroyed).
    template <class Sender, class Signal> void updateStatesOn(const Sender* sender, Signal signal) {
        connect(sender, signal, m_commands, &CommandActions::refresh);
    }

    // The action of command `id` as a menu item (and its shortcut); with no
    // menu, a shortcut alone.
    QAction* addCommand(QMenu* menu, CommandId id, const QString& text,
                        const QKeySequence& shortcut = {});
    // The recent files take the place of `placeholder` whenever the menu opens.
    void setRecentFilePlaceholder(QMenu* menu, QAction* placeholder);
    // A context menu whose items are commands (id 0: a separator); chosen
    // items take the frame's route like those of the main menu.
    struct MenuItem {
        std::optional<CommandId> id; // none: a separator
        QString text;
    };
    QMenu* makePopupMenu(QWidget* parent, const std::vector<MenuItem>& items);
    // Makes the actions of a context menu's items before the menu first
    // opens, so that their states and shortcuts hold from the start.
    void defineCommands(const std::vector<MenuItem>& items);
    // Enables and checks the items, then shows the menu at `globalPos` until
    // it is chosen from or dismissed.
    // Opened from the keyboard, the first enabled item is active at once, so
    // a screen reader speaks it; closed without a command, the focus is told
    // again. The edit boxes' own context menus do the same, named after their
    // boxes, and Shift+F10 opens them as the Menu key does.
    void trackPopupMenu(QMenu* menu, const QPoint& globalPos, bool byKey = false);

    // Names the menu for assistive technology after its title, and tells it
    // of the items' states whenever the menu opens.
    void bindMenu(QMenu* menu);
    // Tells assistive technology of the states of the menu's options and of
    // the items whose states have turned since it was last told.
    void updateMenu(QMenu* menu);

    // Every pane's initial update.
    void initialUpdateFrame();
    // The caption: the document's title before the application's.
    void updateCaption();

    // Moves the focus to the next (1) or previous (-1) pane.
    void moveToPane(int step);

protected:
    void closeEvent(QCloseEvent* event) override;
    // True when the window may close; the default asks to save the document.
    virtual bool onClose();

    DocumentApp& m_app;

private:
    // Who is asked of a command, in turn: the active pane, the document, the
    // window and the application.
    std::array<CommandHandlers*, 4> handlersInTurn();
    CommandStatus commandStatus(CommandId id);
    void focusChanged(QWidget* now);
    void rebuildRecentFiles(QMenu* menu);

    QMetaObject::Connection m_focusConnection;
    // Whether the context menu asked for last came from the keyboard (the
    // Menu key reaches a pane only as such a request).
    class ContextMenuReason;
    ContextMenuReason* m_contextMenuReason;
    CommandActions* m_commands;
    std::vector<std::pair<QWidget*, Pane*>> m_panes;
    Pane* m_activeView = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
};
