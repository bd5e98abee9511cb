#pragma once

#include "list/BrowseView.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

// One of the list pane's item views, whose drags and drops the pane handles:
// the view still selects, renames and opens its context menu as before, but
// a drag it starts and whatever is dragged over it go to the pane.
template <class Base> class DragItemView : public Base {
public:
    using Base::edit;

    // Applies and closes the title editor of the current row, if open.
    void CommitEditor() {
        if (QWidget* editor = this->indexWidget(this->currentIndex())) {
            this->commitData(editor);
            this->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    explicit DragItemView(CBrowseView& pane) : m_pane(pane) {
        this->setDragEnabled(true);
        this->setAcceptDrops(true);
        this->viewport()->setAcceptDrops(true);
        this->setDropIndicatorShown(false);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Qt forgets the pressed row before it starts the drag.
        QModelIndex pressed = this->indexAt(event->position().toPoint());
        m_pressedRow = pressed.isValid() ? pressed.row() : -1;
        Base::mousePressEvent(event);
    }
    // A click on a selected row is handed to the pane, which renames it
    // only if neither a double click nor a drag follows.
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
              QEvent* event) override {
        if (trigger == QAbstractItemView::SelectedClicked) {
            return m_pane.OnSelectedClick(this, index);
        }
        return Base::edit(index, trigger, event);
    }
    void startDrag(Qt::DropActions) override {
        if (m_pressedRow >= 0) {
            m_pane.OnBegindrag(this, m_pressedRow);
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override { m_pane.OnItemDragMove(this, *event); }
    void dragMoveEvent(QDragMoveEvent* event) override { m_pane.OnItemDragMove(this, *event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { event->accept(); }
    void dropEvent(QDropEvent* event) override { m_pane.OnItemDrop(this, *event); }

private:
    CBrowseView& m_pane;
    int m_pressedRow = -1;
};
