#pragma once

#include <string>

namespace pinbox {

// Where the program keeps what must outlive a crash: $XDG_STATE_HOME/Pinbox,
// else ~/.local/state/Pinbox. Empty when neither can be told.
std::string stateFolder();
// Where the user's settings are: $XDG_CONFIG_HOME/Pinbox, else
// ~/.config/Pinbox. Empty when neither can be told.
std::string configFolder();

// Makes `path` and the folders above it that are missing, each readable by
// its user only. False (with errno) when it cannot be made.
bool makeFolders(const std::string& path);

} // namespace pinbox
