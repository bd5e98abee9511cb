#pragma once

#include "document/PaneContext.h"
#include "document/Resource.h"
#include "framework/FrameWindow.h"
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
class EntryRowModel;
class ListRowModel;
class SearchHitsModel;
class QAbstractItemView;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QPixmap;
class QItemSelectionModel;
class QKeyEvent;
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

    void initialUpdate() override;
    QWidget* focusTarget() override;
    // Empties the list and, given a folder, shows its entries; a search
    // going on ends.
    void showFolder(FolderContents* node);
    // Shows `view` in place of the search field and the rows, which have
    // ended; null shows them again. A folder shown puts the view away.
    void showInstead(QWidget* view);
    QWidget* shownInstead() const;
    // The folder whose entries the rows are (null while searching).
    FolderContents* shownFolder() const;
    // A folder was revealed: shown, unless it is already, and those of the
    // entries given selected.
    void onFolderRevealed(FolderContents* node, const std::vector<Entry*>& entries);
    // Selects and focuses the row of the folder's entry at `index`, when the
    // list shows that folder, without scrolling to it.
    void selectFoundRow(FolderContents* node, int index);

    // The search. The field, and the query it holds: while it holds words
    // the rows are their hits, and the folder pane shows no selection.
    QLineEdit* searchField() const { return m_searchField; }
    bool isSearching() const { return m_searching; }
    const QuickSearch& search() const { return m_search; }
    QuickSearch& search() { return m_search; }
    void onSearchTextChanged(const QString& text);
    // The folder that was selected when the search began, selected again
    // when it ends (null: the root).
    void setSearchReturn(Folder* folder) { m_searchReturn = folder; }
    // The field is emptied and the folder selected before the search comes
    // back.
    void endSearch();
    // Ends the search showing the folder of the focused hit, that row
    // selected.
    void onShowFolder();
    // The folder of the entry on the row: the shown folder, or the hit's.
    FolderContents* folderOfRow(int row) const;
    // The folder's names from the root down, joined by "/".
    QString folderPath(const FolderContents* node) const;

    // The details view's address column.
    bool urlColumnShown() const { return m_urlColumn; }
    void showUrlColumn(bool show);
    // The rows in the theme's colours instead of their own (View menu).
    void showThemeColours(bool on);
    void buildColumns(const char* definition);
    void saveColumnWidths();

    ListViewType viewType() const { return m_viewType; }
    void setViewType(ListViewType type);

    int itemCount() const;
    Entry* itemData(int row) const;
    // The model the views show: the folder's rows, or the hits while
    // searching.
    EntryRowModel& rowModel() { return *m_rows; }
    ListRowModel& folderRows() { return *m_folderRows; }
    SearchHitsModel& hitRows() { return *m_hitRows; }
    QAbstractItemView* activeItemView() const;
    QTableView* detailsView() const;
    QListView* listView() const { return m_list; }
    int columnWidth() const;
    // True once the user gave the details column a width of their own;
    // until then it fills the pane.
    bool columnWidthSet() const { return m_columnWidthSet; }

    // Links the entries into the shown folder before the first selected row,
    // or at the end, as one change named `name`; the folder then owns them.
    void insertEntry(std::unique_ptr<Entry> entry, const char* name);
    void insertEntries(std::vector<std::unique_ptr<Entry>> entries, const char* name);
    // Selects the rows of those entries that it shows, the first one current.
    void selectEntries(const std::vector<Entry*>& entries);
    void onNewBookmark();
    void onNewSeparator();
    // Deletes every selected row, once confirmed; undo brings them back.
    void onDelete();
    void onTextColor();
    void onBackColor();
    // The clipboard: the selected rows copied, or copied and then removed as
    // one change; a paste goes before the first selected row, or at the end
    // (a folder: last under the shown one). The address copy puts only the
    // selected rows' addresses there.
    void onEditCopy();
    void onEditCut();
    void onEditPaste();
    void onCopyAddress();
    std::vector<Entry*> selectedEntries() const;
    // Whether `test` holds for one of the selected rows' entries, asked row
    // by row until it does.
    bool anySelectedEntry(const std::function<bool(const Entry&)>& test) const;
    // Opens every selected row's address, in row order.
    void openSelectedRows();
    // The row on the line at `y` of the view, or -1.
    int folderAt(QAbstractItemView* view, int y) const;
    void showContextMenu(QAbstractItemView* view, const QPoint& position, bool byKey = false);
    // A click on the row at `index`, which was selected already: its title
    // is edited once the double-click interval has passed, unless a press, a
    // key, a drag or a change of the rows comes first. False when the list
    // does not edit titles or a drag began since the last press.
    bool onSelectedClick(QAbstractItemView* view, const QModelIndex& index);
    void cancelRename();
    // F2: the title of the focused selected row (or the first selected) is
    // edited at once.
    void renameSelectedRow();
    // Where the keyboard opens the context menu: on the focused selected
    // row, or the first selected, or at the top.
    QPoint selectionPoint(QAbstractItemView* view) const;
    QModelIndex focusedOrFirstSelected() const;
    void onDoubleClick(QAbstractItemView* view, const QPoint& position);
    // Moves the run of selected rows one place up (-1) or down (1) in their
    // folder, as one change; a beep when they are no run, while searching,
    // or at the folder's edge.
    void moveSelectedRows(int step);
    // Selects the current row, or the first, when none is selected.
    void selectCurrentRow();

    // Drag and drop. A drag of the selected rows, begun by a press on `row`.
    void beginDrag(QAbstractItemView* view, int row);
    // Offers the rows' data (the model's), for moving only, with `image` at
    // the pointer; returns when the drag has ended.
    void startRowDrag(QAbstractItemView* view, QMimeData* mime, const QPixmap& image);
    // The answer to a drag at `point` of the view's viewport: a move for rows
    // this process drags, noting the row under the point; nothing otherwise.
    Qt::DropAction dragAnswer(const QMimeData& mime, QAbstractItemView* view, const QPoint& point);
    // A drop of this process's rows moves the row the drag began on to just
    // before the row under the point; false for any other data.
    bool dropRows(const QMimeData& mime, QAbstractItemView* view, const QPoint& point);
    void moveDraggedItem();
    // Files and links from other programs, through the model, before the
    // first selected row or at the end.
    void onLinksDropped(const std::vector<DroppedEntry>& entries);
    // What the item views hand over of the drags passing over them.
    void onItemDragMove(QAbstractItemView* view, QDragMoveEvent& event);
    void onItemDrop(QAbstractItemView* view, QDropEvent& event);

    void onHeaderClicked(int column);
    bool sortDescending() const { return m_sortDescending; }
    void setSortDescending(bool on) { m_sortDescending = on; }

    // The row a drag began on, the row under the last drop, and the focused
    // selected row.
    int draggedRow() const { return m_dragItem; }
    void setDraggedRow(int row) { m_dragItem = row; }
    int dropRow() const { return m_dropItem; }
    void setDropRow(int row) { m_dropItem = row; }
    int focusedRow() const { return m_selItem; }
    // The option "UseImage" of the settings file.
    bool useImage() const { return m_useImage; }
    void setUseImage(bool on) { m_useImage = on; }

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
    // The keys of the list and the search field that are no view's own:
    // true when `key` was taken.
    bool handleKey(QObject* watched, const QKeyEvent& key);
    void registerKeyCommands();
    // Tells a reader in the search field how many hits there are (nothing
    // once the search ends).
    void announceSearchHits();
    void onCurrentRowChanged();
    // Asks for the focused row's text colour (or background) and sets it.
    void setColor(bool text, const char* name);
    void registerCommands();
    // The items of the context menu on the rows.
    std::vector<FrameWindow::MenuItem> menuItems() const;
    void followDocument();
    std::vector<int> selectedRows() const;
    // The second column the rows have now: none, the address, or a hit's
    // folder in its place.
    void updateColumns();
    // The row a drop of links goes before (-1: the end), showing the root
    // when no folder is shown.
    int linkDropRow();
    // Shows `rows` in both views, under the one selection, which it empties.
    void showRows(EntryRowModel* rows);
    // Each of the two models.
    void forEachRowModel(const std::function<void(EntryRowModel&)>& apply);
    // Leaves the search without selecting a folder.
    void leaveSearch();
    // Runs each change on the entries of one folder at a time, as one change
    // for undo.
    void forEachFolder(const std::vector<int>& rows, const QString& name,
                       const std::function<void(FolderContents*, std::vector<Entry*>)>& run);
    // Takes the entries of the rows out of their folders, as one change.
    void removeEntryRows(const std::vector<int>& rows, const QString& name);
    // The width a row's title needs in `view`, uncut.
    int naturalWidth(QAbstractItemView* view, const QModelIndex& index) const;
    // The widest title among the rows, found from the longest ones.
    int widestTitle() const;
    // The details column fills the pane unless the user set its width; the
    // other views give every item the widest title's width, up to the pane's.
    void fitColumn();
    void fitItemSize();
    // A title cut in its item shows whole in a tooltip.
    void showCutTitle(QAbstractItemView* view, const QPoint& point, const QPoint& globalPoint);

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
    int m_folderWidth = 0; // a hit's folder column, once the user sized it
    bool m_initialized = false;
    ListViewType m_viewType = ListViewType::Details;
    ListRowModel* m_folderRows;
    SearchHitsModel* m_hitRows;
    EntryRowModel* m_rows; // the one shown
    QItemSelectionModel* m_selection;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_rowsPage = nullptr;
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
