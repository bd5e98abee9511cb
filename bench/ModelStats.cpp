#include "ModelStats.h"

#include "model/BlockPool.h"
#include "model/FolderNode.h"
#include "model/SharedText.h"

#include <malloc.h>

std::uint64_t HeapInUse() {
    struct mallinfo2 info = ::mallinfo2();
    // Blocks above the mmap threshold are counted apart from the arena. The
    // model's pools take whole slabs from the heap; only their blocks in use
    // count.
    // The text of a file read is mapped apart from the heap.
    return info.uordblks + info.hblkhd - PoolStats::slabBytes + PoolStats::blockBytesInUse +
           TextBlock::mappedBytes;
}

namespace {

std::uint64_t TextOf(const CBookmarkItem& item) {
    return item.m_strURL.size() + item.m_szTitle.size() + item.m_strComment.size() +
           item.m_strAttributes.size();
}

void CountFolder(const FolderTree& tree, CTreeItem* folder, ModelText& text) {
    const CFolderNode* node = tree.GetItemData(folder);
    text.textBytes += tree.GetItemText(folder).size() + TextOf(*node->m_pFolderItem);
    ++text.entries;
    for (const CBookmarkItem* item : node->m_itemList) {
        text.textBytes += TextOf(*item);
        ++text.entries;
    }
    for (CTreeItem* child = tree.GetChildItem(folder); child != nullptr;
         child = tree.GetNextSiblingItem(child)) {
        CountFolder(tree, child, text);
    }
}

} // namespace

ModelText CountModelText(const FolderTree& tree, CTreeItem* root) {
    ModelText text;
    CountFolder(tree, root, text);
    return text;
}
