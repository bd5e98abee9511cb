/*
 * Keeps the entries of a folder linked and owned, and makes deep copies of entries, nodes and
 * whole folders. Linking stores each entry's list position in the entry itself, which is what lets
 * it be removed without a search.
 */
#include "model/FolderContents.h"

FolderContents::FolderContents(const ThemeColors& colors) : m_record(new Entry(colors)) {}

FolderContents::~FolderContents() {
    // Entries lie apart from their nodes and mostly out of the cache: each
    // is asked for a few entries before it is freed.
    constexpr int kAhead = 8;
    // Runs eight entries in front of the loop that deletes.
    auto ahead = m_itemList.begin();
    for (int i = 0; i < kAhead && ahead != m_itemList.end(); ++i, ++ahead) {
        __builtin_prefetch(*ahead);
    }
    for (Entry* item : m_itemList) {
        if (ahead != m_itemList.end()) {
            __builtin_prefetch(*ahead);
            // An entry has 120 bytes, so a second fetch reaches its later part.
            __builtin_prefetch(reinterpret_cast<const char*>(*ahead) + 64);
            ++ahead;
        }
        delete item;
    }
    m_itemList.clear();
    delete m_record;
}

EntryIterator FolderContents::addTail(Entry* item) {
    return insertBefore(m_itemList.end(), item);
}

// The entry must not be in a list already, as its stored position is overwritten. The folder owns
// it from here on.
EntryIterator FolderContents::insertBefore(EntryIterator pos, Entry* item) {
    item->m_pos = m_itemList.insert(pos, item);
    item->m_linked = true;
    return item->pos();
}

Entry* FolderContents::removeAt(Entry* item) {
    // Erasing needs the stored position, so that is reset only afterwards.
    m_itemList.erase(item->pos());
    item->m_pos = EntryIterator{};
    item->m_linked = false;
    return item;
}

Folder* insertFolder(FolderTree& tree, const std::string& name, FolderKind kind, Folder* parent,
                     const ThemeColors& colors) {
    Folder* folder = tree.appendFolder(name, kind, parent);
    tree.setContents(folder, new FolderContents(colors));
    return folder;
}

std::unique_ptr<Entry> cloneEntry(const Entry& entry) {
    // The copy's position and linked flag keep their defaults.
    auto copy = std::make_unique<Entry>(ThemeColors{entry.textColor(), entry.backColor()});
    copy->setUrl(entry.url());
    copy->setTitle(entry.title());
    copy->setSeparator(entry.isSeparator());
    copy->setComment(entry.comment());
    copy->setAttributes(entry.attributes());
    return copy;
}

std::unique_ptr<FolderContents> cloneNode(const FolderContents& node) {
    // The constructor's own record is only a filler, replaced by a copy of the node's.
    auto copy = std::make_unique<FolderContents>(ThemeColors{});
    delete copy->m_record;
    copy->m_record = cloneEntry(*node.m_record).release();
    copy->m_entriesBefore = node.m_entriesBefore;
    for (const Entry* entry : node.m_itemList) {
        // Gives the copied entry to the new node, which sets a position in its own list.
        copy->addTail(cloneEntry(*entry).release());
    }
    return copy;
}

DetachedFolder cloneFolder(const Folder* folder) {
    DetachedFolder copy = FolderTree::copyFolder(
        folder, [](const FolderContents* node) { return cloneNode(*node).release(); });
    FolderTree::setKind(copy.get(), FolderKind::Ordinary);
    return copy;
}
