#pragma once

#include "model/Entry.h"
#include "model/FolderContents.h"

// What the fuzz targets of the formats share: the system's colours, a check
// that stops the run, and a model with its root.
namespace fuzz {

inline constexpr ThemeColors kColors{0, 16777215};

inline void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

struct Model {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
};

} // namespace fuzz
