#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Settings files in the INI layout ("[Section]" lines, "Key=Value" lines,
// ";" comment lines). Section and key names are compared without regard to
// ASCII letter case, and blanks around names and values do not count; a value
// in matching double or single quotes is read without them. A missing file,
// section or key gives the default. When a key appears more than once, the
// first one in the file counts. A value is always the one on disk at that
// moment: the file is read once and read again only when it changed (its
// identity, size or modification time), and each write is written at once,
// except inside a IniBatch.

// The integer value of the key: optional blanks, an optional sign and decimal
// digits; reading stops at the first other character. A missing key, a value
// that does not start with a number, or one outside the range of int gives
// `defaultValue`.
int readIniInt(std::string_view section, std::string_view key, int defaultValue,
               const std::string& file);

// Reads up to `count` numbers separated by ':' from a value such as a window
// placement, each as "%i" of scanf reads one (blanks, a sign, then decimal,
// hexadecimal after 0x or octal after a leading 0), stopping at the first text
// that is not such a number. A number outside -limit..limit makes the whole
// value count as missing: `defaultText` is read instead. Returns how many
// numbers were stored into `values`.
std::size_t scanIniInts(std::string_view text, std::string_view defaultText, int* values,
                        std::size_t count, int limit);

// The text of the key, without blanks around it, cut to fit a buffer of
// `bufferSize` bytes with its terminating NUL (at most bufferSize - 1 bytes;
// a multi-byte UTF-8 character is never split). The default is cut the same way.
std::string readIniString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize,
                          const std::string& file);

// Sets the key to `value`, creating the file and the section when needed and
// keeping every other line byte for byte. An existing key keeps its line and
// spelling; a new key goes after the last key of its section, a new section at
// the end of the file, each with the line end of the file's first line. A
// value with blanks at either end, or in matching quotes, is written in double
// quotes, so that it reads back as it was. The file is replaced atomically: a
// failed write leaves it as it was and gives false. Names or values that could
// not be read back as written (empty names, line breaks, '=' or a leading '['
// or ';' in a key, ']' in a section) are refused with false, and so is a file
// that exists but cannot be read.
[[nodiscard]] bool writeIniString(std::string_view section, std::string_view key,
                                  std::string_view value, const std::string& file);

namespace pinbox {

// While it lives, the writes to `file` are kept in memory (reads see them)
// and written in one go, at Commit or when it goes: a batch of changes, such
// as the settings written when the window closes, rewrites the file once.
// Batches of one file may nest; the outermost one writes.
class IniBatch {
public:
    explicit IniBatch(std::string file);
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;
    ~IniBatch();

    // Writes the changes (when this is the outermost batch); false when they
    // could not be written, and the file is then as it was.
    [[nodiscard]] bool commit();

private:
    std::string m_file;
    bool m_done = false;
    bool m_written = false;
};

} // namespace pinbox
