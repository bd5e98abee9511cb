#pragma once

#include "platform/FileIdentity.h"
#include "platform/IoResult.h"
#include "platform/SaveLock.h"
#include "platform/TextFile.h"

#include <functional>
#include <string>
#include <utility>

namespace pinbox {

struct SaveOptions {
    SaveOptions() = default;
    // Most saves say only where the backup goes.
    SaveOptions(std::string backup) : backupPath(std::move(backup)) {} // NOLINT: implicit

    // Where the file that is replaced is kept (an older backup is replaced
    // once the new content is safe); empty: no backup.
    std::string backupPath;
    // A backup that cannot be made stops the save (kind NoBackup) unless
    // this is set: then the save goes on and its result's warning says so.
    bool goOnWithoutBackup = false;
    // When given, the save is refused (kind ChangedOnDisk) if the file is no
    // longer this one: another program replaced or wrote it since.
    const FileIdentity* expected = nullptr;
    // When given, receives the identity of the file as saved.
    FileIdentity* saved = nullptr;
    // How long to wait for another save of the same file to end.
    int lockWaitMs = kSaveLockWaitMs;
};

// Replaces `target` by what `writeBody` writes, so that a failure at any step
// leaves every file on disk as it was and a process killed while saving
// leaves the old or the new file, or a journal that holds the old content
// (see SaveJournal.h). Saves of one file take turns (SaveLock.h).
//
// As a rule the text goes to an unnamed temporary file in the target's
// folder, is synced, and then renamed onto the target, which keeps its
// permission bits, owner and group. A file with other names, one whose owner
// a new file cannot get, and one in a folder the user may not write are
// written over in place instead, after their old content is kept in a synced
// journal.
//
// A target that is a symbolic link is written through to the file it names,
// a dangling one too when that file's folder exists. Refused, with nothing
// changed: a target that is not a regular file (kind NotAFile, also for a
// link loop), a file the user may not write (kind NotWritable), a file whose
// earlier save was cut short and whose journal is still there (kind
// Interrupted), a file that another save holds (kind Busy).
IoResult saveFileSafely(const std::string& target,
                        const std::function<void(TextFileWriter&)>& writeBody,
                        const SaveOptions& options = {});

} // namespace pinbox
