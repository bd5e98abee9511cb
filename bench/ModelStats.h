#pragma once

#include "model/FolderTree.h"

#include <cstdint>

// Heap bytes in use now, as glibc counts them (chunk headers and rounding
// included).
std::uint64_t heapInUse();

// The text a model holds: folder names and the titles, addresses and comments
// of its entries.
struct ModelText {
    std::uint64_t textBytes = 0;
    std::uint64_t entries = 0; // bookmarks, separators and folders
};

// Counts the folder `root` and everything below it.
ModelText countModelText(const FolderTree& tree, Folder* root);
