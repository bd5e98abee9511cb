#pragma once

#include "model/Entry.h"

#include <vector>

// The data of one folder: its entries in display and file order, and its own
// record (which carries the folder's comment). Owns all of them.
class FolderContents {
public:
    explicit FolderContents(const ThemeColors& colors);
    FolderContents(const FolderContents&) = delete;
    FolderContents& operator=(const FolderContents&) = delete;
    // Destroys the entries from head to tail, then the record.
    ~FolderContents();

    // Link `item` at the end, or before `pos`, storing its new position.
    EntryIterator addTail(Entry* item);
    EntryIterator insertBefore(EntryIterator pos, Entry* item);
    // Unlinks a linked entry of this folder; the caller then owns it.
    Entry* removeAt(Entry* item);

    EntryList m_itemList;
    Entry* m_record;
    // How many of the parent folder's entries the file holds before this
    // folder. Entries removed or added later only move it as far as the
    // count allows; a count past the end puts the folder after them all.
    std::size_t m_entriesBefore = 0;
};

#include "model/FolderTree.h"

#include <memory>
#include <string>

// Indices of the folder images.
inline constexpr int kRootImage = 0;
inline constexpr int kFolderImage = 1;
inline constexpr int kOpenFolderImage = 2;

// Visits the subfolders and entries of `folder` in the order of the file:
// each subfolder after as many entries as its count says, and never before
// the subfolder ahead of it in the tree.
template <typename OnFolder, typename OnEntry>
void visitInFileOrder(const FolderTree& tree, Folder* folder, OnFolder onFolder, OnEntry onEntry) {
    Folder* child = tree.childItem(folder);
    std::size_t visited = 0;
    for (Entry* entry : tree.itemData(folder)->m_itemList) {
        for (; child != nullptr && tree.itemData(child)->m_entriesBefore <= visited;
             child = tree.nextSiblingItem(child)) {
            onFolder(child);
        }
        onEntry(entry);
        ++visited;
    }
    for (; child != nullptr; child = tree.nextSiblingItem(child)) {
        onFolder(child);
    }
}

// A copy of an entry or folder record with every field but its place in a
// folder: the copy is linked nowhere.
std::unique_ptr<Entry> cloneEntry(const Entry& entry);

// A copy of a folder's node: its record, all its entries in order, and its
// place among its parent's entries.
std::unique_ptr<FolderContents> cloneNode(const FolderContents& node);

// A copy of the folder with its subfolders, nodes and entries, out of any
// tree, drawn as an ordinary folder even when it copies the root. The folder
// may be in a tree or out of any.
DetachedFolder cloneFolder(const Folder* folder);

// Appends a folder under `parent` with a new empty node and folder record.
Folder* insertFolder(FolderTree& tree, const std::string& text, int image, int selectedImage,
                     Folder* parent, const ThemeColors& colors);
