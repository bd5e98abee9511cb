#include "app/DocCommands.h"

#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "model/FolderNode.h"

#include <iterator>

namespace {

// The entry after `entry` in its folder, or null for the last.
CBookmarkItem* NextOf(const CFolderNode& node, const CBookmarkItem* entry) {
    // The stored position is an iterator into this folder's list, so the entry must be linked in
    // `node` when this is called.
    POSITION next = std::next(entry->m_pos);
    return next == node.m_itemList.end() ? nullptr : *next;
}

} // namespace

RevealingCommand::RevealingCommand(CPinboxDoc& doc, const QString& name) : m_doc(doc) {
    setText(name);
}

void RevealingCommand::Reveal(CFolderNode* folder, const std::vector<CBookmarkItem*>& entries) {
    m_doc.Reveal(m_doc.FolderOf(folder), entries);
}

void RevealingCommand::Reveal(CTreeItem* folder) {
    m_doc.Reveal(folder);
}

InsertEntriesCommand::InsertEntriesCommand(CPinboxDoc& doc, const QString& name,
                                           CFolderNode* folder,
                                           std::vector<std::unique_ptr<CBookmarkItem>> entries,
                                           CBookmarkItem* before)
    : RevealingCommand(doc, name), m_folder(folder), m_before(before), m_owned(std::move(entries)) {
    // The pointers are noted while the command still owns the entries; undo needs them to find the
    // entries once the document has taken them over.
    for (const auto& entry : m_owned) {
        m_entries.push_back(entry.get());
    }
}

void InsertEntriesCommand::redo() {
    bool first = FirstRun();
    m_doc.LinkEntries(*m_folder, std::move(m_owned), m_before);
    // Leaves a known empty vector after the move, whatever the callee did with it. Undo fills it
    // again.
    m_owned.clear();
    if (!first) {
        Reveal(m_folder, m_entries);
    }
}

void InsertEntriesCommand::undo() {
    // The command owns the entries again, so they are freed with it if it is dropped while undone.
    m_owned = m_doc.UnlinkEntries(*m_folder, m_entries);
    Reveal(m_folder);
}

RemoveEntriesCommand::RemoveEntriesCommand(CPinboxDoc& doc, const QString& name,
                                           CFolderNode* folder, std::vector<CBookmarkItem*> entries,
                                           CFolderNode* target)
    : RevealingCommand(doc, name), m_folder(folder), m_target(target),
      m_entries(std::move(entries)) {}

void RemoveEntriesCommand::redo() {
    bool first = FirstRun();
    m_nextOf.clear();
    for (CBookmarkItem* entry : m_entries) {
        m_nextOf.push_back(NextOf(*m_folder, entry));
        std::unique_ptr<CBookmarkItem> taken = m_doc.UnlinkEntry(*m_folder, entry);
        if (m_target != nullptr) {
            m_doc.LinkEntry(*m_target, std::move(taken), nullptr);
        } else {
            m_owned.push_back(std::move(taken));
        }
    }
    if (!first) {
        if (m_target != nullptr) {
            Reveal(m_target, m_entries);
        } else {
            Reveal(m_folder);
        }
    }
}

void RemoveEntriesCommand::undo() {
    // Backwards, so that each entry's follower is in place again when the
    // entry goes back before it.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        std::unique_ptr<CBookmarkItem> entry;
        if (m_target != nullptr) {
            entry = m_doc.UnlinkEntry(*m_target, m_entries[i]);
        } else {
            entry = std::move(m_owned.back());
            m_owned.pop_back();
        }
        m_doc.LinkEntry(*m_folder, std::move(entry), m_nextOf[i]);
    }
    Reveal(m_folder, m_entries);
}

MoveEntryCommand::MoveEntryCommand(CPinboxDoc& doc, CFolderNode* folder, CBookmarkItem* entry,
                                   CBookmarkItem* before)
    : RevealingCommand(doc, QString::fromUtf8(strings::kCmdMoveEntry)), m_folder(folder),
      m_entry(entry), m_before(before) {}

void MoveEntryCommand::redo() {
    bool first = FirstRun();
    // Must be read before the move, which changes the neighbour. Moving B before A in A B C notes
    // C, so undo puts B back before C; for the last entry it notes null.
    m_oldNext = NextOf(*m_folder, m_entry);
    m_doc.MoveEntry(*m_folder, m_entry, m_before);
    if (!first) {
        Reveal(m_folder, {m_entry});
    }
}

void MoveEntryCommand::undo() {
    m_doc.MoveEntry(*m_folder, m_entry, m_oldNext);
    Reveal(m_folder, {m_entry});
}

// Takes just the fields an edit may change. The separator flag and the place in the list are left
// out, so writing them back cannot move an entry or change its kind.
EntryFields EntryFields::Of(const CBookmarkItem& entry) {
    return {entry.m_strURL,        entry.m_szTitle, entry.m_strComment,
            entry.m_strAttributes, entry.m_crText,  entry.m_crBack};
}

void EntryFields::WriteTo(CBookmarkItem& entry) const {
    entry.m_strURL = url;
    entry.m_szTitle = title;
    entry.m_strComment = comment;
    entry.m_strAttributes = attributes;
    entry.m_crText = text;
    entry.m_crBack = back;
}

