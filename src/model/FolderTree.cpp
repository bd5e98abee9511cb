/*
 * Keeps the folders under one hidden container, m_top, which stands in for kTopLevel, so top-level
 * folders are handled like the rest. Each folder stores its parent and its index among that
 * parent's children; sibling lookup, removal and reordering index by it directly, so changes to a
 * list of children must leave the indices right. Changes of shape run between a begin and an end
 * call to the observer, if one is set. Folders removed by the tree have their contents passed to
 * m_release first, while a detached folder deletes its own.
 */
#include "model/FolderTree.h"

#include "model/FolderContents.h"

#include <algorithm>
#include <utility>

Folder::~Folder() {
    // Null once releaseSubtree has passed the contents on, so they are not destroyed twice.
    delete m_contents;
    // A branch of any depth goes one folder at a time: each is emptied of
    // its subfolders before it is destroyed, so none recurses.
    std::vector<std::unique_ptr<Folder>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<Folder> item = std::move(pending.back());
        pending.pop_back();
        for (auto& child : item->m_children) {
            pending.push_back(std::move(child));
        }
        item->m_children.clear();
    }
}

FolderTree::FolderTree() : FolderTree([](FolderContents* node) { delete node; }) {}

FolderTree::FolderTree(Release release) : m_release(std::move(release)), m_top(new Folder) {}

FolderTree::~FolderTree() {
    // Dropped first, so that the observer gets no reset from a tree being destroyed.
    m_observer = nullptr;
    clear();
}

const Folder& FolderTree::containerOf(Folder* parent) const {
    return parent == kTopLevel ? *m_top : *parent;
}

void FolderTree::reorderChildren(Folder* parent, const std::vector<Folder*>& order) {
    Folder& container = parent == kTopLevel ? *m_top : *parent;
    // Checked before beginReorder, so a refused order leaves no begin without its end. Only the
    // length is compared: that each child appears once is up to the caller, as a slot can be moved
    // from only once.
    if (order.size() != container.m_children.size()) {
        return;
    }
    if (m_observer != nullptr) {
        m_observer->beginReorder(parent);
    }
    std::vector<std::unique_ptr<Folder>> reordered(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // m_row still holds the old index here. For children A, B, C and the order C, A, B, slots
        // 2, 0, 1 are taken in turn; the renumbering then gives C row 0, A row 1 and B row 2.
        reordered[i] = std::move(container.m_children[static_cast<std::size_t>(order[i]->m_row)]);
    }
    container.m_children = std::move(reordered);
    renumber(container, 0);
    if (m_observer != nullptr) {
        m_observer->endReorder();
    }
}

Folder* FolderTree::appendFolder(const std::string& name, FolderKind kind, Folder* parent) {
    Folder& container = parent == kTopLevel ? *m_top : *parent;
    int row = static_cast<int>(container.m_children.size());
    if (m_observer != nullptr) {
        m_observer->beginInsert(parent, row);
    }
    std::unique_ptr<Folder> folder(new Folder);
    folder->m_name = name;
    folder->m_kind = kind;
    // A top-level folder points to m_top rather than to null, so code that goes through m_parent
    // needs no special case; parentOf turns it back into kTopLevel.
    folder->m_parent = &container;
    folder->m_row = row;
    Folder* handle = folder.get();
    container.m_children.push_back(std::move(folder));
    if (m_observer != nullptr) {
        m_observer->endInsert();
    }
    return handle;
}

void FolderTree::releaseSubtree(Folder& folder) {
    // From the leaves up, with a stack of its own rather than recursion:
    // each folder with the index of its next subfolder.
    std::vector<std::pair<Folder*, std::size_t>> open{{&folder, 0}};
    while (!open.empty()) {
        Folder* at = open.back().first;
        std::size_t& next = open.back().second;
        if (next < at->m_children.size()) {
            // The index moves on before the push below, which may reallocate the stack and leave
            // `next` and `open.back()` references dangling.
            Folder* child = at->m_children[next++].get();
            open.emplace_back(child, 0);
            continue;
        }
        open.pop_back();
        if (at->m_contents != nullptr) {
            // The field is cleared before the release runs, so the folder's destructor finds
            // nothing left to delete.
            m_release(std::exchange(at->m_contents, nullptr));
        }
    }
}

void FolderTree::removeFolder(Folder* folder) {
    Folder& parent = *folder->m_parent;
    int row = folder->m_row;
    if (m_observer != nullptr) {
        // m_top stays private to the tree: observers know the top level as kTopLevel.
        m_observer->beginRemove(&parent == m_top.get() ? kTopLevel : &parent, row);
    }
    // Must come before the erase, which destroys the whole subtree and leaves `folder` dangling.
    releaseSubtree(*folder);
    parent.m_children.erase(parent.m_children.begin() + row);
    // Only the folders after the gap have moved: with row 1 of four removed, the former rows 2 and
    // 3 become 1 and 2.
    renumber(parent, static_cast<std::size_t>(row));
    if (m_observer != nullptr) {
        m_observer->endRemove();
    }
}

void FolderTree::renumber(Folder& parent, std::size_t from) {
    for (std::size_t i = from; i < parent.m_children.size(); ++i) {
        parent.m_children[i]->m_row = static_cast<int>(i);
    }
}

