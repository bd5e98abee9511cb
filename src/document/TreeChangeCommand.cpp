/*
 * Makes a prepared TreeChange one step of undo and redo. The command hands its change an editor
 * that passes each operation on to the document instead of working on the tree directly.
 */
#include "document/TreeChangeCommand.h"

#include "document/BookmarkDocument.h"
#include "model/FolderContents.h"
#include "model/SubfolderPlaces.h"

#include <utility>

DocumentTreeEditor::DocumentTreeEditor(BookmarkDocument& doc)
    : TreeEditor(doc.tree()), m_doc(doc) {}

std::vector<std::unique_ptr<Entry>>
DocumentTreeEditor::unlinkEntries(FolderContents& node, const std::vector<Entry*>& entries) {
    // The change gave the subfolders their places among the entries that
    // stay before it unlinks them; the document would move them again.
    Folder* folder = m_doc.folderOf(&node);
    // Read before the unlinking, while the places are still the ones the change gave, and set
    // again after it. A node that belongs to no folder has no places to keep.
    std::vector<std::size_t> places;
    if (folder != nullptr) {
        places = subfolderPlaces(m_doc.tree(), folder);
    }
    auto taken = m_doc.unlinkEntries(node, entries);
    if (folder != nullptr) {
        m_doc.setSubfolderPlaces(folder, places);
    }
    return taken;
}

void DocumentTreeEditor::linkEntries(FolderContents& node,
                                     std::vector<std::unique_ptr<Entry>> entries, Entry* before) {
    m_doc.linkEntries(node, std::move(entries), before);
}

void DocumentTreeEditor::entryChanged(Entry* entry) {
    // Only sends the signal; nothing is altered here.
    emit m_doc.entryChanged(entry);
}

DetachedFolder DocumentTreeEditor::detachFolder(Folder* folder) {
    return m_doc.detachFolder(folder);
}

Folder* DocumentTreeEditor::attachFolder(DetachedFolder folder, Folder* parent, int row) {
    return m_doc.attachFolder(std::move(folder), parent, row);
}

TreeChangeCommand::TreeChangeCommand(BookmarkDocument& doc, TreeChange change, const QString& name)
    : QUndoCommand(name), m_editor(doc), m_change(std::move(change)) {}

// Pushing the command on a QUndoStack calls this at once, so the change must not have been applied
// before the push.
void TreeChangeCommand::redo() {
    m_change.apply(m_editor);
}

void TreeChangeCommand::undo() {
    m_change.revert(m_editor);
}
