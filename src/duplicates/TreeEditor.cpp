/*
 * Carries out the single steps of a change directly on the folder's list and the tree, handing
 * ownership over as entries and folders go in or out.
 */
#include "duplicates/TreeEditor.h"

#include "model/FolderContents.h"

std::vector<std::unique_ptr<Entry>> TreeEditor::unlinkEntries(FolderContents& node,
                                                              const std::vector<Entry*>& entries) {
    std::vector<std::unique_ptr<Entry>> taken;
    taken.reserve(entries.size());
    for (Entry* entry : entries) {
        taken.emplace_back(node.removeAt(entry));
    }
    return taken;
}

void TreeEditor::linkEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries,
                             Entry* before) {
    EntryIterator at = before != nullptr ? before->pos() : node.m_itemList.end();
    // Each entry goes in before the same position, so X and then Y before C gives X Y C.
    for (auto& entry : entries) {
        node.insertBefore(at, entry.release());
    }
}

void TreeEditor::entryChanged(Entry* /*entry*/) {}

DetachedFolder TreeEditor::detachFolder(Folder* folder) {
    return m_tree.detachFolder(folder);
}

Folder* TreeEditor::attachFolder(DetachedFolder folder, Folder* parent, int row) {
    return m_tree.attachFolder(std::move(folder), parent, row);
}
