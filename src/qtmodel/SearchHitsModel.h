#pragma once

#include "qtmodel/EntryRowModel.h"

#include <vector>

class BookmarkDocument;
class FolderContents;
class QItemSelectionModel;

// The rows of the bookmark list while a search goes on: its hits, from every
// folder, each naming the folder it lies in. It follows the document itself:
// a hit that changes is redrawn, one that leaves (or whose folder goes) goes,
// one that moves goes beside its new neighbour when that is a hit,
// and entries linked in beside a hit join the hits next to it.
class SearchHitsModel : public EntryRowModel {
public:
    explicit SearchHitsModel(BookmarkDocument& doc, QObject* parent = nullptr);

    void followDocument(QItemSelectionModel* selection) override;

    void setHits(std::vector<ListRow> hits) { resetRows(std::move(hits)); }
    FolderContents* folderOf(int row) const override { return contentsOf(row); }

private:
    bool showsEntriesOf(const FolderContents*) const override { return true; }
};