EditEntryCommand::EditEntryCommand(CPinboxDoc& doc, const QString& name, CFolderNode* folder,
                                   CBookmarkItem* entry, EntryFields fields)
    : RevealingCommand(doc, name), m_folder(folder), m_entry(entry), m_fields(std::move(fields)) {}

// Exchanges the entry's fields with the stored ones, so one step serves both redo and undo.
// m_fields holds the new values before a redo and the old ones after it.
void EditEntryCommand::Swap() {
    EntryFields shown = EntryFields::Of(*m_entry);
    m_fields.WriteTo(*m_entry);
    m_fields = std::move(shown);
    m_doc.EntryChanged(m_entry);
}

void EditEntryCommand::redo() {
    bool first = FirstRun();
    Swap();
    // Without a folder the edit is still made, but there is no place to reveal.
    if (!first && m_folder != nullptr) {
        Reveal(m_folder, {m_entry});
    }
}

void EditEntryCommand::undo() {
    Swap();
    if (m_folder != nullptr) {
        Reveal(m_folder, {m_entry});
    }
}

NewFolderCommand::NewFolderCommand(CPinboxDoc& doc, CTreeItem* parent, const std::string& name)
    : RevealingCommand(doc, QString::fromUtf8(strings::kCmdNewSubfolder)), m_parent(parent),
      m_name(name) {}

void NewFolderCommand::redo() {
    // Only the first run creates the folder. Later runs attach the same object again, so that
    // commands made after this one can keep pointing to it.
    if (FirstRun()) {
        m_folder = m_doc.NewFolder(m_parent, m_name);
        return;
    }
    // The child count is the row after the last child, so the folder goes back to the end, where
    // undo took it from.
    m_doc.AttachFolder(std::move(m_owned), m_parent, m_doc.Tree().ChildCount(m_parent));
    Reveal(m_folder);
}

void NewFolderCommand::undo() {
    m_owned = m_doc.DetachFolder(m_folder);
    Reveal(m_parent);
}

RemoveFolderCommand::RemoveFolderCommand(CPinboxDoc& doc, const QString& name, CTreeItem* folder,
                                         CTreeItem* target)
    : RevealingCommand(doc, name), m_folder(folder), m_target(target) {}

void RemoveFolderCommand::redo() {
    bool first = FirstRun();
    FolderTree& tree = m_doc.Tree();
    // Parent and row must be read before the folder is detached, as it has neither afterwards.
    m_parent = tree.GetParentItem(m_folder);
    m_row = tree.RowOf(m_folder);
    DetachedFolder taken = m_doc.DetachFolder(m_folder);
    if (m_target != nullptr) {
        // Counted after the detach, which matters when the target is the old parent: of three
        // children two are left, and the folder goes in at row 2.
        m_doc.AttachFolder(std::move(taken), m_target, tree.ChildCount(m_target));
    } else {
        m_owned = std::move(taken);
    }
    if (!first) {
        // A moved folder can be shown itself; a removed one is no longer in the tree, so its
        // parent is shown.
        Reveal(m_target != nullptr ? m_folder : m_parent);
    }
}

void RemoveFolderCommand::undo() {
    // The folder comes from wherever redo left it: the target, or this command.
    DetachedFolder folder = m_target != nullptr ? m_doc.DetachFolder(m_folder) : std::move(m_owned);
    m_doc.AttachFolder(std::move(folder), m_parent, m_row);
    Reveal(m_folder);
}

InsertFolderCommand::InsertFolderCommand(CPinboxDoc& doc, const QString& name, CTreeItem* parent,
                                         DetachedFolder folder)
    : RevealingCommand(doc, name), m_parent(parent), m_folder(folder.get()),
      m_owned(std::move(folder)) {
    // Last in the file too, after the parent's entries.
    if (CFolderNode* node = doc.Tree().GetItemData(m_folder)) {
        // No real number of entries reaches this value, so the folder comes after them all.
        node->m_nEntriesBefore = SIZE_MAX;
    }
}

void InsertFolderCommand::redo() {
    bool first = FirstRun();
    m_doc.AttachFolder(std::move(m_owned), m_parent, m_doc.Tree().ChildCount(m_parent));
    if (!first) {
        Reveal(m_folder);
    }
}

void InsertFolderCommand::undo() {
    m_owned = m_doc.DetachFolder(m_folder);
    Reveal(m_parent);
}

RenameFolderCommand::RenameFolderCommand(CPinboxDoc& doc, CTreeItem* folder, std::string name)
    : RevealingCommand(doc, QString::fromUtf8(strings::kCmdRenameFolder)), m_folder(folder),
      m_name(std::move(name)) {}

// Exchanges the shown name with the stored one, for redo and undo alike. The old name is copied
// first, since the rename replaces it in the tree.
void RenameFolderCommand::Swap() {
    std::string shown = m_doc.Tree().GetItemText(m_folder);
    m_doc.RenameFolder(m_folder, m_name);
    m_name = std::move(shown);
}

void RenameFolderCommand::redo() {
    bool first = FirstRun();
    Swap();
    if (!first) {
        Reveal(m_folder);
    }
}

void RenameFolderCommand::undo() {
    Swap();
    Reveal(m_folder);
}
