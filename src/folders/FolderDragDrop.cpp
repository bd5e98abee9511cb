// The folder pane's drag and drop as far as only a view can do it: moving a
// folder inside the tree with its picture at the pointer, the folder marked
// under a drag, and where a drop goes. What a drop of rows or of links
// makes is the model's (FolderTreeModel::dropMimeData).

#include "folders/DragImage.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "framework/DropData.h"
#include "framework/Prompts.h"
#include "model/FolderContents.h"
#include "qtmodel/EntryRowModel.h"
#include "qtmodel/FolderTreeModel.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

void FolderPane::setDraggedRows(std::function<const EntryRowModel*()> rows) {
    m_model->setDraggedRows(std::move(rows));
}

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
    if (target == nullptr || !moveBranch(item, target)) {
        Prompts::current().beep();
    }
}

void FolderPane::endDrag() {
    m_dragImage.reset();
    m_dragging = false;
    m_dragItem = nullptr;
    m_dropTarget = nullptr;
    m_model->setDropHighlight(nullptr);
}

bool FolderPane::isInBranch(Folder* item, Folder* branch) const {
    for (; item != nullptr; item = m_tree.parentOf(item)) {
        if (item == branch) {
            return true;
        }
    }
    return false;
}

bool FolderPane::moveBranch(Folder* item, Folder* newParent) {
    const QModelIndex target = m_model->indexOf(newParent);
    return m_model->moveRow(m_model->indexOf(m_tree.parentOf(item)), m_tree.rowOf(item), target,
                            m_model->rowCount(target));
}

Qt::DropAction FolderPane::dragAnswer(const QMimeData& mime, const QPoint& point) {
    if (!ownBookmarkPayload(mime)) {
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
    if (!ownBookmarkPayload(mime)) {
        return false;
    }
    dragAnswer(mime, point);
    bool copy = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    m_model->setDropHighlight(nullptr);
    Folder* target = std::exchange(m_dropTarget, nullptr);
    if (target != nullptr && !m_model->dropMimeData(&mime, copy ? Qt::CopyAction : Qt::MoveAction,
                                                    -1, -1, m_model->indexOf(target))) {
        Prompts::current().beep();
    }
    return true;
}

void FolderPane::onLinksDropped(const std::vector<DroppedEntry>& entries) {
    Folder* selected = selectedFolder();
    if (selected == nullptr) {
        return;
    }
    m_model->insertDropped(entries, selected);
    // Once, after all of them.
    emit currentFolderChanged(m_tree.contentsOf(selected));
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
    if (hasBookmarkFormat(*event->mimeData())) {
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
    if (hasBookmarkFormat(*event->mimeData())) {
        bool taken = dropRows(*event->mimeData(), event->modifiers(), event->position().toPoint());
        event->setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
        event->setAccepted(taken);
        return;
    }
    if (acceptExternalDrop(*event)) {
        // Into the selected folder, whichever is under the pointer.
        if (Folder* selected = selectedFolder()) {
            m_model->dropMimeData(event->mimeData(), event->dropAction(), -1, -1,
                                  m_model->indexOf(selected));
            emit currentFolderChanged(m_tree.contentsOf(selected));
        }
    }
}
