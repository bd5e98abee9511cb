#pragma once

#include "framework/FrameWindow.h"
#include "framework/ItemAnnouncements.h"
#include "list/BookmarkListPane.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

// One of the list pane's item views, whose drags and drops the pane handles:
// the view still selects, renames and opens its context menu as before, but
// a drag it starts and whatever is dragged over it go to the pane.
template <class Base> class DragItemView : public Base {
public:
    using Base::edit;

    // Applies and closes the title editor of the current row, if open.
    void commitEditor() {
        if (QWidget* editor = this->indexWidget(this->currentIndex())) {
            this->commitData(editor);
            this->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    explicit DragItemView(BookmarkListPane& pane) : m_pane(pane) {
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
            return m_pane.onSelectedClick(this, index);
        }
        return Base::edit(index, trigger, event);
    }
    void startDrag(Qt::DropActions) override {
        if (m_pressedRow >= 0) {
            m_pane.beginDrag(this, m_pressedRow);
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override { m_pane.onItemDragMove(this, *event); }
    void dragMoveEvent(QDragMoveEvent* event) override { m_pane.onItemDragMove(this, *event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { event->accept(); }
    void dropEvent(QDropEvent* event) override { m_pane.onItemDrop(this, *event); }
    // Qt tells assistive technology of every new current row, also in the
    // view hidden in the pane's stack and in one without the focus: only the
    // view that has the focus is heard.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QAbstractItemView::currentChanged(current, previous);
        if (current.isValid() && this->isVisible() && this->hasFocus()) {
            notifyFocus(this);
        }
    }
    // Qt tells of the view itself once it has the focus, after any row it
    // told of on the way: the row again after that, so that a reader rests on
    // the row. A menu closing tells of the focus on its own.
    void focusInEvent(QFocusEvent* event) override {
        Base::focusInEvent(event);
        if (event->reason() != Qt::PopupFocusReason && accessibleListening()) {
            QTimer::singleShot(0, this, [this] {
                if (this->hasFocus() && this->currentIndex().isValid()) {
                    notifyFocus(this);
                }
            });
        }
    }
    // A row whose title, colours or comment changed is told anew: a reader
    // keeps the name it heard last.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        Base::dataChanged(topLeft, bottomRight, roles);
        announceItemsChanged(*this, topLeft, bottomRight, roles);
    }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        if (this->isVisible()) {
            Base::selectionChanged(selected, deselected);
        } else {
            QAbstractItemView::selectionChanged(selected, deselected);
        }
    }

private:
    BookmarkListPane& m_pane;
    int m_pressedRow = -1;
};

// The details view: a table, so that assistive technology meets a table of
// rows and named columns, that looks and moves as a plain list of rows does:
// no grid or row numbers, one row height, Tab leaves it, Home and End go to
// the first and last row, and Left and Right scroll.
class DetailsTable : public DragItemView<QTableView> {
public:
    explicit DetailsTable(BookmarkListPane& pane) : DragItemView<QTableView>(pane) {
        setShowGrid(false);
        setWordWrap(false);
        setTabKeyNavigation(false);
        setCornerButtonEnabled(false);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumSectionSize(1);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setSectionsMovable(true);
        horizontalHeader()->setFirstSectionMovable(false);
    }

    // Every row takes the height the first row needs, measured once the
    // list has rows, and again after a change of font or style.
    void fitRowHeight() {
        if (m_heightFitted || model() == nullptr || model()->rowCount() == 0) {
            return;
        }
        m_heightFitted = true;
        if (int height = sizeHintForRow(0);
            height > 0 && height != verticalHeader()->defaultSectionSize()) {
            verticalHeader()->setDefaultSectionSize(height);
        }
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            m_heightFitted = false;
            fitRowHeight();
        }
        DragItemView<QTableView>::changeEvent(event);
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        QModelIndex current = currentIndex();
        int last = model() != nullptr ? model()->rowCount() - 1 : -1;
        switch (action) {
        case MoveHome:
        case MoveEnd:
            if (last < 0) {
                return {};
            }
            return model()->index(action == MoveHome ? 0 : last,
                                  current.isValid() ? current.column() : 0);
        case MoveLeft:
        case MoveRight: {
            QScrollBar* bar = horizontalScrollBar();
            bar->setValue(bar->value() + (action == MoveLeft ? -1 : 1) * bar->singleStep());
            return current;
        }
        default:
            return DragItemView<QTableView>::moveCursor(action, modifiers);
        }
    }

private:
    bool m_heightFitted = false;
};
