/*
 * Manages the entries and record a folder node owns, and makes deep copies of entries, nodes and
 * whole folders. Linking an entry stores its list position in the entry itself, which lets
 * RemoveAt unlink it without a search. The clone functions build on each other: CloneFolder has
 * the tree copy the items and calls CloneNode for their data, which calls CloneEntry for the
 * record and the entries.
 */
#include "model/FolderNode.h"

CFolderNode::CFolderNode(const SysColors& colors) : m_pFolderItem(new CBookmarkItem(colors)) {}

CFolderNode::~CFolderNode() {
    // Entries lie apart from their nodes and mostly out of the cache: each
    // is asked for a few entries before it is freed.
    constexpr int kAhead = 8;
    auto ahead = m_itemList.begin();
    for (int i = 0; i < kAhead && ahead != m_itemList.end(); ++i, ++ahead) {
        __builtin_prefetch(*ahead);
    }
    // The list holds pointers, so deleting an entry leaves the iteration valid. `ahead` stays
    // eight entries in front until it meets the end.
    for (CBookmarkItem* item : m_itemList) {
        if (ahead != m_itemList.end()) {
            __builtin_prefetch(*ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(*ahead) + 64);
            ++ahead;
        }
        delete item;
    }
    m_itemList.clear();
    delete m_pFolderItem;
}

POSITION CFolderNode::AddTail(CBookmarkItem* item) {
    return InsertBefore(m_itemList.end(), item);
}

POSITION CFolderNode::InsertBefore(POSITION pos, CBookmarkItem* item) {
    item->m_pos = m_itemList.insert(pos, item);
    item->m_bLinked = true;
    return item->m_pos;
}

CBookmarkItem* CFolderNode::RemoveAt(CBookmarkItem* item) {
    m_itemList.erase(item->m_pos);
    // The old position is dead after the erase, so the entry must not keep it.
    item->m_pos = POSITION{};
    item->m_bLinked = false;
    return item;
}

CTreeItem* InsertFolder(FolderTree& tree, const std::string& text, int image, int selectedImage,
                        CTreeItem* parent, const SysColors& colors) {
    CTreeItem* item = tree.InsertItem(text, image, selectedImage, parent);
    // InsertItem has already told the observer of the new item, which has no node until this line.
    tree.SetItemData(item, new CFolderNode(colors));
    return item;
}

std::unique_ptr<CBookmarkItem> CloneEntry(const CBookmarkItem& entry) {
    auto copy = std::make_unique<CBookmarkItem>(SysColors{entry.m_crText, entry.m_crBack});
    copy->m_strURL = entry.m_strURL;
    copy->m_szTitle = entry.m_szTitle;
    copy->m_bSeparator = entry.m_bSeparator;
    copy->m_strComment = entry.m_strComment;
    copy->m_strAttributes = entry.m_strAttributes;
    return copy;
}

std::unique_ptr<CFolderNode> CloneNode(const CFolderNode& node) {
    auto copy = std::make_unique<CFolderNode>(SysColors{});
    // The constructor made a record of its own, which must go before the pointer is overwritten by
    // the clone.
    delete copy->m_pFolderItem;
    copy->m_pFolderItem = CloneEntry(*node.m_pFolderItem).release();
    copy->m_nEntriesBefore = node.m_nEntriesBefore;
    for (const CBookmarkItem* entry : node.m_itemList) {
        // AddTail gives each clone a position in the new list; release() hands its ownership to
        // the node.
        copy->AddTail(CloneEntry(*entry).release());
    }
    return copy;
}

DetachedFolder CloneFolder(const CTreeItem* folder) {
    DetachedFolder copy = FolderTree::CopyItem(
        folder, [](const CFolderNode* node) { return CloneNode(*node).release(); });
    // Only the top of the copy is checked; the subfolders keep the images they were copied with.
    if (FolderTree::GetItemImage(folder) == kRootImage) {
        FolderTree::SetItemImage(copy.get(), kFolderImage, kOpenFolderImage);
    }
    return copy;
}
