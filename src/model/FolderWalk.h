#pragma once

#include "model/FolderTree.h"

// The folders in the order a downward search visits them: a folder, then its
// subfolders depth first, then the folders after it. Null past the last.
Folder* nextFolder(const FolderTree& tree, Folder* item);
// The order of an upward search: a folder's last subfolder first, else the
// previous sibling of it or of its nearest ancestor that has one.
Folder* prevFolder(const FolderTree& tree, Folder* item);

// The folders of the branch below `branch` (itself first) in the downward
// order: the one after `item`, or null past the branch's last. No recursion,
// however deep the branch.
Folder* nextFolderInBranch(const FolderTree& tree, Folder* item, Folder* branch);
