#pragma once

#include "document/PaneContext.h"
#include "duplicates/DuplicatePlans.h"
#include "framework/FrameWindow.h"

#include <QWidget>

#include <vector>

class DuplicatesModel;
class Entry;
class FolderContents;
class QLabel;
class QTreeView;

// The groups of duplicates in place of the list's rows: a tree of the
// groups with their bookmarks under them, and what can be done with the
// selected groups or with all of them, each one command of the document.
class DuplicatesView : public QWidget {
    Q_OBJECT

public:
    explicit DuplicatesView(const PaneContext& context, QWidget* parent = nullptr);

    DuplicatesModel& model() const { return *m_model; }
    QTreeView* treeView() const { return m_tree; }

    // Finds the groups and follows the document until the view is hidden.
    void start();

    // The groups any selected row is of or under, ascending; and the group
    // and bookmark of the current row (-1 when it is a group's row or none).
    std::vector<int> selectedGroups() const;
    int currentGroup() const;
    int currentMember() const;
    // Selects the group's row and makes it current.
    void selectGroup(int group);

    // True when there is something for the command to act on.
    bool canAct(bool allGroups) const;
    bool canActOnCurrentMember() const;

    // Each pushes one command for the selected groups, or for all of them.
    void keepOne(KeepRule::Which which, bool allGroups);
    void merge(bool allGroups);
    // Merges the current bookmark's group with that bookmark's title.
    void mergeWithTitle();
    void notDuplicate(bool allGroups);

signals:
    // The view was put away (another folder shown, or closed).
    void closed();
    // The current row's bookmark and its folder, to be shown in detail.
    void entryChosen(Entry* entry, FolderContents* folder);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::vector<DuplicateGroup> chosenGroups(bool allGroups) const;
    void execute(TreeChange change, const char* name);
    void onReset();
    void showContextMenu(const QPoint& position);
    // The items of the context menu, and of its Keep One submenu.
    static std::vector<FrameWindow::MenuItem> menuItems();
    static std::vector<FrameWindow::MenuItem> keepItems();
    // The bookmark of a row, shown in its folder: the view is put away.
    void revealMember(const QModelIndex& index);

    PaneContext m_context;
    DuplicatesModel* m_model;
    QTreeView* m_tree;
    QLabel* m_summary;
    int m_selectAfterReset = -1;
};
