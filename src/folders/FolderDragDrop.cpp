// The folder pane's drag and drop: moving a folder inside the tree, taking
// rows dragged from the list, and files and links dropped from other programs.

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/Resource.h"
#include "folders/DragImage.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "framework/DropData.h"
#include "framework/Prompts.h"
#include "framework/WaitCursor.h"
#include "model/DragPayload.h"
#include "model/FolderContents.h"
#include "qtmodel/EntryRowModel.h"
#include "qtmodel/FolderTreeModel.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

Folder* FolderPane::folderAt(const QPoint& point) const {
    QModelIndex index = indexAt(point);
    return index.isValid() ? m_model->itemOf(index) : nullptr;
}

Folder* FolderPane::dropHighlightFolder() const {
    return m_model->dropHighlight();
}

void FolderPane::beginDrag(const QPoint& point) {
    cancelRename();
    m_dragItem = folderAt(point);
    if (m_dragItem == nullptr) {
        return;
    }
    m_dropTarget = nullptr;
    // The folder's picture and name as drawn, not the empty rest of its line.
    QModelIndex index = m_model->indexOf(m_dragItem);
    QRect rect = visualRect(index);
    rect.setWidth(std::min(rect.width(), sizeHintForIndex(index).width()));
    m_dragImage = std::make_unique<DragImage>(this, viewport()->grab(rect));
    m_dragImage->moveTo(viewport()->mapToGlobal(point));
    m_dragging = true;
}

void FolderPane::onMouseMove(const QPoint& point) {
    if (!m_dragging) {
        return;
    }
    m_dragImage->moveTo(viewport()->mapToGlobal(point));
    if (Folder* item = folderAt(point)) {
        m_model->setDropHighlight(item);
        m_dropTarget = item;
    }
}

void FolderPane::onLeftButtonUp(const QPoint&) {
    bool dragging = m_dragging;
    Folder* item = m_dragItem;
    Folder* target = m_dropTarget;
    // Ended first, so that the move's own deletions find no drag to end.
    endDrag();
    if (!dragging) {
        return;
    }
    // Not into itself or its own branch, and not where it already is.
    if (target == nullptr || isInBranch(target, item) || m_tree.parentItem(item) == target) {
        Prompts::current().beep();
        return;
    }
    moveBranch(item, target);
}

void FolderPane::endDrag() {
    m_dragImage.reset();
    m_dragging = false;
    m_dragItem = nullptr;
    m_dropTarget = nullptr;
    m_model->setDropHighlight(nullptr);
}

bool FolderPane::isInBranch(Folder* item, Folder* branch) const {
    for (; item != nullptr; item = m_tree.parentItem(item)) {
        if (item == branch) {
            return true;
        }
    }
    return false;
}

bool FolderPane::moveBranch(Folder* item, Folder* newParent) {
    m_doc.execute(
        new RemoveFolderCommand(m_doc, strings::tr(strings::kCmdMoveFolder), item, newParent));
    return true;
}

Qt::DropAction FolderPane::dragAnswer(const QMimeData& mime, const QPoint& point) {
    if (!OwnBookmarkPayload(mime)) {
        return Qt::IgnoreAction;
    }
    m_dropTarget = folderAt(point);
    if (m_dropTarget != nullptr) {
        m_model->setDropHighlight(m_dropTarget);
    }
    // The one effect the list's drag offers, so that the drop is delivered.
    return Qt::MoveAction;
}

bool FolderPane::dropRows(const QMimeData& mime, Qt::KeyboardModifiers modifiers,
                          const QPoint& point) {
    std::optional<std::string> payload = OwnBookmarkPayload(mime);
    if (!payload) {
        return false;
    }
    dragAnswer(mime, point);
    bool copy = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    m_model->setDropHighlight(nullptr);
    Folder* target = std::exchange(m_dropTarget, nullptr);
    const EntryRowModel* list = m_draggedRows ? m_draggedRows() : nullptr;
    if (target == nullptr || list == nullptr) {
        return true;
    }
    FolderContents* node = m_tree.itemData(target);
    FolderContents* shown = list->shownFolder();
    if (node == shown) {
        // The entries would land where they are.
        Prompts::current().beep();
        return true;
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
    for (long number : parseDragPayload(*payload)) {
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
            if (source == node) {
                continue; // already there
            }
            auto found = std::find(folders.begin(), folders.end(), source);
            if (found == folders.end()) {
                folders.push_back(source);
                moved.emplace_back();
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

void FolderPane::onLinksDropped(const std::vector<DroppedEntry>& entries) {
    WaitCursor wait;
    Folder* selected = selectedFolder();
    if (selected == nullptr) {
        return;
    }
    FolderContents* node = m_tree.itemData(selected);
    std::vector<std::unique_ptr<Entry>> taken;
    for (const DroppedEntry& dropped : entries) {
        if (!isTaken(dropped)) {
            continue;
        }
        taken.push_back(BookmarkDocument::newEntryFromLink(dropped.address, dropped.title));
    }
    if (!taken.empty()) {
        m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(strings::kCmdDropFiles), node,
                                               std::move(taken), nullptr));
    }
    // Once, after all of them.
    emit currentFolderChanged(node);
}

void FolderPane::mouseMoveEvent(QMouseEvent* event) {
    QPoint point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton) && (m_dragging || m_pendingPress)) {
        // The release went elsewhere: the drag, or the click, is over.
        endDrag();
        m_pendingPress.reset();
    }
    if (m_dragging) {
        onMouseMove(point);
        return;
    }
    if (m_pendingPress) {
        QPoint start = m_pendingPress->position().toPoint();
        if ((point - start).manhattanLength() >= QApplication::startDragDistance()) {
            m_pendingPress.reset();
            beginDrag(start);
            onMouseMove(point);
        }
        return; // no selecting by dragging
    }
    QTreeView::mouseMoveEvent(event);
}

void FolderPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        bool dragged = m_dragging;
        onLeftButtonUp(event->position().toPoint());
        if (dragged) {
            return; // the release ended a drag; it is no click
        }
        if (std::unique_ptr<QMouseEvent> press = std::move(m_pendingPress)) {
            pressItem(press.get());
        }
    }
    QTreeView::mouseReleaseEvent(event);
}

void FolderPane::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void FolderPane::dragMoveEvent(QDragMoveEvent* event) {
    if (HasBookmarkFormat(*event->mimeData())) {
        Qt::DropAction action = dragAnswer(*event->mimeData(), event->position().toPoint());
        event->setDropAction(action);
        event->setAccepted(action != Qt::IgnoreAction);
        return;
    }
    acceptExternalDrop(*event);
}

void FolderPane::dragLeaveEvent(QDragLeaveEvent* event) {
    // A drag gone elsewhere leaves no folder marked as its target.
    m_model->setDropHighlight(nullptr);
    event->accept();
}

void FolderPane::dropEvent(QDropEvent* event) {
    if (HasBookmarkFormat(*event->mimeData())) {
        bool taken = dropRows(*event->mimeData(), event->modifiers(), event->position().toPoint());
        event->setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
        event->setAccepted(taken);
        return;
    }
    if (acceptExternalDrop(*event)) {
        onLinksDropped(droppedEntries(*event->mimeData()));
    }
}
