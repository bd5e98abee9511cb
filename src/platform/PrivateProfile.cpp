#include "platform/PrivateProfile.h"

#include "platform/SafeSave.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

enum class FileState { Read, Missing, Failed };

// The whole file as bytes. Missing is kept apart from other failures so that a
// write never replaces a file it could not read.
FileState ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Failed;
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

Line ParseLine(std::string_view raw, bool first) {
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
    while (offset < text.size() && IsBlank(text[offset])) {
        ++offset;
    }
    std::string_view body = text.substr(offset);
    if (body.empty() || body.front() == ';') {
        return line;
    }
    if (body.front() == '[') {
        std::size_t close = body.find(']');
        line.kind = LineKind::Section;
        line.name = Trim(body.substr(1, close == std::string_view::npos ? body.npos : close - 1));
        return line;
    }
    std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
        return line;
    }
    line.kind = LineKind::Key;
    line.name = Trim(body.substr(0, equals));
    std::size_t valueAt = offset + equals + 1;
    while (valueAt < text.size() && IsBlank(text[valueAt])) {
        ++valueAt;
    }
    line.valueAt = valueAt;
    line.value = Trim(text.substr(valueAt));
    return line;
}

std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(ParseLine(bytes.substr(begin, end - begin), begin == 0));
        begin = end;
    }
    return lines;
}

// Index of the first line of `key` in any section named `section`.
std::optional<std::size_t> FindKey(const std::vector<Line>& lines, std::string_view section,
                                   std::string_view key) {
    bool inSection = false; // lines before the first section belong to none
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section) {
            inSection = EqualsNoCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Key && EqualsNoCase(line.name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// The value as the caller sees it: a value in matching quotes comes without them.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string> LookUp(std::string_view section, std::string_view key,
                                  const std::string& file) {
    std::string bytes;
    if (ReadWholeFile(file, bytes) != FileState::Read) {
        return std::nullopt;
    }
    std::vector<Line> lines = SplitLines(bytes);
    std::optional<std::size_t> at = FindKey(lines, Trim(section), Trim(key));
    if (!at) {
        return std::nullopt;
    }
    return std::string(Unquote(lines[*at].value));
}

std::optional<int> ParseInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || text[i] < '0' || text[i] > '9') {
        return std::nullopt;
    }
    // The magnitude of INT_MIN; anything larger is out of range either way.
    const long long limit = -static_cast<long long>(std::numeric_limits<int>::min());
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence that `lead` starts; 1 for anything else.
std::size_t SequenceLength(char lead) {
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

std::string FitBuffer(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) {
        return {};
    }
    std::size_t cut = bufferSize - 1;
    if (text.size() <= cut) {
        return std::string(text);
    }
    if (cut > 0 && IsContinuation(text[cut])) {
        // Step back to the start of the character that the cut would split.
        // Bytes that are not valid UTF-8 are cut where they fall.
        std::size_t lead = cut - 1;
        while (lead > 0 && IsContinuation(text[lead]) && cut - lead < 3) {
            --lead;
        }
        if (!IsContinuation(text[lead]) && lead + SequenceLength(text[lead]) > cut) {
            cut = lead;
        }
    }
    return std::string(text.substr(0, cut));
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would read back as something else, or break the
// file's layout, are refused rather than written.
bool CanWrite(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || HasLineBreak(section) || section.find(']') != section.npos) {
        return false;
    }
    if (key.empty() || HasLineBreak(key) || key.find('=') != key.npos || key.front() == '[' ||
        key.front() == ';') {
        return false;
    }
    return !HasLineBreak(value);
}

std::string NewKeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    line += '\n';
    return line;
}

} // namespace

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& file) {
    std::optional<std::string> value = LookUp(section, key, file);
    if (!value) {
        return defaultValue;
    }
    return ParseInt(*value).value_or(defaultValue);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& file) {
    std::optional<std::string> value = LookUp(section, key, file);
    return FitBuffer(value ? std::string_view(*value) : defaultValue, bufferSize);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file) {
    section = Trim(section);
    key = Trim(key);
    if (file.empty() || !CanWrite(section, key, value)) {
        return false;
    }
    std::string bytes;
    if (ReadWholeFile(file, bytes) == FileState::Failed) {
        return false;
    }
    std::vector<Line> lines = SplitLines(bytes);

    // The line to change and what it becomes, or where a new line goes.
    std::optional<std::size_t> replace = FindKey(lines, section, key);
    std::optional<std::size_t> insertAfter;
    std::string added;
    if (replace) {
        // The key keeps its spelling and the blanks around '=', and the line its end.
        const Line& old = lines[*replace];
        added = std::string(old.raw.substr(0, old.valueAt));
        added += value;
        added += old.raw.substr(old.textLength);
    } else {
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Section) {
                if (insertAfter) {
                    break; // only the first section of that name gets new keys
                }
                inSection = EqualsNoCase(lines[i].name, section);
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
            added += "]\n";
        }
        added += NewKeyLine(key, value);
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
                content += '\n';
            }
            content += added;
        }
    }
    if (!replace && !insertAfter) {
        if (!content.empty() && content.back() != '\n') {
            content += '\n';
        }
        content += added;
    }

    pinbox::IoResult result = pinbox::SaveFileSafely(
        file, [&content](pinbox::TextFileWriter& writer) { writer.WriteRaw(content); });
    return result.ok;
}
