#pragma once

#include "duplicates/AddressNormaliser.h"
#include "duplicates/DuplicateGroups.h"

#include <QAbstractTableModel>

#include <vector>

class BookmarkDocument;

// The groups of duplicates of the whole document as rows: a row for each
// group, largest first and then by address, followed by a row for each of
// its bookmarks: title, folder path, address and date added. The rows are
// flat, so that a view shows them all without opening anything. While active it
// finds the groups again after every change of the document, once the
// change is done (the groups borrow the document's entries).
class DuplicatesModel : public QAbstractTableModel {
public:
    enum Column { TitleColumn, FolderColumn, AddressColumn, AddedColumn, ColumnCount };

    explicit DuplicatesModel(BookmarkDocument& doc, QObject* parent = nullptr);

    // Active, it finds the groups now and after each change; inactive, it
    // holds none.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setOptions(const AddressOptions& options);
    const AddressOptions& options() const { return m_normaliser.options(); }
    // Finds the groups again.
    void refresh();

    const std::vector<DuplicateGroup>& groups() const { return m_groups; }
    std::size_t memberCount() const;
    // The group a row is of, or -1; the bookmark of a bookmark's row, or -1
    // for a group's row.
    int groupOf(const QModelIndex& index) const;
    int memberOf(const QModelIndex& index) const;
    QModelIndex groupIndex(int group) const;
    QModelIndex memberIndex(int group, int member, int column = 0) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void followDocument();
    void setGroups(std::vector<DuplicateGroup> groups);

    BookmarkDocument& m_doc;
    AddressNormaliser m_normaliser;
    std::vector<DuplicateGroup> m_groups;
    std::vector<int> m_firstRows; // each group's row
    int m_rowCount = 0;
    bool m_active = false;
    // A change of the document is under way: the groups may name entries
    // that are gone, so nothing is read of them until they are found again.
    bool m_stale = false;
};
