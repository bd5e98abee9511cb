// The folder pane's drag and drop: moving a folder inside the tree, taking
// rows dragged from the list, and files and links dropped from other programs.

#include "app/DocCommands.h"
#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "folders/DragImage.h"
#include "folders/FolderView.h"
#include "framework/Colors.h"
#include "framework/DropData.h"
#include "framework/Prompts.h"
#include "framework/WaitCursor.h"
#include "list/BookmarkDrag.h"
#include "list/BrowseView.h"
#include "model/DragPayload.h"
#include "model/Entities.h"
#include "model/FolderNode.h"
#include "model/TagAttributes.h"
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

CTreeItem* CFolderView::HitTest(const QPoint& point) const {
    QModelIndex index = indexAt(point);
    return index.isValid() ? m_model->ItemOf(index) : nullptr;
}

CTreeItem* CFolderView::GetDropHilightItem() const {
    return m_model->DropHighlight();
}

void CFolderView::OnBegindrag(const QPoint& point) {
    CancelRename();
    m_hDragItem = HitTest(point);
    if (m_hDragItem == nullptr) {
        return;
    }
    m_hDropTarget = nullptr;
    // The folder's picture and name as drawn, not the empty rest of its line.
    QModelIndex index = m_model->IndexOf(m_hDragItem);
    QRect rect = visualRect(index);
    rect.setWidth(std::min(rect.width(), sizeHintForIndex(index).width()));
    m_pDragImage = std::make_unique<DragImage>(this, viewport()->grab(rect));
    m_pDragImage->MoveTo(viewport()->mapToGlobal(point));
    m_bDragging = true;
}

void CFolderView::OnMouseMove(const QPoint& point) {
    if (!m_bDragging) {
        return;
    }
    m_pDragImage->MoveTo(viewport()->mapToGlobal(point));
    if (CTreeItem* item = HitTest(point)) {
        m_model->SetDropHighlight(item);
        m_hDropTarget = item;
    }
}

void CFolderView::OnLButtonUp(const QPoint&) {
    bool dragging = m_bDragging;
    CTreeItem* item = m_hDragItem;
    CTreeItem* target = m_hDropTarget;
    // Ended first, so that the move's own deletions find no drag to end.
    EndDrag();
    if (!dragging) {
        return;
    }
    // Not into itself or its own branch, and not where it already is.
    if (target == nullptr || IsInBranch(target, item) || m_tree.GetParentItem(item) == target) {
        Prompts::Current().Beep();
        return;
    }
    MoveBranch(item, target);
}

void CFolderView::EndDrag() {
    m_pDragImage.reset();
    m_bDragging = false;
    m_hDragItem = nullptr;
    m_hDropTarget = nullptr;
    m_model->SetDropHighlight(nullptr);
}

bool CFolderView::IsInBranch(CTreeItem* item, CTreeItem* branch) const {
    for (; item != nullptr; item = m_tree.GetParentItem(item)) {
        if (item == branch) {
            return true;
        }
    }
    return false;
}

bool CFolderView::MoveBranch(CTreeItem* item, CTreeItem* newParent) {
    m_doc.Execute(
        new RemoveFolderCommand(m_doc, strings::Tr(strings::kCmdMoveFolder), item, newParent));
    return true;
}

Qt::DropAction CFolderView::OnDragOver(const QMimeData& mime, const QPoint& point) {
    if (!OwnBookmarkPayload(mime)) {
        return Qt::IgnoreAction;
    }
    m_hDropTarget = HitTest(point);
    if (m_hDropTarget != nullptr) {
        m_model->SetDropHighlight(m_hDropTarget);
    }
    // The one effect the list's drag offers, so that the drop is delivered.
    return Qt::MoveAction;
}

