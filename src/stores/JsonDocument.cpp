#include "stores/JsonDocument.h"

#include "model/HexDigit.h"
#include "platform/Charset.h"

#include <cstring>
#include <thread>

namespace pinbox::stores {

namespace {

void putUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

bool JsonDocument::fail(const char* why) {
    m_error = std::string(why) + " at byte " + std::to_string(m_pos);
    return false;
}

void JsonDocument::skipBlanks() {
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            return;
        }
        ++m_pos;
    }
}

bool JsonDocument::parse(std::string_view text) {
    m_text = text;
    m_pos = 0;
    m_values.clear();
    m_decoded.clear();
    m_error.clear();
    if (text.size() > kMostBytes) {
        return fail("a text too large to read");
    }
    m_values.reserve(text.size() / 16 + 2);
    m_values.resize(2);
    m_decoded.reserve(text.size());
    // JSON text is UTF-8: a large text is checked on a thread of its own
    // while it is parsed, and bytes that are not UTF-8 are the error even
    // where the parse failed first.
    bool utf8 = true;
    bool parsed = false;
    {
        std::jthread checking;
        if (text.size() >= kCheckApart) {
            checking = std::jthread([&] { utf8 = isValidUtf8(text); });
        } else if (!isValidUtf8(text)) {
            return fail("bytes that are not UTF-8");
        }
        if (parseValue(Root(), 0)) {
            skipBlanks();
            parsed = m_pos == m_text.size() || fail("text after the value");
        }
    }
    if (!utf8) {
        m_pos = 0;
        return fail("bytes that are not UTF-8");
    }
    return parsed;
}

bool JsonDocument::parseString(Place& out) {
    // m_pos is just past the opening quote.
    const char* data = m_text.data();
    std::size_t start = m_pos;
    std::size_t pos = m_pos;
    // Eight plain bytes at a time: no quote, backslash or control character.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    while (pos + 8 <= m_text.size()) {
        std::uint64_t word;
        std::memcpy(&word, data + pos, sizeof word);
        std::uint64_t quote = word ^ (kOnes * '"');
        std::uint64_t backslash = word ^ (kOnes * '\\');
        std::uint64_t special = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                                ((word - kOnes * 0x20) & ~word);
        if ((special & kHighs) != 0) {
            break;
        }
        pos += 8;
    }
    while (pos < m_text.size()) {
        char c = data[pos];
        if (c == '"') {
            out = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(pos - start)};
            m_pos = pos + 1;
            return true;
        }
        if (c == '\\') {
            break;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            m_pos = pos;
            return fail("a control character in a string");
        }
        ++pos;
    }
    if (pos >= m_text.size()) {
        m_pos = pos;
        return fail("a string that does not end");
    }
    // Escapes: the decoded text goes into the document's own bytes.
    std::size_t from = m_decoded.size();
    m_decoded.append(data + start, pos - start);
    while (pos < m_text.size()) {
        char c = data[pos];
        if (c == '"') {
            out = {static_cast<std::uint32_t>(m_text.size() + from),
                   static_cast<std::uint32_t>(m_decoded.size() - from)};
            m_pos = pos + 1;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            m_pos = pos;
            return fail("a control character in a string");
        }
        if (c != '\\') {
            m_decoded += c;
            ++pos;
            continue;
        }
        if (pos + 1 >= m_text.size()) {
            break;
        }
        char e = data[pos + 1];
        pos += 2;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            m_decoded += e;
            break;
        case 'b':
            m_decoded += '\b';
            break;
        case 'f':
            m_decoded += '\f';
            break;
        case 'n':
            m_decoded += '\n';
            break;
        case 'r':
            m_decoded += '\r';
            break;
        case 't':
            m_decoded += '\t';
            break;
        case 'u': {
            auto hex4 = [&](std::size_t at, std::uint32_t& value) {
                if (at + 4 > m_text.size()) {
                    return false;
                }
                value = 0;
                for (std::size_t i = 0; i < 4; ++i) {
                    int digit = hexDigit(data[at + i]);
                    if (digit < 0) {
                        return false;
                    }
                    value = value << 4 | static_cast<std::uint32_t>(digit);
                }
                return true;
            };
            std::uint32_t code = 0;
            if (!hex4(pos, code)) {
                m_pos = pos;
                return fail("a bad \\u escape");
            }
            pos += 4;
            std::uint32_t low = 0;
            if (code >= 0xD800 && code < 0xDC00 && pos + 1 < m_text.size() && data[pos] == '\\' &&
                data[pos + 1] == 'u' && hex4(pos + 2, low) && low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                pos += 6;
            } else if (code >= 0xD800 && code < 0xE000) {
                code = 0xFFFD; // half of a pair
            }
            putUtf8(m_decoded, code);
            break;
        }
        default:
            m_pos = pos;
            return fail("a bad escape");
        }
    }
    m_pos = pos;
    return fail("a string that does not end");
}

