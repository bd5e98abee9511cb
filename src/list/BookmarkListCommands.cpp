// The list pane's commands: the context menu, new entries, delete, titles
// edited in place, colours, and opening addresses.

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DocCommands.h"
#include "document/KeyCommands.h"
#include "document/LinkCommands.h"
#include "document/LooksTexts.h"
#include "document/Resource.h"
#include "framework/AddressOpen.h"
#include "framework/Colors.h"
#include "framework/FrameWindow.h"
#include "framework/Keys.h"
#include "framework/Prompts.h"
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

// Ties each command to its handler and, where it depends on something, to the test that enables
// it. New entries need no selection; cut, copy and copying addresses share one test.
void BookmarkListPane::registerCommands() {
    handleCommand(CommandId::NewBookmark, [this] { onNewBookmark(); });
    handleCommand(CommandId::NewSeparator, [this] { onNewSeparator(); });
    handleCommand(
        CommandId::Delete, [this] { onDelete(); },
        enabledWhen([this] { return m_selection->hasSelection(); }));
    auto selected = enabledWhen([this] { return m_selection->hasSelection(); });
    handleCommand(
        CommandId::Cut, [this] { onEditCut(); }, selected);
    handleCommand(
        CommandId::Copy, [this] { onEditCopy(); }, selected);
    handleCommand(
        CommandId::CopyAddress, [this] { onCopyAddress(); }, selected);
    handleCommand(
        CommandId::Paste, [this] { onEditPaste(); },
        enabledWhen([] { return clipboardHasBookmarks(); }));
    handleCommand(CommandId::TextColour, [this] { onTextColor(); });
    handleCommand(CommandId::BackColour, [this] { onBackColor(); });
    // Outside a search the rows all belong to the folder shown, so the command has a use only
    // among hits.
    handleCommand(
        CommandId::ShowFolder, [this] { onShowFolder(); },
        enabledWhen([this] { return m_searching && m_selection->hasSelection(); }));
    registerKeyCommands();
    // The actions exist from the start, so their states and shortcuts hold
    // before the menu first opens.
    m_context.frame.defineCommands(menuItems());
    // menuItems lists this command only while a search runs, so it has to be defined apart to
    // exist from the start.
    m_context.frame.defineCommands(
        {{CommandId::ShowFolder, strings::tr(strings::kMenuShowFolder)}});
    // The commands act on the selected rows.
    FrameWindow& frame = m_context.frame;
    frame.updateStatesOn(m_selection, &QItemSelectionModel::selectionChanged);
    // Qt's selection model drops its selection on a model reset without sending selectionChanged,
    // so the reset is watched by itself.
    frame.updateStatesOn(m_rows, &QAbstractItemModel::modelReset);
    frame.updateStatesOn(m_rows, &QAbstractItemModel::rowsRemoved);
}

