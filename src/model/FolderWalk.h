#pragma once

#include "model/FolderTree.h"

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
