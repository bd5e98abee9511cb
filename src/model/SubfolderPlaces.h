#pragma once

#include "model/FolderTree.h"

#include <cstddef>
#include <vector>

class Entry;

// Where the subfolders of a folder stand among its entries in the file. The
// list never shows them, so a change of the entries must not move them: a
// subfolder stays right after the entry it followed (the nearest one before
// it that stays), and an entry put where a subfolder stands goes after it.

// The place of each subfolder of `folder`, in tree order: how many entries
// the file holds before it, at most all of them and never fewer than the
// subfolder ahead of it has.
std::vector<std::size_t> subfolderPlaces(const FolderTree& tree, Folder* folder);

// Gives the subfolders of `folder` the places that subfolderPlaces gave:
// what an undo puts back.
void setSubfolderPlaces(FolderTree& tree, Folder* folder, const std::vector<std::size_t>& places);

// Taken just before the entries of a folder change and applied just after,
// it keeps each subfolder after the entry it followed. `moving` are the
// entries that leave the folder or move within it; none for an insertion.
// A null folder has nothing to keep.
class SubfolderAnchors {
public:
    SubfolderAnchors(FolderTree& tree, Folder* folder, const std::vector<Entry*>& moving = {});
    void apply() const;

private:
    FolderTree& m_tree;
    Folder* m_folder;
    // For each subfolder: the entry it stands after, null at the top.
    std::vector<const Entry*> m_after;
};
