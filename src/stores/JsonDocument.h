#pragma once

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

    // False, with Error() set, when `text` is not one JSON value.
    bool Parse(std::string_view text);
    const std::string& Error() const { return m_error; }

    Index Root() const { return 1; }
    const Value& At(Index index) const { return m_values[index]; }
    // The member `key` of the object at `index`, or kNone.
    Index Member(Index object, std::string_view key) const;
    // The string member `key`, empty when it is missing or not a string.
    std::string_view String(Index object, std::string_view key) const;
    bool Is(Index index, Kind kind) const { return index != kNone && m_values[index].kind == kind; }

private:
    bool parseValue(Index into, int depth);
    bool parseString(std::string_view& out);
    bool parseNumber();
    bool Fail(const char* why);
    void skipBlanks();

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::vector<Value> m_values;
    std::string m_decoded; // reserved up front: views into it stay valid
    std::string m_error;
};

} // namespace pinbox::stores
