/*
 * Collects edits, removals and additions as records, then plays them through a TreeEditor,
 * forwards in apply and backwards in revert. The records keep raw pointers to entries and folders
 * throughout, while the owning pointers move between record and tree. m_applied tells which way
 * the change may go next, so a second apply or revert in a row does nothing. removeFrom also notes
 * where the entries stood, which putBack relies on.
 */
#include "duplicates/TreeChange.h"

#include "model/FolderContents.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

void TreeChange::removeEntry(Folder* folder, Entry* entry) {
    // The map is offered the index a new record would get. A folder it already knows keeps its old
    // index, so its removals gather in one record. Indices stay good when m_removals grows, as
    // pointers into it would not.
    auto [at, added] = m_removalOf.try_emplace(folder, m_removals.size());
    if (added) {
        m_removals.push_back({folder, {}, {}, {}, {}});
    }
    m_removals[at->second].entries.push_back(entry);
}

void TreeChange::setFields(Entry* entry, EntryTexts fields) {
    m_edits.push_back({entry, std::move(fields)});
}

void TreeChange::addEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries) {
    if (entries.empty()) {
        return;
    }
    Addition addition{&node, {}, std::move(entries)};
    for (const auto& entry : addition.owned) {
        addition.entries.push_back(entry.get());
    }
    m_additions.push_back(std::move(addition));
}

void TreeChange::addFolder(DetachedFolder folder, Folder* parent) {
    // Taken before the move empties folder; revert needs it to detach the folder again.
    Folder* handle = folder.get();
    m_folders.push_back({parent, handle, std::move(folder)});
}

bool TreeChange::isEmpty() const {
    return m_edits.empty() && m_removals.empty() && m_additions.empty() && m_folders.empty();
}

std::size_t TreeChange::removedCount() const {
    std::size_t count = 0;
    for (const Removal& removal : m_removals) {
        count += removal.entries.size();
    }
    return count;
}

// An exchange, so one function serves both directions: with title A in the entry and B in the
// edit, one call leaves B and A, the next A and B again.
void TreeChange::swapFields(FieldEdit& edit) {
    SharedText title = edit.entry->title();
    SharedText comment = edit.entry->comment();
    SharedText attributes = edit.entry->attributes();
    edit.entry->setTitle(std::move(edit.fields.title));
    edit.entry->setComment(std::move(edit.fields.comment));
    edit.entry->setAttributes(std::move(edit.fields.attributes));
    edit.fields.title = std::move(title);
    edit.fields.comment = std::move(comment);
    edit.fields.attributes = std::move(attributes);
}

void TreeChange::apply(TreeEditor& editor) {
    if (m_applied) {
        return;
    }
    for (FieldEdit& edit : m_edits) {
        swapFields(edit);
        editor.entryChanged(edit.entry);
    }
    for (Removal& removal : m_removals) {
        removeFrom(editor, removal);
    }
    for (Addition& addition : m_additions) {
        editor.linkEntries(*addition.node, std::move(addition.owned), nullptr);
        addition.owned.clear();
    }
    FolderTree& tree = editor.tree();
    for (FolderAddition& folder : m_folders) {
        // The child count is asked anew for each folder, so two added under a parent with 3
        // children go to rows 3 and 4.
        editor.attachFolder(std::move(folder.owned), folder.parent, tree.childCount(folder.parent));
    }
    m_applied = true;
}

void TreeChange::revert(TreeEditor& editor) {
    if (!m_applied) {
        return;
    }
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
        it->owned = editor.detachFolder(it->folder);
    }
    // Added entries leave before removed ones return: a run with a null next is linked at the
    // folder's end, which must be the old end by then.
    for (auto it = m_additions.rbegin(); it != m_additions.rend(); ++it) {
        it->owned = editor.unlinkEntries(*it->node, it->entries);
    }
    for (auto it = m_removals.rbegin(); it != m_removals.rend(); ++it) {
        putBack(editor, *it);
    }
    // Backwards matters when an entry was edited twice: A set to B and then to C has to go from C
    // to B to A.
    for (auto it = m_edits.rbegin(); it != m_edits.rend(); ++it) {
        swapFields(*it);
        editor.entryChanged(it->entry);
    }
    m_applied = false;
}

void TreeChange::removeFrom(TreeEditor& editor, Removal& removal) {
    FolderTree& tree = editor.tree();
    FolderContents& node = *tree.contentsOf(removal.folder);
    const std::unordered_set<Entry*> leaving(removal.entries.begin(), removal.entries.end());
    // In the folder's order, in runs, and where each stood.
    removal.entries.clear();
    removal.runs.clear();
    std::vector<std::size_t> indices;
    std::size_t index = 0;
    bool inRun = false;
    // For a folder A B C D E losing B, C and E, this gives the entries B C E, the indices 1 2 4
    // and the runs {0, 2, D} and {2, 1, null}.
    for (Entry* entry : node.m_itemList) {
        if (leaving.count(entry) != 0) {
            if (!inRun) {
                removal.runs.push_back({removal.entries.size(), 0, nullptr});
                inRun = true;
            }
            ++removal.runs.back().count;
            removal.entries.push_back(entry);
            indices.push_back(index);
        } else {
            if (inRun) {
                removal.runs.back().next = entry;
            }
            inRun = false;
        }
        ++index;
    }
    // A subfolder keeps its place among the entries that stay.
    removal.places.clear();
    for (int row = 0; row < tree.childCount(removal.folder); ++row) {
        FolderContents* child = tree.contentsOf(tree.child(removal.folder, row));
        std::size_t place = child->m_entriesBefore;
        // index now is the number of entries, so a place behind the last one is still adjusted,
        // and only a larger one is left alone.
        if (place > index) {
            continue;
        }
        // Counts the leaving entries that stood before the place. With the indices 1 2 4, a place
        // of 3 has two before it and becomes 1.
        auto before = std::lower_bound(indices.begin(), indices.end(), place) - indices.begin();
        if (before > 0) {
            removal.places.emplace_back(child, place);
            child->m_entriesBefore = place - static_cast<std::size_t>(before);
        }
    }
    // Passed in the folder's order, so that owned lines up with entries and a run's first and
    // count fit both.
    removal.owned = editor.unlinkEntries(node, removal.entries);
}

void TreeChange::putBack(TreeEditor& editor, Removal& removal) {
    FolderContents& node = *editor.tree().contentsOf(removal.folder);
    // Each next is an entry that stayed or null, so no run waits for another to be linked.
    for (const Run& run : removal.runs) {
        std::vector<std::unique_ptr<Entry>> entries;
        entries.reserve(run.count);
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            entries.push_back(std::move(removal.owned[i]));
        }
        editor.linkEntries(node, std::move(entries), run.next);
    }
    removal.owned.clear();
    for (auto [child, place] : removal.places) {
        child->m_entriesBefore = place;
    }
}
