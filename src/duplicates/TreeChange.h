#pragma once

#include "duplicates/TreeEditor.h"
#include "model/FolderTree.h"
#include "model/SharedText.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class Entry;
class FolderContents;

// The fields of an entry that a change may give it.
struct EntryTexts {
    SharedText title;
    SharedText comment;
    SharedText attributes;
};

// A change of a tree worked out beforehand, which can be applied and reverted
// any number of times in turn, each time through a TreeEditor: entries given
// new fields, entries removed, entries added at the end of folders and
// folders added last under a parent. It must be applied to the tree as it was
// when the change was made, and reverted to the tree as applying left it (as
// an undo stack keeps them). While applied it owns what it removed; while
// not, what it adds.
class TreeChange {
public:
    TreeChange() = default;
    TreeChange(TreeChange&&) = default;
    TreeChange& operator=(TreeChange&&) = default;
    TreeChange(const TreeChange&) = delete;
    TreeChange& operator=(const TreeChange&) = delete;

    // Making the change, before it is first applied. An entry removed twice
    // is removed once.
    void removeEntry(Folder* folder, Entry* entry);
    void setFields(Entry* entry, EntryTexts fields);
    void addEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries);
    void addFolder(DetachedFolder folder, Folder* parent);

    // The fields in the order given, then the removals, then what is added.
    void apply(TreeEditor& editor);
    // Everything back in the opposite order.
    void revert(TreeEditor& editor);

    bool isApplied() const { return m_applied; }
    bool isEmpty() const;
    std::size_t removedCount() const;
    std::size_t changedCount() const { return m_edits.size(); }

private:
    struct FieldEdit {
        Entry* entry;
        EntryTexts fields; // what the entry does not hold at the moment
    };
    // Entries of one folder that stood together, and the entry after them
    // that stays (null: the folder's end).
    struct Run {
        std::size_t first;
        std::size_t count;
        Entry* next;
    };
    struct Removal {
        Folder* folder;
        std::vector<Entry*> entries; // as given; in the folder's order once applied
        std::vector<Run> runs;
        std::vector<std::unique_ptr<Entry>> owned;                   // while applied
        std::vector<std::pair<FolderContents*, std::size_t>> places; // subfolders' places before
    };
    struct Addition {
        FolderContents* node;
        std::vector<Entry*> entries;
        std::vector<std::unique_ptr<Entry>> owned; // while not applied
    };
    struct FolderAddition {
        Folder* parent;
        Folder* folder;
        DetachedFolder owned; // while not applied
    };

    static void swapFields(FieldEdit& edit);
    void removeFrom(TreeEditor& editor, Removal& removal);
    void putBack(TreeEditor& editor, Removal& removal);

    std::vector<FieldEdit> m_edits;
    std::vector<Removal> m_removals;
    std::unordered_map<Folder*, std::size_t> m_removalOf;
    std::vector<Addition> m_additions;
    std::vector<FolderAddition> m_folders;
    bool m_applied = false;
};
