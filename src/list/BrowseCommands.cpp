// The list pane's commands: the context menu, new entries, delete, titles
// edited in place, colours, and opening addresses.

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "folders/FolderView.h"
#include "framework/Colors.h"
#include "framework/ListRowModel.h"
#include "framework/Prompts.h"
#include "framework/Shell.h"
#include "framework/ShownText.h"
#include "list/BrowseView.h"
#include "model/FolderNode.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

#include <algorithm>

// Carries out the list's commands, gestures and keys on the entries of the shown folder. New
// entries and deletions go to the folder m_pFolderNode first and then to the row model m_rows,
// which keeps both in step. The selection decides where a new entry goes and what is deleted or
// opened with Enter, while the colours act on the single row in m_nSelItem. The context menu
// offers the command ids bound here, and the event filter calls the same handlers directly.
void CBrowseView::RegisterCommands() {
    OnCommand(ID_NEW_BOOKMARK, [this] { OnNewBookmark(); });
    OnCommand(ID_NEW_SEPARATOR, [this] { OnNewSeparator(); });
    OnCommand(
        ID_DELETE, [this] { OnDelete(); },
        [this](CCmdUI& ui) { ui.Enable(m_selection->hasSelection()); });
    OnCommand(ID_TEXT_COLOR, [this] { OnTextColor(); });
    OnCommand(ID_BACK_COLOR, [this] { OnBackColor(); });
}

// The selection model promises no order, so the rows are sorted: 7, 2, 5 comes back as 2, 5, 7.
// InsertEntry and OnDelete rely on front() being the topmost row.
std::vector<int> CBrowseView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_selection->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CBrowseView::InsertEntry(CBookmarkItem* entry) {
    if (m_pFolderNode == nullptr) {
        // No folder shown yet: the root takes it.
        ShowFolder(g_pFolderView->GetTreeCtrl().GetItemData(g_pFolderView->m_hRootItem));
    }
    // Read only after ShowFolder, because replacing the rows resets the selection and the count.
    std::vector<int> selected = SelectedRows();
    int row = m_rows->Count();
    if (!selected.empty()) {
        row = selected.front();
        // m_pos is the place in the folder's own list, which can differ from the row once a column
        // click has sorted the rows. Going by the entry puts the new one before the same neighbour
        // in both: with rows 3 and 5 selected it becomes row 3 and the old row 3 moves to 4.
        m_pFolderNode->InsertBefore(GetItemData(row)->m_pos, entry);
    } else {
        m_pFolderNode->AddTail(entry);
    }
    m_rows->InsertRow(row, entry);
    UpdateActiveTitle(true);
}

void CBrowseView::OnNewBookmark() {
    auto* entry = new CBookmarkItem(CurrentSysColors());
    entry->m_szTitle = strings::kNewBookmark;
    InsertEntry(entry);
}

void CBrowseView::OnNewSeparator() {
    auto* entry = new CBookmarkItem(CurrentSysColors());
    entry->m_szTitle = kSeparatorTitle;
    entry->m_strComment = kSeparatorComment;
    entry->m_bSeparator = true;
    InsertEntry(entry);
}

void CBrowseView::RemoveRow(int row) {
    // The folder gives up the entry while the row still leads to it; after RemoveRow the same
    // number would mean the next entry.
    m_pFolderNode->Retire(GetItemData(row));
    m_rows->RemoveRow(row);
}

void CBrowseView::OnDelete() {
    // Each removal shifts the rows below it, so the selection is read afresh: with 2 and 5
    // selected, removing 2 turns 5 into 4.
    for (std::vector<int> selected = SelectedRows(); !selected.empty(); selected = SelectedRows()) {
        RemoveRow(selected.front());
    }
    UpdateActiveTitle(true);
}