bool CFolderView::OnDrop(const QMimeData& mime, Qt::KeyboardModifiers modifiers,
                         const QPoint& point) {
    std::optional<std::string> payload = OwnBookmarkPayload(mime);
    if (!payload) {
        return false;
    }
    OnDragOver(mime, point);
    bool copy = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    m_model->SetDropHighlight(nullptr);
    CTreeItem* target = std::exchange(m_hDropTarget, nullptr);
    CBrowseView* list = m_list;
    if (target == nullptr || list == nullptr) {
        return true;
    }
    CFolderNode* node = m_tree.GetItemData(target);
    CFolderNode* shown = list->m_pFolderNode;
    if (node == shown) {
        // The entries would land where they are.
        Prompts::Current().Beep();
        return true;
    }
    // The rows as they would be with every moved row taken out in turn: each
    // one taken moves the later ones up by one.
    std::vector<CBookmarkItem*> rows;
    std::vector<CFolderNode*> sources; // each row's folder: the hits of a search have many
    for (int row = 0; row < list->GetItemCount(); ++row) {
        rows.push_back(list->GetItemData(row));
        sources.push_back(list->FolderOfRow(row));
    }
    std::vector<CFolderNode*> folders;
    std::vector<std::vector<CBookmarkItem*>> moved;
    std::vector<std::unique_ptr<CBookmarkItem>> copies;
    long removed = 0;
    for (long number : ParseDragPayload(*payload)) {
        long row = number - removed;
        if (row < 0 || row >= static_cast<long>(rows.size())) {
            continue;
        }
        CBookmarkItem* entry = rows[static_cast<std::size_t>(row)];
        if (copy) {
            auto twin = std::make_unique<CBookmarkItem>(CurrentSysColors());
            twin->m_strURL = entry->m_strURL;
            twin->m_szTitle = entry->m_szTitle;
            twin->m_bSeparator = entry->m_bSeparator;
            twin->m_strComment = entry->m_strComment;
            twin->m_strAttributes = entry->m_strAttributes;
            copies.push_back(std::move(twin));
        } else {
            CFolderNode* source = sources[static_cast<std::size_t>(row)];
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
        m_doc.Execute(new InsertEntriesCommand(m_doc, strings::Tr(strings::kCmdCopyEntry), node,
                                               std::move(copies), nullptr));
    } else if (folders.empty()) {
        // A folder's own rows (which the check above beeps at) give one
        // change with nothing in it, as before.
        m_doc.Execute(
            new RemoveEntriesCommand(m_doc, strings::Tr(strings::kCmdMoveEntry), shown, {}, node));
    } else {
        // Hits of a search leave each of their folders, as one change.
        const QString name = strings::Tr(strings::kCmdMoveEntry);
        bool several = folders.size() > 1;
        if (several) {
            m_doc.UndoStack().beginMacro(name);
        }
        for (std::size_t i = 0; i < folders.size(); ++i) {
            m_doc.Execute(
                new RemoveEntriesCommand(m_doc, name, folders[i], std::move(moved[i]), node));
        }
        if (several) {
            m_doc.UndoStack().endMacro();
        }
    }
    return true;
}

void CFolderView::OnDropFiles(const std::vector<DroppedEntry>& entries) {
    CWaitCursor wait;
    CTreeItem* selected = GetSelectedItem();
    if (selected == nullptr) {
        return;
    }
    CFolderNode* node = m_tree.GetItemData(selected);
    std::vector<std::unique_ptr<CBookmarkItem>> taken;
    for (const DroppedEntry& dropped : entries) {
        if (!IsTaken(dropped)) {
            continue;
        }
        auto entry = std::make_unique<CBookmarkItem>(CurrentSysColors());
        entry->m_strURL = EncodeEntities(dropped.address);
        entry->m_szTitle = EncodeEntities(dropped.title);
        StampAddDate(*entry, SecondsNow());
        taken.push_back(std::move(entry));
    }
    if (!taken.empty()) {
        m_doc.Execute(new InsertEntriesCommand(m_doc, strings::Tr(strings::kCmdDropFiles), node,
                                               std::move(taken), nullptr));
    }
    // Once, after all of them.
    if (m_list != nullptr) {
        m_list->ShowFolder(node);
    }
}

void CFolderView::mouseMoveEvent(QMouseEvent* event) {
    QPoint point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton) && (m_bDragging || m_pendingPress)) {
        // The release went elsewhere: the drag, or the click, is over.
        EndDrag();
        m_pendingPress.reset();
    }
    if (m_bDragging) {
        OnMouseMove(point);
        return;
    }
    if (m_pendingPress) {
        QPoint start = m_pendingPress->position().toPoint();
        if ((point - start).manhattanLength() >= QApplication::startDragDistance()) {
            m_pendingPress.reset();
            OnBegindrag(start);
            OnMouseMove(point);
        }
        return; // no selecting by dragging
    }
    QTreeView::mouseMoveEvent(event);
}

void CFolderView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        bool dragged = m_bDragging;
        OnLButtonUp(event->position().toPoint());
        if (dragged) {
            return; // the release ended a drag; it is no click
        }
        if (std::unique_ptr<QMouseEvent> press = std::move(m_pendingPress)) {
            PressItem(press.get());
        }
    }
    QTreeView::mouseReleaseEvent(event);
}

void CFolderView::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void CFolderView::dragMoveEvent(QDragMoveEvent* event) {
    if (HasBookmarkFormat(*event->mimeData())) {
        Qt::DropAction action = OnDragOver(*event->mimeData(), event->position().toPoint());
        event->setDropAction(action);
        event->setAccepted(action != Qt::IgnoreAction);
        return;
    }
    AcceptExternalDrop(*event);
}

void CFolderView::dragLeaveEvent(QDragLeaveEvent* event) {
    // A drag gone elsewhere leaves no folder marked as its target.
    m_model->SetDropHighlight(nullptr);
    event->accept();
}

void CFolderView::dropEvent(QDropEvent* event) {
    if (HasBookmarkFormat(*event->mimeData())) {
        bool taken = OnDrop(*event->mimeData(), event->modifiers(), event->position().toPoint());
        event->setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
        event->setAccepted(taken);
        return;
    }
    if (AcceptExternalDrop(*event)) {
        OnDropFiles(DroppedEntries(*event->mimeData()));
    }
}
