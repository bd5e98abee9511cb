#pragma once

#include "TestFiles.h"

#include "platform/IoResult.h"

#include <ostream>
#include <string>
#include <vector>

namespace pinbox::test {

// One way a save meets its file: which path it takes and what is around it.
struct SaveScenario {
    const char* name;
    bool exists;      // the target is there before the save
    bool hardLinked;  // the target has a second name: written in place
    bool throughLink; // saved through a symbolic link to the target
    bool backup;      // a backup is asked for
    // The folder takes no new file from the user, who may write the file:
    // saved by the ordinary user, written in place with its journal in the
    // state folder.
    bool closedFolder = false;
    // The file system makes no file without a name and no hard link, as a
    // FAT disk: spares are named files and journals are copies.
    bool plainFileSystem = false;
};

// Its name in the test's name, which must not change from run to run.
inline void PrintTo(const SaveScenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

inline constexpr SaveScenario kSaveScenarios[] = {
    {"Replace", true, false, false, false},
    {"ReplaceWithBackup", true, false, false, true},
    {"ReplaceThroughLinkWithBackup", true, false, true, true},
    {"NewFile", false, false, false, true},
    {"InPlace", true, true, false, false},
    {"InPlaceWithBackup", true, true, false, true},
    {"InPlaceThroughLinkWithBackup", true, true, true, true},
    {"InPlaceInAClosedFolder", true, false, false, false, true},
    {"ReplaceWithBackupOnAPlainFileSystem", true, false, false, true, false, true},
    {"NewFileOnAPlainFileSystem", false, false, false, true, false, true},
    {"InPlaceWithBackupOnAPlainFileSystem", true, true, false, true, false, true},
};

// A folder set up for a scenario, with the checks that every outcome must pass.
class SaveSetUp {
public:
    explicit SaveSetUp(const SaveScenario& scenario);
    SaveSetUp(const SaveSetUp&) = delete;
    SaveSetUp& operator=(const SaveSetUp&) = delete;
    ~SaveSetUp();

    // Saves the new content as the window does.
    IoResult save() const;
    // After a save that says it succeeded: the new content everywhere it
    // belongs, the old one in the backup, nothing else in the folder.
    void expectSaved(const IoResult& saved) const;
    // The same when the file replaced held `replaced`.
    void expectSaved(const IoResult& saved, const std::string& replaced) const;
    // What the target holds now ("" when it is not there).
    std::string current() const;
    // After a save that failed: every file as it was.
    void expectUnchanged() const;
    // After a process killed while saving: the target is old or new, or else
    // the journal is offered; a journal holds the old content, and restoring
    // it gives the old file back. True when there was a journal.
    bool expectRecoverableAfterKill() const;

    std::string oldText;
    std::string newText;

private:
    // The names the folder holds once the file is `saved` (or not), with a
    // backup made of a file that was not there at first when `backedUp`.
    std::vector<std::string> expectedNames(bool saved, bool backedUp) const;

    SaveScenario m_scenario;
    TempDir m_dir;
    TempDir m_state;
    std::string m_target;    // the file itself
    std::string m_requested; // the name saved to
};

} // namespace pinbox::test
