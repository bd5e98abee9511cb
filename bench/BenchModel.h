#pragma once

#include "model/Entry.h"
#include "model/FolderContents.h"
#include "model/FolderTree.h"

// Black text on a white window, as the command-line tool uses.
inline constexpr ThemeColors kBenchColors{0x000000, 0xFFFFFF};

// An empty model: a tree with one root folder, as a document starts.
struct BenchModel {
    BenchModel()
        : root(insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kBenchColors)) {}

    FolderTree tree;
    Folder* root;
};
