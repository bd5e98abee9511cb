#include "qtmodel/SearchHitsModel.h"

#include "document/BookmarkDocument.h"
#include "model/FolderContents.h"

#include <iterator>

SearchHitsModel::SearchHitsModel(BookmarkDocument& doc, QObject* parent)
    : EntryRowModel(doc, parent) {}

void SearchHitsModel::followDocument(QItemSelectionModel* selection) {
    EntryRowModel::followDocument(selection);
    BookmarkDocument& doc = document();
    connect(&doc, &BookmarkDocument::entriesInserted, this,
            [this](FolderContents* node, const std::vector<Entry*>& entries) {
                insertRowsOf(node, entries);
            });
    connect(&doc, &BookmarkDocument::entryMoved, this, [this](FolderContents* node, Entry* entry) {
        int row = rowOf(entry);
        if (row < 0) {
            return;
        }
        // Before the hit after it in its folder, or else after the one
        // before it; among no hits of its folder it stays where it is.
        if (EntryIterator next = std::next(entry->pos()); next != node->m_itemList.end()) {
            if (int to = rowOf(*next); to >= 0) {
                moveEntryRow(row, to);
                return;
            }
        }
        if (entry->pos() != node->m_itemList.begin()) {
            if (int after = rowOf(*std::prev(entry->pos())); after >= 0) {
                moveEntryRow(row, after + 1);
            }
        }
    });
    connect(&doc, &BookmarkDocument::folderAboutToGo, this, [this](FolderContents* node) {
        for (int row = count() - 1; row >= 0; --row) {
            if (contentsOf(row) == node) {
                removeEntryRow(row);
            }
        }
    });
}
