#pragma once

#include "platform/IoResult.h"
#include "platform/TextFile.h"

#include <functional>
#include <string>

namespace pinbox {

// Replaces `target` by what `writeBody` writes, so that a failure at any step
// leaves every file on disk as it was: the text goes to a temporary file in
// the target's directory, is flushed and synced, and only then renamed onto
// the target. With a non-empty `backupPath`, the file that is replaced is kept
// under that name (an older backup is replaced); a backup that cannot be made
// does not stop the save. A target that is a symbolic link is written through
// to the file it names. A replaced file keeps its permission bits.
IoResult SaveFileSafely(const std::string& target,
                        const std::function<void(TextFileWriter&)>& writeBody,
                        const std::string& backupPath = {});

} // namespace pinbox
