/*
 * Shows entries as the rows of a list, either those of one folder or hits from many folders, where
 * each row names its own folder. Edits, moves and drops made in a view do not touch the rows: they
 * become commands run on the document. The rows themselves are changed by separate methods, which
 * tell the views about it and keep selections and persistent indexes on the same entries. Changes
 * in many places are gathered into runs, and past a limit they are told as one change of layout.
 */
#include "qtmodel/EntryRowModel.h"

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/LooksTexts.h"
#include "document/Resource.h"
#include "framework/BookmarkDrag.h"
#include "framework/Colors.h"
#include "framework/DropData.h"
#include "framework/ShownText.h"
#include "framework/WaitCursor.h"
#include "model/DragPayload.h"
#include "model/TagAttributes.h"
#include "qtmodel/DroppedLinks.h"
#include "qtmodel/EntryIcons.h"

#include <QBrush>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

EntryRowModel::EntryRowModel(BookmarkDocument& doc, QObject* parent)
    : QAbstractListModel(parent), m_doc(doc), m_icons(std::make_unique<EntryIcons>()) {}

EntryRowModel::~EntryRowModel() = default;

void EntryRowModel::resetRows(std::vector<ListRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void EntryRowModel::followDocument(QItemSelectionModel* selection) {
    // Kept so that removeRowsOf can look after the selection and the current row.
    m_selection = selection;
    connect(&m_doc, &BookmarkDocument::entriesAboutToGo, this,
            [this](FolderContents* node, const std::vector<Entry*>& entries) {
                // The signal comes before the entries go, so their rows leave while the pointers
                // in them can still be compared and read.
                if (showsEntriesOf(node)) {
                    removeRowsOf(entries);
                }
            });
    connect(&m_doc, &BookmarkDocument::entryChanged, this, [this](Entry* entry) {
        if (int row = rowOf(entry); row >= 0) {
            rowChanged(row);
        }
    });
}

// Adds rows for entries that already stand in the folder's list, since their places are read from
// their neighbours there. Entries that follow one another form a run, and a run goes before the
// row of the entry after it. With A and D shown and B, C and E new in A B C D E, the runs are B C
// at row 1 and E at the end, row 2.
void EntryRowModel::insertRowsOf(FolderContents* node, const std::vector<Entry*>& entries) {
    // Rows of many folders name each row's folder, and take only entries
    // beside those they have: none beside none.
    const bool hits = shownFolder() == nullptr;
    if (hits && count() == 0) {
        return;
    }
    std::vector<Run> runs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A new run starts where the entry is not the direct successor of the one before it in the
        // folder's list.
        if (i == 0 || std::next(entries[i - 1]->pos()) != entries[i]->pos()) {
            runs.push_back({0, {}, hits ? node : nullptr});
        }
        runs.back().items.push_back(entries[i]);
    }
    // Many runs look their rows up in one walk of the rows.
    std::unordered_map<const Entry*, int> rowsOf;
    // A single run makes do with rowOf, so the map is built only when it saves repeated searches.
    if (runs.size() > 1) {
        for (int row = 0; row < count(); ++row) {
            rowsOf.emplace(shownEntry(row), row);
        }
    }
    auto shownRow = [&](EntryIterator at) {
        // The end of the list has no entry to read, so it counts as not shown.
        if (at == node->m_itemList.end()) {
            return -1;
        }
        if (runs.size() <= 1) {
            return rowOf(*at);
        }
        auto found = rowsOf.find(*at);
        return found == rowsOf.end() ? -1 : found->second;
    };
    std::vector<Run> shown;
    for (Run& run : runs) {
        run.row = shownRow(std::next(run.items.back()->pos()));
        // Among hits the following entry may not be shown; then the run goes after the entry
        // before it. The test against the start of the list keeps std::prev from stepping off it.
        if (run.row < 0 && hits && run.items.front()->pos() != node->m_itemList.begin()) {
            if (int before = shownRow(std::prev(run.items.front()->pos())); before >= 0) {
                run.row = before + 1;
            }
        }
        // A folder's own list takes the run at its end. A run of hits with neither neighbour shown
        // keeps -1 and is left out below.
        if (run.row < 0 && !hits) {
            run.row = count();
        }
        if (run.row >= 0) {
            shown.push_back(std::move(run));
        }
    }
    // The rows in the runs are numbered as they stand now, before any of them is inserted.
    insertRuns(std::move(shown));
}

