#include "platform/PrivateProfile.h"

#include "platform/SafeSave.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

enum class FileState { Read, Missing, Failed };

// The whole file as bytes. Missing is kept apart from other failures so that a
// write never replaces a file it could not read.
FileState readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // A pipe or a device is not a settings file: it could block or never end.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileState::Failed;
    }
    char buffer[16 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ::close(fd);
            return got == 0 ? FileState::Read : FileState::Failed;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

enum class LineKind { Other, Section, Key };

// One line of the file. `raw` is the exact bytes with the line end, so that
// lines that are not changed can be written back as they were.
struct Line {
    std::string_view raw;
    LineKind kind = LineKind::Other;
    std::string_view name;      // section or key name, without blanks around it
    std::size_t valueAt = 0;    // for a key: where the value starts in `raw`
    std::string_view value;     // for a key: without blanks around it
    std::size_t textLength = 0; // `raw` without the line end
};

Line parseLine(std::string_view raw, bool first) {
    Line line;
    line.raw = raw;
    std::string_view text = raw;
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    line.textLength = text.size();
    std::size_t offset = 0;
    // Editors on other systems may start the file with a UTF-8 byte order mark.
    if (first && text.starts_with("\xEF\xBB\xBF")) {
        offset = 3;
    }
    while (offset < text.size() && isBlank(text[offset])) {
        ++offset;
    }
    std::string_view body = text.substr(offset);
    if (body.empty() || body.front() == ';') {
        return line;
    }
    if (body.front() == '[') {
        std::size_t close = body.find(']');
        line.kind = LineKind::Section;
        line.name = trim(body.substr(1, close == std::string_view::npos ? body.npos : close - 1));
        return line;
    }
    std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
        return line;
    }
    line.kind = LineKind::Key;
    line.name = trim(body.substr(0, equals));
    std::size_t valueAt = offset + equals + 1;
    while (valueAt < text.size() && isBlank(text[valueAt])) {
        ++valueAt;
    }
    line.valueAt = valueAt;
    line.value = trim(text.substr(valueAt));
    return line;
}

std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(parseLine(bytes.substr(begin, end - begin), begin == 0));
        begin = end;
    }
    return lines;
}

// Index of the first line of `key` in any section named `section`.
std::optional<std::size_t> findKey(const std::vector<Line>& lines, std::string_view section,
                                   std::string_view key) {
    bool inSection = false; // lines before the first section belong to none
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section) {
            inSection = equalsNoCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Key && equalsNoCase(line.name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// The value as the caller sees it: a value in matching quotes comes without them.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string> lookUp(std::string_view section, std::string_view key,
                                  const std::string& file) {
    std::string bytes;
    if (readWholeFile(file, bytes) != FileState::Read) {
        return std::nullopt;
    }
    std::vector<Line> lines = splitLines(bytes);
    std::optional<std::size_t> at = findKey(lines, trim(section), trim(key));
    if (!at) {
        return std::nullopt;
    }
    return std::string(unquote(lines[*at].value));
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

enum class Number { Read, NotANumber, OutOfRange };

// One number at `at`, which moves past it: blanks, an optional sign and digits
// in `base`; base 0 takes the base from the digits as "%i" does. A number
// outside lowest..highest is out of range.
Number readNumber(std::string_view text, std::size_t& at, int base, long long lowest,
                  long long highest, int& value) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (base == 0) {
        base = 10;
        if (at < text.size() && text[at] == '0') {
            base = 8;
            if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
                isHexDigit(text[at + 2])) {
                base = 16;
                at += 2;
            }
        }
    }
    unsigned long long magnitude = 0;
    const char* begin = text.data() + at;
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), magnitude, base);
    if (end == begin) {
        return Number::NotANumber;
    }
    at += static_cast<std::size_t>(end - begin);
    if (error == std::errc::result_out_of_range || magnitude > (1ULL << 32)) {
        return Number::OutOfRange;
    }
    const long long signedValue =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (signedValue < lowest || signedValue > highest) {
        return Number::OutOfRange;
    }
    value = static_cast<int>(signedValue);
    return Number::Read;
}

