#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Settings files in the INI layout ("[Section]" lines, "Key=Value" lines).
// Section and key names are compared without regard to letter case; a missing
// file, section or key gives the default. Every read goes to the file, so a
// value is always the one on disk at that moment.

// The integer value of the key: optional blanks, an optional sign and decimal
// digits; reading stops at the first other character. A missing key, or a
// value that does not start with a number, gives `defaultValue`.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& file);

// The text of the key, without blanks around it, cut to fit a buffer of
// `bufferSize` bytes with its terminating NUL (at most bufferSize - 1 bytes;
// a multi-byte UTF-8 character is never split). The default is cut the same way.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& file);

// Sets the key to `value`, creating the file and the section when needed and
// keeping every other line as it was. The file is replaced atomically: a failed
// write leaves it as it was and gives false.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file);