// Sorted from the top and without doubles: with two columns, selected rows 4 and 2 come as 4, 4,
// 2, 2 and leave as 2, 4. insertEntries relies on the first being the topmost.
std::vector<int> BookmarkListPane::selectedRows() const {
    std::vector<int> rows;
    // Any selected cell counts for its row, with one column or two.
    for (const QModelIndex& index : m_selection->selectedIndexes()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// In row order. Rows without an entry are left out, so the list may be shorter than selectedRows.
std::vector<Entry*> BookmarkListPane::selectedEntries() const {
    std::vector<Entry*> entries;
    for (int row : selectedRows()) {
        if (Entry* entry = itemData(row)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// Stops at the first entry that passes; with nothing selected the answer is false. A row may be
// tested twice if two ranges cover it, which does not change the result.
bool BookmarkListPane::anySelectedEntry(const std::function<bool(const Entry&)>& test) const {
    // Through the selection's ranges: no list of every selected cell.
    for (const QItemSelectionRange& range : m_selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const Entry* entry = itemData(row);
            if (entry != nullptr && test(*entry)) {
                return true;
            }
        }
    }
    return false;
}

// Wraps the one entry in a list, so that single and multiple inserts choose their place by the
// same rules. `name` is the untranslated text of the undo step.
void BookmarkListPane::insertEntry(std::unique_ptr<Entry> entry, const char* name) {
    std::vector<std::unique_ptr<Entry>> entries;
    entries.push_back(std::move(entry));
    insertEntries(std::move(entries), name);
}

// Chooses the folder and the entry to insert before, then leaves the change to one command, which
// takes over the entries. The topmost selected row decides the place; without a selection `before`
// is null.
void BookmarkListPane::insertEntries(std::vector<std::unique_ptr<Entry>> entries,
                                     const char* name) {
    std::vector<int> selected = selectedRows();
    if (m_searching) {
        // Before the first selected hit, in its folder; the root takes them
        // when none is selected.
        Entry* before = selected.empty() ? nullptr : itemData(selected.front());
        FolderContents* folder =
            selected.empty() ? m_doc.rootNode() : folderOfRow(selected.front());
        m_doc.execute(
            new InsertEntriesCommand(m_doc, strings::tr(name), folder, std::move(entries), before));
        return;
    }
    if (shownFolder() == nullptr) {
        // No folder shown yet: the root takes them.
        showFolder(m_doc.rootNode());
        // The rows were read before the folder was switched and say nothing about the list now
        // shown.
        selected.clear();
    }
    Entry* before = selected.empty() ? nullptr : itemData(selected.front());
    m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(name), shownFolder(),
                                           std::move(entries), before));
}

// Replaces the selection with the given entries, makes the first one shown the current row and
// scrolls to it. Entries that are not shown are passed over; if none is, the selection ends up
// empty.
void BookmarkListPane::selectEntries(const std::vector<Entry*>& entries) {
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
    int current = m_rows->rowOf(entries.front());
    const int count = static_cast<int>(entries.size());
    // Tries the cheap case first: the entries fill the rows from the first one's on, in order.
    // Three entries starting at row 5 need rows 5 to 7, so the range is tested before any row is
    // read.
    bool together = current >= 0 && current + count <= m_rows->count();
    for (int i = 0; together && i < count; ++i) {
        together = m_rows->shownEntry(current + i) == entries[static_cast<std::size_t>(i)];
    }
    if (together) {
        runs.select(m_rows->index(current, 0), m_rows->index(current + count - 1, lastColumn));
    } else {
        // Otherwise one pass over the rows looks each entry up in this map, instead of searching
        // the whole list once per entry. -1 means not shown.
        std::unordered_map<const Entry*, int> rowOf;
        for (const Entry* entry : entries) {
            rowOf.emplace(entry, -1);
        }
        int runStart = -1;
        // Runs one step past the last row, where nothing is found, so that a run reaching the end
        // is closed too. Of six rows with 2, 3 and 5 wanted, the runs are 2 to 3 and 5 to 5, the
        // latter closed at row 6.
        for (int row = 0; row <= m_rows->count(); ++row) {
            auto found = row < m_rows->count() ? rowOf.find(m_rows->shownEntry(row)) : rowOf.end();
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
    // NoUpdate moves the current row without touching the selection. It comes before select, so
    // whoever hears selectionChanged finds the current row already in place.
    m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_selection->select(runs, QItemSelectionModel::Select);
    activeItemView()->scrollTo(index);
}

// Builds the entry with a default title, or with the address and title of a copied link, inserts
// it as one undoable step and opens its title for editing.
void BookmarkListPane::onNewBookmark() {
    auto entry = std::make_unique<Entry>(currentThemeColors());
    entry->setTitle(strings::tr(strings::kNewBookmark).toStdString());
    // A link the user just copied is what they mean to keep.
    if (std::optional<DroppedEntry> link = singleClipboardLink()) {
        entry->setUrl(link->address);
        entry->setTitle(link->title);
    }
    stampAddDate(*entry, secondsNow());
    // Ownership moves into the insert on the next line; the plain pointer is kept to find the
    // entry's row afterwards.
    Entry* added = entry.get();
    insertEntry(std::move(entry), strings::kCmdNewBookmark);
    // Selected and shown, its title open for a name at once; Escape keeps
    // the default one.
    selectEntries({added});
    // During a search the new entry may not be among the rows; then there is no title to open.
    if (int row = m_rows->rowOf(added); row >= 0) {
        activeItemView()->edit(m_rows->index(row, 0));
    }
}

// A separator is an entry with a fixed title and comment and its flag set. Unlike a new bookmark
// it gets no add date, and no title editor opens.
void BookmarkListPane::onNewSeparator() {
    auto entry = std::make_unique<Entry>(currentThemeColors());
    entry->setTitle(kSeparatorTitle);
    entry->setComment(kSeparatorComment);
    entry->setSeparator(true);
    Entry* added = entry.get();
    insertEntry(std::move(entry), strings::kCmdNewSeparator);
    selectEntries({added});
}

// Groups the rows' entries by folder, folders in the order they first appear, and calls `run` once
// for each. Rows from folders A, B, A give A its two entries and then B its one. `folders` and
// `entries` run in parallel: the same index belongs to the same folder.
void BookmarkListPane::forEachFolder(
    const std::vector<int>& rows, const QString& name,
    const std::function<void(FolderContents*, std::vector<Entry*>)>& run) {
    std::vector<FolderContents*> folders;
    std::vector<std::vector<Entry*>> entries;
    for (int row : rows) {
        FolderContents* folder = folderOfRow(row);
        auto found = std::find(folders.begin(), folders.end(), folder);
        if (found == folders.end()) {
            folders.push_back(folder);
            entries.emplace_back();
            // push_back may have moved the vector's storage, so the iterator is taken afresh; the
            // new folder is the last.
            found = std::prev(folders.end());
        }
        entries[static_cast<std::size_t>(found - folders.begin())].push_back(itemData(row));
    }
    // One folder needs no macro, as its single command is already one undo step. Without any rows
    // `run` is still called once, with the folder shown and no entries, which onDelete counts on.
    if (folders.size() <= 1) {
        run(folders.empty() ? shownFolder() : folders.front(),
            entries.empty() ? std::vector<Entry*>() : std::move(entries.front()));
        return;
    }
    // The macro joins the commands of all folders, so that one undo brings everything back. `run`
    // has to do its work before it returns, inside the macro.
    m_doc.undoStack().beginMacro(name);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        run(folders[i], std::move(entries[i]));
    }
    m_doc.undoStack().endMacro();
}

// Asks first and removes only after a yes. With nothing selected no question comes up.
void BookmarkListPane::onDelete() {
    std::vector<int> rows = selectedRows();
    if (!rows.empty()) {
        // The question names what goes: the one title, or how many.
        QString question = looks::tr(looks::kAskDeleteCount).arg(static_cast<int>(rows.size()));
        // For a single row the count gives way to the title, or to a question of its own for a
        // separator. A row without an entry keeps the count.
        if (const Entry* only = rows.size() == 1 ? itemData(rows.front()) : nullptr) {
            question = only->isSeparator()
                           ? looks::tr(looks::kAskDeleteSeparator)
                           : looks::tr(looks::kAskDeleteNamed).arg(shownText(only->title()));
        }
        if (!Prompts::current().askYesNo(window(), question)) {
            return;
        }
    }
    // Marks the document changed also when nothing was selected.
    removeEntryRows(rows, strings::tr(strings::kCmdDelete));
}

// Shared by delete and cut, which differ only in the name of the undo step and in whether they ask
// beforehand. Each folder gets a command of its own.
void BookmarkListPane::removeEntryRows(const std::vector<int>& rows, const QString& name) {
    // The hits of a search go from each of their folders.
    forEachFolder(rows, name, [this, &name](FolderContents* folder, std::vector<Entry*> entries) {
        m_doc.execute(new RemoveEntriesCommand(m_doc, name, folder, std::move(entries)));
    });
}

// Without a selection the clipboard keeps what it holds.
void BookmarkListPane::onEditCopy() {
    std::vector<Entry*> entries = selectedEntries();
    if (!entries.empty()) {
        copyToClipboard(m_doc.tree(), nullptr, entries);
    }
}

void BookmarkListPane::onEditCut() {
    std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        return;
    }
    // The copy has to be made while the entries are still in their folders; the removal follows
    // without a question.
    copyToClipboard(m_doc.tree(), nullptr, selectedEntries());
    removeEntryRows(rows, strings::tr(strings::kCmdCut));
}

// A folder on the clipboard and loose entries take different ways: the folder becomes a subfolder,
// the entries go into the list like new ones and end up selected.
void BookmarkListPane::onEditPaste() {
    ClipboardContents contents = pasteFromClipboard();
    // The command may still run with nothing to paste, so a beep answers instead of an empty undo
    // step.
    if (contents.empty()) {
        Prompts::current().beep();
        return;
    }
    if (contents.folder != nullptr) {
        // The folder goes below the one shown, or below the root while none is shown.
        Folder* parent = shownFolder() != nullptr ? m_doc.folderOf(shownFolder()) : nullptr;
        m_doc.execute(new InsertFolderCommand(m_doc, strings::tr(strings::kCmdPaste),
                                              parent != nullptr ? parent : m_doc.rootFolder(),
                                              std::move(contents.folder)));
        return;
    }
    // The plain pointers are gathered before insertEntries takes the entries over; afterwards this
    // list no longer holds them.
    std::vector<Entry*> pasted;
    for (const auto& entry : contents.entries) {
        pasted.push_back(entry.get());
    }
    insertEntries(std::move(contents.entries), strings::kCmdPaste);
    selectEntries(pasted);
}

void BookmarkListPane::onCopyAddress() {
    copyAddressesToClipboard(selectedEntries());
}

// Changes the text or the background colour of the entry in row m_selItem, not of the whole
// selection. The dialog starts from the present colour, and cancelling it leaves no undo step.
void BookmarkListPane::setColor(bool text, const char* name) {
    Entry* entry = itemData(m_selItem);
    if (entry == nullptr) {
        return;
    }
    std::optional<QColor> chosen = Prompts::current().askColor(
        window(), toQColor(text ? entry->textColor() : entry->backColor()));
    if (!chosen) {
        return;
    }
    // Starts from a copy of all the entry's fields and replaces one colour, so the command writes
    // the others back as they were.
    EntryFields fields = EntryFields::of(*entry);
    (text ? fields.text : fields.back) = toColorRef(*chosen);
    m_doc.execute(new EditEntryCommand(m_doc, strings::tr(name), folderOfRow(m_selItem), entry,
                                       std::move(fields)));
}

void BookmarkListPane::onTextColor() {
    setColor(true, strings::kCmdTextColor);
}

void BookmarkListPane::onBackColor() {
    setColor(false, strings::kCmdBackColor);
}

// Goes from the top row down and ends at the first row that has no entry.
void BookmarkListPane::openSelectedRows() {
    for (int row : selectedRows()) {
        Entry* entry = itemData(row);
        if (entry == nullptr) {
            break;
        }
        openAddress(window(), entry->url());
    }
}

// Gives the row at height `y` of the view's viewport, or -1 where there is none. Only the height
// counts: the point asked for lies near the left edge, whatever the pointer's x was.
int BookmarkListPane::folderAt(QAbstractItemView* view, int y) const {
    // In the details view a click anywhere on a row's line counts as that row.
    int x = view == m_details ? 5 : 0;
    QModelIndex index = view->indexAt(QPoint(x, y));
    return index.isValid() ? index.row() : -1;
}

// Built anew for each call, because the start of the menu depends on whether a search is running.
// registerCommands uses the same list to define the commands, so menu and shortcuts share their
// texts.
std::vector<FrameWindow::MenuItem> BookmarkListPane::menuItems() const {
    std::vector<FrameWindow::MenuItem> items{
        {CommandId::Open, keys::tr(keys::kMenuOpen)},
        {CommandId::Rename, keys::tr(keys::kMenuRename)},
        {},
        {CommandId::InsertBrowserPage, strings::tr(strings::kMenuInsertBrowserBookmark)},
        {},
        {CommandId::NewBookmark, strings::tr(strings::kMenuNewBookmark)},
        {CommandId::NewSeparator, strings::tr(strings::kMenuNewSeparator)},
        {},
        {CommandId::Cut, strings::tr(strings::kMenuCut)},
        {CommandId::Copy, strings::tr(strings::kMenuCopy)},
        {CommandId::Paste, strings::tr(strings::kMenuPaste)},
        {CommandId::CopyAddress, strings::tr(strings::kMenuCopyAddress)},
        {CommandId::UpdateAddress, linktexts::tr(linktexts::kMenuUpdateAddress)},
        {},
        {CommandId::Delete, strings::tr(strings::kMenuDelete)},
        {},
        {CommandId::MoveUp, keys::tr(keys::kMenuMoveUp)},
        {CommandId::MoveDown, keys::tr(keys::kMenuMoveDown)},
        {},
        {CommandId::TextColour, strings::tr(strings::kMenuTextColor)},
        {CommandId::BackColour, strings::tr(strings::kMenuBackColor)}};
    // During a search the command to show a hit's folder goes to the top, with an empty item
    // between it and the rest.
    if (m_searching) {
        items.insert(items.begin(),
                     {{CommandId::ShowFolder, strings::tr(strings::kMenuShowFolder)}, {}});
    }
    return items;
}

// `position` is in the viewport's coordinates, from the pointer or from selectionPoint.
void BookmarkListPane::showContextMenu(QAbstractItemView* view, const QPoint& position,
                                       bool byKey) {
    int row = folderAt(view, position.y());
    // A place below the last row gives -1 and still opens the menu, so that new entries and paste
    // can be reached in an empty list. Only a row without an entry gets none.
    if (row >= 0 && itemData(row) == nullptr) {
        return;
    }
    FrameWindow& frame = m_context.frame;
    QMenu* menu = frame.makePopupMenu(this, menuItems());
    menu->setTitle(strings::tr(strings::kListMenu));
    frame.setActiveView(this);
    frame.trackPopupMenu(menu, view->viewport()->mapToGlobal(position), byKey);
    // Each opening makes a new menu, which would otherwise pile up. deleteLater leaves the
    // deletion to the event loop, after the work under way has finished.
    menu->deleteLater();
}

// Prefers the remembered row while its index is valid. Otherwise selectedRows gives the first
// column of fully selected rows, in the selection's own order, so its first need not be the
// topmost.
QModelIndex BookmarkListPane::focusedOrFirstSelected() const {
    if (m_focusedSelected.isValid()) {
        return m_focusedSelected;
    }
    QModelIndexList selected = m_selection->selectedRows();
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

// The point where a menu opened by key appears: the middle of the selected row, or near the top
// left corner when nothing is selected.
QPoint BookmarkListPane::selectionPoint(QAbstractItemView* view) const {
    QModelIndex index = focusedOrFirstSelected();
    return index.isValid() ? view->visualRect(index).center() : QPoint(5, 5);
}

void BookmarkListPane::renameSelectedRow() {
    QAbstractItemView* view = activeItemView();
    if (QModelIndex index = focusedOrFirstSelected(); index.isValid()) {
        // A rename still pending from a click is dropped first, so that it cannot interfere with
        // the editor opened here. Scrolling comes before editing, to have the row in sight when
        // its editor opens.
        cancelRename();
        view->scrollTo(index);
        view->edit(index);
    }
}

// Opens the one row under the pointer, whereas Enter opens every selected row. A double click on
// empty space does nothing.
void BookmarkListPane::onDoubleClick(QAbstractItemView* view, const QPoint& position) {
    int row = folderAt(view, position.y());
    if (Entry* entry = row >= 0 ? itemData(row) : nullptr) {
        openAddress(window(), entry->url());
    }
}

// Works in two steps. The switch mostly does side work and lets the event go on; the tests after
// it take an event for themselves by returning true. What nobody takes reaches the base class.
// Mouse and tooltip events arrive at the view's viewport, key and focus events at the view itself,
// hence the different comparisons.
bool BookmarkListPane::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = activeItemView();
    switch (event->type()) {
    // Both viewports are compared, not just the active view's, so each layout is fitted when its
    // own view changes size.
    case QEvent::Resize:
        if (watched == m_details->viewport()) {
            fitColumn();
        } else if (watched == m_list->viewport()) {
            fitItemSize();
        }
        break;
    case QEvent::ToolTip:
        if (watched == view->viewport()) {
            auto* help = static_cast<QHelpEvent*>(event);
            showCutTitle(view, help->pos(), help->globalPos());
            // Taken even when no title needs showing, so the view does not put up a tooltip of its
            // own.
            return true;
        }
        break;
    // A new press, a key or the focus going elsewhere: no rename by the last
    // click any more.
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to reset the same things.
    case QEvent::MouseButtonDblClick:
        if (watched == view->viewport()) {
            cancelRename();
            // Each press starts afresh, with no drag seen since.
            m_dragSincePress = false;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::FocusOut:
        if (watched == view) {
            cancelRename();
        }
        break;
    // Coming into the list from the keyboard lands on a selected row, which
    // the detail pane shows and the commands act on; a click selects its own.
    case QEvent::FocusIn:
        if (watched == view) {
            // Only these reasons pick a row. Coming back from a menu or from another window has
            // other reasons and leaves the selection as it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
                selectCurrentRow();
            }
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
        // Returns before handleKey, so an Escape that clears the field does nothing else. With the
        // field already empty the key goes on to the handlers below.
        return true;
    }
    // Asked before the fixed keys below, so a key it takes never reaches them. It gets the watched
    // object too, since keys arrive here from more than the list.
    if (event->type() == QEvent::KeyPress && handleKey(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    // Keys typed into a title being edited go to its editor, not here.
    if (watched == view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt tells the main Return key and the keypad's Enter apart; both open the selected rows.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openSelectedRows();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            onDelete();
            return true;
        }
        // Only the bare key makes a bookmark. Together with Shift or Ctrl it passes on, as those
        // combinations commonly mean paste and copy.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            onNewBookmark();
            return true;
        }
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            renameSelectedRow();
            return true;
        }
        if (isContextMenuKey(*key)) {
            // Opened from the keyboard the menu belongs at the selected row, wherever the pointer
            // happens to be.
            showContextMenu(view, selectionPoint(view), true);
            return true;
        }
    }
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons fall through to the base class. Returning true for the left one keeps the
        // view from handling the same double click again.
        if (mouse->button() == Qt::LeftButton) {
            onDoubleClick(view, mouse->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
