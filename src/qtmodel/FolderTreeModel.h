#pragma once

#include "model/FolderTree.h"
#include "qtmodel/EntryIcons.h"

#include <QAbstractItemModel>
#include <QPixmap>

#include <array>
#include <functional>
#include <string>
#include <vector>

class BookmarkDocument;
class EntryRowModel;
class QMimeData;
struct DroppedEntry;

// Shows the document's folders to a Qt tree view; it follows every change of
// the tree and owns nothing of it. A name edited in place becomes the
// document's rename command.
class FolderTreeModel : public QAbstractItemModel, private FolderTreeObserver {
public:
    explicit FolderTreeModel(BookmarkDocument& doc, QObject* parent = nullptr);
    ~FolderTreeModel() override;

    QModelIndex indexOf(Folder* item) const;
    Folder* itemOf(const QModelIndex& index) const;

    // The pictures of the root, of a folder and of the current folder.
    void setImages(const std::array<QPixmap, 3>& images) { m_images = images; }
    // The item shown with its selected image.
    void setSelectedItem(Folder* item);
    // The item marked as the target of a drag (drawn in the highlight
    // colours), or null.
    void setDropHighlight(Folder* item);
    Folder* dropHighlight() const { return m_dropHighlight; }
    // What assistive technology hears of a folder besides its name, asked
    // for only when it reads the item.
    std::function<QString(Folder*)> m_describe;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The hidden header's one section, as assistive technology reads it.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void setHeader(const QString& header) { m_header = header; }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Drops on a folder (as `parent`). Rows of the list that this process
    // drags name the rows of the list's shown model by number: `rows`.
    void setDraggedRows(std::function<const EntryRowModel*()> rows) {
        m_draggedRows = std::move(rows);
    }
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override {
        return Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
    }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Dragged rows are moved (MoveAction) or copied (CopyAction) to the end
    // of the folder as one change; hits of a search leave each of their
    // folders. False, and no change, when they would land where they are.
    // Files and links become entries at the end of the folder, as one
    // insertion, and none when none of them is taken.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // A folder moved last under another (`destinationChild` the end of
    // `destinationParent`) is the document's move of the folder with all
    // below it. False, and no change, for more than one folder, a place
    // other than the end, a folder at the top, or a move into the folder's
    // own branch or under its own parent.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    // The same for files and links read off a drop already; false when none
    // was taken.
    bool insertDropped(const std::vector<DroppedEntry>& dropped, Folder* folder);

private:
    void beginInsert(Folder* parent, int row) override;
    void endInsert() override;
    void beginRemove(Folder* parent, int row) override;
    void endRemove() override;
    void beginReset() override;
    void endReset() override;
    void nameChanged(Folder* item) override;
    void beginReorder(Folder* parent) override;
    void endReorder() override;

    BookmarkDocument& m_doc;
    FolderTree& m_tree;
    QString m_header;
    QModelIndexList m_reordered; // the persistent indices while children are reordered
    std::array<QPixmap, 3> m_images;
    EntryIcons m_icons{1024 * 1024}; // the folders' own icons
    Folder* m_selected = nullptr;
    Folder* m_dropHighlight = nullptr;
    std::function<const EntryRowModel*()> m_draggedRows;
};
