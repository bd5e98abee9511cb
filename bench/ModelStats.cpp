#include "ModelStats.h"

#include "model/BlockPool.h"
#include "model/FolderContents.h"
#include "model/SharedText.h"

#include <malloc.h>

std::uint64_t heapInUse() {
    struct mallinfo2 info = ::mallinfo2();
    // Blocks above the mmap threshold are counted apart from the arena. The
    // model's pools take whole slabs from the heap; only their blocks in use
    // count.
    // The text of a file read is mapped apart from the heap.
    return info.uordblks + info.hblkhd - PoolStats::slabBytes + PoolStats::blockBytesInUse +
           TextBlock::mappedBytes;
}

namespace {

std::uint64_t textOf(const Entry& item) {
    return item.url().size() + item.title().size() + item.comment().size() +
           item.attributes().size();
}

void countFolder(const FolderTree& tree, Folder* folder, ModelText& text) {
    const FolderContents* node = tree.contentsOf(folder);
    text.textBytes += tree.nameOf(folder).size() + textOf(*node->m_record);
    ++text.entries;
    for (const Entry* item : node->m_itemList) {
        text.textBytes += textOf(*item);
        ++text.entries;
    }
    for (Folder* child = tree.firstChild(folder); child != nullptr;
         child = tree.nextSibling(child)) {
        countFolder(tree, child, text);
    }
}

} // namespace

ModelText countModelText(const FolderTree& tree, Folder* root) {
    ModelText text;
    countFolder(tree, root, text);
    return text;
}
