#pragma once

#include "model/BookmarkItem.h"

#include <vector>

// The data of one folder: its entries in display and file order, and its own
// record (which carries the folder's comment). Owns all of them.
class CFolderNode {
public:
    explicit CFolderNode(const SysColors& colors);
    CFolderNode(const CFolderNode&) = delete;
    CFolderNode& operator=(const CFolderNode&) = delete;
    // Destroys the entries from head to tail, then the record.
    ~CFolderNode();

    // Link `item` at the end, or before `pos`, storing its new position.
    POSITION AddTail(CBookmarkItem* item);
    POSITION InsertBefore(POSITION pos, CBookmarkItem* item);
    // Unlinks a linked entry of this folder; the caller then owns it.
    CBookmarkItem* RemoveAt(CBookmarkItem* item);

    CItemList m_itemList;
    CBookmarkItem* m_pFolderItem;
    // How many of the parent folder's entries the file holds before this
    // folder. Entries removed or added later only move it as far as the
    // count allows; a count past the end puts the folder after them all.
    std::size_t m_nEntriesBefore = 0;
};

#include "model/FolderTree.h"

#include <memory>
#include <string>

// Indices of the folder images.
inline constexpr int kRootImage = 0;
inline constexpr int kFolderImage = 1;
inline constexpr int kOpenFolderImage = 2;

// Visits the subfolders and entries of `folder` in the order of the file:
// each subfolder after as many entries as its count says, and never before
// the subfolder ahead of it in the tree.
template <typename OnFolder, typename OnEntry>
void VisitInFileOrder(const FolderTree& tree, CTreeItem* folder, OnFolder onFolder,
                      OnEntry onEntry) {
    CTreeItem* child = tree.GetChildItem(folder);
    std::size_t visited = 0;
    for (CBookmarkItem* entry : tree.GetItemData(folder)->m_itemList) {
        for (; child != nullptr && tree.GetItemData(child)->m_nEntriesBefore <= visited;
             child = tree.GetNextSiblingItem(child)) {
            onFolder(child);
        }
        onEntry(entry);
        ++visited;
    }
    for (; child != nullptr; child = tree.GetNextSiblingItem(child)) {
        onFolder(child);
    }
}

// A copy of an entry or folder record with every field but its place in a
// folder: the copy is linked nowhere.
std::unique_ptr<CBookmarkItem> CloneEntry(const CBookmarkItem& entry);

// A copy of a folder's node: its record, all its entries in order, and its
// place among its parent's entries.
std::unique_ptr<CFolderNode> CloneNode(const CFolderNode& node);

// A copy of the folder with its subfolders, nodes and entries, out of any
// tree, drawn as an ordinary folder even when it copies the root. The folder
// may be in a tree or out of any.
DetachedFolder CloneFolder(const CTreeItem* folder);

// Appends a folder under `parent` with a new empty node and folder record.
CTreeItem* InsertFolder(FolderTree& tree, const std::string& text, int image, int selectedImage,
                        CTreeItem* parent, const SysColors& colors);
