// The list pane's drag and drop: dragging rows out, reordering them by a drop
// on the list, and files and links dropped from other programs.

#include "app/PinboxApp.h"
#include "framework/Colors.h"
#include "framework/DragPayload.h"
#include "framework/DropData.h"
#include "framework/ListRowModel.h"
#include "framework/WaitCursor.h"
#include "list/BookmarkDrag.h"
#include "list/BrowseView.h"
#include "model/Entities.h"
#include "model/FolderNode.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

void CBrowseView::OnBegindrag(QAbstractItemView* view, int row) {
    m_nDragItem = row;
    m_nDropItem = 0;
    QPixmap image = view->viewport()->grab(view->visualRect(m_rows->index(row, 0)));
    StartOleDrag(view, MakeDragPayload(SelectedRows()), image);
}

void CBrowseView::StartOleDrag(QAbstractItemView* view, const std::string& payload,
                               const QPixmap& image) {
    if (g_cfDragFormat == 0) {
        g_cfDragFormat = kDragFormatNumber;
    }
    auto* drag = new QDrag(view);
    drag->setMimeData(MakeBookmarkDragData(payload).release());
    // Its top-left corner follows the pointer; Qt takes it away at the end.
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(0, 0));
    // The result is not used: the pane that took the drop made every change.
    RunDrag(*drag, Qt::MoveAction);
    drag->deleteLater();
}

Qt::DropAction CBrowseView::OnDragOver(const QMimeData& data, QAbstractItemView* view,
                                       const QPoint& point) {
    if (!OwnBookmarkPayload(data)) {
        return Qt::IgnoreAction;
    }
    QModelIndex index = view->indexAt(point);
    if (index.isValid()) {
        m_nDropItem = index.row();
    }
    // The one effect the drag offers, so that the drop is delivered.
    return Qt::MoveAction;
}

bool CBrowseView::OnDrop(const QMimeData& data, QAbstractItemView* view, const QPoint& point) {
    if (OnDragOver(data, view, point) == Qt::IgnoreAction) {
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
    POSITION old = moving->m_pos;
    m_pFolderNode->InsertBefore(before->m_pos, moving);
    m_pFolderNode->m_itemList.erase(old);
    m_rows->MoveRow(m_nDragItem, m_nDropItem);
    if (m_focusedSelected.isValid()) {
        m_nSelItem = m_focusedSelected.row();
    }
    UpdateActiveTitle(true);
}

void CBrowseView::OnDropFiles(const std::vector<DroppedEntry>& entries) {
    CWaitCursor wait;
    for (const DroppedEntry& dropped : entries) {
        if (IsTaken(dropped)) {
            auto* entry = new CBookmarkItem(CurrentSysColors());
            entry->m_strURL = EncodeEntities(dropped.address);
            entry->m_szTitle = EncodeEntities(dropped.title);
            InsertEntry(entry);
        }
        UpdateActiveTitle(true);
    }
}

CBookmarkItem* CBrowseView::TakeRow(int row) {
    CBookmarkItem* entry = GetItemData(row);
    if (entry == nullptr || m_pFolderNode == nullptr) {
        return nullptr;
    }
    m_pFolderNode->RemoveAt(entry);
    m_rows->RemoveRow(row);
    return entry;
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
