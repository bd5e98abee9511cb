/*
 * Decides what may be dropped on a folder of the tree, and turns an accepted drop or a folder move
 * into document commands. Data in the bookmark format carries row numbers, which are looked up in
 * the list the drag came from; other data is read as files and links and becomes new entries.
 * Nothing here edits the tree or the rows directly: each change is handed to the document's
 * execute as a command.
 */
#include "qtmodel/FolderTreeModel.h"

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/Resource.h"
#include "framework/BookmarkDrag.h"
#include "framework/DropData.h"
#include "framework/WaitCursor.h"
#include "model/DragPayload.h"
#include "model/FolderContents.h"
#include "qtmodel/DroppedLinks.h"
#include "qtmodel/EntryRowModel.h"

#include <QMimeData>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The folder tree's drops (rows dragged from the list, and files and links
// from other programs) and its moves of folders.

QStringList FolderTreeModel::mimeTypes() const {
    return paneDropTypes();
}

// The row and column are ignored: a drop lands in the folder `parent` names, not between its
// children. The bookmark format is tested first, so data that has it but gives no payload of our
// own is refused and not tried as links.
bool FolderTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                      const QModelIndex& parent) const {
    if (data == nullptr || itemOf(parent) == nullptr) {
        return false;
    }
    if (hasBookmarkFormat(*data)) {
        return (action == Qt::MoveAction || action == Qt::CopyAction) &&
               ownBookmarkPayload(*data).has_value();
    }
    return (action == Qt::CopyAction || action == Qt::LinkAction) && carriesDroppedEntries(*data);
}

bool FolderTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int atRow,
                                   int atColumn, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, atRow, atColumn, parent)) {
        return false;
    }
    Folder* target = itemOf(parent);
    if (!hasBookmarkFormat(*data)) {
        return insertDropped(droppedEntries(*data), target);
    }
    const std::string payload = ownBookmarkPayload(*data).value_or(std::string());
    const EntryRowModel* list = m_draggedRows ? m_draggedRows() : nullptr;
    // The payload holds row numbers, which mean nothing without the list they count in.
    if (list == nullptr) {
        return false;
    }
    const bool copy = action == Qt::CopyAction;
    FolderContents* node = m_tree.contentsOf(target);
    FolderContents* shown = list->shownFolder();
    // Tested before copy and move part ways, so a copy onto the folder shown is refused too. For
    // hits of a search shownFolder() is null, and rows already in the target are passed over one
    // by one below.
    if (node == shown) {
        return false; // the entries would land where they are
    }
    // The rows as they would be with every moved row taken out in turn: each
    // one taken moves the later ones up by one.
    std::vector<Entry*> rows;
    std::vector<FolderContents*> sources; // each row's folder: the hits of a search have many
    for (int row = 0; row < list->count(); ++row) {
        rows.push_back(list->shownEntry(row));
        sources.push_back(list->folderOf(row));
    }
    std::vector<FolderContents*> folders;
    std::vector<std::vector<Entry*>> moved;
    std::vector<std::unique_ptr<Entry>> copies;
    long removed = 0;
    for (long number : parseDragPayload(payload)) {
        // Moving rows 2 and 4 takes row 2 out first; `removed` is then 1 and 4 becomes 3, where
        // the old row 4 now stands. This relies on ascending numbers. A copy takes nothing out, so
        // its numbers are used as they are.
        long row = number - removed;
        if (row < 0 || row >= static_cast<long>(rows.size())) {
            continue;
        }
        Entry* entry = rows[static_cast<std::size_t>(row)];
        if (copy) {
            copies.push_back(BookmarkDocument::newEntryLike(*entry));
        } else {
            FolderContents* source = sources[static_cast<std::size_t>(row)];
            rows.erase(rows.begin() + row);
            sources.erase(sources.begin() + row);
            ++removed;
            // The row is already taken out and counted, so later numbers still come out right
            // though this entry stays put.
            if (source == node) {
                continue; // already there
            }
            // Groups the entries by folder, with folders[i] belonging to moved[i]. Hits from
            // folders A, B, A give folders {A, B} and moved {{first, third}, {second}}.
            auto found = std::find(folders.begin(), folders.end(), source);
            if (found == folders.end()) {
                folders.push_back(source);
                moved.emplace_back();
                // push_back may have moved the vector's storage, so the iterator is taken anew.
                found = std::prev(folders.end());
            }
            moved[static_cast<std::size_t>(found - folders.begin())].push_back(entry);
        }
    }
    if (copy) {
        m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(strings::kCmdCopyEntry), node,
                                               std::move(copies), nullptr));
    } else if (folders.empty()) {
        // A folder's own rows (which the check above beeps at) give one
        // change with nothing in it, as before.
        m_doc.execute(
            new RemoveEntriesCommand(m_doc, strings::tr(strings::kCmdMoveEntry), shown, {}, node));
    } else {
        // Hits of a search leave each of their folders, as one change.
        const QString name = strings::tr(strings::kCmdMoveEntry);
        // One command is one undo step by itself; several need the macro to be undone together.
        bool several = folders.size() > 1;
        if (several) {
            m_doc.undoStack().beginMacro(name);
        }
        for (std::size_t i = 0; i < folders.size(); ++i) {
            m_doc.execute(
                new RemoveEntriesCommand(m_doc, name, folders[i], std::move(moved[i]), node));
        }
        if (several) {
            m_doc.undoStack().endMacro();
        }
    }
    return true;
}

bool FolderTreeModel::insertDropped(const std::vector<DroppedEntry>& dropped, Folder* folder) {
    if (folder == nullptr) {
        return false;
    }
    WaitCursor wait;
    std::vector<std::unique_ptr<Entry>> taken = entriesFromDrop(dropped);
    // When nothing could be taken no command runs, so no empty step is left to undo.
    if (taken.empty()) {
        return false;
    }
    m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(strings::kCmdDropFiles),
                                           m_tree.contentsOf(folder), std::move(taken), nullptr));
    return true;
}

// Moves one folder to the end of another parent's children. Any other position, more than one row
// or the parent it already has is refused. The command does the work, so no begin or end of a row
// move is signalled here.
bool FolderTreeModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                               const QModelIndex& destinationParent, int destinationChild) {
    Folder* parent = itemOf(sourceParent);
    Folder* folder = sourceRow >= 0 && sourceRow < rowCount(sourceParent)
                         ? m_tree.child(parent, sourceRow)
                         : nullptr;
    Folder* target = destinationParent.isValid() ? itemOf(destinationParent) : nullptr;
    if (count != 1 || folder == nullptr || target == nullptr || target == parent ||
        destinationChild != rowCount(destinationParent)) {
        return false;
    }
    // The walk starts at the target itself, so a folder dropped on itself is refused as well.
    for (Folder* above = target; above != nullptr; above = m_tree.parentOf(above)) {
        if (above == folder) {
            return false; // not into its own branch
        }
    }
    m_doc.execute(
        new RemoveFolderCommand(m_doc, strings::tr(strings::kCmdMoveFolder), folder, target));
    return true;
}
