#include "platform/IniFile.h"

#include "platform/FileIdentity.h"
#include "platform/FileSteps.h"
#include "platform/SafeSave.h"
#include "platform/SystemCalls.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// The whole file as bytes, and what the file was when read. Missing is kept
// apart from other failures so that a write never replaces a file it could
// not read.
FileState readWholeFile(const std::string& path, std::string& bytes,
                        pinbox::FileIdentity& identity) {
    bytes.clear();
    identity = {};
    // A pipe or a device is not a settings file: it could block or never end.
    pinbox::FileHandle file(
        pinbox::sys::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd() < 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Failed;
    }
    struct stat info {};
    if (pinbox::sys::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileState::Failed;
    }
    identity = pinbox::identityOfOpenFile(file.fd());
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got =
            pinbox::sys::pread(file.fd(), buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (got <= 0) {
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

// Calls `visit(begin, end, line)` for each line that starts in bytes
// [from, to), until it returns true; true when it did.
template <typename Visit>
bool forEachLine(std::string_view bytes, std::size_t from, std::size_t to, Visit visit) {
    for (std::size_t begin = from; begin < to;) {
        std::size_t end = bytes.find('\n', begin);
        end = end == std::string_view::npos || end >= to ? to : end + 1;
        if (visit(begin, end, parseLine(bytes.substr(begin, end - begin), begin == 0))) {
            return true;
        }
        begin = end;
    }
    return false;
}

// The value as the caller sees it: a value in matching quotes comes without them.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// What the store knows of one settings file: its bytes as last read or
// written, so that a run of reads reads the file once.
struct StoredFile {
    FileState state = FileState::Failed;
    std::string bytes;
    pinbox::FileIdentity identity;
    // The bytes are the file's for as long as its identity stays: false
    // while the file was written so lately that a second write within the
    // same tick of its clock would not show in its modification time.
    bool trusted = false;
    bool edited = false; // holds a batch's changes that are not written yet
    int batches = 0;
    // Where the lines of each section are, made at the first look-up.
    struct Section {
        std::string_view name;
        std::size_t begin = 0; // the line after its header
        std::size_t end = 0;
    };
    std::vector<Section> sections;
    bool indexed = false;
};

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, StoredFile>& storedFiles() {
    static std::map<std::string, StoredFile> files;
    return files;
}

// Some file systems keep modification times to the second or two.
constexpr std::int64_t kClockTickNs = 3'000'000'000;

std::int64_t nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The file as it is on disk, read again only when it changed (or changed so
// lately that a change since might not show). Called with the store locked.
StoredFile& current(const std::string& file) {
    StoredFile& stored = storedFiles()[file];
    if (stored.edited || (stored.trusted && pinbox::identityOf(file) == stored.identity)) {
        return stored;
    }
    stored.state = readWholeFile(file, stored.bytes, stored.identity);
    stored.trusted =
        stored.state == FileState::Missing ||
        (stored.state == FileState::Read && stored.identity.mtimeNs + kClockTickNs < nowNs());
    stored.indexed = false;
    return stored;
}

void Index(StoredFile& stored) {
    stored.sections.clear();
    const std::size_t size = stored.bytes.size();
    forEachLine(stored.bytes, 0, size, [&](std::size_t begin, std::size_t end, const Line& line) {
        if (line.kind == LineKind::Section) {
            if (!stored.sections.empty()) {
                stored.sections.back().end = begin;
            }
            stored.sections.push_back({line.name, end, size});
        }
        return false;
    });
    stored.indexed = true;
}

// The value of the key as it reads, from what the store holds.
std::optional<std::string_view> findValue(StoredFile& stored, std::string_view section,
                                          std::string_view key) {
    if (stored.state != FileState::Read) {
        return std::nullopt;
    }
    if (!stored.indexed) {
        Index(stored);
    }
    std::optional<std::string_view> value;
    for (const StoredFile::Section& part : stored.sections) {
        if (equalsNoCase(part.name, section) &&
            forEachLine(stored.bytes, part.begin, part.end,
                        [&](std::size_t, std::size_t, const Line& line) {
                            if (line.kind == LineKind::Key && equalsNoCase(line.name, key)) {
                                value = unquote(line.value);
                            }
                            return value.has_value();
                        })) {
            break;
        }
    }
    return value;
}

std::optional<std::string> lookUp(std::string_view section, std::string_view key,
                                  const std::string& file) {
    std::lock_guard lock(storeMutex());
    std::optional<std::string_view> value = findValue(current(file), trim(section), trim(key));
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// Writes what the store holds of `file`; false when it cannot, and the file
// is then read again at the next look.
bool store(const std::string& file, StoredFile& stored) {
    pinbox::SaveOptions options;
    pinbox::FileIdentity saved;
    options.saved = &saved;
    pinbox::IoResult result = pinbox::saveFileSafely(
        file, [&stored](pinbox::TextFileWriter& writer) { writer.writeRaw(stored.bytes); },
        options);
    stored.edited = false;
    stored.identity = saved;
    // What it wrote itself it knows.
    stored.trusted = result.ok;
    return result.ok;
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

enum class Number { Read, NotANumber, OutOfRange };

// One number at `at`, which moves past it: blanks, an optional sign and digits
// in `base`; base 0 takes the base from the digits as "%i" does. A number
// outside lowest..highest is out of range.
Number readNumber(std::string_view text, std::size_t& at, int base, long long lowest,
                  long long highest, int& value) {
    while (at < text.size() && isSpace(text[at])) {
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

int readIniInt(std::string_view section, std::string_view key, int defaultValue,
               const std::string& file) {
    std::optional<std::string> value = lookUp(section, key, file);
    if (!value) {
        return defaultValue;
    }
    return parseInt(*value).value_or(defaultValue);
}

std::size_t scanIniInts(std::string_view text, std::string_view defaultText, int* values,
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
                       : scanIniInts(defaultText, defaultText, values, count, limit);
        }
        if (number == Number::NotANumber) {
            break;
        }
        values[read++] = value;
    }
    return read;
}

std::string readIniString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize,
                          const std::string& file) {
    std::optional<std::string> value = lookUp(section, key, file);
    return fitBuffer(value ? std::string_view(*value) : defaultValue, bufferSize);
}

namespace {

// Sets the key to `value` in what the store holds; every other line stays
// byte for byte.
void edit(StoredFile& stored, std::string_view section, std::string_view key,
          std::string_view value) {
    if (!stored.indexed) {
        Index(stored);
    }
    std::string& bytes = stored.bytes;
    const std::string text = storedValue(value);
    const std::string lineEnd(lineEndOf(bytes));
    stored.indexed = false;
    // The key's line keeps its spelling, the blanks around '=' and its end.
    // A new key goes after the last key of the first section of the name.
    std::optional<std::size_t> insertAt;
    bool first = true;
    for (const StoredFile::Section& part : stored.sections) {
        if (!equalsNoCase(part.name, section)) {
            continue;
        }
        std::optional<std::size_t> valueAt;
        std::size_t valueLength = 0;
        forEachLine(bytes, part.begin, part.end,
                    [&](std::size_t begin, std::size_t end, const Line& line) {
                        if (line.kind != LineKind::Key) {
                            return false;
                        }
                        if (equalsNoCase(line.name, key)) {
                            valueAt = begin + line.valueAt;
                            valueLength = line.textLength - line.valueAt;
                            return true;
                        }
                        if (first) {
                            insertAt = end;
                        }
                        return false;
                    });
        if (valueAt) {
            bytes.replace(*valueAt, valueLength, text);
            return;
        }
        if (first && !insertAt) {
            insertAt = part.begin;
        }
        first = false;
    }
    std::string added;
    std::size_t at = insertAt.value_or(bytes.size());
    if (at > 0 && bytes[at - 1] != '\n') {
        added += lineEnd;
    }
    if (!insertAt) {
        // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict)
        // in a chain of operator+ that starts with a literal.
        added += '[';
        added += section;
        added += ']';
        added += lineEnd;
    }
    added += std::string(key) + "=" + text + lineEnd;
    bytes.insert(at, added);
}

} // namespace

bool writeIniString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& file) {
    section = trim(section);
    key = trim(key);
    if (file.empty() || !canWrite(section, key, value)) {
        return false;
    }
    std::lock_guard lock(storeMutex());
    StoredFile& stored = current(file);
    if (stored.state == FileState::Failed) {
        return false;
    }
    if (findValue(stored, section, key) == value) {
        return true; // the file holds it already
    }
    if (stored.state == FileState::Missing) {
        stored.bytes.clear();
        stored.indexed = false;
    }
    edit(stored, section, key, value);
    stored.state = FileState::Read;
    if (stored.batches > 0) {
        stored.edited = true;
        return true;
    }
    return store(file, stored);
}

namespace pinbox {

IniBatch::IniBatch(std::string file) : m_file(std::move(file)) {
    std::lock_guard lock(storeMutex());
    ++storedFiles()[m_file].batches;
}

IniBatch::~IniBatch() {
    static_cast<void>(commit());
}

bool IniBatch::commit() {
    if (m_done) {
        return m_written;
    }
    m_done = true;
    std::lock_guard lock(storeMutex());
    StoredFile& stored = storedFiles()[m_file];
    m_written = --stored.batches > 0 || !stored.edited || store(m_file, stored);
    return m_written;
}

} // namespace pinbox
