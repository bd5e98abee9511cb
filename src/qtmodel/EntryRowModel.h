#pragma once

#include "model/Entry.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BookmarkDocument;
class FolderContents;
class QMimeData;
struct DroppedEntry;
class QItemSelectionModel;

// A row of the list: the entry it borrows and, for rows of more than one
// folder (the hits of a search), the folder the entry lies in.
struct ListRow {
    Entry* entry;
    FolderContents* folder = nullptr;
};

// What a column of the list shows.
enum class ListColumn { Title, Folder, Address };

// The icon an entry carries as an ICON data address, decoded on first use
// and kept in a cache of bounded size.
class EntryIcons;

// What the list's two models share: rows that each borrow one entry and show
// its title in the entry's own text and background colours (or the theme's).
// Further columns, when there are any, show a hit's folder and the address.
// A title edited in place becomes the document's edit command. Which entries
// are the rows, and how they follow the document, is each model's own.
class EntryRowModel : public QAbstractListModel {
public:
    ~EntryRowModel() override;

    // A separator row answers true to this role.
    static constexpr int SeparatorRole = Qt::UserRole + 1;

    // Follows the document's changes of the entries the rows show: here,
    // entries that change or leave; each model adds what else it follows.
    // `selection`, the views' selection (if any), stays on its rows.
    virtual void followDocument(QItemSelectionModel* selection);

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
    // The folder whose entries the rows are; null for rows of many folders.
    virtual FolderContents* shownFolder() const { return nullptr; }
    // The folder the entry on the row lies in.
    virtual FolderContents* folderOf(int row) const = 0;
    int rowOf(const Entry* item) const; // -1 when not shown

    // The generic icon; a null one shows no icons at all, not even the
    // entries' own.
    void setIcon(const QPixmap& icon) { m_icon = icon; }
    void setHeader(const QString& header) { m_header = header; }
    void setAccessibleHeader(const QString& header) { m_accessibleHeader = header; }
    // The columns, the title always first.
    void setColumns(const std::vector<ListColumn>& columns);
    ListColumn columnKind(int column) const;
    // The path shown for a row's folder, in its tooltip and folder column.
    void setFolderPath(std::function<QString(const FolderContents*)> path);
    // Rows in the theme's colours rather than their entries' own.
    void setThemeColours(bool on);
    bool themeColours() const { return m_themeColours; }
    const EntryIcons& icons() const { return *m_icons; }
    // A last column after those, showing `text` of each row's entry; an
    // empty function takes it away.
    void setExtraColumn(const QString& header, std::function<QString(const Entry&)> text);
    bool hasExtraColumn() const { return static_cast<bool>(m_extraText); }
    // What assistive technology hears of a row besides its title, asked for
    // only when it reads the row.
    std::function<QString(const Entry&)> m_describe;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // One row moved to just before another of its folder (a hit: of the
    // same folder) is the document's move command; the rows follow when
    // the document tells of it. False for anything else.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Drag and drop. Rows dragged carry their numbers for this process's
    // panes and their links for other programs, and only move.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // Files and links from other programs are copied or linked in; rows of
    // this process move, which the view that knows the row under the
    // pointer does.
    Qt::DropActions supportedDropActions() const override {
        return Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;
    }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Files and links become entries before the row given (as `parent` or
    // `row`), in that row's folder, or at the end of the shown folder, or of
    // the root among hits: one insertion for undo, named as a drop, made
    // even when none of them is taken. False for any other data.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // The same for the files and links read off a drop already.
    void insertDropped(const std::vector<DroppedEntry>& dropped, int row);

protected:
    explicit EntryRowModel(BookmarkDocument& doc, QObject* parent);

    void resetRows(std::vector<ListRow> rows);
    // True when entries of the folder may be rows.
    virtual bool showsEntriesOf(const FolderContents* node) const = 0;
    // Where entries just linked into a folder whose entries may be rows go.
    // Each run of them goes before the row of the entry after it; when that
    // is not shown, rows of one folder go at the end, hits of many after
    // the row of the entry before them, or nowhere when neither is shown.
    void insertRowsOf(FolderContents* node, const std::vector<Entry*>& entries);
    // Takes the rows of those entries that it shows out.
    void removeRowsOf(const std::vector<Entry*>& entries);
    BookmarkDocument& document() const { return m_doc; }
    QItemSelectionModel* m_selection = nullptr;

private:
    // The brush of an entry's own colour, or none where the theme's shows.
    QVariant ownColour(PackedColor colour, bool back) const;
    // Moves each persistent index from its row to newRowOf[row]; -1 drops it.
    void movePersistentIndexes(const std::vector<int>& newRowOf);

    BookmarkDocument& m_doc;
    std::vector<ListRow> m_rows;
    QPixmap m_icon;
    std::unique_ptr<EntryIcons> m_icons;
    QString m_header;
    QString m_accessibleHeader; // what the first column holds, for assistive technology
    std::vector<ListColumn> m_columns{ListColumn::Title};
    QString m_extraHeader;
    std::function<QString(const Entry&)> m_extraText;
    std::function<QString(const FolderContents*)> m_folderPath;
    bool m_themeColours = false;
};
