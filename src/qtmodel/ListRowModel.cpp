#include "qtmodel/ListRowModel.h"

#include "document/BookmarkDocument.h"
#include "model/FolderContents.h"

#include <iterator>
#include <unordered_map>
#include <utility>

ListRowModel::ListRowModel(BookmarkDocument& doc, QObject* parent) : EntryRowModel(doc, parent) {}

void ListRowModel::setRows(std::vector<Entry*> rows) {
    std::vector<ListRow> plain;
    plain.reserve(rows.size());
    for (Entry* entry : rows) {
        plain.push_back({entry, nullptr});
    }
    resetRows(std::move(plain));
}

void ListRowModel::followDocument(QItemSelectionModel* selection) {
    EntryRowModel::followDocument(selection);
    BookmarkDocument& doc = document();
    connect(&doc, &BookmarkDocument::entriesInserted, this,
            [this](FolderContents* node, const std::vector<Entry*>& entries) {
                if (showsEntriesOf(node)) {
                    insertRowsOf(node, entries);
                }
            });
    connect(&doc, &BookmarkDocument::entryMoved, this, [this](FolderContents* node, Entry* entry) {
        if (int row = showsEntriesOf(node) ? rowOf(entry) : -1; row >= 0) {
            moveEntryRow(row, rowFor(entry));
        }
    });
    connect(&doc, &BookmarkDocument::entriesReordered, this, [this](FolderContents* node) {
        if (!showsEntriesOf(node)) {
            return;
        }
        std::unordered_map<const Entry*, std::size_t> place;
        std::size_t index = 0;
        for (const Entry* entry : node->m_itemList) {
            place.emplace(entry, index++);
        }
        sortRows([&place](const Entry* a, const Entry* b) { return place[a] < place[b]; });
    });
}

int ListRowModel::rowFor(const Entry* entry) const {
    EntryIterator next = std::next(entry->pos());
    if (m_shownFolder == nullptr || next == m_shownFolder->m_itemList.end()) {
        return count();
    }
    int row = rowOf(*next);
    return row >= 0 ? row : count();
}
