#pragma once

#include "platform/IoResult.h"

#include <string>

namespace pinbox {

std::string directoryOf(const std::string& path);
std::string fileNameOf(const std::string& path);

// The file a save to `requested` replaces or creates: symbolic links are
// followed one by one, so that a dangling link gives the name it points to.
// Refused: anything that is not a regular file, a link loop, a new name whose
// folder does not exist, and, as the kernel's own rule for shared folders
// has it, a link in a sticky world-writable folder that belongs neither to
// the folder's owner nor to this user.
IoResult resolveTarget(const std::string& requested, std::string& resolved);

// A hidden name beside `target` for a file of the save's own, made of the
// target's name and `suffix`; a long name is cut and given a hash of its
// whole, so that it fits and still names this target only.
std::string hiddenNameBeside(const std::string& target, const char* suffix);

// `path` from the root: a relative one goes on from the current folder.
std::string absolutePath(const std::string& path);

// A short stable hash of `text`, as hexadecimal digits.
std::string hashName(const std::string& text);

} // namespace pinbox
