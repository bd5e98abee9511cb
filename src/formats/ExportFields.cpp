/*
 * Turns what entries store into the plain values export files carry, and reads dates and colours
 * back from text. The functions share no state and can be called in any order; most of those that
 * take stored text pass it through the same decoding. The parsers must use up the whole text, so a
 * value with anything left over gives nothing, not a partial result.
 */
#include "formats/ExportFields.h"

#include "model/Entities.h"
#include "model/TagAttributes.h"

#include <charconv>
#include <cstdio>
#include <ctime>

std::string shownField(std::string_view stored) {
    return stored.find('&') == std::string_view::npos ? std::string(stored)
                                                      : decodeEntities(stored);
}

std::optional<std::int64_t> dateAttribute(std::string_view attributes, std::string_view name) {
    std::optional<std::string_view> value = findAttribute(attributes, name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seconds);
    // from_chars stops at the first character that is no digit, so the test of `end` refuses
    // "123abc". A number too large for 64 bits sets `error`.
    if (error != std::errc() || end != value->data() + value->size() || seconds < 0) {
        return std::nullopt;
    }
    // Some exporters (Google Bookmarks among them) write milli- or
    // microseconds: a count past the last second of the year 9999 is taken
    // in the finer unit that brings it within.
    constexpr std::int64_t kLastSecond = 253402300799;
    // 1700000000000 is past the limit and one division gives 1700000000; 1700000000000000 needs
    // both. A nanosecond count is still too large after two and is refused below.
    for (int finer = 0; finer < 2 && seconds > kLastSecond; ++finer) {
        seconds /= 1000;
    }
    if (seconds > kLastSecond) {
        return std::nullopt;
    }
    return seconds;
}

std::string isoDate(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills in UTC whatever the local time zone is; null means the year does not fit.
    if (gmtime_r(&time, &parts) == nullptr) {
        return {};
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

namespace {

// `count` digits at `at`, moved past them.
bool digits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    // `at` moves only on success, but `value` may already hold some of the digits when a later one
    // fails.
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

// Takes the character only if it is there. Callers can therefore try alternatives in turn, as with
// "T" and a blank, or ignore the result for an optional one.
bool expect(std::string_view text, std::size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

} // namespace

std::optional<std::int64_t> parseIsoDate(std::string_view text) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, at, 4, year) || !expect(text, at, '-') || !digits(text, at, 2, month) ||
        !expect(text, at, '-') || !digits(text, at, 2, day) ||
        !(expect(text, at, 'T') || expect(text, at, ' ')) || !digits(text, at, 2, hour) ||
        !expect(text, at, ':') || !digits(text, at, 2, minute) || !expect(text, at, ':') ||
        !digits(text, at, 2, second)) {
        return std::nullopt;
    }
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    if (expect(text, at, '.') || expect(text, at, ',')) {
        std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        // A "." or "," needs at least one digit after it.
        if (at == start) {
            return std::nullopt;
        }
    }
    int offset = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int offsetHours = 0, offsetMinutes = 0;
        if (!digits(text, at, 2, offsetHours)) {
            return std::nullopt;
        }
        // The colon is optional: "+0900" and "+09:00" are the same.
        expect(text, at, ':');
        if (!digits(text, at, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offset = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        // Without a "Z" the time is UTC all the same; any other text here fails the next test.
        expect(text, at, 'Z');
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the parts as UTC, where mktime would use the local zone. A zone ahead of UTC is
    // subtracted: "2023-11-15T07:13:20+09:00" is 22:13:20 UTC the day before, or 1700000000.
    std::int64_t seconds = static_cast<std::int64_t>(timegm(&parts)) - offset;
    // Times before 1970 are refused, as in dateAttribute.
    if (seconds < 0) {
        return std::nullopt;
    }
    return seconds;
}

std::vector<std::string> tagsOf(const Entry& entry) {
    std::vector<std::string> tags;
    std::optional<std::string_view> value = findAttribute(entry.attributes(), "TAGS");
    if (!value) {
        return tags;
    }
    // Decoded before the split, so a comma written as a character reference separates tags too.
    // `rest` points into this string, which must outlive the loop.
    std::string shown = shownField(*value);
    std::string_view rest = shown;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view tag = rest.substr(0, comma);
        std::size_t first = tag.find_first_not_of(" \t");
        std::size_t last = tag.find_last_not_of(" \t");
        if (first != std::string_view::npos) {
            tags.emplace_back(tag.substr(first, last - first + 1));
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return tags;
}

std::vector<std::pair<std::string, std::string>> attributeList(std::string_view attributes) {
    std::vector<std::pair<std::string, std::string>> list;
    TagAttributeScanner scanner(attributes, 0);
    TagAttribute attribute;
    while (scanner.next(attribute)) {
        if (attribute.name.empty()) {
            continue;
        }
        bool repeated = false;
        for (const auto& [name, value] : list) {
            // Names are compared without case, so `HREF` after `href` is a repeat and is dropped.
            repeated = repeated || equalsNoCase(name, attribute.name);
        }
        if (!repeated) {
            list.emplace_back(std::string(attribute.name), shownField(attribute.value));
        }
    }
    return list;
}

std::string folderPath(const FolderTree& tree, Folder* root, Folder* folder) {
    std::vector<Folder*> chain;
    // The walk goes upwards and stops at `root` or above the topmost folder. The chain is thus
    // innermost first and is read backwards below.
    for (Folder* at = folder; at != nullptr && at != root; at = tree.parentOf(at)) {
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        for (char c : shownField(tree.nameOf(*it))) {
            // Escaping keeps a "/" in a name apart from the one between names: "a/b" inside "News"
            // gives `News/a\/b`, which folderNames in the CSV import splits back into the two
            // names.
            if (c == '/' || c == '\\') {
                path += '\\';
            }
            path += c;
        }
    }
    return path;
}

std::string colourName(PackedColor colour) {
    // Exactly "#", six digits and the closing zero; the masks keep each part to two digits.
    char text[8];
    // Red is in the lowest byte: 0x00CC8040 gives "#4080cc".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

std::optional<PackedColor> parseColourName(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    // A character that is no hex digit stops the conversion early, so "#12345g" is refused.
    if (error != std::errc() || end != text.data() + 7) {
        return std::nullopt;
    }
    // #rrggbb to 0x00BBGGRR.
    return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}
