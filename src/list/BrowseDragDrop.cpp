// The list pane's drag and drop: dragging rows out, reordering them by a drop
// on the list, and files and links dropped from other programs.

#include "app/DocCommands.h"
#include "app/PinboxDoc.h"
#include "framework/Colors.h"
#include "framework/DropData.h"
#include "framework/WaitCursor.h"
#include "list/BookmarkDrag.h"
#include "list/BrowseView.h"
#include "model/DragPayload.h"
#include "model/Entities.h"
#include "model/FolderNode.h"
#include "model/TagAttributes.h"
#include "qtmodel/ListRowModel.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include <memory>
#include <vector>

void CBrowseView::OnBegindrag(QAbstractItemView* view, int row) {
    CancelRename();
    m_bDragSincePress = true;
    m_nDragItem = row;
    m_nDropItem = 0;
    QPixmap image = view->viewport()->grab(view->visualRect(m_rows->index(row, 0)));
    StartOleDrag(view, MakeDragPayload(SelectedRows()), image);
}

void CBrowseView::StartOleDrag(QAbstractItemView* view, const std::string& payload,
                               const QPixmap& image) {
    RegisterDragFormat();
    auto* drag = new QDrag(view);
    drag->setMimeData(MakeBookmarkDragData(payload).release());
    // Its top-left corner follows the pointer; Qt takes it away at the end.
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(0, 0));
    // The result is not used: the pane that took the drop made every change.
    RunDrag(*drag, Qt::MoveAction);
    drag->deleteLater();
}

Qt::DropAction CBrowseView::OnDragOver(const QMimeData& mime, QAbstractItemView* view,
                                       const QPoint& point) {
    if (!OwnBookmarkPayload(mime)) {
        return Qt::IgnoreAction;
    }
    QModelIndex index = view->indexAt(point);
    if (index.isValid()) {
        m_nDropItem = index.row();
    }
    // The one effect the drag offers, so that the drop is delivered.
    return Qt::MoveAction;
}

bool CBrowseView::OnDrop(const QMimeData& mime, QAbstractItemView* view, const QPoint& point) {
    if (OnDragOver(mime, view, point) == Qt::IgnoreAction) {
        return false;
    }
    // Only the row the drag began on moves, whatever else was selected.
    MoveDraggedItem();
    return true;
}

void CBrowseView::MoveDraggedItem() {
    CBookmarkItem* moving = GetItemData(m_nDragItem);
    CBookmarkItem* before = GetItemData(m_nDropItem);
    if (moving == nullptr || before == nullptr || m_pFolderNode == nullptr) {
        return;
    }
    m_doc.Execute(new MoveEntryCommand(m_doc, m_pFolderNode, moving, before));
}

void CBrowseView::OnDropFiles(const std::vector<DroppedEntry>& entries) {
    CWaitCursor wait;
    std::vector<std::unique_ptr<CBookmarkItem>> taken;
    for (const DroppedEntry& dropped : entries) {
        if (IsTaken(dropped)) {
            auto entry = std::make_unique<CBookmarkItem>(CurrentSysColors());
            entry->m_strURL = EncodeEntities(dropped.address);
            entry->m_szTitle = EncodeEntities(dropped.title);
            StampAddDate(*entry, SecondsNow());
            taken.push_back(std::move(entry));
        }
    }
    // A drop of only paths too short to take still marks the document.
    if (!entries.empty()) {
        InsertEntries(std::move(taken), strings::kCmdDropFiles);
    }
}

void CBrowseView::OnItemDragMove(QAbstractItemView* view, QDragMoveEvent& event) {
    if (HasBookmarkFormat(*event.mimeData())) {
        Qt::DropAction action = OnDragOver(*event.mimeData(), view, event.position().toPoint());
        event.setDropAction(action);
        event.setAccepted(action != Qt::IgnoreAction);
        return;
    }
    AcceptExternalDrop(event);
}

void CBrowseView::OnItemDrop(QAbstractItemView* view, QDropEvent& event) {
    if (HasBookmarkFormat(*event.mimeData())) {
        bool taken = OnDrop(*event.mimeData(), view, event.position().toPoint());
        event.setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
        event.setAccepted(taken);
        return;
    }
    if (AcceptExternalDrop(event)) {
        OnDropFiles(DroppedEntries(*event.mimeData()));
    }
}
