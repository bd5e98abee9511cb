#pragma once

#include <string>
#include <string_view>

namespace pinbox {

// A file name as it can be shown on a terminal or in a message: control
// characters (C0, DEL, C1) and bytes that are not UTF-8 are written as \xNN,
// so that a name cannot move the cursor or change the terminal's state.
std::string printableName(std::string_view name);

} // namespace pinbox
