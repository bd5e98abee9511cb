#pragma once

#include "qtmodel/EntryRowModel.h"

#include <vector>

class BookmarkDocument;
class Entry;
class FolderContents;
class QItemSelectionModel;

// The rows of the bookmark list while it shows a folder: the folder's
// entries in its order. It follows the document's changes of them itself:
// entries linked into the folder, entries that leave, move, change or are
// put in a new order.
class ListRowModel : public EntryRowModel {
public:
    explicit ListRowModel(BookmarkDocument& doc, QObject* parent = nullptr);

    void followDocument(QItemSelectionModel* selection) override;

    // A folder's entries as the rows.
    void setRows(std::vector<Entry*> rows);
    // The folder whose entries the rows are.
    void setShownFolder(FolderContents* folder) { m_shownFolder = folder; }
    FolderContents* shownFolder() const override { return m_shownFolder; }
    FolderContents* folderOf(int) const override { return m_shownFolder; }

private:
    bool showsEntriesOf(const FolderContents* node) const override {
        return node != nullptr && node == m_shownFolder;
    }
    // The row an entry of the shown folder takes: that of the entry after it
    // in the folder, or the end.
    int rowFor(const Entry* entry) const;

    FolderContents* m_shownFolder = nullptr;
};
