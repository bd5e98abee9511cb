// The list pane's commands: the context menu, new entries, delete, titles
// edited in place, colours, and opening addresses.

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/Resource.h"
#include "framework/Colors.h"
#include "framework/FrameWindow.h"
#include "framework/Keys.h"
#include "framework/Prompts.h"
#include "framework/Shell.h"
#include "framework/ShownText.h"
#include "list/BookmarkListPane.h"
#include "list/DragItemView.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "qtmodel/ListRowModel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

void BookmarkListPane::RegisterCommands() {
    OnCommand(ID_NEW_BOOKMARK, [this] { OnNewBookmark(); });
    OnCommand(ID_NEW_SEPARATOR, [this] { OnNewSeparator(); });
    OnCommand(
        ID_DELETE, [this] { OnDelete(); },
        [this](CommandState& ui) { ui.Enable(m_selection->hasSelection()); });
    auto selected = [this](CommandState& ui) { ui.Enable(m_selection->hasSelection()); };
    OnCommand(
        ID_EDIT_CUT, [this] { OnEditCut(); }, selected);
    OnCommand(
        ID_EDIT_COPY, [this] { OnEditCopy(); }, selected);
    OnCommand(
        ID_COPY_ADDRESS, [this] { OnCopyAddress(); }, selected);
    OnCommand(
        ID_EDIT_PASTE, [this] { OnEditPaste(); },
        [](CommandState& ui) { ui.Enable(ClipboardHasBookmarks()); });
    OnCommand(ID_TEXT_COLOR, [this] { OnTextColor(); });
    OnCommand(ID_BACK_COLOR, [this] { OnBackColor(); });
    OnCommand(
        ID_SHOW_FOLDER, [this] { OnShowFolder(); },
        [this](CommandState& ui) { ui.Enable(m_searching && m_selection->hasSelection()); });
}

