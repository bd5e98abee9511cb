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
#include <utility>

// Steps through the subfolders and entries of one folder in the order of the
// file: each subfolder after as many entries as its count says, and never
// before the subfolder ahead of it in the tree. Holds no more than a place,
// so that a walk of a whole branch keeps one per level on a stack of its own.
class FileOrderStep {
public:
    FileOrderStep(const FolderTree& tree, Folder* folder)
        : m_tree(&tree), m_entry(tree.contentsOf(folder)->m_itemList.begin()),
          m_end(tree.contentsOf(folder)->m_itemList.end()), m_child(tree.firstChild(folder)) {}

    // The next subfolder, or else the next entry; false past the last.
    bool next(Folder*& folder, Entry*& entry) {
        folder = nullptr;
        entry = nullptr;
        if (m_child != nullptr &&
            (m_entry == m_end || m_tree->contentsOf(m_child)->m_entriesBefore <= m_visited)) {
            folder = std::exchange(m_child, m_tree->nextSibling(m_child));
            return true;
        }
        if (m_entry == m_end) {
            return false;
        }
        entry = *m_entry++;
        ++m_visited;
        return true;
    }

private:
    const FolderTree* m_tree;
    EntryList::iterator m_entry;
    EntryList::iterator m_end;
    Folder* m_child;
    std::size_t m_visited = 0;
};

// Visits the subfolders and entries of `folder` in the order of the file.
template <typename OnFolder, typename OnEntry>
void visitInFileOrder(const FolderTree& tree, Folder* folder, OnFolder onFolder, OnEntry onEntry) {
    FileOrderStep step(tree, folder);
    Folder* child = nullptr;
    Entry* entry = nullptr;
    while (step.next(child, entry)) {
        if (child != nullptr) {
            onFolder(child);
        } else {
            onEntry(entry);
        }
    }
}

// Visits the whole branch below `folder` in the order of the file: each
// subfolder is opened, its own branch visited and closed in its place. A
// stack of its own holds the open folders, so no branch is too deep for it.
template <typename OnOpen, typename OnEntry, typename OnClose>
void visitBranchInFileOrder(const FolderTree& tree, Folder* folder, OnOpen onOpen, OnEntry onEntry,
                            OnClose onClose) {
    std::vector<std::pair<FileOrderStep, Folder*>> open;
    open.emplace_back(FileOrderStep(tree, folder), folder);
    Folder* child = nullptr;
    Entry* entry = nullptr;
    while (!open.empty()) {
        if (!open.back().first.next(child, entry)) {
            Folder* done = open.back().second;
            open.pop_back();
            if (!open.empty()) {
                onClose(done);
            }
        } else if (child != nullptr) {
            onOpen(child);
            open.emplace_back(FileOrderStep(tree, child), child);
        } else {
            onEntry(entry);
        }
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
Folder* insertFolder(FolderTree& tree, const std::string& name, FolderKind kind, Folder* parent,
                     const ThemeColors& colors);
