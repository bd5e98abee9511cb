#pragma once

#include "stores/LargePageAllocator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pinbox::stores {

// A JSON text parsed into a flat table of values. Strings are views of the
// text, or of the document's own bytes where escapes had to be decoded; the
// document must outlive them and keep the text alive. Strict JSON (RFC 8259,
// so UTF-8 too) only, nesting at most kMaxDepth deep; time is linear in the
// text.
class JsonDocument {
public:
    enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };
    using Index = std::uint32_t;
    static constexpr Index kNone = 0;
    static constexpr int kMaxDepth = 512;

    struct Value {
        Kind kind = Kind::Null;
        Index child = kNone;   // first element or member
        Index next = kNone;    // next sibling
        std::string_view key;  // the member's name in its object
        std::string_view text; // a string's decoded text, a number's digits
    };
    // Texts of this many bytes or more are checked for UTF-8 meanwhile.
    static constexpr std::size_t kCheckApart = 1 << 20;
    // Texts of at most this many bytes (the table holds 32-bit places).
    static constexpr std::size_t kMostBytes = 0x7FFFFFFF;

    // False, with error() set, when `text` is not one JSON value.
    bool parse(std::string_view text);
    const std::string& error() const { return m_error; }

    Index Root() const { return 1; }
    Value at(Index index) const {
        const Stored& stored = m_values[index];
        return {stored.kind, stored.child, stored.next, view(stored.key), view(stored.text)};
    }
    // The member `key` of the object at `index`, or kNone.
    Index member(Index object, std::string_view key) const;
    // The string member `key`, empty when it is missing or not a string.
    std::string_view string(Index object, std::string_view key) const;
    bool is(Index index, Kind kind) const { return index != kNone && m_values[index].kind == kind; }

private:
    // A text as the table keeps it: a place in the text, or past its end in
    // the decoded bytes.
    struct Place {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    // A value as the table keeps it: small, as a large file has millions.
    struct Stored {
        Kind kind = Kind::Null;
        Index child = kNone;
        Index next = kNone;
        Place key;
        Place text;
    };

    std::string_view view(Place place) const {
        return place.at < m_text.size()
                   ? m_text.substr(place.at, place.size)
                   : std::string_view(m_decoded).substr(place.at - m_text.size(), place.size);
    }

    bool parseValue(Index into, int depth);
    bool parseString(Place& out);
    bool parseNumber();
    bool fail(const char* why);
    void skipBlanks();

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::vector<Stored, LargePageAllocator<Stored>> m_values;
    std::string m_decoded; // reserved up front: views into it stay valid
    std::string m_error;
};

} // namespace pinbox::stores
