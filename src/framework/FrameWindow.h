#pragma once

#include "framework/CommandTarget.h"

#include <QKeySequence>
#include <QMainWindow>

#include <string>
#include <vector>

class Document;
class QAccessibleEvent;
class Pane;
class DocumentApp;
class QAction;
class QMenu;

// The main window of the single-document framework. Commands from menus,
// context menus and keys go to the active view (the pane last focused), then
// the document, the frame and the application; before a menu opens, the same
// chain enables and checks its items.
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

class FrameWindow : public QMainWindow, public CommandTarget {
public:
    explicit FrameWindow(DocumentApp& app);
    ~FrameWindow() override;

    // The panes, in the order F6 walks them.
    void addPane(QWidget* widget, Pane* view);
    Pane* activeView() const { return m_activeView; }
    void setActiveView(Pane* view) { m_activeView = view; }
    Document* activeDocument() const;

    // Offers the command to the chain; false when nobody handles it or its
    // update handler disables it.
    bool dispatch(int id);
    // The state the chain gives the command; disabled when nobody handles it.
    CommandState queryCommand(int id);

    // A menu item (and its shortcut) for command `id`.
    QAction* addCommand(QMenu* menu, int id, const QString& text,
                        const QKeySequence& shortcut = {});
    // The recent files take the place of `placeholder` whenever the menu opens.
    void setRecentFilePlaceholder(QMenu* menu, QAction* placeholder);
    // A context menu whose items are commands (id 0: a separator); chosen
    // items take the frame's route like those of the main menu.
    struct MenuItem {
        int id;
        QString text;
    };
    QMenu* makePopupMenu(QWidget* parent, const std::vector<MenuItem>& items);
    // Enables and checks the items, then shows the menu at `globalPos` until
    // it is chosen from or dismissed.
    // Opened from the keyboard, the first enabled item is active at once, so
    // a screen reader speaks it; closed without a command, the focus is told
    // again. The edit boxes' own context menus do the same, named after their
    // boxes, and Shift+F10 opens them as the Menu key does.
    void trackPopupMenu(QMenu* menu, const QPoint& globalPos, bool byKey = false);

    // Runs the update handlers of the menu's items whenever it opens, and
    // names the menu for assistive technology after its title.
    void bindMenu(QMenu* menu);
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
    void focusChanged(QWidget* now);
    void rebuildRecentFiles(QMenu* menu);

    QMetaObject::Connection m_focusConnection;
    // Whether the context menu asked for last came from the keyboard (the
    // Menu key reaches a pane only as such a request).
    class ContextMenuReason;
    ContextMenuReason* m_contextMenuReason;
    std::vector<std::pair<QWidget*, Pane*>> m_panes;
    Pane* m_activeView = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
};
