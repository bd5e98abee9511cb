// The list pane from the keyboard: rows moved up and down, rename and open
// as commands, Down from the search field into the hits, and a row selected
// whenever the focus comes into the list.

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DocCommands.h"
#include "document/KeyCommands.h"
#include "framework/ItemAnnouncements.h"
#include "framework/Prompts.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "qtmodel/EntryRowModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

// Rename and Open need only a selection; the two moves are also off during a search, whose hits
// come from many folders. The row-removal handler is connected for both row models, since either
// may be the one shown.
void BookmarkListPane::registerKeyCommands() {
    auto selected = enabledWhen([this] { return m_selection->hasSelection(); });
    handleCommand(
        CommandId::Rename, [this] { renameSelectedRow(); }, selected);
    handleCommand(
        CommandId::Open, [this] { openSelectedRows(); }, selected);
    auto movable = enabledWhen([this] { return !m_searching && m_selection->hasSelection(); });
    handleCommand(
        CommandId::MoveUp, [this] { moveSelectedRows(-1); }, movable);
    handleCommand(
        CommandId::MoveDown, [this] { moveSelectedRows(1); }, movable);
    // A cut or delete leaves the focused list with no selection, and so
    // with nothing shown in detail: the row that took the place is selected.
    forEachRowModel([this](EntryRowModel& rows) {
        connect(&rows, &QAbstractItemModel::rowsRemoved, this,
                [this, &rows](const QModelIndex&, int first) {
                    // A removal in the model not shown is passed over, and so is one while the
                    // focus is elsewhere. The empty case has to leave here, or the row computed
                    // below would be -1.
                    if (&rows != m_rows || !activeItemView()->hasFocus() ||
                        m_selection->hasSelection() || rows.rowCount() == 0) {
                        return;
                    }
                    // With rows 3 and 4 of five removed, first is 3 and three rows remain, so row
                    // 2, the new last one, is selected.
                    m_selection->setCurrentIndex(
                        rows.index(std::min(first, rows.rowCount() - 1), 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                });
    });
}

QWidget* BookmarkListPane::focusTarget() {
    return activeItemView();
}

// A current row can outlast its selection, so it is preferred to the first row. An existing
// selection is left as it is.
void BookmarkListPane::selectCurrentRow() {
    if (m_selection->hasSelection() || m_rows->rowCount() == 0) {
        return;
    }
    QModelIndex current = m_selection->currentIndex();
    if (!current.isValid()) {
        current = m_rows->index(0, 0);
    }
    m_selection->setCurrentIndex(current,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Checks the search state again because handleKey calls this directly, past the enabling of the
// commands. Each refusal beeps and leaves the document unchanged.
void BookmarkListPane::moveSelectedRows(int step) {
    FolderContents* folder = shownFolder();
    const std::vector<Entry*> entries = selectedEntries();
    if (m_searching || folder == nullptr || entries.empty()) {
        Prompts::current().beep();
        return;
    }
    // Places in the folder, which the rows follow also when sorted otherwise.
    const std::vector<Entry*> order(folder->m_itemList.begin(), folder->m_itemList.end());
    std::vector<std::size_t> places;
    for (const Entry* entry : entries) {
        places.push_back(
            static_cast<std::size_t>(std::find(order.begin(), order.end(), entry) - order.begin()));
    }
    std::sort(places.begin(), places.end());
    const std::size_t first = places.front();
    const std::size_t last = places.back();
    // Places 2, 3, 4 make a run, as 4 - 2 + 1 is 3; places 2 and 4 span three but count two. An
    // entry not found in the folder has the place order.size(), which the second test refuses.
    const bool run = last - first + 1 == places.size() && last < order.size();
    if (!run || (step < 0 && first == 0) || (step > 0 && last + 1 >= order.size())) {
        Prompts::current().beep();
        return;
    }
    // The run moves by its neighbour going to its other side.
    Entry* neighbour = step < 0 ? order[first - 1] : order[last + 1];
    // In A B C D with B and C selected, up puts A before D, giving B C A D; down puts D before B,
    // giving A D B C. It stays null when a run moving up ends the folder, as no entry follows it.
    Entry* before = nullptr;
    if (step > 0) {
        before = order[first];
    } else if (last + 1 < order.size()) {
        before = order[last + 1];
    }
    // Kept as an entry, since its row number changes with the move.
    const QModelIndex current = m_selection->currentIndex();
    Entry* currentEntry = current.isValid() ? itemData(current.row()) : nullptr;
    m_doc.execute(new MoveEntryCommand(m_doc, folder, neighbour, before, entries));
    selectEntries(entries);
    if (int row = currentEntry != nullptr ? m_rows->rowOf(currentEntry) : -1; row >= 0) {
        // NoUpdate moves only the current index, so the selection just restored stays whole.
        m_selection->setCurrentIndex(m_rows->index(row, 0), QItemSelectionModel::NoUpdate);
        activeItemView()->scrollTo(m_rows->index(row, 0));
    }
}

bool BookmarkListPane::handleKey(QObject* watched, const QKeyEvent& key) {
    // Arrow keys may carry the keypad modifier, which would defeat the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (watched == m_searchField) {
        // Down goes on into the hits.
        if (key.key() == Qt::Key_Down && modifiers == Qt::NoModifier && m_rows->rowCount() > 0) {
            activeItemView()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    if (watched == activeItemView() && modifiers == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)) {
        // The key counts as handled even when the move is refused, so the view does not act on it
        // as well.
        moveSelectedRows(key.key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return false;
}

// Outside a search the text stays empty; leaveSearch relies on this, clearing m_searching before
// it calls here.
void BookmarkListPane::announceSearchHits() {
    QString text;
    if (m_searching) {
        const int hits = m_rows->rowCount();
        text = hits == 0   ? keys::tr(keys::kSearchNoHits)
               : hits == 1 ? keys::tr(keys::kSearchOneHit)
                           : keys::tr(keys::kSearchHits).arg(hits);
    }
    announceThrough(*m_searchField, text);
}
