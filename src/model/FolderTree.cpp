/*
 * Keeps folders as a tree of items under one hidden top item, which callers see as kTopLevel. Each
 * item stores its parent and its row there, so siblings are found by index, and changes to the
 * child lists must keep the rows in step. Changes of shape are bracketed by Begin and End calls to
 * the observer, if one is set. Nodes of removed items go through the release function, while
 * detached items keep theirs.
 */
#include "model/FolderTree.h"

#include "model/FolderNode.h"

#include <algorithm>
#include <utility>

CTreeItem::~CTreeItem() {
    // Frees the node of an item destroyed outside a tree, such as a dropped DetachedFolder. Items
    // removed by the tree come here with null data, since ReleaseSubtree has run.
    delete m_data;
}

FolderTree::FolderTree() : FolderTree([](CFolderNode* node) { delete node; }) {}

FolderTree::FolderTree(Release release) : m_release(std::move(release)), m_top(new CTreeItem) {}

FolderTree::~FolderTree() {
    // The observer hears nothing of the teardown, so it may be gone by now.
    m_observer = nullptr;
    DeleteAllItems();
}

const CTreeItem& FolderTree::Container(CTreeItem* parent) const {
    return parent == kTopLevel ? *m_top : *parent;
}

// Needs an item that is in a tree: a detached one has a null parent.
CTreeItem& FolderTree::Parent(CTreeItem* item) const {
    return *item->m_parent;
}

CTreeItem* FolderTree::InsertItem(const std::string& text, int image, int selectedImage,
                                  CTreeItem* parent) {
    CTreeItem& container = parent == kTopLevel ? *m_top : *parent;
    // The new item goes last, so its row is the old child count and no sibling needs a new number.
    int row = static_cast<int>(container.m_children.size());
    if (m_observer != nullptr) {
        m_observer->BeginInsert(parent, row);
    }
    std::unique_ptr<CTreeItem> item(new CTreeItem);
    item->m_text = text;
    item->m_image = image;
    item->m_selectedImage = selectedImage;
    item->m_parent = &container;
    item->m_row = row;
    CTreeItem* handle = item.get();
    container.m_children.push_back(std::move(item));
    if (m_observer != nullptr) {
        m_observer->EndInsert();
    }
    return handle;
}

void FolderTree::ReleaseSubtree(CTreeItem& item) {
    for (auto& child : item.m_children) {
        ReleaseSubtree(*child);
    }
    if (item.m_data != nullptr) {
        CFolderNode* data = item.m_data;
        // Cleared before the release, so that the item's destructor does not free the node a
        // second time.
        item.m_data = nullptr;
        m_release(data);
    }
}

void FolderTree::DeleteItem(CTreeItem* item) {
    CTreeItem& parent = Parent(item);
    int row = item->m_row;
    if (m_observer != nullptr) {
        // The hidden top item is never shown to the observer; it is reported as kTopLevel.
        m_observer->BeginRemove(&parent == m_top.get() ? kTopLevel : &parent, row);
    }
    // Must come before the erase, which destroys the items and would delete their nodes without
    // calling the release.
    ReleaseSubtree(*item);
    parent.m_children.erase(parent.m_children.begin() + row);
    // Later siblings moved up by one: with row 1 of four removed, old rows 2 and 3 become 1 and 2.
    Renumber(parent, static_cast<std::size_t>(row));
    if (m_observer != nullptr) {
        m_observer->EndRemove();
    }
}

void FolderTree::Renumber(CTreeItem& parent, std::size_t from) {
    for (std::size_t i = from; i < parent.m_children.size(); ++i) {
        parent.m_children[i]->m_row = static_cast<int>(i);
    }
}

DetachedFolder FolderTree::DetachItem(CTreeItem* item) {
    CTreeItem& parent = Parent(item);
    int row = item->m_row;
    if (m_observer != nullptr) {
        m_observer->BeginRemove(&parent == m_top.get() ? kTopLevel : &parent, row);
    }
    // The move leaves an empty pointer in the list, so the erase destroys nothing.
    DetachedFolder detached = std::move(parent.m_children[static_cast<std::size_t>(row)]);
    parent.m_children.erase(parent.m_children.begin() + row);
    Renumber(parent, static_cast<std::size_t>(row));
    detached->m_parent = nullptr;
    detached->m_row = 0;
    if (m_observer != nullptr) {
        m_observer->EndRemove();
    }
    return detached;
}

