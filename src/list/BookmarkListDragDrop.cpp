// The list pane's drag and drop: dragging rows out, reordering them by a drop
// on the list, and files and links dropped from other programs.

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "framework/BookmarkDrag.h"
#include "framework/DropData.h"
#include "framework/WaitCursor.h"
#include "list/BookmarkListPane.h"
#include "model/DragPayload.h"
#include "model/FolderContents.h"
#include "qtmodel/ListRowModel.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include <memory>
#include <vector>

void BookmarkListPane::beginDrag(QAbstractItemView* view, int row) {
    cancelRename();
    m_dragSincePress = true;
    m_dragItem = row;
    m_dropItem = 0;
    QPixmap image = view->viewport()->grab(view->visualRect(m_rows->index(row, 0)));
    startRowDrag(view, makeDragPayload(selectedRows()), image);
}

void BookmarkListPane::startRowDrag(QAbstractItemView* view, const std::string& payload,
                                    const QPixmap& image) {
    auto* drag = new QDrag(view);
    std::unique_ptr<QMimeData> mime = MakeBookmarkDragData(payload);
    // What a browser or an editor takes when the rows are dropped there.
    std::vector<Entry*> entries;
    for (long row : parseDragPayload(payload)) {
        if (Entry* entry = itemData(static_cast<int>(row))) {
            entries.push_back(entry);
        }
    }
    offerLinks(*mime, offeredLinks(entries), {});
    drag->setMimeData(mime.release());
    // Its top-left corner follows the pointer; Qt takes it away at the end.
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(0, 0));
    // The result is not used: the pane that took the drop made every change.
    RunDrag(*drag, Qt::MoveAction);
    drag->deleteLater();
}

Qt::DropAction BookmarkListPane::dragAnswer(const QMimeData& mime, QAbstractItemView* view,
                                            const QPoint& point) {
    if (!OwnBookmarkPayload(mime)) {
        return Qt::IgnoreAction;
    }
    QModelIndex index = view->indexAt(point);
    if (index.isValid()) {
        m_dropItem = index.row();
    }
    // The one effect the drag offers, so that the drop is delivered.
    return Qt::MoveAction;
}

bool BookmarkListPane::dropRows(const QMimeData& mime, QAbstractItemView* view,
                                const QPoint& point) {
    if (dragAnswer(mime, view, point) == Qt::IgnoreAction) {
        return false;
    }
    // Only the row the drag began on moves, whatever else was selected.
    moveDraggedItem();
    return true;
}

void BookmarkListPane::moveDraggedItem() {
    Entry* moving = itemData(m_dragItem);
    Entry* before = itemData(m_dropItem);
    FolderContents* folder = folderOfRow(m_dragItem);
    // A hit of a search moves only among those of its own folder.
    if (moving == nullptr || before == nullptr || folder == nullptr ||
        folderOfRow(m_dropItem) != folder) {
        return;
    }
    m_doc.execute(new MoveEntryCommand(m_doc, folder, moving, before));
}

void BookmarkListPane::onLinksDropped(const std::vector<DroppedEntry>& entries) {
    WaitCursor wait;
    std::vector<std::unique_ptr<Entry>> taken;
    for (const DroppedEntry& dropped : entries) {
        if (isTaken(dropped)) {
            taken.push_back(BookmarkDocument::newEntryFromLink(dropped.address, dropped.title));
        }
    }
    // A drop of only paths too short to take still marks the document.
    if (!entries.empty()) {
        insertEntries(std::move(taken), strings::kCmdDropFiles);
    }
}

void BookmarkListPane::onItemDragMove(QAbstractItemView* view, QDragMoveEvent& event) {
    if (HasBookmarkFormat(*event.mimeData())) {
        Qt::DropAction action = dragAnswer(*event.mimeData(), view, event.position().toPoint());
        event.setDropAction(action);
        event.setAccepted(action != Qt::IgnoreAction);
        return;
    }
    acceptExternalDrop(event);
}

void BookmarkListPane::onItemDrop(QAbstractItemView* view, QDropEvent& event) {
    if (HasBookmarkFormat(*event.mimeData())) {
        bool taken = dropRows(*event.mimeData(), view, event.position().toPoint());
        event.setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
        event.setAccepted(taken);
        return;
    }
    if (acceptExternalDrop(event)) {
        onLinksDropped(droppedEntries(*event.mimeData()));
    }
}
