#pragma once

#include "platform/FileIdentity.h"
#include "platform/IoResult.h"
#include "platform/TextFile.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pinbox {

// A copy of a document with unsaved changes, kept where a crash cannot take
// it, in the file's own format.
struct RecoveryCopy {
    std::string copyPath;     // the copy: open it as the document's content
    std::string originalPath; // the file it belongs to; "" for one never saved
    FileIdentity identity;    // of the copy; its time is when it was written
};

// The recovery copies of unsaved documents: one per document, in a folder of
// the user's state (never beside the file), each written with the same safe
// save as the file itself. While a store has a copy, it holds a lock on it:
// the copies that List shows are those of processes that are gone.
class RecoveryStore {
public:
    // $XDG_STATE_HOME/Pinbox/recovery, else ~/.local/state/Pinbox/recovery.
    static std::string defaultFolder();

    explicit RecoveryStore(std::string folder = defaultFolder());
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;
    ~RecoveryStore();

    // Writes (or replaces) the copy of the document whose file is
    // `originalPath` ("" for a document never saved) with what `writeBody`
    // writes.
    IoResult write(const std::string& originalPath,
                   const std::function<void(TextFileWriter&)>& writeBody);
    // The copies no running store holds, oldest first.
    std::vector<RecoveryCopy> list() const;
    // Removes a copy: after a save, a clean exit, or when the user turns it down.
    IoResult discard(const std::string& originalPath);
    IoResult discard(const RecoveryCopy& copy);
    // Keeps a listed copy under a name of its own, so that a new copy of the
    // same file does not replace it; it is listed again, as it was. At every
    // step one whole copy with its note is there.
    IoResult setAside(const RecoveryCopy& copy);

    const std::string& visitFolder() const { return m_folder; }

private:
    std::string stemFor(const std::string& originalPath) const;
    IoResult remove(const std::string& stem);

    std::string m_folder;
    std::string m_untitled;            // the name of this process's never-saved document
    std::map<std::string, int> m_held; // stem -> locked descriptor of its note
};

} // namespace pinbox
