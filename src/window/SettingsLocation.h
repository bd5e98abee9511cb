#pragma once

#include <string>

// The environment variable that names another settings file, as --settings
// does on the command line.
inline constexpr const char* kSettingsVariable = "PINBOX_SETTINGS";

// The settings file to use: `requested` (from --settings) when given, else
// the file the environment variable names, else Pinbox.ini in the settings
// folder ($XDG_CONFIG_HOME/Pinbox, else ~/.config/Pinbox). When that file is
// not there yet and the start directory holds a Pinbox.ini, as older
// versions kept it, its bytes are carried over once; the old file is left
// alone.
std::string settingsFileFor(const std::string& requested);