void EntryRowModel::removeRowsOf(const std::vector<Entry*>& entries) {
    if (count() == 0) {
        return; // the hidden model of the two, mostly
    }
    // One walk over the rows, then each run of them removed at once, the
    // last run first so that the earlier rows keep their numbers.
    const std::unordered_set<const Entry*> leaving(entries.begin(), entries.end());
    std::vector<std::pair<int, int>> runs; // first row, count
    for (int row = 0; row < count(); ++row) {
        if (leaving.count(shownEntry(row)) == 0) {
            continue;
        }
        // A row that directly follows the last run extends it, so runs are ascending with a gap
        // between them: rows 2, 3 and 6 become {2, 2} and {6, 1}.
        if (!runs.empty() && runs.back().first + runs.back().second == row) {
            ++runs.back().second;
        } else {
            runs.emplace_back(row, 1);
        }
    }
    if (runs.empty()) {
        return;
    }
    // The views' selection is on the other model while this one is hidden.
    if (m_selection == nullptr || m_selection->model() != this) {
        removeRuns(runs);
        return;
    }
    // A selection that leaves whole goes first, at once: each removal below
    // would walk every selected range again.
    bool selectionLeaves = runs.size() > 1;
    for (const QItemSelectionRange& range : m_selection->selection()) {
        for (int row = range.top(); selectionLeaves && row <= range.bottom(); ++row) {
            selectionLeaves = leaving.count(shownEntry(row)) != 0;
        }
    }
    if (selectionLeaves) {
        m_selection->clearSelection();
    }
    // A current row that goes passes to the row before its run, or else the
    // one after, as the removal of that run alone would pass it on.
    Entry* current = nullptr;
    // The successor is remembered as an entry, because row numbers shift with the removals. For a
    // run {3, 2} it is the entry at row 2; for {0, 2} the one at row 2, or null if nothing
    // follows. It cannot be leaving itself, since touching runs were merged.
    if (int row = m_selection->currentIndex().row(); row >= 0) {
        for (const auto& [first, count] : runs) {
            if (row >= first && row < first + count) {
                current = shownEntry(first > 0 ? first - 1 : first + count);
            }
        }
    }
    removeRuns(runs);
    // The current index is still valid if the selection model has already moved it on. If it was
    // lost with its row, it is set here, and NoUpdate leaves the selection alone.
    if (current != nullptr && !m_selection->currentIndex().isValid()) {
        m_selection->setCurrentIndex(index(rowOf(current), 0), QItemSelectionModel::NoUpdate);
    }
}

// Inserts the items as one block before `row`, which may equal count() to append. `folder` is null
// in a list of one folder and names the items' folder among hits.
void EntryRowModel::insertEntryRows(int row, const std::vector<Entry*>& items,
                                    FolderContents* folder) {
    if (items.empty()) {
        return;
    }
    // Qt takes the last row inclusively, so 3 items at row 2 are told as rows 2 to 4. No items
    // would give a range that ends before it starts, hence the early return.
    beginInsertRows({}, row, row + static_cast<int>(items.size()) - 1);
    std::vector<ListRow> rows;
    rows.reserve(items.size());
    for (Entry* item : items) {
        rows.push_back({item, folder});
    }
    m_rows.insert(m_rows.begin() + row, rows.begin(), rows.end());
    endInsertRows();
}

void EntryRowModel::removeEntryRow(int row) {
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void EntryRowModel::removeEntryRows(int row, int count) {
    if (count <= 0) {
        return;
    }
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
}

namespace {

// Past this many runs, one change of the layout costs the views less than
// an insertion or removal each.
constexpr std::size_t kFewRuns = 8;

} // namespace

// Inserts runs whose rows are all numbered as before the first insertion. The stable sort keeps
// runs for the same row in the order given, and both ways below show them in that order.
void EntryRowModel::insertRuns(std::vector<Run> runs) {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.row < b.row; });
    if (runs.size() <= kFewRuns) {
        // The last first, so that the earlier rows keep their numbers; of
        // runs at one row, the one given last goes in first.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            insertEntryRows(run->row, run->items, run->folder);
        }
        return;
    }
    // Views and selections hold persistent indexes, which a layout change does not shift by
    // itself; newRowOf records where each old row ends up.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<ListRow> rows;
    std::vector<int> newRowOf(m_rows.size());
    auto run = runs.begin();
    // Goes one step past the last old row, so that runs to be appended are taken too. With rows A
    // and B and a run X at row 1, the result is A X B and newRowOf is {0, 2}.
    for (std::size_t old = 0; old <= m_rows.size(); ++old) {
        for (; run != runs.end() && static_cast<std::size_t>(run->row) <= old; ++run) {
            for (Entry* item : run->items) {
                rows.push_back({item, run->folder});
            }
        }
        if (old < m_rows.size()) {
            newRowOf[old] = static_cast<int>(rows.size());
            rows.push_back(m_rows[old]);
        }
    }
    // The new rows must be in place before the indexes move: index() checks against the current
    // row count and would turn rows past the old end into invalid indexes.
    m_rows = std::move(rows);
    movePersistentIndexes(newRowOf);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Expects runs in ascending order that do not overlap, as removeRowsOf builds them; both ways
