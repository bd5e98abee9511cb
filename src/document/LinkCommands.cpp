#include "document/LinkCommands.h"

#include "document/BookmarkDocument.h"

EntryBatchCommand::EntryBatchCommand(BookmarkDocument& doc, const QString& name,
                                     std::vector<Change> changes, int mergeKey)
    : m_doc(doc), m_changes(std::move(changes)), m_mergeKey(mergeKey) {
    setText(name);
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        m_index.emplace(m_changes[i].first, i);
    }
}

void EntryBatchCommand::swap() {
    for (Change& change : m_changes) {
        change.second = m_doc.setEntryFields(*change.first, std::move(change.second));
    }
}

void EntryBatchCommand::redo() {
    swap();
}

void EntryBatchCommand::undo() {
    swap();
}

bool EntryBatchCommand::mergeWith(const QUndoCommand* other) {
    const auto* batch = dynamic_cast<const EntryBatchCommand*>(other);
    if (batch == nullptr || batch->m_mergeKey != m_mergeKey || m_mergeKey < 0) {
        return false;
    }
    // Both have run: this one holds the fields from before it, the other the
    // ones from before it, which for an entry both touched are this one's
    // results. Undo must go back to the oldest.
    for (const Change& change : batch->m_changes) {
        if (m_index.count(change.first) == 0) {
            m_index.emplace(change.first, m_changes.size());
            m_changes.push_back(change);
        }
    }
    return true;
}
