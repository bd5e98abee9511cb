#pragma once

#include "framework/View.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <QTreeView>

#include <string>

class CBookmarkItem;
class CFolderNode;
class FolderTreeModel;

// The top pane: the folder hierarchy, and the owner of the whole bookmark
// model (each tree item carries its folder's node).
class CFolderView : public QTreeView, public CView {
public:
    explicit CFolderView(QWidget* parent = nullptr);
    ~CFolderView() override;

    void OnInitialUpdate() override;

    // Destroys the model and makes a new empty root.
    void ResetTree();
    void ExpandAndSelect(HTREEITEM item, bool ignoreSelChange);
    HTREEITEM InsertFolder(const std::string& text, int image, int selectedImage, HTREEITEM parent);
    // Replaces the model by the file's content; on failure the model stays as
    // it was and the reason is given.
    pinbox::IoResult LoadBookmarkFile(const std::string& path);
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
    bool FindBrowserItem(HTREEITEM folder, const std::string& text, bool matchCase, bool down);
    // The folders in the order of a downward and an upward search.
    HTREEITEM GetNextFolder(HTREEITEM item) const;
    HTREEITEM GetPrevFolder(HTREEITEM item) const;

    FolderTree& GetTreeCtrl() { return m_tree; }
    HTREEITEM GetSelectedItem() const;
    void SelectItem(HTREEITEM item);

    HTREEITEM m_hRootItem = nullptr;
    bool m_bIgnoreSelChange = false;
    int m_nFindIndex = -1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void RegisterCommands();
    void OnDeleteitem(CFolderNode* node);
    void OnSelchanged();
    void OnClick();
    void OnEndlabeledit(HTREEITEM item, const std::string& text);
    void ShowRecordOf(HTREEITEM item);

    FolderTree m_tree;
    FolderTreeModel* m_model;
};