bool JsonDocument::parseNumber() {
    std::size_t pos = m_pos;
    auto digits = [&] {
        std::size_t from = pos;
        while (pos < m_text.size() && m_text[pos] >= '0' && m_text[pos] <= '9') {
            ++pos;
        }
        return pos > from;
    };
    if (pos < m_text.size() && m_text[pos] == '-') {
        ++pos;
    }
    if (!digits()) {
        return fail("a bad number");
    }
    if (pos < m_text.size() && m_text[pos] == '.') {
        ++pos;
        if (!digits()) {
            return fail("a bad number");
        }
    }
    if (pos < m_text.size() && (m_text[pos] == 'e' || m_text[pos] == 'E')) {
        ++pos;
        if (pos < m_text.size() && (m_text[pos] == '+' || m_text[pos] == '-')) {
            ++pos;
        }
        if (!digits()) {
            return fail("a bad number");
        }
    }
    m_pos = pos;
    return true;
}

bool JsonDocument::parseValue(Index into, int depth) {
    if (depth > kMaxDepth) {
        return fail("nesting too deep");
    }
    skipBlanks();
    if (m_pos >= m_text.size()) {
        return fail("a missing value");
    }
    char c = m_text[m_pos];
    auto literal = [&](std::string_view word, Kind kind) {
        if (m_text.substr(m_pos, word.size()) != word) {
            return fail("an unknown word");
        }
        m_pos += word.size();
        m_values[into].kind = kind;
        return true;
    };
    switch (c) {
    case '"': {
        ++m_pos;
        Place text;
        if (!parseString(text)) {
            return false;
        }
        m_values[into].kind = Kind::String;
        m_values[into].text = text;
        return true;
    }
    case '{':
    case '[': {
        bool object = c == '{';
        char close = object ? '}' : ']';
        m_values[into].kind = object ? Kind::Object : Kind::Array;
        ++m_pos;
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == close) {
            ++m_pos;
            return true;
        }
        Index last = kNone;
        for (;;) {
            Place key;
            if (object) {
                skipBlanks();
                if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
                    return fail("a missing member name");
                }
                ++m_pos;
                if (!parseString(key)) {
                    return false;
                }
                skipBlanks();
                if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
                    return fail("a missing ':'");
                }
                ++m_pos;
            }
            Index element = static_cast<Index>(m_values.size());
            m_values.emplace_back();
            m_values[element].key = key;
            if (last == kNone) {
                m_values[into].child = element;
            } else {
                m_values[last].next = element;
            }
            last = element;
            if (!parseValue(element, depth + 1)) {
                return false;
            }
            skipBlanks();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == close) {
                ++m_pos;
                return true;
            }
            return fail(object ? "a missing ',' or '}'" : "a missing ',' or ']'");
        }
    }
    case 't':
        return literal("true", Kind::True);
    case 'f':
        return literal("false", Kind::False);
    case 'n':
        return literal("null", Kind::Null);
    default: {
        std::size_t start = m_pos;
        if (!parseNumber()) {
            return false;
        }
        m_values[into].kind = Kind::Number;
        m_values[into].text = {static_cast<std::uint32_t>(start),
                               static_cast<std::uint32_t>(m_pos - start)};
        return true;
    }
    }
}

JsonDocument::Index JsonDocument::member(Index object, std::string_view key) const {
    if (!is(object, Kind::Object)) {
        return kNone;
    }
    for (Index child = m_values[object].child; child != kNone; child = m_values[child].next) {
        if (view(m_values[child].key) == key) {
            return child;
        }
    }
    return kNone;
}

std::string_view JsonDocument::string(Index object, std::string_view key) const {
    Index found = member(object, key);
    return is(found, Kind::String) ? view(m_values[found].text) : std::string_view();
}

} // namespace pinbox::stores
