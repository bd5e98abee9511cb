/*
 * Carries out each change to the bookmarks as a redo and an undo that reverse each other, both
 * working through BookmarkDocument. Before a redo alters the tree it notes what the undo will
 * need, such as the entry that followed, the row, or the places of the subfolders; the edits and
 * renames swap values instead. Raw pointers name entries and folders all along, while the owners
 * of whatever is out of the tree wait in the command, so the pointers stay good between runs. The
 * notes fit only the state their own redo left, so commands must be undone and redone in strict
 * stack order.
 */
#include "document/DocCommands.h"

#include "document/BookmarkDocument.h"
#include "document/Resource.h"
#include "document/SortCollator.h"
#include "framework/ShownText.h"
#include "model/FolderContents.h"
#include "model/SubfolderPlaces.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

// The entry after `entry` in its folder, or null for the last.
Entry* nextOf(const FolderContents& node, const Entry* entry) {
    // The entry knows its own position in the list, so nothing is searched. It must be linked in
    // `node`, or the comparison with that list's end means nothing.
    EntryIterator next = std::next(entry->pos());
    return next == node.m_itemList.end() ? nullptr : *next;
}

} // namespace

RevealingCommand::RevealingCommand(BookmarkDocument& doc, const QString& name) : m_doc(doc) {
    setText(name);
}

// The entry commands hold a folder's contents, but the document reveals by Folder, hence the
// lookup.
void RevealingCommand::reveal(FolderContents* folder, const std::vector<Entry*>& entries) {
    m_doc.reveal(m_doc.folderOf(folder), entries);
}

void RevealingCommand::reveal(Folder* folder) {
    m_doc.reveal(folder);
}

InsertEntriesCommand::InsertEntriesCommand(BookmarkDocument& doc, const QString& name,
                                           FolderContents* folder,
                                           std::vector<std::unique_ptr<Entry>> entries,
                                           Entry* before)
    : RevealingCommand(doc, name), m_folder(folder), m_before(before), m_owned(std::move(entries)) {
    // Taken while the entries are still owned here: after redo has handed the owners over, these
    // pointers are all that undo and reveal have to name them by.
    for (const auto& entry : m_owned) {
        m_entries.push_back(entry.get());
    }
}

void InsertEntriesCommand::redo() {
    // firstRun() sets its flag as it answers, so it may be asked only once in each redo and the
    // answer is kept.
    bool first = firstRun();
    m_doc.linkEntries(*m_folder, std::move(m_owned), m_before);
    m_owned.clear();
    if (!first) {
        reveal(m_folder, m_entries);
    }
}

void InsertEntriesCommand::undo() {
    // The owners come back here, ready for the next redo to link before the same m_before.
    m_owned = m_doc.unlinkEntries(*m_folder, m_entries);
    reveal(m_folder);
}

RemoveEntriesCommand::RemoveEntriesCommand(BookmarkDocument& doc, const QString& name,
                                           FolderContents* folder, std::vector<Entry*> entries,
                                           FolderContents* target)
    : RevealingCommand(doc, name), m_folder(folder), m_target(target),
      m_entries(std::move(entries)) {}

void RemoveEntriesCommand::redo() {
    bool first = firstRun();
    // One walk of the folder finds the entries in its order and their runs.
    const std::unordered_set<const Entry*> leaving(m_entries.begin(), m_entries.end());
    // A redo after an undo walks the folder afresh, so the notes of the previous run must go
    // first.
    m_inOrder.clear();
    m_runs.clear();
    bool inRun = false;
    // In a folder A B C D E with B, C and E leaving, m_inOrder becomes B C E and the runs {0, 2,
    // D} and {2, 1, null}: D closes the first run, and the second reaches the folder's end, so its
    // `next` stays null.
    for (Entry* entry : m_folder->m_itemList) {
        if (leaving.count(entry) != 0) {
            if (!inRun) {
                m_runs.push_back({m_inOrder.size(), 0, nullptr});
            }
            m_inOrder.push_back(entry);
            ++m_runs.back().count;
            inRun = true;
        } else if (inRun) {
            m_runs.back().next = entry;
            inRun = false;
        }
    }
    // An entry put back before the one that followed it cannot tell which
    // side of a subfolder it stood on: the undo puts the places back.
    m_places = subfolderPlaces(m_doc.tree(), m_doc.folderOf(m_folder));
    // Unlinked in m_inOrder's order, so that taken[i] owns m_inOrder[i]; the index map below and
    // the run offsets in undo() both count on this.
    std::vector<std::unique_ptr<Entry>> taken = m_doc.unlinkEntries(*m_folder, m_inOrder);
    if (m_target == nullptr) {
        m_owned = std::move(taken);
    } else {
        // Into the target in the order given, each entry once.
        std::unordered_map<const Entry*, std::size_t> indexOf;
        for (std::size_t i = 0; i < m_inOrder.size(); ++i) {
            indexOf.emplace(m_inOrder[i], i);
        }
        std::vector<std::unique_ptr<Entry>> moving;
        for (Entry* entry : m_entries) {
            auto found = indexOf.find(entry);
            // An entry listed twice finds its owner already moved out, thus null, and one that was
            // not in the folder has no index. Both are passed over: C, B, C gives C, B.
            if (found != indexOf.end() && taken[found->second] != nullptr) {
                moving.push_back(std::move(taken[found->second]));
            }
        }
        m_doc.linkEntries(*m_target, std::move(moving), nullptr);
    }
    if (!first) {
        // Moved entries can be shown where they are now; deleted ones are gone, so only their
        // folder is.
        if (m_target != nullptr) {
            reveal(m_target, m_entries);
        } else {
            reveal(m_folder);
        }
    }
}