DetachedFolder FolderTree::detachFolder(Folder* folder) {
    Folder& parent = *folder->m_parent;
    int row = folder->m_row;
    if (m_observer != nullptr) {
        m_observer->beginRemove(&parent == m_top.get() ? kTopLevel : &parent, row);
    }
    // Moving the owner out leaves a null slot, so the erase below destroys no folder.
    DetachedFolder detached = std::move(parent.m_children[static_cast<std::size_t>(row)]);
    parent.m_children.erase(parent.m_children.begin() + row);
    renumber(parent, static_cast<std::size_t>(row));
    detached->m_parent = nullptr;
    detached->m_row = 0;
    if (m_observer != nullptr) {
        m_observer->endRemove();
    }
    return detached;
}

Folder* FolderTree::attachFolder(DetachedFolder folder, Folder* parent, int row) {
    Folder& container = parent == kTopLevel ? *m_top : *parent;
    // Clamped before the observer is told, so it hears the row really used: among three children,
    // -1 becomes 0 and 9 becomes 3, the end.
    row = std::clamp(row, 0, static_cast<int>(container.m_children.size()));
    if (m_observer != nullptr) {
        m_observer->beginInsert(parent, row);
    }
    Folder* handle = folder.get();
    handle->m_parent = &container;
    container.m_children.insert(container.m_children.begin() + row, std::move(folder));
    // Starts at the inserted folder, which gets its own row here too.
    renumber(container, static_cast<std::size_t>(row));
    if (m_observer != nullptr) {
        m_observer->endInsert();
    }
    return handle;
}

DetachedFolder
FolderTree::copyFolder(const Folder* folder,
                       const std::function<FolderContents*(const FolderContents*)>& copyContents) {
    auto copyOne = [&copyContents](const Folder& from) {
        DetachedFolder one(new Folder);
        one->m_name = from.m_name;
        one->m_kind = from.m_kind;
        // copyContents is never called with null; a folder without contents gives a copy without
        // any.
        one->m_contents = from.m_contents != nullptr ? copyContents(from.m_contents) : nullptr;
        return one;
    };
    // The top copy keeps a null parent and row 0, like a detached folder.
    DetachedFolder copy = copyOne(*folder);
    // Each copied folder waits here for copies of its subfolders, so that a
    // branch of any depth is copied without recursion.
    std::vector<std::pair<const Folder*, Folder*>> pending{{folder, copy.get()}};
    while (!pending.empty()) {
        // Taken by value, because pop_back destroys the pair.
        auto [from, to] = pending.back();
        pending.pop_back();
        to->m_children.reserve(from->m_children.size());
        for (const auto& child : from->m_children) {
            DetachedFolder childCopy = copyOne(*child);
            childCopy->m_parent = to;
            childCopy->m_row = static_cast<int>(to->m_children.size());
            // The raw pointer stays good after the move below, which passes on ownership but
            // leaves the folder where it is.
            pending.emplace_back(child.get(), childCopy.get());
            to->m_children.push_back(std::move(childCopy));
        }
    }
    return copy;
}

void FolderTree::clear() {
    if (m_observer != nullptr) {
        m_observer->beginReset();
    }
    releaseSubtree(*m_top);
    m_top->m_children.clear();
    if (m_observer != nullptr) {
        m_observer->endReset();
    }
}

void FolderTree::takeFoldersOf(FolderTree& other) {
    if (m_observer != nullptr) {
        m_observer->beginReset();
    }
    releaseSubtree(*m_top);
    // The container moves over whole, so the m_parent pointers of its top-level folders stay right
    // without being rewritten. The old container is destroyed here, its contents already released.
    m_top = std::exchange(other.m_top, std::unique_ptr<Folder>(new Folder));
    if (m_observer != nullptr) {
        m_observer->endReset();
    }
}

Folder* FolderTree::firstTopLevel() const {
    return child(kTopLevel, 0);
}

Folder* FolderTree::firstChild(Folder* folder) const {
    return child(folder, 0);
}

Folder* FolderTree::nextSibling(Folder* folder) const {
    // Needs a folder that is in a tree, as a detached one has no parent to look in.
    const Folder& parent = *folder->m_parent;
    std::size_t next = static_cast<std::size_t>(folder->m_row) + 1;
    return next < parent.m_children.size() ? parent.m_children[next].get() : nullptr;
}

Folder* FolderTree::previousSibling(Folder* folder) const {
    // Row 0 answers null without touching the parent.
    return folder->m_row > 0 ? folder->m_parent->m_children[folder->m_row - 1].get() : nullptr;
}

Folder* FolderTree::parentOf(Folder* folder) const {
    return folder->m_parent == m_top.get() ? kTopLevel : folder->m_parent;
}

void FolderTree::setName(Folder* folder, const std::string& name) {
    folder->m_name = name;
    if (m_observer != nullptr) {
        m_observer->nameChanged(folder);
    }
}

int FolderTree::childCount(Folder* parent) const {
    return static_cast<int>(containerOf(parent).m_children.size());
}

Folder* FolderTree::child(Folder* parent, int row) const {
    const auto& children = containerOf(parent).m_children;
    // The sign is tested before the cast, which would turn a negative row into a huge index. The
    // null for a row out of range is also what firstChild gives for a folder without subfolders.
    if (row < 0 || static_cast<std::size_t>(row) >= children.size()) {
        return nullptr;
    }
    return children[static_cast<std::size_t>(row)].get();
}
