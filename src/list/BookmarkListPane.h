#pragma once

#include "document/PaneContext.h"
#include "document/Resource.h"
#include "framework/Pane.h"
#include "list/QuickSearch.h"
#include "model/Entry.h"

#include <QPersistentModelIndex>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Entry;
class FolderContents;
class Folder;
class DetailsTable;
class ItemSizeDelegate;
class ListRowModel;
class QAbstractItemView;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QPixmap;
class QItemSelectionModel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QTableView;
class QTimer;
struct DroppedEntry;

// The middle pane: the entries of one folder, one row each in the entry's
// own colours, or, while the search field above them holds words, the
// bookmarks of the whole file that hold them all. Its view type: icons, small
// icons and list are modes of a list view, details a table of the titles
// and, when chosen, the addresses. It follows the document's changes of the
// rows it shows.
class BookmarkListPane : public QWidget, public Pane {
    Q_OBJECT

public:
    explicit BookmarkListPane(const PaneContext& context, QWidget* parent = nullptr);
    ~BookmarkListPane() override;

    // The model of the folder tree: a folder put back, pasted or moved
    // changes what a search finds, and no entry signal tells of it.
    void FollowFolders(const QAbstractItemModel& folders);
    void OnInitialUpdate() override;
    // Empties the list and, given a folder, shows its entries; a search
    // going on ends.
    void ShowFolder(FolderContents* node);
    // The folder whose entries the rows are (null while searching).
    FolderContents* Contents() const;
    // A folder was revealed: shown, unless it is already, and those of the
    // entries given selected.
    void OnFolderRevealed(FolderContents* node, const std::vector<Entry*>& entries);
    // Selects and focuses the row of the folder's entry at `index`, when the
    // list shows that folder, without scrolling to it.
    void SelectFoundRow(FolderContents* node, int index);

    // The search. The field, and the query it holds: while it holds words
    // the rows are their hits, and the folder pane shows no selection.
    QLineEdit* SearchField() const { return m_searchField; }
    bool IsSearching() const { return m_searching; }
    const QuickSearch& Search() const { return m_search; }
    void OnSearchTextChanged(const QString& text);
    // The folder that was selected when the search began, selected again
    // when it ends (null: the root).
    void SetSearchReturn(Folder* folder) { m_searchReturn = folder; }
    // The field is emptied and the folder selected before the search comes
    // back.
    void EndSearch();
    // Ends the search showing the folder of the focused hit, that row
    // selected.
    void OnShowFolder();
    // The folder of the entry on the row: the shown folder, or the hit's.
    FolderContents* FolderOfRow(int row) const;
    // The folder's names from the root down, joined by "/".
    QString FolderPath(const FolderContents* node) const;

    // The details view's address column.
    bool UrlColumnShown() const { return m_urlColumn; }
    void ShowUrlColumn(bool show);
    void BuildColumns(const char* definition);
    void SaveColumnWidths();

    ListViewType GetViewType() const { return m_viewType; }
    void SetViewType(ListViewType type);

    int GetItemCount() const;
    Entry* itemData(int row) const;
    ListRowModel& Rows() { return *m_rows; }
    QAbstractItemView* ActiveItemView() const;
    QTableView* DetailsView() const;
    QListView* ListView() const { return m_list; }
    int ColumnWidth() const;
    // True once the user gave the details column a width of their own;
    // until then it fills the pane.
    bool ColumnWidthSet() const { return m_columnWidthSet; }

    // Links the entries into the shown folder before the first selected row,
    // or at the end, as one change named `name`; the folder then owns them.
    void InsertEntry(std::unique_ptr<Entry> entry, const char* name);
    void InsertEntries(std::vector<std::unique_ptr<Entry>> entries, const char* name);
    // Selects the rows of those entries that it shows, the first one current.
    void SelectEntries(const std::vector<Entry*>& entries);
    void OnNewBookmark();
    void OnNewSeparator();
    // Deletes every selected row, once confirmed; undo brings them back.
    void OnDelete();
    void OnTextColor();
    void OnBackColor();
    // The clipboard: the selected rows copied, or copied and then removed as
    // one change; a paste goes before the first selected row, or at the end
    // (a folder: last under the shown one). The address copy puts only the
    // selected rows' addresses there.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnCopyAddress();
    std::vector<Entry*> SelectedEntries() const;
    // Opens every selected row's address, in row order.
    void OpenSelectedRows();
    // The row on the line at `y` of the view, or -1.
    int HitTest(QAbstractItemView* view, int y) const;
    void OnRclick(QAbstractItemView* view, const QPoint& position, bool byKey = false);
    // A click on the row at `index`, which was selected already: its title
    // is edited once the double-click interval has passed, unless a press, a
    // key, a drag or a change of the rows comes first. False when the list
    // does not edit titles or a drag began since the last press.
    bool OnSelectedClick(QAbstractItemView* view, const QModelIndex& index);
    void CancelRename();
    // F2: the title of the focused selected row (or the first selected) is
    // edited at once.
    void RenameSelectedRow();
    // Where the keyboard opens the context menu: on the focused selected
    // row, or the first selected, or at the top.
    QPoint SelectionPoint(QAbstractItemView* view) const;
    QModelIndex FocusedOrFirstSelected() const;
    void OnDblclk(QAbstractItemView* view, const QPoint& position);

