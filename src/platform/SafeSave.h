#pragma once

#include "platform/IoResult.h"
#include "platform/TextFile.h"

#include <functional>
#include <string>

namespace pinbox {

// Replaces `target` by what `writeBody` writes, so that a failure at any step
// leaves every file on disk as it was and a process killed while saving
// leaves no file behind: the text goes to an unnamed temporary file in the
// target's folder, is synced, and only then named and renamed onto the
// target, which keeps its permission bits, owner and group. With a non-empty
// `backupPath`, the file that is replaced is kept under that name (an older
// backup is replaced); a backup that cannot be made does not stop the save.
//
// A target that is a symbolic link is written through to the file it names,
// a dangling one too when that file's folder exists. Refused, with nothing
// changed: a target that is not a regular file (kind NotAFile, also for a
// link loop) and a file the user may not write (kind NotWritable).
IoResult saveFileSafely(const std::string& target,
                        const std::function<void(TextFileWriter&)>& writeBody,
                        const std::string& backupPath = {});

} // namespace pinbox
