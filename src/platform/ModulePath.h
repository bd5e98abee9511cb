#pragma once

#include <string>

namespace pinbox {

// The directory of the running executable, or the current directory when the
// executable's path cannot be had.
std::string executableDirectory();

// The process's current directory; empty when it cannot be had.
std::string currentDirectory();

} // namespace pinbox
