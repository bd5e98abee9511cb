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

#include <string>

// Indices of the folder images.
inline constexpr int kRootImage = 0;
inline constexpr int kFolderImage = 1;
inline constexpr int kOpenFolderImage = 2;

// Appends a folder under `parent` with a new empty node and folder record.
CTreeItem* InsertFolder(FolderTree& tree, const std::string& text, int image, int selectedImage,
                        CTreeItem* parent, const SysColors& colors);
