// The list pane's drag and drop, as far as only a view can do it: the drag's
// image, the row a drag began on and the row under a drop of rows, and the
// place a drop of links goes. What is dragged and what a drop of links
// makes is the models' (EntryRowModel::mimeData, dropMimeData).

#include "document/BookmarkDocument.h"
#include "framework/BookmarkDrag.h"
#include "framework/DropData.h"
#include "list/BookmarkListPane.h"
#include "qtmodel/EntryRowModel.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include <vector>

void BookmarkListPane::beginDrag(QAbstractItemView* view, int row) {
    cancelRename();
    m_dragSincePress = true;
    m_dragItem = row;
    m_dropItem = 0;
    QPixmap image = view->viewport()->grab(view->visualRect(m_rows->index(row, 0)));
    QModelIndexList rows;
    for (int selected : selectedRows()) {
        rows.push_back(m_rows->index(selected, 0));
    }
    startRowDrag(view, m_rows->mimeData(rows), image);
}

void BookmarkListPane::startRowDrag(QAbstractItemView* view, QMimeData* mime,
                                    const QPixmap& image) {
    auto* drag = new QDrag(view);
    drag->setMimeData(mime);
    // Its top-left corner follows the pointer; Qt takes it away at the end.
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(0, 0));
    // The result is not used: the pane that took the drop made every change.
    runDrag(*drag, Qt::MoveAction);
    drag->deleteLater();
}

Qt::DropAction BookmarkListPane::dragAnswer(const QMimeData& mime, QAbstractItemView* view,
                                            const QPoint& point) {
    if (!ownBookmarkPayload(mime)) {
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
    // A hit of a search moves only among those of its own folder.
    m_rows->moveRow({}, m_dragItem, {}, m_dropItem);
}

int BookmarkListPane::linkDropRow() {
    if (!m_searching && shownFolder() == nullptr) {
        // No folder shown yet: the root takes them.
        showFolder(m_doc.rootNode());
        return -1;
    }
    std::vector<int> selected = selectedRows();
    return selected.empty() ? -1 : selected.front();
}

void BookmarkListPane::onLinksDropped(const std::vector<DroppedEntry>& entries) {
    if (!entries.empty()) {
        const int row = linkDropRow();
        m_rows->insertDropped(entries, row);
    }
}

void BookmarkListPane::onItemDragMove(QAbstractItemView* view, QDragMoveEvent& event) {
    if (hasBookmarkFormat(*event.mimeData())) {
        Qt::DropAction action = dragAnswer(*event.mimeData(), view, event.position().toPoint());
        event.setDropAction(action);
        event.setAccepted(action != Qt::IgnoreAction);
        return;
    }
    acceptExternalDrop(event);
}

void BookmarkListPane::onItemDrop(QAbstractItemView* view, QDropEvent& event) {
    if (hasBookmarkFormat(*event.mimeData())) {
        bool taken = dropRows(*event.mimeData(), view, event.position().toPoint());
        event.setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
        event.setAccepted(taken);
        return;
    }
    if (acceptExternalDrop(event)) {
        const int row = linkDropRow();
        m_rows->dropMimeData(event.mimeData(), event.dropAction(), row, 0, {});
    }
}
