#include "qtmodel/ListRowModel.h"

#include "framework/Colors.h"
#include "qtmodel/ShownText.h"

#include <QBrush>

#include <algorithm>

ListRowModel::ListRowModel(QObject* parent) : QAbstractListModel(parent) {}

void ListRowModel::SetRows(std::vector<CBookmarkItem*> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ListRowModel::InsertRow(int row, CBookmarkItem* item) {
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, item);
    endInsertRows();
}

void ListRowModel::InsertRows(int row, const std::vector<CBookmarkItem*>& items) {
    if (items.empty()) {
        return;
    }
    beginInsertRows({}, row, row + static_cast<int>(items.size()) - 1);
    m_rows.insert(m_rows.begin() + row, items.begin(), items.end());
    endInsertRows();
}

void ListRowModel::RemoveRow(int row) {
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ListRowModel::RemoveRows(int row, int count) {
    if (count <= 0) {
        return;
    }
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
}

void ListRowModel::MoveRow(int from, int to) {
    if (Item(from) == nullptr || to < 0 || to > Count() || !beginMoveRows({}, from, from, {}, to)) {
        return; // nothing there, or already in place
    }
    CBookmarkItem* item = m_rows[static_cast<std::size_t>(from)];
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + (to > from ? to - 1 : to), item);
    endMoveRows();
}

void ListRowModel::SortRows(
    const std::function<bool(const CBookmarkItem*, const CBookmarkItem*)>& less) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<CBookmarkItem*> moved;
    for (const QModelIndex& index : before) {
        moved.push_back(Item(index.row()));
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), less);
    QModelIndexList after;
    for (CBookmarkItem* item : moved) {
        after.push_back(index(RowOf(item), 0));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListRowModel::RowChanged(int row) {
    QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

CBookmarkItem* ListRowModel::Item(int row) const {
    return row >= 0 && row < Count() ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int ListRowModel::RowOf(const CBookmarkItem* item) const {
    auto found = std::find(m_rows.begin(), m_rows.end(), item);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int ListRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant ListRowModel::data(const QModelIndex& index, int role) const {
    const CBookmarkItem* item = Item(index.row());
    if (item == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ShownText(item->m_szTitle);
    case Qt::ForegroundRole:
        return QBrush(ToQColor(item->m_crText));
    case Qt::BackgroundRole:
        return QBrush(ToQColor(item->m_crBack));
    case Qt::DecorationRole:
        return m_icon.isNull() ? QVariant() : QVariant(m_icon);
    default:
        return {};
    }
}

bool ListRowModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || Item(index.row()) == nullptr || !m_titleEdited) {
        return false;
    }
    m_titleEdited(index.row(), value.toString().toStdString());
    return true;
}

Qt::ItemFlags ListRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QVariant ListRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return m_header;
    }
    return {};
}