void CBrowseView::OnEndlabeledit(int row, const std::string& title) {
    CBookmarkItem* entry = GetItemData(row);
    // A title left as shown keeps its bytes exactly.
    if (ShownText(entry->m_szTitle) != QString::fromStdString(title)) {
        entry->m_szTitle = EncodeEntities(title);
    }
    m_rows->RowChanged(row);
    UpdateActiveTitle(true);
}

// The member pointer selects which colour is read and written, so both colour commands share this
// code. A cancelled prompt leaves the entry as it was.
void CBrowseView::SetColor(COLORREF CBookmarkItem::*field) {
    CBookmarkItem* entry = GetItemData(m_nSelItem);
    if (entry == nullptr) {
        return;
    }
    std::optional<QColor> chosen =
        Prompts::Current().AskColor(AfxGetPinboxApp()->MainFrame(), ToQColor(entry->*field));
    if (!chosen) {
        return;
    }
    UpdateActiveTitle(true);
    entry->*field = ToColorRef(*chosen);
    m_rows->RowChanged(m_nSelItem);
}

void CBrowseView::OnTextColor() {
    SetColor(&CBookmarkItem::m_crText);
}

void CBrowseView::OnBackColor() {
    SetColor(&CBookmarkItem::m_crBack);
}

void CBrowseView::OpenSelectedRows() {
    for (int row : SelectedRows()) {
        CBookmarkItem* entry = GetItemData(row);
        if (entry == nullptr) {
            break;
        }
        OpenWithShell(entry->m_strURL);
    }
}

// Gives -1 when no item lies at the probed point, so callers test the result before using it as a
// row.
int CBrowseView::HitTest(QAbstractItemView* view, int y) const {
    // In the details view a click anywhere on a row's line counts as that row.
    int x = view == m_details ? 5 : 0;
    QModelIndex index = view->indexAt(QPoint(x, y));
    return index.isValid() ? index.row() : -1;
}

void CBrowseView::OnRclick(QAbstractItemView* view, const QPoint& position) {
    int row = HitTest(view, position.y());
    // A click on empty space, row -1, still gets the menu, since new entries need no row.
    if (row >= 0 && GetItemData(row) == nullptr) {
        return;
    }
    CMainFrame* frame = AfxGetPinboxApp()->MainFrame();
    QMenu* menu = frame->MakePopupMenu(
        this, {{ID_INSERT_BROWSER_BOOKMARK, "ﾌﾞﾗｳｻﾞで表示中のﾌﾞｯｸﾏｰｸを挿入(&A)"},
               {0, nullptr},
               {ID_NEW_BOOKMARK, "新しいﾌﾞｯｸﾏｰｸ(&B)"},
               {ID_NEW_SEPARATOR, "新しい区切り線(&S)"},
               {0, nullptr},
               {ID_DELETE, "削除(&D)"},
               {0, nullptr},
               {ID_TEXT_COLOR, "文字色設定(C)..."},
               {ID_BACK_COLOR, "文字背景色設定(&R)..."}});
    menu->setTitle(QStringLiteral("ﾌﾞｯｸﾏｰｸ"));
    frame->SetActiveView(this);
    frame->TrackPopupMenu(menu, view->viewport()->mapToGlobal(position));
    menu->deleteLater();
}

void CBrowseView::OnDblclk(QAbstractItemView* view, const QPoint& position) {
    int row = HitTest(view, position.y());
    // Opens just the row under the pointer, whatever else is selected; empty space opens nothing.
    if (CBookmarkItem* entry = row >= 0 ? GetItemData(row) : nullptr) {
        OpenWithShell(entry->m_strURL);
    }
}

bool CBrowseView::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = ActiveItemView();
    // Keys typed into a title being edited go to its editor, not here.
    if (watched == view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenSelectedRows();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            OnDelete();
            return true;
        }
    }
    // Mouse events arrive at the viewport, while keys arrive at the view itself, hence the two
    // different tests. Returning true keeps the view's own handling from running as well.
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnDblclk(view, mouse->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
