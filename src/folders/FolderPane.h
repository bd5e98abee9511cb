#pragma once

#include "document/DocCommands.h"
#include "document/PaneContext.h"
#include "framework/FrameWindow.h"
#include "framework/Pane.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Entry;
class FolderContents;
class DragImage;
class FolderTreeModel;
class EntryRowModel;
class QMimeData;
class QTimer;
struct DroppedEntry;

// The top pane: the document's folder hierarchy. It tells which folder is
// current and which record is chosen; the window shows them in the other
// panes, which this one does not know.
class FolderPane : public QTreeView, public Pane {
    Q_OBJECT

public:
    explicit FolderPane(const PaneContext& context, QWidget* parent = nullptr);
    ~FolderPane() override;

    // The rows a drag of list rows names by number: those the list shows.
    void setDraggedRows(std::function<const EntryRowModel*()> rows);
    void initialUpdate() override;

    void expandAndSelect(Folder* item, bool ignoreSelChange);

    // Deletes the selected folder with everything in it, once confirmed.
    void onDeleteFolder();
    // Adds "新しいﾌｫﾙﾀﾞ" as the last subfolder of the selected folder (of the
    // root when none is selected, or from the menu of the empty space) and
    // selects it.
    void onNewSubfolder();
    // The selected folder with all below it copied, or copied and then
    // removed (not the root); a paste puts a folder last under the selected
    // one, and rows at the end of its bookmarks.
    void onEditCopy();
    void onEditCut();
    void onEditPaste();
    // Puts the selected folder's entries in order for good, and those of
    // every folder below it while "ｻﾌﾞﾌｫﾙﾀﾞも" is checked.
    void onSort(SortKey key);
    bool sortSubfolders() const { return m_sortSubfolders; }
    void setSortSubfolders(bool on) { m_sortSubfolders = on; }
    // The folder context menu at a point of the viewport: the folder there is
    // selected first, so that the menu acts on it; empty space offers only a
    // new folder under the root and find.
    void showContextMenu(const QPoint& position, bool byKey = false);

    // One Find Next from the entry found last; true on a hit, which is shown.
    bool findInFolders(const std::string& text, bool matchCase, bool down);
    bool findBrowserItem(Folder* folder, const std::string& text, bool matchCase, bool down);
    // The folders in the order of a downward and an upward search.
    Folder* nextFolder(Folder* item) const;
    Folder* prevFolder(Folder* item) const;

    // Drag and drop. Points are in the viewport's coordinates.
    // A drag of the folder under the point begins (none when there is none).
    void beginDrag(const QPoint& point);
    // While dragging, the folder under the point becomes the target and is
    // highlighted; a point with no folder keeps the last target.
    void onMouseMove(const QPoint& point);
    // Ends a drag: the folder goes last under the target, or a beep says it
    // cannot go there. Every release takes the drop highlight away.
    void onLeftButtonUp(const QPoint& point);
    // True when the item is the branch's top folder or lies below it.
    bool isInBranch(Folder* item, Folder* branch) const;
    // Moves the folder with everything below it to be the last child of
    // `newParent`, collapsed: the same items, nodes and entries, through the
    // model. False when the model refuses the place.
    bool moveBranch(Folder* item, Folder* newParent);
    // The answer to a drag at the point: a move for rows of this process's
    // list, noting the folder under it as the target; nothing otherwise.
    Qt::DropAction dragAnswer(const QMimeData& mime, const QPoint& point);
    // Rows of this process's list dropped at the point go to the end of the
    // folder there: moved, or copied with default colours while Ctrl or
    // Shift is held. False for any other data.
    bool dropRows(const QMimeData& mime, Qt::KeyboardModifiers modifiers, const QPoint& point);
    // Files and links from other programs become bookmarks of the selected
    // folder, wherever they were dropped.
    void onLinksDropped(const std::vector<DroppedEntry>& entries);
    Folder* folderAt(const QPoint& point) const;
    Folder* dropHighlightFolder() const;
    // The picture following the pointer during a folder drag, or null.
    const DragImage* dragImage() const { return m_dragImage.get(); }

    FolderTreeModel& treeModel() const { return *m_model; }
    Folder* selectedFolder() const;
    void selectFolder(Folder* item);

    // The index in its folder of the entry Find found last; -1 starts anew.
    int findIndex() const { return m_findIndex; }
    void resetFind() { m_findIndex = -1; }
    // The folder being dragged and the target under the pointer.
    Folder* draggedFolder() const { return m_dragItem; }
    Folder* dropTarget() const { return m_dropTarget; }
    bool dragging() const { return m_dragging; }

    using QTreeView::edit;

signals:
    // The folder whose entries are to be shown: the selected one, or null.
    void currentFolderChanged(FolderContents* node);
    // The folder's record is to be shown: its folder was selected or clicked.
    void folderChosen(FolderContents* node);
    // The folder was revealed with those of its entries given, to be shown
    // and selected.
    void folderRevealed(FolderContents* node, const std::vector<Entry*>& entries);
    // Find stopped at the entry at `index` of the folder.
    void entryFound(FolderContents* node, int index);
    // The folder menu's new bookmark: one is to be added at the end of the
    // selected folder's entries, which the list shows.
    void newBookmarkRequested();

protected:
    // A click on the selected folder renames it once the double-click
    // interval has passed, unless a press, a double click, a key, the focus
    // going or a drag comes first.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;

private:
    // The selected folder if it may leave the tree; beeps for the root.
    Folder* selectedRemovableItem() const;
    void registerCommands();
    // The items of the context menu on a folder, and of its sort submenu.
    static std::vector<FrameWindow::MenuItem> menuItems();
    static std::vector<FrameWindow::MenuItem> sortItems();
    // The commands and announcements of the keyboard and assistive technology.
    void registerKeyCommands();
    // Selects the folder and, in the list, those of the entries it shows.
    void onReveal(Folder* folder, const std::vector<Entry*>& entries, bool open);
    void onCurrentFolderChanged();
    void onClick();
    void showRecordOf(Folder* item);
    void pressItem(QMouseEvent* event);
    void cancelRename();
    void endDrag();

    PaneContext m_context;
    BookmarkDocument& m_doc;
    FolderTree& m_tree;
    FolderTreeModel* m_model;
    bool m_initialized = false;
    bool m_sortSubfolders = false;
    bool m_ignoreSelChange = false;
    int m_findIndex = -1;
    Folder* m_dragItem = nullptr;
    Folder* m_dropTarget = nullptr;
    bool m_dragging = false;
    // Set while the menu of the empty space is open.
    bool m_menuOnNoFolder = false;
    std::unique_ptr<DragImage> m_dragImage;
    // A left press on a folder, held back until it proves to be a click.
    std::unique_ptr<QMouseEvent> m_pendingPress;
    QTimer* m_renameTimer;
    QPersistentModelIndex m_renameIndex;
};
