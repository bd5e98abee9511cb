#pragma once

#include "platform/IoResult.h"

#include <string>

namespace pinbox::stores {

// Reads the whole of a file of a browser's profile, opened for reading only
// and without waiting: anything but a regular file is refused. A missing
// file gives Kind::Failed with `missing` set when asked for.
IoResult ReadProfileFile(const std::string& path, std::string& bytes, bool* missing = nullptr);

// Whether `path` names a directory / a regular file (links followed).
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// The last component of a path, slashes at its end left out.
std::string LastComponent(const std::string& path);

} // namespace pinbox::stores
