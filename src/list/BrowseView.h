#pragma once

#include "framework/View.h"

#include <QWidget>

#include <string>

class CBookmarkItem;
class CFolderNode;
class ListRowModel;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;

// The middle pane: the entries of one folder, one row each in the entry's
// own colours. Its view type follows list-view style bits: icons, small
// icons and list are modes of a list view, details a one-column tree view.
class CBrowseView : public QWidget, public CView {
public:
    explicit CBrowseView(QWidget* parent = nullptr);
    ~CBrowseView() override;

    void OnInitialUpdate() override;
    // Empties the list and, given a folder, shows its entries.
    void ShowFolder(CFolderNode* node);
    void BuildColumns(const char* definition);
    void SaveColumnWidths();

    unsigned GetStyle() const { return m_dwStyle; }
    void ModifyStyle(unsigned remove, unsigned add);

    int GetItemCount() const;
    CBookmarkItem* GetItemData(int row) const;
    ListRowModel& Rows() { return *m_rows; }
    QAbstractItemView* ActiveItemView() const;
    QTreeView* DetailsView() const { return m_details; }
    QListView* ListView() const { return m_list; }
    int ColumnWidth() const;

    // Byte order of the titles, reversed while sorting descending.
    static int CompareTitles(const CBookmarkItem* a, const CBookmarkItem* b, int parameter);
    void OnColumnclick(int column);

    int m_nColumns = 0;
    CFolderNode* m_pFolderNode = nullptr;
    int m_nDragItem = 0;
    int m_nDropItem = 0;
    int m_nSelItem = 0;
    bool m_bUseImage = false;
    bool m_bSortDescending = false;

private:
    void OnItemchanged();

    unsigned m_dwStyle = 0;
    ListRowModel* m_rows;
    QItemSelectionModel* m_selection;
    QStackedLayout* m_stack;
    QListView* m_list;
    QTreeView* m_details;
    QString m_caption;
    int m_focusedSelectedRow = -1; // the row last seen selected with the focus
};