void RemoveEntriesCommand::undo() {
    // Asked for in m_inOrder, not in the order they have in the target, so that `back` lines up
    // with the runs whether the entries were moved or deleted.
    std::vector<std::unique_ptr<Entry>> back =
        m_target != nullptr ? m_doc.unlinkEntries(*m_target, m_inOrder) : std::move(m_owned);
    m_owned.clear();
    // Each run goes back before the entry that followed it, which stayed.
    std::vector<BookmarkDocument::EntryRun> runs;
    runs.reserve(m_runs.size());
    for (const Run& run : m_runs) {
        // With B C E in `back`, the run {2, 1, null} takes E alone. The move iterators are needed
        // because unique_ptr cannot be copied.
        auto from = back.begin() + static_cast<std::ptrdiff_t>(run.first);
        runs.push_back({{std::make_move_iterator(from),
                         std::make_move_iterator(from + static_cast<std::ptrdiff_t>(run.count))},
                        run.next});
    }
    m_doc.linkEntryRuns(*m_folder, std::move(runs));
    m_doc.setSubfolderPlaces(m_doc.folderOf(m_folder), m_places);
    reveal(m_folder, m_entries);
}

MoveEntryCommand::MoveEntryCommand(BookmarkDocument& doc, FolderContents* folder, Entry* entry,
                                   Entry* before, std::vector<Entry*> shown)
    : RevealingCommand(doc, strings::tr(strings::kCmdMoveEntry)), m_folder(folder), m_entry(entry),
      m_before(before), m_shown(shown.empty() ? std::vector<Entry*>{entry} : std::move(shown)) {}

void MoveEntryCommand::redo() {
    bool first = firstRun();
    // Must be read before the move, which changes what follows the entry. Moving C before A in A B
    // C D notes D, and undo puts C back before D; for a last entry the note is null, which stands
    // for the end.
    m_oldNext = nextOf(*m_folder, m_entry);
    m_places = subfolderPlaces(m_doc.tree(), m_doc.folderOf(m_folder));
    m_doc.moveEntry(*m_folder, m_entry, m_before);
    if (!first) {
        reveal(m_folder, m_shown);
    }
}

void MoveEntryCommand::undo() {
    m_doc.moveEntry(*m_folder, m_entry, m_oldNext);
    // Set after the entry is back: its neighbour alone does not tell on which side of a subfolder
    // it stood.
    m_doc.setSubfolderPlaces(m_doc.folderOf(m_folder), m_places);
    reveal(m_folder, m_shown);
}

EditEntryCommand::EditEntryCommand(BookmarkDocument& doc, const QString& name,
                                   FolderContents* folder, Entry* entry, EntryFields fields)
    : RevealingCommand(doc, name), m_folder(folder), m_entry(entry), m_fields(std::move(fields)) {}

void EditEntryCommand::swap() {
    // setEntryFields hands back the fields it replaced, so the same step serves redo and undo, and
    // m_fields holds the other set after each.
    m_fields = m_doc.setEntryFields(*m_entry, std::move(m_fields));
}

void EditEntryCommand::redo() {
    bool first = firstRun();
    swap();
    // Without a folder the edit is made all the same, but there is no list of entries to show it
    // in.
    if (!first && m_folder != nullptr) {
        reveal(m_folder, {m_entry});
    }
}

