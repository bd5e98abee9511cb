/*
 * Presents the document's folder tree to Qt's views as a one-column item model. Each index carries
 * its Folder as the internal pointer, so indexes and folders convert both ways without a lookup
 * table. Renames go out as document commands, while the tree, which this model observes, reports
 * its changes through begin and end calls that are passed on as Qt's model signals. The selected
 * and the drop-highlighted folder are kept as plain pointers, so they are cleared when their
 * folder leaves the tree or the model is reset.
 */
#include "qtmodel/FolderTreeModel.h"

#include "model/FolderContents.h"

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "framework/ShownText.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

FolderTreeModel::FolderTreeModel(BookmarkDocument& doc, QObject* parent)
    : QAbstractItemModel(parent), m_doc(doc), m_tree(doc.tree()) {
    m_tree.setObserver(this);
}

// Stops the tree from calling a destroyed model; the tree must therefore still exist here.
FolderTreeModel::~FolderTreeModel() {
    m_tree.setObserver(nullptr);
}

// The top level has no row of its own and maps to the invalid index, which is Qt's root. The row
// is asked of the tree each time, so it is right only while the tree is not in the middle of a
// change.
QModelIndex FolderTreeModel::indexOf(Folder* item) const {
    if (item == kTopLevel) {
        return {};
    }
    return createIndex(m_tree.rowOf(item), 0, item);
}

Folder* FolderTreeModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Folder*>(index.internalPointer()) : kTopLevel;
}

// The new folder is stored before the signals go out, because views may ask data() for the icon in
// response. Both the old and the new folder are redrawn, as the icon depends on the selection.
void FolderTreeModel::setSelectedItem(Folder* item) {
    Folder* old = std::exchange(m_selected, item);
    for (Folder* changed : {old, item}) {
        if (changed != nullptr) {
            QModelIndex index = indexOf(changed);
            emit dataChanged(index, index, {Qt::DecorationRole});
        }
    }
}

void FolderTreeModel::setDropHighlight(Folder* item) {
    Folder* old = std::exchange(m_dropHighlight, item);
    // Setting the same folder again, as repeated drag moves may do, causes no redraw.
    if (old == item) {
        return;
    }
    for (Folder* changed : {old, item}) {
        if (changed != nullptr) {
            QModelIndex index = indexOf(changed);
            emit dataChanged(index, index, {Qt::BackgroundRole, Qt::ForegroundRole});
        }
    }
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    Folder* child = m_tree.child(itemOf(parent), row);
    return child != nullptr && column == 0 ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    return child.isValid() ? indexOf(m_tree.parentOf(itemOf(child))) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return m_tree.childCount(itemOf(parent));
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    Folder* item = itemOf(index);
    if (item == kTopLevel) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return shownTitle(m_tree.nameOf(item));
    case Qt::DecorationRole: {
        // A folder that carries an icon of its own shows it.
        if (const FolderContents* node = m_tree.contentsOf(item);
            node != nullptr && node->m_record != nullptr && !m_images[0].isNull()) {
            if (QPixmap own = m_icons.iconOf(node->m_record->attributes()); !own.isNull()) {
                return own;
            }
        }
        if (FolderTree::kindOf(item) == FolderKind::Root) {
            return m_images[0];
        }
        // The root has been dealt with above, so image 2 is for the selected folder and 1 for the
        // others.
        return m_images[item == m_selected ? 2 : 1];
    }
    case Qt::AccessibleDescriptionRole:
        return m_describe ? QVariant(m_describe(item)) : QVariant();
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
    Folder* item = itemOf(index);
    if (role != Qt::EditRole || item == kTopLevel) {
        return false;
    }
    // A name left as shown is no change and keeps its bytes exactly: no
    // command, the document stays unmodified.
    if (value.toString() == data(index, Qt::EditRole).toString()) {
        return true;
    }
    // The text is encoded before it is stored. No dataChanged is emitted here; nameChanged does
    // that when the tree reports the new name.
    m_doc.execute(
        new RenameFolderCommand(m_doc, item, encodeEntities(value.toString().toStdString())));
    return true;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

void FolderTreeModel::beginInsert(Folder* parent, int row) {
    beginInsertRows(indexOf(parent), row, row);
}

void FolderTreeModel::endInsert() {
    endInsertRows();
}

// Has to run while the folder is still in the tree, since the child lookup, the parent walk and
// the row numbers all depend on it.
void FolderTreeModel::beginRemove(Folder* parent, int row) {
    // Forget the items marked when they go with the removed subtree.
    Folder* removed = m_tree.child(parent, row);
    for (Folder** marked : {&m_selected, &m_dropHighlight}) {
        // Walks up from the marked folder, so a mark deeper in the branch is found too: if A holds
        // B and B is selected, removing A clears the selection.
        for (Folder* item = *marked; item != kTopLevel; item = m_tree.parentOf(item)) {
            if (item == removed) {
                *marked = nullptr;
                break;
            }
        }
    }
    beginRemoveRows(indexOf(parent), row, row);
}

void FolderTreeModel::endRemove() {
    endRemoveRows();
}

// Both pointers are dropped because their folders may not survive the reset.
void FolderTreeModel::beginReset() {
    beginResetModel();
    m_selected = nullptr;
    m_dropHighlight = nullptr;
}

void FolderTreeModel::endReset() {
    endResetModel();
}

void FolderTreeModel::nameChanged(Folder* item) {
    QModelIndex changed = indexOf(item);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void FolderTreeModel::beginReorder(Folder* parent) {
    emit layoutAboutToBeChanged({QPersistentModelIndex(indexOf(parent))},
                                QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because views may create persistent indexes in response to it, and
    // those have to be remapped too.
    m_reordered = persistentIndexList();
}

// Gives each saved index the row its folder has now: one that went from row 0 to row 2 is
// recreated with 2 and the same pointer. The folders must therefore outlive the reordering. The
// indexes are replaced before layoutChanged, when views read them again.
void FolderTreeModel::endReorder() {
    // Each index names its item, which keeps its place below its own parent.
    QModelIndexList after;
    for (const QModelIndex& index : std::as_const(m_reordered)) {
        auto* item = static_cast<Folder*>(index.internalPointer());
        after.push_back(createIndex(m_tree.rowOf(item), index.column(), item));
    }
    changePersistentIndexList(m_reordered, after);
    m_reordered.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return m_header;
    }
    return {};
}
