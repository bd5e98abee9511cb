#pragma once

#include "model/FolderTree.h"

#include <vector>

// The folders in the order a downward search visits them: a folder, then its
// subfolders depth first, then the folders after it. Null past the last.
Folder* nextFolder(const FolderTree& tree, Folder* item);
// The order of an upward search, the downward one reversed: the last folder
// of the previous sibling's branch, else the parent. Null before the first.
Folder* prevFolder(const FolderTree& tree, Folder* item);

// The folders of the branch below `branch` (itself first) in the downward
// order: the one after `item`, or null past the branch's last. No recursion,
// however deep the branch.
Folder* nextFolderInBranch(const FolderTree& tree, Folder* item, Folder* branch);

// Calls `onFolder` for `root` and every folder below it in the downward
// order, without recursion, however deep the tree.
template <typename OnFolder>
void forEachFolderBelow(const FolderTree& tree, Folder* root, OnFolder onFolder) {
    std::vector<Folder*> pending{root};
    while (!pending.empty()) {
        Folder* folder = pending.back();
        pending.pop_back();
        for (int row = tree.childCount(folder) - 1; row >= 0; --row) {
            pending.push_back(tree.child(folder, row));
        }
        onFolder(folder);
    }
}