void EditEntryCommand::undo() {
    swap();
    if (m_folder != nullptr) {
        reveal(m_folder, {m_entry});
    }
}

NewFolderCommand::NewFolderCommand(BookmarkDocument& doc, Folder* parent, const std::string& name)
    : RevealingCommand(doc, strings::tr(strings::kCmdNewSubfolder)), m_parent(parent),
      m_name(name) {}

void NewFolderCommand::redo() {
    // Only the first run makes a folder. Later ones attach the same one again, so commands further
    // up the stack that hold its pointer still find it.
    if (firstRun()) {
        m_folder = m_doc.newFolder(m_parent, m_name);
        return;
    }
    // The number of children is the row after the last, so the folder goes in at the end.
    m_doc.attachFolder(std::move(m_owned), m_parent, m_doc.tree().childCount(m_parent));
    reveal(m_folder);
}

void NewFolderCommand::undo() {
    m_owned = m_doc.detachFolder(m_folder);
    reveal(m_parent);
}

RemoveFolderCommand::RemoveFolderCommand(BookmarkDocument& doc, const QString& name, Folder* folder,
                                         Folder* target)
    : RevealingCommand(doc, name), m_folder(folder), m_target(target) {}

void RemoveFolderCommand::redo() {
    bool first = firstRun();
    FolderTree& tree = m_doc.tree();
    // Parent and row can only be asked for while the folder is still in the tree.
    m_parent = tree.parentOf(m_folder);
    m_row = tree.rowOf(m_folder);
    DetachedFolder taken = m_doc.detachFolder(m_folder);
    if (m_target != nullptr) {
        // Last in the target's file too; its place in the parent comes back
        // with an undo.
        m_place = tree.contentsOf(m_folder)->m_entriesBefore;
        m_doc.setFolderPlaces({m_folder}, {SIZE_MAX});
        // Counted after the detaching, which matters when the target is already the parent: with
        // three children, one of them this folder, the count is now 2, the last row once it is
        // back.
        m_doc.attachFolder(std::move(taken), m_target, tree.childCount(m_target));
    } else {
        m_owned = std::move(taken);
    }
    if (!first) {
        reveal(m_target != nullptr ? m_folder : m_parent);
    }
}

void RemoveFolderCommand::undo() {
    DetachedFolder folder = m_target != nullptr ? m_doc.detachFolder(m_folder) : std::move(m_owned);
    // A deleted folder kept its place, since only a move overwrites it. It is restored while the
    // folder is detached, before the old row is.
    if (m_target != nullptr) {
        m_doc.setFolderPlaces({m_folder}, {m_place});
    }
    m_doc.attachFolder(std::move(folder), m_parent, m_row);
    reveal(m_folder);
}

// m_folder reads the pointer before m_owned takes the folder away. Members are initialised in the
// order the class declares them, so m_folder must stay declared ahead of m_owned.
InsertFolderCommand::InsertFolderCommand(BookmarkDocument& doc, const QString& name, Folder* parent,
                                         DetachedFolder folder)
    : RevealingCommand(doc, name), m_parent(parent), m_folder(folder.get()),
      m_owned(std::move(folder)) {
    // Last in the file too, after the parent's entries.
    doc.setFolderPlaces({m_folder}, {SIZE_MAX});
}

void InsertFolderCommand::redo() {
    bool first = firstRun();
    m_doc.attachFolder(std::move(m_owned), m_parent, m_doc.tree().childCount(m_parent));
    if (!first) {
        reveal(m_folder);
    }
}

void InsertFolderCommand::undo() {
    m_owned = m_doc.detachFolder(m_folder);
    reveal(m_parent);
}

RenameFolderCommand::RenameFolderCommand(BookmarkDocument& doc, Folder* folder, std::string name)
    : RevealingCommand(doc, strings::tr(strings::kCmdRenameFolder)), m_folder(folder),
      m_name(std::move(name)) {}

void RenameFolderCommand::swap() {
    // Copied out before the renaming replaces it; it becomes the name the next swap puts back.
    std::string shown = m_doc.tree().nameOf(m_folder);
    m_doc.renameFolder(m_folder, m_name);
    m_name = std::move(shown);
}

void RenameFolderCommand::redo() {
    bool first = firstRun();
    swap();
    if (!first) {
        reveal(m_folder);
    }
}

void RenameFolderCommand::undo() {
    swap();
    reveal(m_folder);
}