    // Drag and drop. A drag of the selected rows, begun by a press on `row`.
    void OnBegindrag(QAbstractItemView* view, int row);
    // Offers the payload under the drag format, for moving only, with
    // `image` at the pointer; returns when the drag has ended.
    void StartOleDrag(QAbstractItemView* view, const std::string& payload, const QPixmap& image);
    // The answer to a drag at `point` of the view's viewport: a move for rows
    // this process drags, noting the row under the point; nothing otherwise.
    Qt::DropAction OnDragOver(const QMimeData& mime, QAbstractItemView* view, const QPoint& point);
    // A drop of this process's rows moves the row the drag began on to just
    // before the row under the point; false for any other data.
    bool OnDrop(const QMimeData& mime, QAbstractItemView* view, const QPoint& point);
    void MoveDraggedItem();
    // Files and links from other programs, each through InsertEntry.
    void OnDropFiles(const std::vector<DroppedEntry>& entries);
    // What the item views hand over of the drags passing over them.
    void OnItemDragMove(QAbstractItemView* view, QDragMoveEvent& event);
    void OnItemDrop(QAbstractItemView* view, QDropEvent& event);

    // Byte order of the titles, reversed when `descending` is nonzero.
    static int CompareTitles(const Entry* a, const Entry* b, int descending);
    // The same for the addresses.
    static int CompareUrls(const Entry* a, const Entry* b, int descending);
    void OnColumnclick(int column);
    bool SortDescending() const { return m_sortDescending; }
    void SetSortDescending(bool on) { m_sortDescending = on; }

    // The row a drag began on, the row under the last drop, and the focused
    // selected row.
    int DraggedRow() const { return m_dragItem; }
    void SetDraggedRow(int row) { m_dragItem = row; }
    int DropRow() const { return m_dropItem; }
    void SetDropRow(int row) { m_dropItem = row; }
    int FocusedRow() const { return m_selItem; }
    // The option "UseImage" of the settings file.
    bool UseImage() const { return m_useImage; }
    void SetUseImage(bool on) { m_useImage = on; }

signals:
    // The focused selected row's entry and its folder, to be shown in detail.
    void entryChosen(Entry* entry, FolderContents* folder);
    // A search began: the folder pane shows no selection while it goes on.
    void searchStarted();
    // A search ended: the folder is to be selected again.
    void folderRequested(Folder* folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnItemchanged();
    void SetColor(PackedColor Entry::*field, const char* name);
    void RegisterCommands();
    void FollowDocument();
    // Takes the rows of those entries that it shows out of the list.
    void RemoveRowsOf(const std::vector<Entry*>& entries);
    std::vector<int> SelectedRows() const;
    // The row an entry of the shown folder takes: that of the entry after it
    // in the folder, or the end.
    int RowFor(const Entry* entry) const;
    // Shows entries just linked into the folder, the shown one or one of a
    // search's. Each run of them goes before the row of the entry after it,
    // or the end; among a search's hits, after the row of the entry before
    // it when the one after is not shown, and nowhere when neither is.
    void InsertRowsOf(FolderContents* node, const std::vector<Entry*>& entries);
    // The second column the rows have now: none, the address, or a hit's
    // folder in its place.
    void UpdateColumns();
    // Leaves the search without selecting a folder.
    void LeaveSearch();
    // Runs each change on the entries of one folder at a time, as one change
    // for undo.
    void ForEachFolder(const std::vector<int>& rows, const QString& name,
                       const std::function<void(FolderContents*, std::vector<Entry*>)>& run);
    // Takes the entries of the rows out of their folders, as one change.
    void RemoveRows(const std::vector<int>& rows, const QString& name);
    // The width a row's title needs in `view`, uncut.
    int NaturalWidth(QAbstractItemView* view, const QModelIndex& index) const;
    // The widest title among the rows, found from the longest ones.
    int WidestTitle() const;
    // The details column fills the pane unless the user set its width; the
    // other views give every item the widest title's width, up to the pane's.
    void FitColumn();
    void FitItemSize();
    // A title cut in its item shows whole in a tooltip.
    void ShowCutTitle(QAbstractItemView* view, const QPoint& point, const QPoint& globalPoint);

    PaneContext m_context;
    BookmarkDocument& m_doc;
    int m_columns = 0;
    int m_dragItem = 0;
    int m_dropItem = 0;
    int m_selItem = 0;
    bool m_useImage = false;
    bool m_sortDescending = false;
    QLineEdit* m_searchField = nullptr;
    QuickSearch m_search;
    bool m_searching = false;
    Folder* m_searchReturn = nullptr; // the folder selected before the search
    bool m_urlColumn = false;
    int m_urlWidth = 0;
    bool m_initialized = false;
    ListViewType m_viewType = ListViewType::Details;
    ListRowModel* m_rows;
    QItemSelectionModel* m_selection;
    QStackedLayout* m_stack;
    QListView* m_list;
    DetailsTable* m_details;
    QString m_caption;
    QPersistentModelIndex m_focusedSelected; // the row last seen selected with the focus
    QTimer* m_renameTimer;
    QAbstractItemView* m_renameView = nullptr;
    QPersistentModelIndex m_renameIndex;
    bool m_dragSincePress = false;
    ItemSizeDelegate* m_itemSize;
    int m_widestTitle = 0;
    bool m_widestStale = true;
    bool m_columnWidthSet = false;
    bool m_fittingColumn = false;
};
