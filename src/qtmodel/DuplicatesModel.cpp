/*
 * Lays groups of duplicates out as one flat table and keeps it in step with the document. Every
 * new set of groups passes through setGroups, which also works out the row where each group
 * starts; groupOf and memberOf turn a row back into a group and a member from those starts.
 * Document signals only mark the groups stale, which silences data(), and the undo stack's index
 * change then triggers the new search.
 */
#include "qtmodel/DuplicatesModel.h"

#include "document/BookmarkDocument.h"
#include "document/DuplicateCommands.h"
#include "framework/ShownText.h"
#include "model/Entry.h"

#include <QDateTime>
#include <QFont>

#include <algorithm>

#include <utility>

DuplicatesModel::DuplicatesModel(BookmarkDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), m_doc(doc) {
    followDocument();
}

void DuplicatesModel::followDocument() {
    // Once set, the mark stays until setGroups clears it. An inactive model without groups has
    // nothing that could go stale, so it stays unmarked.
    auto changing = [this] { m_stale = m_stale || !m_groups.empty() || m_active; };
    connect(&m_doc, &BookmarkDocument::entriesAboutToGo, this, changing);
    connect(&m_doc, &BookmarkDocument::entriesInserted, this, changing);
    connect(&m_doc, &BookmarkDocument::entryChanged, this, changing);
    connect(&m_doc, &BookmarkDocument::entryMoved, this, changing);
    connect(&m_doc, &BookmarkDocument::entriesReordered, this, changing);
    connect(&m_doc, &BookmarkDocument::folderAboutToGo, this, changing);
    connect(&m_doc, &BookmarkDocument::folderInserted, this, changing);
    connect(&m_doc, &BookmarkDocument::foldersReordered, this, changing);
    // Every change is a command: once the stack has run it, the groups are
    // found again, once for however many bookmarks it touched.
    connect(&m_doc.undoStack(), &QUndoStack::indexChanged, this, [this] {
        if (m_stale && m_active) {
            refresh();
        }
    });
    // A reset of the tree does not wait for the undo stack: the borrowed entries are let go before
    // it, and an active model searches again after it.
    connect(&m_doc, &BookmarkDocument::treeAboutToReset, this, [this] { setGroups({}); });
    connect(&m_doc, &BookmarkDocument::treeReset, this, [this] {
        if (m_active) {
            refresh();
        }
    });
}

void DuplicatesModel::setActive(bool active) {
    m_active = active;
    if (active) {
        refresh();
    } else {
        setGroups({});
    }
}

void DuplicatesModel::setOptions(const AddressOptions& options) {
    // An inactive model only keeps the options; the next setActive(true) searches with them.
    m_normaliser = AddressNormaliser(options);
    if (m_active) {
        refresh();
    }
}

void DuplicatesModel::refresh() {
    setGroups(findDuplicates(m_doc.tree(), m_doc.rootFolder(), m_normaliser));
}

void DuplicatesModel::setGroups(std::vector<DuplicateGroup> groups) {
    beginResetModel();
    m_groups = std::move(groups);
    m_firstRows.clear();
    m_firstRows.reserve(m_groups.size());
    m_rowCount = 0;
    // A group takes one row for itself and one for each member. Groups of 3 and 2 members start at
    // rows 0 and 4, and the table has 7 rows.
    for (const DuplicateGroup& group : m_groups) {
        m_firstRows.push_back(m_rowCount);
        m_rowCount += 1 + static_cast<int>(group.members.size());
    }
    // Cleared before the reset ends, because views read data() in answer to that signal and would
    // get nothing from a stale model.
    m_stale = false;
    endResetModel();
}

std::size_t DuplicatesModel::memberCount() const {
    std::size_t count = 0;
    for (const DuplicateGroup& group : m_groups) {
        count += group.members.size();
    }
    return count;
}

int DuplicatesModel::groupOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) {
        return -1;
    }
    // The group is the last one that starts at or before the row. With starts 0 and 4, row 3 gives
    // 1 - 1 = 0 and row 4 gives 2 - 1 = 1.
    auto after = std::upper_bound(m_firstRows.begin(), m_firstRows.end(), index.row());
    return static_cast<int>(after - m_firstRows.begin()) - 1;
}

int DuplicatesModel::memberOf(const QModelIndex& index) const {
    const int group = groupOf(index);
    // With a group starting at row 4, row 4 itself gives -1 and row 6 gives member 1.
    return group < 0 ? -1 : index.row() - m_firstRows[static_cast<std::size_t>(group)] - 1;
}

QModelIndex DuplicatesModel::groupIndex(int group) const {
    if (group < 0 || group >= static_cast<int>(m_groups.size())) {
        return {};
    }
    return index(m_firstRows[static_cast<std::size_t>(group)], 0);
}

QModelIndex DuplicatesModel::memberIndex(int group, int member, int column) const {
    if (group < 0 || group >= static_cast<int>(m_groups.size()) || member < 0 ||
        member >= static_cast<int>(m_groups[static_cast<std::size_t>(group)].members.size())) {
        return {};
    }
    return index(m_firstRows[static_cast<std::size_t>(group)] + 1 + member, column);
}

int DuplicatesModel::rowCount(const QModelIndex& parent) const {
    // No row has children, so the table is empty below any valid parent.
    return parent.isValid() ? 0 : m_rowCount;
}

int DuplicatesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DuplicatesModel::data(const QModelIndex& index, int role) const {
    // This must come before any use of m_groups, since a stale group may point to entries that are
    // gone.
    if (m_stale || !index.isValid()) {
        return {};
    }
    if (role == Qt::FontRole && memberOf(index) < 0) {
        // A group's row stands out from its bookmarks'.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const DuplicateGroup& group = m_groups[static_cast<std::size_t>(groupOf(index))];
    const int member = memberOf(index);
    if (member < 0) {
        // A group's row: how many, and the address they share.
        switch (index.column()) {
        case TitleColumn:
            return duplicateTexts::tr(duplicateTexts::kGroupRow).arg(group.members.size());
        case AddressColumn:
            // The first member speaks for the group, so a group must never be empty.
            return shownText(group.members.front().entry->url());
        default:
            return {};
        }
    }
    const DuplicateMember& row = group.members[static_cast<std::size_t>(member)];
    switch (index.column()) {
    case TitleColumn:
        return shownText(row.entry->title());
    case FolderColumn:
        return shownText(row.folderPath);
    case AddressColumn:
        return shownText(row.entry->url());
    case AddedColumn:
        if (!row.addDate) {
            return {};
        }
        // The stored seconds are shown in local time.
        return QDateTime::fromSecsSinceEpoch(*row.addDate)
            .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    default:
        return {};
    }
}

QVariant DuplicatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The order must match the Column enum, whose values index this array.
    static const char* const headers[] = {
        duplicateTexts::kColumnTitle, duplicateTexts::kColumnFolder, duplicateTexts::kColumnAddress,
        duplicateTexts::kColumnAdded};
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    return duplicateTexts::tr(headers[section]);
}