namespace {

// The indices 0..keys.size()-1 in the keys' order, equal keys keeping theirs.
std::vector<std::size_t> orderOf(const std::vector<QCollatorSortKey>& keys) {
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Each result is the index of the key that belongs at that position: keys b, a, b give 1, 0,
    // 2. The sort must be stable for equal keys to keep their order.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
    return order;
}

// The entries sorted in each run between separators.
std::vector<Entry*> sortedEntries(const QCollator& collator, const FolderContents& node,
                                  SortKey key) {
    std::vector<Entry*> sorted(node.m_itemList.begin(), node.m_itemList.end());
    auto run = sorted.begin();
    while (run != sorted.end()) {
        // A separator right at the start of a run makes the run empty, and the steps below then do
        // nothing.
        auto end = std::find_if(run, sorted.end(),
                                [](const Entry* entry) { return entry->isSeparator(); });
        std::vector<QCollatorSortKey> keys;
        keys.reserve(static_cast<std::size_t>(end - run));
        for (auto it = run; it != end; ++it) {
            // As the list shows them, references decoded.
            keys.push_back(collator.sortKey(key == SortKey::Title ? shownTitle((*it)->title())
                                                                  : shownText((*it)->url())));
        }
        // The run is overwritten in place, so its entries are read from a copy.
        std::vector<Entry*> original(run, end);
        std::vector<std::size_t> order = orderOf(keys);
        for (std::size_t i = 0; i < order.size(); ++i) {
            run[static_cast<std::ptrdiff_t>(i)] = original[order[i]];
        }
        // Steps over the separator, which therefore never moves: C A | B becomes A C | B. At the
        // list's end there is nothing to step over.
        run = end == sorted.end() ? end : std::next(end);
    }
    return sorted;
}

} // namespace

// Works out every new order here without changing anything; redo() and undo() only apply what was
// noted. The orders therefore fit the tree as it stands at construction.
SortFolderCommand::SortFolderCommand(BookmarkDocument& doc, const QString& name, Folder* folder,
                                     SortKey key, bool subfolders)
    : RevealingCommand(doc, name), m_folder(folder) {
    const QCollator collator = sortCollator();
    FolderTree& tree = m_doc.tree();
    // Folders still to visit. The order of visits does not matter, as each note names its own
    // folder.
    std::vector<Folder*> pending{folder};
    while (!pending.empty()) {
        Folder* item = pending.back();
        pending.pop_back();
        FolderContents* node = tree.contentsOf(item);
        if (node != nullptr) {
            std::vector<Entry*> before(node->m_itemList.begin(), node->m_itemList.end());
            std::vector<Entry*> after = sortedEntries(collator, *node, key);
            if (after != before) {
                m_entries.push_back({node, std::move(before), std::move(after)});
            }
        }
        std::vector<Folder*> children;
        std::vector<QCollatorSortKey> keys;
        for (int row = 0; row < tree.childCount(item); ++row) {
            children.push_back(tree.child(item, row));
            keys.push_back(collator.sortKey(shownTitle(tree.nameOf(children.back()))));
        }
        std::vector<Folder*> named;
        for (std::size_t index : orderOf(keys)) {
            named.push_back(children[index]);
        }
        // Compared by pointer, so children already in order leave no note.
        if (named != children) {
            std::vector<std::size_t> places;
            for (Folder* child : children) {
                // Gathered by row before the sort. If B and A stand at places 2 and 5, sorting
                // gives 2 to A and 5 to B.
                places.push_back(tree.contentsOf(child)->m_entriesBefore);
            }
            // `children` is copied, not moved, because it is still needed below for the descent.
            m_folders.push_back({item, children, std::move(named), std::move(places)});
        }
        if (subfolders) {
            pending.insert(pending.end(), children.begin(), children.end());
        }
    }
}

void SortFolderCommand::apply(bool sorted) {
    for (const EntryOrder& order : m_entries) {
        m_doc.reorderEntries(*order.node, sorted ? order.after : order.before);
    }
    for (const FolderOrder& order : m_folders) {
        // The same places go with either order, since they belong to the rows and not to the
        // folders.
        m_doc.reorderFolders(order.parent, sorted ? order.after : order.before, order.places);
    }
}

void SortFolderCommand::redo() {
    bool first = firstRun();
    apply(true);
    if (!first) {
        reveal(m_folder);
    }
}

void SortFolderCommand::undo() {
    apply(false);
    reveal(m_folder);
}
