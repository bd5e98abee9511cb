#pragma once

#include "model/BookmarkItem.h"
#include "model/FolderNode.h"
#include "model/FolderTree.h"

// Black text on a white window, as the command-line tool uses.
inline constexpr SysColors kBenchColors{0x000000, 0xFFFFFF};

// An empty model: a tree with one root folder, as a document starts.
struct BenchModel {
    BenchModel()
        : root(InsertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kBenchColors)) {}

    FolderTree tree;
    CTreeItem* root;
};