std::optional<int> parseInt(std::string_view text) {
    std::size_t at = 0;
    int value = 0;
    if (readNumber(text, at, 10, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   value) != Number::Read) {
        return std::nullopt;
    }
    return value;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence that `lead` starts; 1 for anything else.
std::size_t sequenceLength(char lead) {
    unsigned char c = static_cast<unsigned char>(lead);
    if ((c & 0xE0) == 0xC0) {
        return 2;
    }
    if ((c & 0xF0) == 0xE0) {
        return 3;
    }
    if ((c & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

std::string fitBuffer(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) {
        return {};
    }
    std::size_t cut = bufferSize - 1;
    if (text.size() <= cut) {
        return std::string(text);
    }
    if (cut > 0 && isContinuation(text[cut])) {
        // Step back to the start of the character that the cut would split.
        // Bytes that are not valid UTF-8 are cut where they fall.
        std::size_t lead = cut - 1;
        while (lead > 0 && isContinuation(text[lead]) && cut - lead < 3) {
            --lead;
        }
        if (!isContinuation(text[lead]) && lead + sequenceLength(text[lead]) > cut) {
            cut = lead;
        }
    }
    return std::string(text.substr(0, cut));
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would read back as something else, or break the
// file's layout, are refused rather than written.
bool canWrite(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || hasLineBreak(section) || section.find(']') != section.npos) {
        return false;
    }
    if (key.empty() || hasLineBreak(key) || key.find('=') != key.npos || key.front() == '[' ||
        key.front() == ';') {
        return false;
    }
    return !hasLineBreak(value);
}

// The value as it goes into the file: reading drops blanks around a value
// and the quotes around a quoted one, so such a value is put in double quotes
// of its own, which reading takes off again.
std::string storedValue(std::string_view value) {
    bool blankAtEnd = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    if (blankAtEnd || unquote(value).size() != value.size()) {
        std::string quoted(1, '"'); // not "\"" + ...: see the -Wrestrict note below
        quoted += value;
        quoted += '"';
        return quoted;
    }
    return std::string(value);
}

// The line end the file uses: that of its first line, LF for a new file.
std::string_view lineEndOf(std::string_view bytes) {
    std::size_t lf = bytes.find('\n');
    return lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

} // namespace

int privateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                      const std::string& file) {
    std::optional<std::string> value = lookUp(section, key, file);
    if (!value) {
        return defaultValue;
    }
    return parseInt(*value).value_or(defaultValue);
}

std::size_t scanProfileInts(std::string_view text, std::string_view defaultText, int* values,
                            std::size_t count, int limit) {
    std::size_t read = 0;
    std::size_t at = 0;
    while (read < count) {
        if (read > 0) {
            if (at == text.size() || text[at] != ':') {
                break;
            }
            ++at;
        }
        int value = 0;
        Number number = readNumber(text, at, 0, -static_cast<long long>(limit), limit, value);
        if (number == Number::OutOfRange) {
            return text == defaultText
                       ? read
                       : scanProfileInts(defaultText, defaultText, values, count, limit);
        }
        if (number == Number::NotANumber) {
            break;
        }
        values[read++] = value;
    }
    return read;
}

std::string privateProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue, std::size_t bufferSize,
                                 const std::string& file) {
    std::optional<std::string> value = lookUp(section, key, file);
    return fitBuffer(value ? std::string_view(*value) : defaultValue, bufferSize);
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file) {
    section = trim(section);
    key = trim(key);
    if (file.empty() || !canWrite(section, key, value)) {
        return false;
    }
    std::string bytes;
    if (readWholeFile(file, bytes) == FileState::Failed) {
        return false;
    }
    std::vector<Line> lines = splitLines(bytes);
    const std::string stored = storedValue(value);
    const std::string_view lineEnd = lineEndOf(bytes);

    // The line to change and what it becomes, or where a new line goes.
    std::optional<std::size_t> replace = findKey(lines, section, key);
    std::optional<std::size_t> insertAfter;
    std::string added;
    if (replace) {
        // The key keeps its spelling and the blanks around '=', and the line its end.
        const Line& old = lines[*replace];
        added = std::string(old.raw.substr(0, old.valueAt));
        added += stored;
        added += old.raw.substr(old.textLength);
    } else {
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Section) {
                if (insertAfter) {
                    break; // only the first section of that name gets new keys
                }
                inSection = equalsNoCase(lines[i].name, section);
                if (inSection) {
                    insertAfter = i;
                }
            } else if (inSection && lines[i].kind == LineKind::Key) {
                insertAfter = i;
            }
        }
        if (!insertAfter) {
            // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict)
            // in a chain of operator+ that starts with a literal.
            added = '[';
            added += section;
            added += ']';
            added += lineEnd;
        }
        added += std::string(key) + "=" + stored + std::string(lineEnd);
    }

    std::string content;
    content.reserve(bytes.size() + added.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (replace && i == *replace) {
            content += added;
            continue;
        }
        content += lines[i].raw;
        if (insertAfter && i == *insertAfter) {
            if (!lines[i].raw.ends_with('\n')) {
                content += lineEnd;
            }
            content += added;
        }
    }
    if (!replace && !insertAfter) {
        if (!content.empty() && content.back() != '\n') {
            content += lineEnd;
        }
        content += added;
    }

    pinbox::IoResult result = pinbox::saveFileSafely(
        file, [&content](pinbox::TextFileWriter& writer) { writer.writeRaw(content); });
    return result.ok;
}
