#pragma once

#include <string>

// Writes one option into a settings file. A file that cannot be written keeps
// the values it had: the first failure of each file is logged on standard
// error, later ones are not, and the user is never asked.
void writeSetting(const char* section, const char* key, const std::string& value,
                  const std::string& file);
void writeSetting(const char* section, const char* key, int value, const std::string& file);
