#pragma once

#include "model/Entry.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class BookmarkDocument;
class FolderContents;
class QItemSelectionModel;

// A row of the list: the entry it borrows and, for rows of more than one
// folder (the hits of a search), the folder the entry lies in.
struct ListRow {
    Entry* entry;
    FolderContents* folder = nullptr;
};

// The rows of the bookmark list: each borrows one entry and shows its title
// in the entry's own text and background colours. A second column, when
// there is one, shows the address, or the folder of a search's hit. A title
// edited in place becomes the document's edit command.
class ListRowModel : public QAbstractListModel {
public:
    explicit ListRowModel(BookmarkDocument& doc, QObject* parent = nullptr);

    // Follows the document's changes of the entries the rows show: entries
    // linked into the shown folder (or next to a shown hit), entries that
    // leave, move, change or are put in a new order; hits of a folder that
    // goes go with it. `selection`, the views' selection (if any), stays on
    // its rows.
    void followDocument(QItemSelectionModel* selection);

    // A folder's entries as the rows.
    void setRows(std::vector<Entry*> rows);
    // Rows that each name their folder.
    void setHitRows(std::vector<ListRow> rows);
    // The items as rows from `row` on, told to the views as one insertion.
    void insertEntryRows(int row, const std::vector<Entry*>& items,
                         FolderContents* folder = nullptr);
    void removeEntryRow(int row);
    // `count` rows from `row` on, told to the views as one removal.
    void removeEntryRows(int row, int count);

    // Rows to go in before the row now at `row` (count(): at the end).
    struct Run {
        int row;
        std::vector<Entry*> items;
        FolderContents* folder = nullptr;
    };
    // Inserts each run before the row now at its `row`, runs at the same row
    // in the order given. A few runs are told to the views as an insertion
    // each; many as one change of the layout, which views redo in one pass
    // instead of one per run; the selection and the current row stay on
    // their rows either way.
    void insertRuns(std::vector<Run> runs);
    // Removes the runs of rows given as first row and count, ascending and
    // apart, told as InsertRuns tells its runs. A selected or current row
    // that goes is no longer selected or current.
    void removeRuns(const std::vector<std::pair<int, int>>& runs);
    // Moves row `from` to just before the row now at `to`; the selection and
    // the current row go with it.
    void moveEntryRow(int from, int to);
    // Puts the rows in the order `less` gives, keeping equal rows in place.
    void sortRows(const std::function<bool(const Entry*, const Entry*)>& less);
    // Redraws a row after its entry changed.
    void rowChanged(int row);

    int count() const { return static_cast<int>(m_rows.size()); }
    Entry* shownEntry(int row) const;
    // The folder given with the row, or null.
    FolderContents* contentsOf(int row) const;
    // The folder whose entries the rows are, null for a search's hits; a row
    // without a folder of its own lies in it.
    void setShownFolder(FolderContents* folder) { m_shownFolder = folder; }
    FolderContents* shownFolder() const { return m_shownFolder; }
    FolderContents* folderOf(int row) const;
    int RowOf(const Entry* item) const; // -1 when not shown

    void setIcon(const QPixmap& icon) { m_icon = icon; }
    void setHeader(const QString& header) { m_header = header; }
    void setAccessibleHeader(const QString& header) { m_accessibleHeader = header; }
    // One column, or two with `second` as the second's header.
    void setColumns(int count, const QString& second = {});
    // A last column after those, showing `text` of each row's entry; an
    // empty function takes it away.
    void setExtraColumn(const QString& header, std::function<QString(const Entry&)> text);
    bool hasExtraColumn() const { return static_cast<bool>(m_extraText); }
    // The path shown for a row's folder, in its tooltip and, when
    // `inSecondColumn`, in place of the address.
    void setFolderPath(std::function<QString(const FolderContents*)> path, bool inSecondColumn);
    // What assistive technology hears of a row besides its title, asked for
    // only when it reads the row.
    std::function<QString(const Entry&)> m_describe;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void resetRows(std::vector<ListRow> rows, bool hits);
    // Shows entries just linked into the folder, the shown one or one of a
    // search's. Each run of them goes before the row of the entry after it,
    // or the end; among a search's hits, after the row of the entry before
    // it when the one after is not shown, and nowhere when neither is.
    void insertRowsOf(FolderContents* node, const std::vector<Entry*>& entries);
    // Takes the rows of those entries that it shows out.
    void removeRowsOf(const std::vector<Entry*>& entries);
    // The row an entry of the shown folder takes: that of the entry after it
    // in the folder, or the end.
    int rowFor(const Entry* entry) const;
    // Moves each persistent index from its row to newRowOf[row]; -1 drops it.
    void movePersistentIndexes(const std::vector<int>& newRowOf);

    BookmarkDocument& m_doc;
    std::vector<ListRow> m_rows;
    FolderContents* m_shownFolder = nullptr;
    bool m_hits = false; // the rows are a search's hits
    QItemSelectionModel* m_selection = nullptr;
    QPixmap m_icon;
    QString m_header;
    QString m_secondHeader;
    QString m_accessibleHeader; // what the first column holds, for assistive technology
    int m_columns = 1;          // besides the extra one
    QString m_extraHeader;
    std::function<QString(const Entry&)> m_extraText;
    std::function<QString(const FolderContents*)> m_folderPath;
    bool m_pathInSecondColumn = false;
};
