/*
 * Reads and writes how many entries stand before each subfolder, and carries those counts across a
 * change of the entries. The constructor of the anchors notes the nearest staying entry before
 * each subfolder, and apply counts its way to that entry in the changed list. With entries A, B, C
 * and a subfolder at 2, moving B out anchors it to A and gives it place 1.
 */
#include "model/SubfolderPlaces.h"

#include "model/FolderContents.h"

#include <algorithm>
#include <unordered_set>

std::vector<std::size_t> subfolderPlaces(const FolderTree& tree, Folder* folder) {
    std::vector<std::size_t> places;
    if (folder == nullptr) {
        return places;
    }
    const std::size_t entries = tree.contentsOf(folder)->m_itemList.size();
    std::size_t least = 0;
    for (Folder* child = tree.firstChild(folder); child != nullptr;
         child = tree.nextSibling(child)) {
        // Counts of 2, 1 and 9 over four entries give 2, 2 and 4.
        least = std::clamp(tree.contentsOf(child)->m_entriesBefore, least, entries);
        places.push_back(least);
    }
    return places;
}

void setSubfolderPlaces(FolderTree& tree, Folder* folder, const std::vector<std::size_t>& places) {
    if (folder == nullptr) {
        return;
    }
    std::size_t i = 0;
    for (Folder* child = tree.firstChild(folder); child != nullptr && i < places.size();
         child = tree.nextSibling(child)) {
        tree.contentsOf(child)->m_entriesBefore = places[i++];
    }
}

SubfolderAnchors::SubfolderAnchors(FolderTree& tree, Folder* folder,
                                   const std::vector<Entry*>& moving)
    : m_tree(tree), m_folder(folder) {
    if (folder == nullptr || tree.firstChild(folder) == nullptr) {
        return;
    }
    const std::unordered_set<const Entry*> leaving(moving.begin(), moving.end());
    const std::vector<std::size_t> places = subfolderPlaces(tree, folder);
    const EntryList& entries = tree.contentsOf(folder)->m_itemList;
    m_after.reserve(places.size());
    auto entry = entries.begin();
    std::size_t index = 0;
    const Entry* staying = nullptr;
    for (std::size_t place : places) {
        // Places never fall and never pass the list's size, so one forward walk serves them all.
        for (; index < place; ++index, ++entry) {
            if (leaving.count(*entry) == 0) {
                staying = *entry;
            }
        }
        m_after.push_back(staying);
    }
}

void SubfolderAnchors::apply() const {
    if (m_after.empty()) {
        return;
    }
    // The entries that stay keep their order, so the anchors come in the
    // list's order: one walk finds them all.
    std::vector<std::size_t> places;
    places.reserve(m_after.size());
    // Null anchors can only come first, as staying never turns null again.
    while (places.size() < m_after.size() && m_after[places.size()] == nullptr) {
        places.push_back(0);
    }
    std::size_t index = 0;
    for (const Entry* entry : m_tree.contentsOf(m_folder)->m_itemList) {
        ++index;
        // Several subfolders may share one anchor, and each takes the same place.
        while (places.size() < m_after.size() && m_after[places.size()] == entry) {
            places.push_back(index);
        }
    }
    // An anchor not met in the list leaves its subfolder, and those after it, at the end.
    places.resize(m_after.size(), index);
    setSubfolderPlaces(m_tree, m_folder, places);
}