CTreeItem* FolderTree::AttachItem(DetachedFolder item, CTreeItem* parent, int row) {
    CTreeItem& container = parent == kTopLevel ? *m_top : *parent;
    // Clamped before the observer is told, so it hears the row really used: row 9 among three
    // children becomes 3, the end.
    row = std::clamp(row, 0, static_cast<int>(container.m_children.size()));
    if (m_observer != nullptr) {
        m_observer->BeginInsert(parent, row);
    }
    // Taken before the move, after which `item` is null.
    CTreeItem* handle = item.get();
    handle->m_parent = &container;
    container.m_children.insert(container.m_children.begin() + row, std::move(item));
    Renumber(container, static_cast<std::size_t>(row));
    if (m_observer != nullptr) {
        m_observer->EndInsert();
    }
    return handle;
}

DetachedFolder
FolderTree::CopyItem(const CTreeItem* item,
                     const std::function<CFolderNode*(const CFolderNode*)>& copyData) {
    DetachedFolder copy(new CTreeItem);
    copy->m_text = item->m_text;
    copy->m_image = item->m_image;
    copy->m_selectedImage = item->m_selectedImage;
    // An item without data is copied without data, and `copyData` never gets a null.
    copy->m_data = item->m_data != nullptr ? copyData(item->m_data) : nullptr;
    copy->m_children.reserve(item->m_children.size());
    for (const auto& child : item->m_children) {
        DetachedFolder childCopy = CopyItem(child.get(), copyData);
        // The children point at their copied parent, while the top of the copy keeps a null parent
        // and row 0 until it is attached.
        childCopy->m_parent = copy.get();
        childCopy->m_row = static_cast<int>(copy->m_children.size());
        copy->m_children.push_back(std::move(childCopy));
    }
    return copy;
}

void FolderTree::DeleteAllItems() {
    if (m_observer != nullptr) {
        m_observer->BeginReset();
    }
    // The hidden top item has no data of its own, so this releases just the items below it.
    ReleaseSubtree(*m_top);
    m_top->m_children.clear();
    if (m_observer != nullptr) {
        m_observer->EndReset();
    }
}

void FolderTree::TakeItemsOf(FolderTree& other) {
    if (m_observer != nullptr) {
        m_observer->BeginReset();
    }
    ReleaseSubtree(*m_top);
    // The hidden item moves as a whole, so the parent pointers of the top-level items still hold.
    // `other` gets a fresh one and stays usable.
    m_top = std::exchange(other.m_top, std::unique_ptr<CTreeItem>(new CTreeItem));
    if (m_observer != nullptr) {
        m_observer->EndReset();
    }
}

CTreeItem* FolderTree::GetRootItem() const {
    return Child(kTopLevel, 0);
}

CTreeItem* FolderTree::GetChildItem(CTreeItem* item) const {
    return Child(item, 0);
}

CTreeItem* FolderTree::GetNextSiblingItem(CTreeItem* item) const {
    const CTreeItem& parent = Parent(item);
    // Relies on `m_row` being the item's true index in its parent.
    std::size_t next = static_cast<std::size_t>(item->m_row) + 1;
    return next < parent.m_children.size() ? parent.m_children[next].get() : nullptr;
}

CTreeItem* FolderTree::GetPrevSiblingItem(CTreeItem* item) const {
    return item->m_row > 0 ? Parent(item).m_children[item->m_row - 1].get() : nullptr;
}

CTreeItem* FolderTree::GetParentItem(CTreeItem* item) const {
    return item->m_parent == m_top.get() ? kTopLevel : item->m_parent;
}

void FolderTree::SetItemText(CTreeItem* item, const std::string& text) {
    item->m_text = text;
    if (m_observer != nullptr) {
        m_observer->TextChanged(item);
    }
}

int FolderTree::ChildCount(CTreeItem* parent) const {
    return static_cast<int>(Container(parent).m_children.size());
}

CTreeItem* FolderTree::Child(CTreeItem* parent, int row) const {
    const auto& children = Container(parent).m_children;
    // The sign is tested before the cast, which would turn -1 into a huge index. Null for a row
    // out of range is also how GetRootItem and GetChildItem report that there is nothing.
    if (row < 0 || static_cast<std::size_t>(row) >= children.size()) {
        return nullptr;
    }
    return children[static_cast<std::size_t>(row)].get();
}
