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
};

#include "model/FolderTree.h"

#include <memory>
#include <string>

// Indices of the folder images.
inline constexpr int kRootImage = 0;
inline constexpr int kFolderImage = 1;
inline constexpr int kOpenFolderImage = 2;

// A copy of an entry or folder record with every field but its place in a
// folder: the copy is linked nowhere.
std::unique_ptr<CBookmarkItem> CloneEntry(const CBookmarkItem& entry);

// A copy of a folder's node: its record and all its entries, in order.
std::unique_ptr<CFolderNode> CloneNode(const CFolderNode& node);

// A copy of the folder with its subfolders, nodes and entries, out of any
// tree, drawn as an ordinary folder even when it copies the root. The folder
// may be in a tree or out of any.
DetachedFolder CloneFolder(const CTreeItem* folder);

// Appends a folder under `parent` with a new empty node and folder record.
CTreeItem* InsertFolder(FolderTree& tree, const std::string& text, int image, int selectedImage,
                        CTreeItem* parent, const SysColors& colors);