// below rely on it.
void EntryRowModel::removeRuns(const std::vector<std::pair<int, int>>& runs) {
    if (runs.size() <= kFewRuns) {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            removeEntryRows(run->first, run->second);
        }
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<ListRow> rows;
    // Rows that go keep -1 here. Removing {1, 2} from four rows gives {0, -1, -1, 1}.
    std::vector<int> newRowOf(m_rows.size(), -1);
    auto run = runs.begin();
    for (std::size_t old = 0; old < m_rows.size(); ++old) {
        // Steps past runs that end at or before this row, so only one run has to be checked for
        // it.
        while (run != runs.end() && static_cast<std::size_t>(run->first + run->second) <= old) {
            ++run;
        }
        if (run != runs.end() && static_cast<std::size_t>(run->first) <= old) {
            continue;
        }
        newRowOf[old] = static_cast<int>(rows.size());
        rows.push_back(m_rows[old]);
    }
    m_rows = std::move(rows);
    movePersistentIndexes(newRowOf);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Carries the persistent indexes over to the new row numbers. It belongs between
// layoutAboutToBeChanged and layoutChanged, after m_rows has been replaced.
void EntryRowModel::movePersistentIndexes(const std::vector<int>& newRowOf) {
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        int row = old.row() >= 0 && static_cast<std::size_t>(old.row()) < newRowOf.size()
                      ? newRowOf[static_cast<std::size_t>(old.row())]
                      : -1;
        // A row that is gone gets an invalid index instead of being skipped, because the two lists
        // are matched position by position.
        after.push_back(row >= 0 ? index(row, old.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
}

// `to` is the row to move before, numbered as before the move; count() moves to the end. Qt
// refuses a move to `from` or `from + 1`, which would change nothing.
void EntryRowModel::moveEntryRow(int from, int to) {
    if (shownEntry(from) == nullptr || to < 0 || to > count() ||
        !beginMoveRows({}, from, from, {}, to)) {
        return; // nothing there, or already in place
    }
    ListRow moved = m_rows[static_cast<std::size_t>(from)];
    m_rows.erase(m_rows.begin() + from);
    // Erasing shifts the rows behind `from` down by one. Moving row 1 to 4 therefore inserts at 3,
    // while moving row 3 to 1 inserts at 1.
    m_rows.insert(m_rows.begin() + (to > from ? to - 1 : to), moved);
    endMoveRows();
}

void EntryRowModel::sortRows(const std::function<bool(const Entry*, const Entry*)>& less) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // The entries behind the persistent indexes are noted before the sort, since afterwards the
    // old row numbers lead to other entries.
    std::vector<Entry*> moved;
    for (const QModelIndex& index : before) {
        moved.push_back(shownEntry(index.row()));
    }
    // Entries that compare equal keep their present order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&less](const ListRow& a, const ListRow& b) {
        return less(a.entry, b.entry);
    });
    QModelIndexList after;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        after.push_back(index(rowOf(moved[i]), before[static_cast<qsizetype>(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void EntryRowModel::rowChanged(int row) {
    // No roles are named, which tells views that anything about the row may have changed.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

Entry* EntryRowModel::shownEntry(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<std::size_t>(row)].entry : nullptr;
}

FolderContents* EntryRowModel::contentsOf(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<std::size_t>(row)].folder : nullptr;
}

// Searches the rows from the start, so the cost grows with the list; insertRowsOf and removeRowsOf
// avoid calling it for each entry.
int EntryRowModel::rowOf(const Entry* item) const {
    auto found = std::find_if(m_rows.begin(), m_rows.end(),
                              [item](const ListRow& row) { return row.entry == item; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

// Both the old and the new list are taken to start with the title, so only the columns from 1 on
// are exchanged.
void EntryRowModel::setColumns(const std::vector<ListColumn>& columns) {
    if (columns == m_columns) {
        return;
    }
    // The title stays; what follows it is told as removed and inserted.
    if (m_columns.size() > 1) {
        beginRemoveColumns({}, 1, static_cast<int>(m_columns.size()) - 1);
        m_columns.resize(1);
        endRemoveColumns();
    }
    if (columns.size() > 1) {
        beginInsertColumns({}, 1, static_cast<int>(columns.size()) - 1);
        m_columns = columns;
        endInsertColumns();
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// The extra column exists exactly while m_extraText is set and stands after the others. Setting or
// clearing the function thus changes columnCount(), and must happen between the begin and end
// calls; replacing one function by another does not.
void EntryRowModel::setExtraColumn(const QString& header,
                                   std::function<QString(const Entry&)> text) {
    m_extraHeader = header;
    const int columns = static_cast<int>(m_columns.size());
    if (text && !m_extraText) {
        beginInsertColumns({}, columns, columns);
        m_extraText = std::move(text);
        endInsertColumns();
    } else if (!text && m_extraText) {
        beginRemoveColumns({}, columns, columns);
        m_extraText = nullptr;
        endRemoveColumns();
    } else {
        m_extraText = std::move(text);
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

ListColumn EntryRowModel::columnKind(int column) const {
    // A column outside the list, such as the extra one, counts as a title, so callers that care
    // must check the range first.
    return column >= 0 && column < static_cast<int>(m_columns.size())
               ? m_columns[static_cast<std::size_t>(column)]
               : ListColumn::Title;
}

void EntryRowModel::setFolderPath(std::function<QString(const FolderContents*)> path) {
    m_folderPath = std::move(path);
}

void EntryRowModel::setThemeColours(bool on) {
    // Views are told only when the setting really changes, and only of the two roles that depend
    // on it.
    if (std::exchange(m_themeColours, on) != on && count() > 0) {
        emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole});
    }
}

int EntryRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int EntryRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size()) + (m_extraText ? 1 : 0);
}

QVariant EntryRowModel::data(const QModelIndex& index, int role) const {
    const Entry* item = shownEntry(index.row());
    if (item == nullptr) {
        return {};
    }
    // The extra column gives display text only. Returning here also keeps columnKind from taking
    // it for the title.
    if (index.column() >= static_cast<int>(m_columns.size())) {
        return role == Qt::DisplayRole && m_extraText ? QVariant(m_extraText(*item)) : QVariant();
    }
    const FolderContents* folder = contentsOf(index.row());
    const ListColumn kind = columnKind(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (kind == ListColumn::Folder) {
            // The folder is null in a list of one folder, which leaves this column's text empty.
            return folder != nullptr && m_folderPath ? m_folderPath(folder) : QString();
        }
        return kind == ListColumn::Address ? shownText(item->url()) : shownTitle(item->title());
    case Qt::AccessibleTextRole:
        if (item->isSeparator() && kind == ListColumn::Title) {
            return looks::tr(looks::kSeparator);
        }
        return {};
    case SeparatorRole:
        return item->isSeparator();
    case Qt::ToolTipRole:
        return folder != nullptr && m_folderPath ? QVariant(m_folderPath(folder)) : QVariant();
    case Qt::ForegroundRole:
        return ownColour(item->textColor(), false);
    case Qt::BackgroundRole:
        return ownColour(item->backColor(), true);
    case Qt::DecorationRole: {
        // m_icon is both the fallback and the switch: while it is null, no row shows an icon, not
        // even its own.
        if (m_icon.isNull() || kind != ListColumn::Title || item->isSeparator()) {
            return {};
        }
        QPixmap own = m_icons->iconOf(item->attributes());
        return own.isNull() ? m_icon : own;
    }
    case Qt::AccessibleDescriptionRole:
        return m_describe ? QVariant(m_describe(*item)) : QVariant();
    default:
        return {};
    }
}

QVariant EntryRowModel::ownColour(PackedColor colour, bool back) const {
    // An entry keeps the colours of the system it was made on; a row in
    // them follows the theme, as do all rows when the option asks for it.
    const ThemeColors system = currentThemeColors();
    if (m_themeColours || colour == (back ? system.window : system.windowText)) {
        // An invalid value leaves the colour to the view and so to the theme.
        return {};
    }
    return QBrush(toQColor(colour));
}

bool EntryRowModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Entry* entry = shownEntry(index.row());
    if (role != Qt::EditRole || index.column() != 0 || entry == nullptr) {
        return false;
    }
    // A name left as shown is no change and keeps its bytes exactly.
    if (value.toString() == data(index, Qt::EditRole).toString()) {
        return true;
    }
    // The changes go into a copy of the fields. The entry itself is left to the command, so that
    // the edit goes through the document.
    EntryFields fields = EntryFields::of(*entry);
    // Titles are stored with entities encoded, so the typed text must be encoded before it is
    // stored.
    fields.title = encodeEntities(value.toString().toStdString());
    touchLastModified(fields.attributes, secondsNow());
    m_doc.execute(new EditEntryCommand(m_doc, strings::tr(strings::kCmdEditTitle),
                                       folderOf(index.row()), entry, std::move(fields)));
    return true;
}

bool EntryRowModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                             const QModelIndex& destinationParent, int destinationChild) {
    Entry* moving = shownEntry(sourceRow);
    Entry* before = shownEntry(destinationChild);
    FolderContents* folder = folderOf(sourceRow);
    // Only one row can move, and only before another row of the same folder. A destination past
    // the last row has no entry to go before and is refused.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || moving == nullptr ||
        before == nullptr || folder == nullptr || folderOf(destinationChild) != folder) {
        return false;
    }
    // The rows are not moved here; only the document is asked to move the entry.
    m_doc.execute(new MoveEntryCommand(m_doc, folder, moving, before));
    return true;
}

Qt::ItemFlags EntryRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // The invalid index stands for the space outside the rows, where a drop has no row to go
        // before.
        return Qt::ItemIsDropEnabled;
    }
    // Links dropped on a row go before it.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                          Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
    // Only the title is edited in place.
    return index.column() == 0 ? flags | Qt::ItemIsEditable : flags;
}

QVariant EntryRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Screen readers may get a different name for the first column than the one displayed; without
    // one, this role yields nothing.
    if (orientation == Qt::Horizontal && role == Qt::AccessibleTextRole && section == 0 &&
        !m_accessibleHeader.isEmpty()) {
        return m_accessibleHeader;
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    if (section >= static_cast<int>(m_columns.size())) {
        return m_extraHeader;
    }
    switch (columnKind(section)) {
    case ListColumn::Title:
        return m_header;
    case ListColumn::Folder:
        return strings::tr(strings::kFolderColumn);
    case ListColumn::Address:
        return strings::tr(strings::kUrlColumn);
    }
    return {};
}

QStringList EntryRowModel::mimeTypes() const {
    return paneDropTypes();
}

QMimeData* EntryRowModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    // A selected row can arrive once for each of its columns, and indexes of another model would
    // give row numbers that mean nothing here.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this) {
            rows.push_back(index.row());
        }
    }
    // The payload names each row once, ascending, whatever columns came.
    std::sort(rows.begin(), rows.end());
    // std::unique drops only neighbouring repeats, so it depends on the sort before it.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::unique_ptr<QMimeData> mime = makeBookmarkDragData(makeDragPayload(rows));
    // What a browser or an editor takes when the rows are dropped there.
    std::vector<Entry*> entries;
    for (int row : rows) {
        if (Entry* entry = shownEntry(row)) {
            entries.push_back(entry);
        }
    }
    offerLinks(*mime, offeredLinks(entries), {});
    // The caller takes ownership of the data.
    return mime.release();
}