std::vector<int> BookmarkListPane::SelectedRows() const {
    std::vector<int> rows;
    // Any selected cell counts for its row, with one column or two.
    for (const QModelIndex& index : m_selection->selectedIndexes()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<Entry*> BookmarkListPane::SelectedEntries() const {
    std::vector<Entry*> entries;
    for (int row : SelectedRows()) {
        if (Entry* entry = itemData(row)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

void BookmarkListPane::InsertEntry(std::unique_ptr<Entry> entry, const char* name) {
    std::vector<std::unique_ptr<Entry>> entries;
    entries.push_back(std::move(entry));
    InsertEntries(std::move(entries), name);
}

void BookmarkListPane::InsertEntries(std::vector<std::unique_ptr<Entry>> entries,
                                     const char* name) {
    std::vector<int> selected = SelectedRows();
    if (m_searching) {
        // Before the first selected hit, in its folder; the root takes them
        // when none is selected.
        Entry* before = selected.empty() ? nullptr : itemData(selected.front());
        FolderContents* folder =
            selected.empty() ? m_doc.RootNode() : FolderOfRow(selected.front());
        m_doc.Execute(
            new InsertEntriesCommand(m_doc, strings::Tr(name), folder, std::move(entries), before));
        return;
    }
    if (Contents() == nullptr) {
        // No folder shown yet: the root takes them.
        ShowFolder(m_doc.RootNode());
        selected.clear();
    }
    Entry* before = selected.empty() ? nullptr : itemData(selected.front());
    m_doc.Execute(
        new InsertEntriesCommand(m_doc, strings::Tr(name), Contents(), std::move(entries), before));
}

void BookmarkListPane::SelectEntries(const std::vector<Entry*>& entries) {
    m_selection->clearSelection();
    if (entries.empty()) {
        return;
    }
    // One selection of runs of rows: a paste may bring thousands, and mostly
    // they stand together in the given order. Each run spans its rows' one
    // or two columns here: the selection model widening each run to whole
    // rows would compare it with every other run.
    QItemSelection runs;
    const int lastColumn = m_rows->columnCount() - 1;
    int current = m_rows->RowOf(entries.front());
    const int count = static_cast<int>(entries.size());
    bool together = current >= 0 && current + count <= m_rows->Count();
    for (int i = 0; together && i < count; ++i) {
        together = m_rows->Item(current + i) == entries[static_cast<std::size_t>(i)];
    }
    if (together) {
        runs.select(m_rows->index(current, 0), m_rows->index(current + count - 1, lastColumn));
    } else {
        std::unordered_map<const Entry*, int> rowOf;
        for (const Entry* entry : entries) {
            rowOf.emplace(entry, -1);
        }
        int runStart = -1;
        for (int row = 0; row <= m_rows->Count(); ++row) {
            auto found = row < m_rows->Count() ? rowOf.find(m_rows->Item(row)) : rowOf.end();
            if (found != rowOf.end()) {
                found->second = row;
                runStart = runStart < 0 ? row : runStart;
            } else if (runStart >= 0) {
                runs.select(m_rows->index(runStart, 0), m_rows->index(row - 1, lastColumn));
                runStart = -1;
            }
        }
        // The first of the entries that is shown is the current row.
        current = -1;
        for (const Entry* entry : entries) {
            if (current = rowOf[entry]; current >= 0) {
                break;
            }
        }
    }
    if (current < 0) {
        return;
    }
    QModelIndex index = m_rows->index(current, 0);
    m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_selection->select(runs, QItemSelectionModel::Select);
    ActiveItemView()->scrollTo(index);
}

void BookmarkListPane::OnNewBookmark() {
    auto entry = std::make_unique<Entry>(CurrentSysColors());
    entry->m_title = strings::Tr(strings::kNewBookmark).toStdString();
    // A link the user just copied is what they mean to keep.
    if (std::optional<DroppedEntry> link = SingleClipboardLink()) {
        entry->m_url = link->address;
        entry->m_title = link->title;
    }
    stampAddDate(*entry, secondsNow());
    Entry* added = entry.get();
    InsertEntry(std::move(entry), strings::kCmdNewBookmark);
    // Selected and shown, its title open for a name at once; Escape keeps
    // the default one.
    SelectEntries({added});
    if (int row = m_rows->RowOf(added); row >= 0) {
        ActiveItemView()->edit(m_rows->index(row, 0));
    }
}

void BookmarkListPane::OnNewSeparator() {
    auto entry = std::make_unique<Entry>(CurrentSysColors());
    entry->m_title = kSeparatorTitle;
    entry->m_comment = kSeparatorComment;
    entry->m_separator = true;
    Entry* added = entry.get();
    InsertEntry(std::move(entry), strings::kCmdNewSeparator);
    SelectEntries({added});
}

void BookmarkListPane::ForEachFolder(
    const std::vector<int>& rows, const QString& name,
    const std::function<void(FolderContents*, std::vector<Entry*>)>& run) {
    std::vector<FolderContents*> folders;
    std::vector<std::vector<Entry*>> entries;
    for (int row : rows) {
        FolderContents* folder = FolderOfRow(row);
        auto found = std::find(folders.begin(), folders.end(), folder);
        if (found == folders.end()) {
            folders.push_back(folder);
            entries.emplace_back();
            found = std::prev(folders.end());
        }
        entries[static_cast<std::size_t>(found - folders.begin())].push_back(itemData(row));
    }
    if (folders.size() <= 1) {
        run(folders.empty() ? Contents() : folders.front(),
            entries.empty() ? std::vector<Entry*>() : std::move(entries.front()));
        return;
    }
    m_doc.UndoStack().beginMacro(name);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        run(folders[i], std::move(entries[i]));
    }
    m_doc.UndoStack().endMacro();
}

void BookmarkListPane::OnDelete() {
    std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        const QString question =
            rows.size() == 1
                ? strings::Tr(strings::kAskDeleteRow)
                : strings::Tr(strings::kAskDeleteRows).arg(static_cast<int>(rows.size()));
        if (!Prompts::Current().AskYesNo(window(), question)) {
            return;
        }
    }
    // Marks the document changed also when nothing was selected.
    RemoveRows(rows, strings::Tr(strings::kCmdDelete));
}

void BookmarkListPane::RemoveRows(const std::vector<int>& rows, const QString& name) {
    // The hits of a search go from each of their folders.
    ForEachFolder(rows, name, [this, &name](FolderContents* folder, std::vector<Entry*> entries) {
        m_doc.Execute(new RemoveEntriesCommand(m_doc, name, folder, std::move(entries)));
    });
}

void BookmarkListPane::OnEditCopy() {
    std::vector<Entry*> entries = SelectedEntries();
    if (!entries.empty()) {
        CopyToClipboard(m_doc.Tree(), nullptr, entries);
    }
}

void BookmarkListPane::OnEditCut() {
    std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return;
    }
    CopyToClipboard(m_doc.Tree(), nullptr, SelectedEntries());
    RemoveRows(rows, strings::Tr(strings::kCmdCut));
}

void BookmarkListPane::OnEditPaste() {
    ClipboardContents contents = PasteFromClipboard();
    if (contents.Empty()) {
        Prompts::Current().Beep();
        return;
    }
    if (contents.folder != nullptr) {
        Folder* parent = Contents() != nullptr ? m_doc.FolderOf(Contents()) : nullptr;
        m_doc.Execute(new InsertFolderCommand(m_doc, strings::Tr(strings::kCmdPaste),
                                              parent != nullptr ? parent : m_doc.RootFolder(),
                                              std::move(contents.folder)));
        return;
    }
    std::vector<Entry*> pasted;
    for (const auto& entry : contents.entries) {
        pasted.push_back(entry.get());
    }
    InsertEntries(std::move(contents.entries), strings::kCmdPaste);
    SelectEntries(pasted);
}

void BookmarkListPane::OnCopyAddress() {
    CopyAddressesToClipboard(SelectedEntries());
}

void BookmarkListPane::SetColor(PackedColor Entry::*field, const char* name) {
    Entry* entry = itemData(m_selItem);
    if (entry == nullptr) {
        return;
    }
    std::optional<QColor> chosen = Prompts::Current().AskColor(window(), ToQColor(entry->*field));
    if (!chosen) {
        return;
    }
    EntryFields fields = EntryFields::Of(*entry);
    (field == &Entry::m_textColor ? fields.text : fields.back) = ToColorRef(*chosen);
    m_doc.Execute(new EditEntryCommand(m_doc, strings::Tr(name), FolderOfRow(m_selItem), entry,
                                       std::move(fields)));
}

void BookmarkListPane::OnTextColor() {
    SetColor(&Entry::m_textColor, strings::kCmdTextColor);
}

void BookmarkListPane::OnBackColor() {
    SetColor(&Entry::m_backColor, strings::kCmdBackColor);
}

void BookmarkListPane::OpenSelectedRows() {
    for (int row : SelectedRows()) {
        Entry* entry = itemData(row);
        if (entry == nullptr) {
            break;
        }
        OpenWithShell(entry->m_url);
    }
}

int BookmarkListPane::HitTest(QAbstractItemView* view, int y) const {
    // In the details view a click anywhere on a row's line counts as that row.
    int x = view == m_details ? 5 : 0;
    QModelIndex index = view->indexAt(QPoint(x, y));
    return index.isValid() ? index.row() : -1;
}

void BookmarkListPane::OnRclick(QAbstractItemView* view, const QPoint& position, bool byKey) {
    int row = HitTest(view, position.y());
    if (row >= 0 && itemData(row) == nullptr) {
        return;
    }
    FrameWindow& frame = m_context.frame;
    std::vector<FrameWindow::MenuItem> items{
        {ID_INSERT_BROWSER_BOOKMARK, strings::Tr(strings::kMenuInsertBrowserBookmark)},
        {0, {}},
        {ID_NEW_BOOKMARK, strings::Tr(strings::kMenuNewBookmark)},
        {ID_NEW_SEPARATOR, strings::Tr(strings::kMenuNewSeparator)},
        {0, {}},
        {ID_EDIT_CUT, strings::Tr(strings::kMenuCut)},
        {ID_EDIT_COPY, strings::Tr(strings::kMenuCopy)},
        {ID_EDIT_PASTE, strings::Tr(strings::kMenuPaste)},
        {ID_COPY_ADDRESS, strings::Tr(strings::kMenuCopyAddress)},
        {0, {}},
        {ID_DELETE, strings::Tr(strings::kMenuDelete)},
        {0, {}},
        {ID_TEXT_COLOR, strings::Tr(strings::kMenuTextColor)},
        {ID_BACK_COLOR, strings::Tr(strings::kMenuBackColor)}};
    if (m_searching) {
        items.insert(items.begin(),
                     {{ID_SHOW_FOLDER, strings::Tr(strings::kMenuShowFolder)}, {0, {}}});
    }
    QMenu* menu = frame.MakePopupMenu(this, items);
    menu->setTitle(strings::Tr(strings::kListMenu));
    frame.SetActiveView(this);
    frame.TrackPopupMenu(menu, view->viewport()->mapToGlobal(position), byKey);
    menu->deleteLater();
}

QModelIndex BookmarkListPane::FocusedOrFirstSelected() const {
    if (m_focusedSelected.isValid()) {
        return m_focusedSelected;
    }
    QModelIndexList selected = m_selection->selectedRows();
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

QPoint BookmarkListPane::SelectionPoint(QAbstractItemView* view) const {
    QModelIndex index = FocusedOrFirstSelected();
    return index.isValid() ? view->visualRect(index).center() : QPoint(5, 5);
}

void BookmarkListPane::RenameSelectedRow() {
    QAbstractItemView* view = ActiveItemView();
    if (QModelIndex index = FocusedOrFirstSelected(); index.isValid()) {
        CancelRename();
        view->scrollTo(index);
        view->edit(index);
    }
}

void BookmarkListPane::OnDblclk(QAbstractItemView* view, const QPoint& position) {
    int row = HitTest(view, position.y());
    if (Entry* entry = row >= 0 ? itemData(row) : nullptr) {
        OpenWithShell(entry->m_url);
    }
}

bool BookmarkListPane::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = ActiveItemView();
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_details->viewport()) {
            FitColumn();
        } else if (watched == m_list->viewport()) {
            FitItemSize();
        }
        break;
    case QEvent::ToolTip:
        if (watched == view->viewport()) {
            auto* help = static_cast<QHelpEvent*>(event);
            ShowCutTitle(view, help->pos(), help->globalPos());
            return true;
        }
        break;
    // A new press, a key or the focus going elsewhere: no rename by the last
    // click any more.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == view->viewport()) {
            CancelRename();
            m_dragSincePress = false;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::FocusOut:
        if (watched == view) {
            CancelRename();
        }
        break;
    default:
        break;
    }
    // Escape empties the search field, which ends the search.
    if (watched == m_searchField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !m_searchField->text().isEmpty()) {
        m_searchField->clear();
        return true;
    }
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
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            OnNewBookmark();
            return true;
        }
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            RenameSelectedRow();
            return true;
        }
        if (IsContextMenuKey(*key)) {
            OnRclick(view, SelectionPoint(view), true);
            return true;
        }
    }
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnDblclk(view, mouse->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
