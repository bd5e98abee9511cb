#pragma once

#include "platform/IoResult.h"

#include <optional>
#include <string>

namespace pinbox {

// Before a save writes over the bytes of a file (a file with other names, or
// one in a folder the user may not write), it keeps the old content in a
// journal: a synced copy under a hidden name beside the file, or in the state
// folder when the file's own folder takes no new file. A save that is cut
// short leaves the journal, and the next open of the file finds it.

// Where a save of `target` (links resolved) keeps its journal.
struct JournalPlace {
    std::string beside;   // the hidden name beside the file
    std::string inState;  // the name in the state folder ("" when there is none)
    std::string pathFile; // beside `inState`: the path of the file it belongs to
};
JournalPlace journalPlaceFor(const std::string& target);
// The journal that lies in `place` for the resolved `target`; "" when none.
std::string existingJournal(const std::string& target, const JournalPlace& place);
// Removes a journal (and its note in the state folder); false (with errno)
// when it is still there.
bool removeJournal(const std::string& journal, const JournalPlace& place);

// Removes the spare files a killed save of the resolved `target` may have
// left beside it; call with the target locked.
void removeSpares(const std::string& target);

// A save that was cut short: the file it was writing and the journal that
// holds the file's content from before it.
struct InterruptedSave {
    std::string target;
    std::string journal;
};

// The journal a save of `path` left, if any. A save that is still running
// elsewhere is not one. Spare files that a killed save left beside the file
// are removed.
std::optional<InterruptedSave> findInterruptedSave(const std::string& path);

// Puts the old content that the journal of `path` holds back into the file
// (every name of it sees it), then removes the journal.
IoResult restoreInterruptedSave(const std::string& path);

// Removes the journal of `path`: the file stays as it is.
IoResult discardInterruptedSave(const std::string& path);

} // namespace pinbox