bool EntryRowModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                    const QModelIndex&) const {
    if (data == nullptr) {
        return false;
    }
    // Bookmarks in the program's own format are accepted only as a move and with a payload that
    // ownBookmarkPayload recognises. Other data must be copied or linked, so its source is not
    // asked to give anything up.
    if (hasBookmarkFormat(*data)) {
        return action == Qt::MoveAction && ownBookmarkPayload(*data).has_value();
    }
    return (action == Qt::CopyAction || action == Qt::LinkAction) && carriesDroppedEntries(*data);
}

bool EntryRowModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                 const QModelIndex& parent) {
    // Bookmark drags are turned down here even where canDropMimeData accepts them, so only files
    // and links get inserted.
    if (data == nullptr || hasBookmarkFormat(*data) ||
        !canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // A drop on a row comes with that row as parent; a drop between rows comes with an invalid
    // parent and the row below the gap. In empty space the row is -1, for which shownEntry finds
    // nothing to go before.
    insertDropped(droppedEntries(*data), parent.isValid() ? parent.row() : row);
    return true;
}

void EntryRowModel::insertDropped(const std::vector<DroppedEntry>& dropped, int row) {
    if (dropped.empty()) {
        return;
    }
    // The wait cursor lasts until this function returns, so it covers making the entries and
    // running the command.
    WaitCursor wait;
    Entry* before = shownEntry(row);
    // Among hits, the row at the drop decides the folder. Without such a row it is the folder
    // shown, and the root if the list shows none.
    FolderContents* folder = before != nullptr ? folderOf(row) : shownFolder();
    if (folder == nullptr) {
        folder = m_doc.rootNode();
    }
    // A drop of only paths too short to take still marks the document.
    m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(strings::kCmdDropFiles), folder,
                                           entriesFromDrop(dropped), before));
}
