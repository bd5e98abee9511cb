#include "model/TagAttributes.h"

#include "model/ByteScan.h"
#include "model/Entry.h"

#include <array>
#include <cstring>
#include <ctime>

namespace {

// Byte classes for skipping blanks, one table lookup per byte.
enum : unsigned char { kSpace = 1, kSlash = 2 };

// Filled at compile time; bytes not listed have class 0 and stop any skip.
constexpr auto kClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f'}) {
        classes[c] |= kSpace;
    }
    classes['/'] |= kSlash;
    return classes;
}();

unsigned char classOf(char c) {
    return kClasses[static_cast<unsigned char>(c)];
}

bool isSpace(char c) {
    return (classOf(c) & kSpace) != 0;
}

// The first position from `pos` whose byte has none of the classes `skip`.
std::size_t skipWhile(std::string_view text, std::size_t pos, unsigned char skip) {
    const char* data = text.data();
    const std::size_t size = text.size();
    while (pos < size && (classOf(data[pos]) & skip) != 0) {
        ++pos;
    }
    return pos;
}

// Where the line holding `pos` ends: its CR or LF, or the end of the text.
std::size_t lineEnd(std::string_view text, std::size_t pos) {
    return findFirstOf<'\n', '\r'>(text, pos);
}

} // namespace

std::size_t TagAttributeScanner::findQuote(char quote, std::size_t from) {
    std::size_t* none = nullptr;
    if (m_memo != nullptr) {
        none = quote == '"' ? &m_memo->noDoubleFrom : &m_memo->noSingleFrom;
        if (*none <= from) {
            return std::string_view::npos;
        }
    }
    const void* found = std::memchr(m_text.data() + from, quote, m_text.size() - from);
    if (found == nullptr) {
        if (none != nullptr) {
            *none = from;
        }
        return std::string_view::npos;
    }
    return static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data());
}

bool TagAttributeScanner::next(TagAttribute& attribute) {
    const std::string_view t = m_text;
    std::size_t start = m_pos;
    std::size_t pos = skipWhile(t, m_pos, kSpace | kSlash);
    if (pos >= t.size() || t[pos] == '>') {
        m_pos = pos;
        return false;
    }
    std::size_t nameStart = pos;
    // A name holds at least its first byte, even an "=".
    pos = findFirstOf<' ', '\t', '\n', '\r', '\f', '=', '>'>(t, pos + 1);
    attribute.name = t.substr(nameStart, pos - nameStart);
    attribute.value = {};
    attribute.hasValue = false;
    attribute.openQuote = 0;

    std::size_t afterName = pos;
    pos = skipWhile(t, pos, kSpace);
    if (pos < t.size() && t[pos] == '=') {
        attribute.hasValue = true;
        pos = skipWhile(t, pos + 1, kSpace);
        if (pos < t.size() && (t[pos] == '"' || t[pos] == '\'')) {
            char quote = t[pos];
            std::size_t valueStart = pos + 1;
            std::size_t close = findQuote(quote, valueStart);
            std::size_t valueEnd = close != std::string_view::npos ? close : lineEnd(t, valueStart);
            attribute.value = t.substr(valueStart, valueEnd - valueStart);
            bool closed = close != std::string_view::npos;
            pos = closed ? valueEnd + 1 : valueEnd;
            attribute.openQuote = closed ? 0 : quote;
        } else {
            std::size_t valueStart = pos;
            pos = findFirstOf<' ', '\t', '\n', '\r', '\f', '>'>(t, pos);
            attribute.value = t.substr(valueStart, pos - valueStart);
        }
    } else {
        pos = afterName; // the whitespace belongs to the next attribute
    }
    attribute.text = t.substr(start, pos - start);
    m_pos = pos;
    return true;
}

std::optional<std::string_view> findAttribute(std::string_view attributes, std::string_view name) {
    TagAttributeScanner scanner(attributes, 0);
    TagAttribute attribute;
    while (scanner.next(attribute)) {
        if (equalsNoCase(attribute.name, name)) {
            return attribute.value;
        }
    }
    return std::nullopt;
}

void setAttribute(std::string& attributes, std::string_view name, std::string_view value) {
    std::string replacement = " " + std::string(name) + "=\"" + std::string(value) + "\"";
    TagAttributeScanner scanner(attributes, 0);
    TagAttribute attribute;
    TagAttribute last;
    while (scanner.next(attribute)) {
        last = attribute;
        if (equalsNoCase(attribute.name, name)) {
            std::size_t at = static_cast<std::size_t>(attribute.text.data() - attributes.data());
            // Keep the whitespace before the name as it was.
            std::size_t lead =
                static_cast<std::size_t>(attribute.name.data() - attribute.text.data());
            replacement.erase(0, 1);
            attributes.replace(at + lead, attribute.text.size() - lead, replacement);
            return;
        }
    }
    // The last attribute must not take in the new one: a bare "=" would take
    // it as its value, and a quote that nothing closes would run into it. So
    // the one gets an empty value and the other its closing quote, which
    // the attribute is read as having anyway.
    std::size_t end = scanner.end();
    if (last.hasValue && (last.openQuote != 0 || last.text.back() == '=')) {
        std::size_t after =
            static_cast<std::size_t>(last.text.data() - attributes.data()) + last.text.size();
        const std::string closing = last.openQuote != 0 ? std::string(1, last.openQuote) : "\"\"";
        attributes.insert(after, closing);
        end += closing.size();
        last.text = std::string_view(attributes)
                        .substr(after - last.text.size(), last.text.size() + closing.size());
    }
    // Before whatever follows the last attribute (trailing blanks, a "/"),
    // but never into its value ("E= /" holds "/").
    std::size_t insertAt = end;
    const std::size_t lastEnd =
        last.text.empty()
            ? 0
            : static_cast<std::size_t>(last.text.data() - attributes.data()) + last.text.size();
    while (insertAt > lastEnd &&
           (isSpace(attributes[insertAt - 1]) || attributes[insertAt - 1] == '/')) {
        --insertAt;
    }
    attributes.insert(insertAt, replacement);
}

void removeAttribute(std::string& attributes, std::string_view name) {
    std::string kept;
    TagAttributeScanner scanner(attributes, 0);
    TagAttribute attribute;
    std::size_t copiedTo = 0;
    bool removed = false;
    while (scanner.next(attribute)) {
        if (equalsNoCase(attribute.name, name)) {
            std::size_t at = static_cast<std::size_t>(attribute.text.data() - attributes.data());
            kept.append(attributes, copiedTo, at - copiedTo);
            copiedTo = at + attribute.text.size();
            removed = true;
        }
    }
    if (removed) {
        kept.append(attributes, copiedTo, std::string::npos);
        attributes = std::move(kept);
    }
}

namespace {

void setAttributeOf(Entry& item, std::string_view name, std::int64_t value) {
    std::string attributes = item.attributes().str();
    setAttribute(attributes, name, std::to_string(value));
    item.setAttributes(attributes);
}

} // namespace

void stampAddDate(Entry& item, std::int64_t now) {
    setAttributeOf(item, "ADD_DATE", now);
}

void touchLastModified(Entry& item, std::int64_t now) {
    setAttributeOf(item, "LAST_MODIFIED", now);
}

void touchLastModified(std::string& attributes, std::int64_t now) {
    setAttribute(attributes, "LAST_MODIFIED", std::to_string(now));
}

std::int64_t secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}
