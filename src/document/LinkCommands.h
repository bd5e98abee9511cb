#pragma once

#include "document/EntryFields.h"

#include <QCoreApplication>
#include <QUndoCommand>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class BookmarkDocument;
class Entry;

// Texts of the link check.
namespace linktexts {
inline QString tr(const char* text) {
    return QCoreApplication::translate("links", text);
}
inline constexpr const char* kCheckLinks = QT_TRANSLATE_NOOP("links", "Check Links");
// Menu items, with their access keys.
inline constexpr const char* kMenuLinks = QT_TRANSLATE_NOOP("links", "Lin&ks");
inline constexpr const char* kMenuCheckLinks = QT_TRANSLATE_NOOP("links", "Check &Links");
inline constexpr const char* kMenuCheckLinksSubfolders =
    QT_TRANSLATE_NOOP("links", "Chec&k Links with Subfolders");
inline constexpr const char* kMenuCheckAll =
    QT_TRANSLATE_NOOP("links", "Also Those Checked Within the &Day");
inline constexpr const char* kMenuPause = QT_TRANSLATE_NOOP("links", "&Pause or Resume");
inline constexpr const char* kMenuStop = QT_TRANSLATE_NOOP("links", "S&top");
inline constexpr const char* kMenuUpdateAddress = QT_TRANSLATE_NOOP("links", "Update Addr&ess");
inline constexpr const char* kMenuProblemsOnly = QT_TRANSLATE_NOOP("links", "&Only Link Problems");
// The names of the changes, and the status bar's.
inline constexpr const char* kUpdateAddress = QT_TRANSLATE_NOOP("links", "Update Address");
inline constexpr const char* kLinkColumn = QT_TRANSLATE_NOOP("links", "Link");
inline constexpr const char* kPause = QT_TRANSLATE_NOOP("links", "Pause");
inline constexpr const char* kResume = QT_TRANSLATE_NOOP("links", "Resume");
inline constexpr const char* kStop = QT_TRANSLATE_NOOP("links", "Stop");
inline constexpr const char* kProgress = QT_TRANSLATE_NOOP("links", "Links: %1 done, %2 left");
inline constexpr const char* kPaused =
    QT_TRANSLATE_NOOP("links", "Links: paused, %1 done, %2 left");
inline constexpr const char* kSkipped =
    QT_TRANSLATE_NOOP("links", "%1 skipped as not http or https, %2 checked within the last day");
inline constexpr const char* kFinished =
    QT_TRANSLATE_NOOP("links", "Link check done: %1 checked, %2 with problems; %3");
inline constexpr const char* kStopped =
    QT_TRANSLATE_NOOP("links", "Link check stopped: %1 checked, %2 left; %3");
inline constexpr const char* kNothing = QT_TRANSLATE_NOOP("links", "No links to check; %1");
// What the Link column shows.
inline constexpr const char* kOk = QT_TRANSLATE_NOOP("links", "OK");
inline constexpr const char* kMoved = QT_TRANSLATE_NOOP("links", "moved");
inline constexpr const char* kElsewhere = QT_TRANSLATE_NOOP("links", "elsewhere");
inline constexpr const char* kBlocked = QT_TRANSLATE_NOOP("links", "blocked");
inline constexpr const char* kGone = QT_TRANSLATE_NOOP("links", "gone");
inline constexpr const char* kDead = QT_TRANSLATE_NOOP("links", "dead");
} // namespace linktexts

// New fields for several entries as one change: the results of a link check
// stored in the bookmarks' tags, or moved bookmarks given their new address.
// Commands of one check (the same `mergeKey`, not -1) merge into one undo
// step as their results come in.
class EntryBatchCommand : public QUndoCommand {
public:
    using Change = std::pair<Entry*, EntryFields>;
    EntryBatchCommand(BookmarkDocument& doc, const QString& name, std::vector<Change> changes,
                      int mergeKey = -1);
    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey < 0 ? -1 : kMergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    // The one kind of command of the stack that merges.
    static constexpr int kMergeId = 1;
    void swap();

    BookmarkDocument& m_doc;
    std::vector<Change> m_changes; // the fields not in the entries now
    std::unordered_map<const Entry*, std::size_t> m_index;
    int m_mergeKey;
};
