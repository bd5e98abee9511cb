/*
 * Finds the accessible cell behind a model index and sends events about it. The two announcers for
 * items first check that the view is visible and somebody listens, then go through accessibleItem,
 * which turns the index into a row and column of the view's accessible table. Results of an action
 * take another way, the focused widget's description.
 */
#include "framework/ItemAnnouncements.h"

#include "framework/FrameWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QTreeView>

#include <algorithm>

namespace {

// More changed items than a reader can hear are not told one by one.
constexpr int kMostTold = 64;

// The item's row among the rows a tree shows, or -1 when it is hidden.
int shownRow(const QTreeView& tree, const QModelIndex& index) {
    // Walks down from the first row, so the cost grows with the row's depth. The walk meets only
    // rows whose parents are open: with two children showing under the first folder, the next
    // folder is row 3, though its index says row 1.
    int row = 0;
    for (QModelIndex at = tree.model()->index(0, 0, tree.rootIndex()); at.isValid();
         at = tree.indexBelow(at), ++row) {
        if (at == index.siblingAtColumn(0)) {
            return row;
        }
    }
    return -1;
}

} // namespace

QAccessibleInterface* accessibleItem(QAbstractItemView& view, const QModelIndex& index) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* table = iface != nullptr ? iface->tableInterface() : nullptr;
    if (table == nullptr || !index.isValid()) {
        return nullptr;
    }
    // An index counts rows within its parent, which suits flat views; a tree's table counts the
    // rows shown.
    int row = index.row();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        row = shownRow(*tree, index);
    }
    return row >= 0 ? table->cellAt(row, index.column()) : nullptr;
}

void announceItemsChanged(QAbstractItemView& view, const QModelIndex& topLeft,
                          const QModelIndex& bottomRight, const QList<int>& roles) {
    // No roles at all means that anything may have changed.
    const bool told = roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                      roles.contains(Qt::AccessibleDescriptionRole);
    if (!told || !view.isVisible() || !accessibleListening() || !topLeft.isValid() ||
        !bottomRight.isValid()) {
        return;
    }
    // The bound counts rows, not cells: a change of rows 10 to 200 is told for rows 10 to 73, in
    // each changed column.
    const int lastRow = std::min(bottomRight.row(), topLeft.row() + kMostTold - 1);
    for (int row = topLeft.row(); row <= lastRow; ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            QAccessibleInterface* item = accessibleItem(view, topLeft.sibling(row, column));
            // Rows inside a collapsed folder have no cell.
            if (item == nullptr) {
                continue;
            }
            for (QAccessible::Event type :
                 {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
                QAccessibleEvent event(item, type);
                notifyAccessible(event);
            }
        }
    }
}

void announceExpansion(QAbstractItemView& view, const QModelIndex& index) {
    if (!view.isVisible() || !accessibleListening()) {
        return;
    }
    if (QAccessibleInterface* item = accessibleItem(view, index)) {
        // These bits mark which states have changed, not their present values, so both are set for
        // opening and closing alike.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(item, changed);
        notifyAccessible(event);
    }
}

void announceThrough(QWidget& widget, const QString& text) {
    if (widget.accessibleDescription() == text) {
        return;
    }
    // Qt tells of the new description itself.
    widget.setAccessibleDescription(text);
}
