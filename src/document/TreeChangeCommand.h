#pragma once

#include "duplicates/TreeChange.h"

#include <QUndoCommand>

#include <memory>

class BookmarkDocument;

// The changes of a TreeChange made through the document, which tells the
// panes of each.
class DocumentTreeEditor : public TreeEditor {
public:
    explicit DocumentTreeEditor(BookmarkDocument& doc);

    std::vector<std::unique_ptr<Entry>> unlinkEntries(FolderContents& node,
                                                      const std::vector<Entry*>& entries) override;
    void linkEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries,
                     Entry* before) override;
    void entryChanged(Entry* entry) override;
    DetachedFolder detachFolder(Folder* folder) override;
    Folder* attachFolder(DetachedFolder folder, Folder* parent, int row) override;

private:
    BookmarkDocument& m_doc;
};

// One change of any number of bookmarks worked out beforehand (Keep One,
// Merge, Not a Duplicate, Merge File): redo applies it, undo reverts it.
class TreeChangeCommand : public QUndoCommand {
public:
    TreeChangeCommand(BookmarkDocument& doc, TreeChange change, const QString& name);

    void redo() override;
    void undo() override;

private:
    DocumentTreeEditor m_editor;
    TreeChange m_change;
};
