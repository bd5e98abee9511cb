#pragma once

#include "framework/View.h"
#include "model/BookmarkFileFormat.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

class CBookmarkItem;
class CFolderNode;
class DragImage;
class FolderTreeModel;
class QMimeData;
struct DroppedEntry;

// The top pane: the folder hierarchy, and the owner of the whole bookmark
// model (each tree item carries its folder's node).
class CFolderView : public QTreeView, public CView {
public:
    explicit CFolderView(QWidget* parent = nullptr);
    ~CFolderView() override;

    void OnInitialUpdate() override;

    // Destroys the model and makes a new empty root.
    void ResetTree();
    void ExpandAndSelect(CTreeItem* item, bool ignoreSelChange);
    CTreeItem* InsertFolder(const std::string& text, int image, int selectedImage,
                            CTreeItem* parent);
    // Replaces the model by the file's content, read in `encoding` when one
    // is given; on failure the model stays as it was and the reason is given.
    pinbox::IoResult LoadBookmarkFile(const std::string& path, const std::string& encoding = {});
    // How the file the model came from is written (its encoding, ...).
    const BookmarkFileFormat& GetFileFormat() const { return m_format; }
    // Writes the model, keeping the replaced file under its ".bak" name.
    pinbox::IoResult SaveBookmarkFile(const std::string& path);

    // Deletes the selected folder with everything in it.
    void OnDeleteFolder();
    // Adds "新しいﾌｫﾙﾀﾞ" as the last subfolder of the selected folder (of the
    // root when none is selected) and selects it.
    void OnNewSubfolder();
    // The folder context menu; it acts on the selected folder, never on the
    // one under the pointer.
    void OnRclick(const QPoint& position);

    // One Find Next from the entry found last; true on a hit, which is shown.
    bool FindInFolders(const std::string& text, bool matchCase, bool down);
    bool FindBrowserItem(CTreeItem* folder, const std::string& text, bool matchCase, bool down);
    // The folders in the order of a downward and an upward search.
    CTreeItem* GetNextFolder(CTreeItem* item) const;
    CTreeItem* GetPrevFolder(CTreeItem* item) const;

    // Drag and drop. Points are in the viewport's coordinates.
    // A drag of the folder under the point begins (none when there is none).
    void OnBegindrag(const QPoint& point);
    // While dragging, the folder under the point becomes the target and is
    // highlighted; a point with no folder keeps the last target.
    void OnMouseMove(const QPoint& point);
    // Ends a drag: the folder goes last under the target, or a beep says it
    // cannot go there. Every release takes the drop highlight away.
    void OnLButtonUp(const QPoint& point);
    // True when the item is the branch's top folder or lies below it.
    bool IsInBranch(CTreeItem* item, CTreeItem* branch) const;
    // Hands the folder and everything below it, nodes included, to new items
    // whose top is the last child of `newParent`, collapsed. The old item is
    // left with no node and no children, for the caller to delete.
    bool MoveBranch(CTreeItem* item, CTreeItem* newParent);
    // The answer to a drag at the point: a move for rows of this process's
    // list, noting the folder under it as the target; nothing otherwise.
    Qt::DropAction OnDragOver(const QMimeData& data, const QPoint& point);
    // Rows of this process's list dropped at the point go to the end of the
    // folder there: moved, or copied with default colours while Ctrl or
    // Shift is held. False for any other data.
    bool OnDrop(const QMimeData& data, Qt::KeyboardModifiers modifiers, const QPoint& point);
    // Files and links from other programs become bookmarks of the selected
    // folder, wherever they were dropped.
    void OnDropFiles(const std::vector<DroppedEntry>& entries);
    CTreeItem* HitTest(const QPoint& point) const;
    CTreeItem* GetDropHilightItem() const;
    // The picture following the pointer during a folder drag, or null.
    const DragImage* GetDragImage() const { return m_pDragImage.get(); }

    FolderTree& GetTreeCtrl() { return m_tree; }
    CTreeItem* GetSelectedItem() const;
    void SelectItem(CTreeItem* item);

    CTreeItem* m_hRootItem = nullptr;
    bool m_bIgnoreSelChange = false;
    int m_nFindIndex = -1;
    CTreeItem* m_hDragItem = nullptr;
    CTreeItem* m_hDropTarget = nullptr;
    bool m_bDragging = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void RegisterCommands();
    void OnDeleteitem(CFolderNode* node);
    void OnSelchanged();
    void OnClick();
    void OnEndlabeledit(CTreeItem* item, const std::string& text);
    void ShowRecordOf(CTreeItem* item);
    void PressItem(QMouseEvent* event);
    void EndDrag();

    FolderTree m_tree;
    BookmarkFileFormat m_format; // of the file the tree came from
    FolderTreeModel* m_model;
    std::unique_ptr<DragImage> m_pDragImage;
    // A left press on a folder, held back until it proves to be a click.
    std::unique_ptr<QMouseEvent> m_pendingPress;
};
