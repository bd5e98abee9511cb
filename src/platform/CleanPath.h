#pragma once

#include <string>

// `path` from the root and without "." or ".." parts or doubled slashes, as
// the program keeps a file's name: the same file whichever folder the
// program was started in. The parts are taken as written (a ".." after a
// link goes back in the path, not in the link's target). The bytes are the
// system's, whatever their encoding.
namespace pinbox {
std::string cleanAbsolutePath(const std::string& path);
} // namespace pinbox
