#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Entry;

// One attribute of a tag as it stands in the file: `text` runs from the
// whitespace before the name to the end of the value, so that pieces put back
// together give the tag's bytes.
struct TagAttribute {
    std::string_view text;
    std::string_view name;
    std::string_view value; // without its quotes
    bool hasValue = false;  // the name has an "=" after it
    char openQuote = 0;     // the quote of a value that nothing closed
};

// Where the text holds no more quotes of a kind, so that a scan of many tags
// looks for a missing quote once, not once per tag.
struct QuoteMemo {
    std::size_t noDoubleFrom = std::string_view::npos;
    std::size_t noSingleFrom = std::string_view::npos;
};

// Walks the attributes of a tag from just after its name to its ">". A
// quoted value ends at its closing quote, which may lie on a later line; a
// quote that nothing closes ends at the end of its line, so that it cannot
// swallow the file.
class TagAttributeScanner {
public:
    TagAttributeScanner(std::string_view text, std::size_t pos, QuoteMemo* memo = nullptr)
        : m_text(text), m_pos(pos), m_memo(memo) {}
    // The next attribute; false at the tag's ">" or the end of the text.
    bool next(TagAttribute& attribute);
    // After Next gave false: the position of the ">", or the text's size
    // when the tag is not closed.
    std::size_t end() const { return m_pos; }

private:
    std::size_t findQuote(char quote, std::size_t from);

    std::string_view m_text;
    std::size_t m_pos;
    QuoteMemo* m_memo;
};

// ASCII comparison without regard to case; inline, as the reader asks it of
// every tag and attribute name.
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) {
            return false;
        }
    }
    return true;
}

// The value of the attribute `name` in attribute text as a tag holds it.
std::optional<std::string_view> findAttribute(std::string_view attributes, std::string_view name);

// Gives the attribute `name` the double-quoted `value`: in its place when the
// text has it, else at the end.
void setAttribute(std::string& attributes, std::string_view name, std::string_view value);

// Takes every attribute `name` out of the text, with the whitespace before
// it; the rest stays as it was.
void removeAttribute(std::string& attributes, std::string_view name);

// A bookmark made now carries its date as browsers write it: seconds since
// the epoch.
void stampAddDate(Entry& item, std::int64_t now);
// A bookmark whose title or address changed carries the time of the change.
void touchLastModified(Entry& item, std::int64_t now);
// The same for attribute text about to be given to a bookmark.
void touchLastModified(std::string& attributes, std::int64_t now);
// Seconds since the epoch, for the two above.
std::int64_t secondsNow();
