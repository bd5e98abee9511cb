/*
 * Presents a FolderTree to Qt's views as a one-column model without copying its items. Each index
 * carries the item's handle, and queries are answered from the tree at the time of asking. Changes
 * flow the other way: the tree, with this model as its observer, calls a Begin and an End method
 * around each structural change. The selected and the drop-highlighted item are kept here and
 * affect only how rows are painted.
 */
#include "framework/FolderTreeModel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

FolderTreeModel::FolderTreeModel(FolderTree& tree, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree) {
    m_tree.SetObserver(this);
}

FolderTreeModel::~FolderTreeModel() {
    // The tree is used here, so it must outlive the model.
    m_tree.SetObserver(nullptr);
}

QModelIndex FolderTreeModel::IndexOf(HTREEITEM item) const {
    // The tree's root has no row of its own: it stands for Qt's invalid index, and ItemOf maps it
    // back.
    if (item == TVI_ROOT) {
        return {};
    }
    return createIndex(m_tree.RowOf(item), 0, item);
}

HTREEITEM FolderTreeModel::ItemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<HTREEITEM>(index.internalPointer()) : TVI_ROOT;
}

void FolderTreeModel::SetSelectedItem(HTREEITEM item) {
    // The new item is stored before the signals, because data() compares against it to pick the
    // icon. Both rows are announced, as the old one returns to its normal image.
    HTREEITEM old = std::exchange(m_selected, item);
    for (HTREEITEM changed : {old, item}) {
        if (changed != nullptr) {
            QModelIndex index = IndexOf(changed);
            emit dataChanged(index, index, {Qt::DecorationRole});
        }
    }
}

void FolderTreeModel::SetDropHighlight(HTREEITEM item) {
    HTREEITEM old = std::exchange(m_dropHighlight, item);
    // Setting the same item again causes no repaint.
    if (old == item) {
        return;
    }
    for (HTREEITEM changed : {old, item}) {
        if (changed != nullptr) {
            QModelIndex index = IndexOf(changed);
            emit dataChanged(index, index, {Qt::BackgroundRole, Qt::ForegroundRole});
        }
    }
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    HTREEITEM child = m_tree.Child(ItemOf(parent), row);
    return child != nullptr && column == 0 ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    return child.isValid() ? IndexOf(m_tree.GetParentItem(ItemOf(child))) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return m_tree.ChildCount(ItemOf(parent));
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    HTREEITEM item = ItemOf(index);
    if (item == TVI_ROOT) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(m_tree.GetItemText(item));
    case Qt::DecorationRole: {
        int image =
            item == m_selected ? m_tree.GetItemSelectedImage(item) : m_tree.GetItemImage(item);
        // An image number outside the list, negative ones included, gives no icon. The lower bound
        // is tested before the cast to an unsigned index.
        if (image >= 0 && image < static_cast<int>(m_images.size())) {
            return m_images[static_cast<std::size_t>(image)];
        }
        return {};
    }
    case Qt::BackgroundRole:
        if (item == m_dropHighlight) {
            return QBrush(QGuiApplication::palette().color(QPalette::Highlight));
        }
        return {};
    case Qt::ForegroundRole:
        if (item == m_dropHighlight) {
            return QBrush(QGuiApplication::palette().color(QPalette::HighlightedText));
        }
        return {};
    default:
        return {};
    }
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    HTREEITEM item = ItemOf(index);
    if (role != Qt::EditRole || item == TVI_ROOT || !m_labelEdited) {
        return false;
    }
    // The new text is only handed to the callback; the tree is not changed here and no dataChanged
    // is sent. Views learn of a new text through TextChanged.
    m_labelEdited(item, value.toString().toStdString());
    return true;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // The invalid index stands for the root, so this lets the view accept drops outside the
        // items.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

void FolderTreeModel::BeginInsert(HTREEITEM parent, int row) {
    // Qt needs this call before the row exists in the tree, and EndInsert once it does.
    beginInsertRows(IndexOf(parent), row, row);
}

void FolderTreeModel::EndInsert() {
    endInsertRows();
}

void FolderTreeModel::BeginRemove(HTREEITEM parent, int row) {
    // Forget the items marked when they go with the removed subtree.
    HTREEITEM removed = m_tree.Child(parent, row);
    for (HTREEITEM* marked : {&m_selected, &m_dropHighlight}) {
        // Walks from the marked item up to the root. With C selected inside B inside A, removing A
        // meets C, B, then A, and clears the mark. This needs the tree still intact, so it comes
        // before the removal.
        for (HTREEITEM item = *marked; item != TVI_ROOT; item = m_tree.GetParentItem(item)) {
            if (item == removed) {
                *marked = nullptr;
                break;
            }
        }
    }
    beginRemoveRows(IndexOf(parent), row, row);
}

void FolderTreeModel::EndRemove() {
    endRemoveRows();
}

void FolderTreeModel::BeginReset() {
    beginResetModel();
    // No dataChanged is needed for the cleared marks, since a reset makes views read everything
    // again.
    m_selected = nullptr;
    m_dropHighlight = nullptr;
}

void FolderTreeModel::EndReset() {
    endResetModel();
}

void FolderTreeModel::TextChanged(HTREEITEM item) {
    QModelIndex changed = IndexOf(item);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}
