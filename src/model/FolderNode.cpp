#include "model/FolderNode.h"

CFolderNode::CFolderNode(const SysColors& colors) : m_pFolderItem(new CBookmarkItem(colors)) {}

CFolderNode::~CFolderNode() {
    for (CBookmarkItem* item : m_itemList) {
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
    item->m_pos = POSITION{};
    item->m_bLinked = false;
    return item;
}

CTreeItem* InsertFolder(FolderTree& tree, const std::string& text, int image, int selectedImage,
                        CTreeItem* parent, const SysColors& colors) {
    CTreeItem* item = tree.InsertItem(text, image, selectedImage, parent);
    tree.SetItemData(item, new CFolderNode(colors));
    return item;
}
