/*
 * Checks the conversion between stored titles, where special characters are written as HTML
 * references, and the text that is shown or typed. Each test walks a table of pairs and puts the
 * input in a trace, so that a failing row can be told from the others. Decoding is tested alone,
 * then together with the folding of line breaks, and encoding last.
 */
#include "model/Entities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Entities, DecodesReferencesForDisplay) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&#39;", "<b> \"q\" 'a'"},
        {"&copy; &nbsp;&eacute;&Eacute;&yuml;", "\xC2\xA9 \xC2\xA0\xC3\xA9\xC3\x89\xC3\xBF"},
        {"&alpha;&Omega;&hellip;&euro;&hearts;&thetasym;",
         "\xCE\xB1\xCE\xA9\xE2\x80\xA6\xE2\x82\xAC\xE2\x99\xA5\xCF\x91"},
        {"&#65;&#x42;&#X43;&#x1F600;", "ABC\xF0\x9F\x98\x80"},
        {"&#38;amp;", "&amp;"},                         // decoded once only
        {"&#65 and &#x42x", "A and Bx"},                // numeric without ";"
        {"&#150; &#128;", "\xE2\x80\x93 \xE2\x82\xAC"}, // read as Windows-1252
        {"&#0; &#xD800; &#1114112; &#99999999999999999999;",
         "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        // Not references: kept as they stand.
        {"a & b", "a & b"},
        {"?a=1&b=2&copy=3", "?a=1&b=2&copy=3"},
        {"&amp &AMP; &nosuch; &; &#; &#x; &", "&amp &AMP; &nosuch; &; &#; &#x; &"},
        {"&hellipsis;", "&hellipsis;"},
        {"", ""},
        {"\xE6\x97\xA5 &amp;", "\xE6\x97\xA5 &"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(decodeEntities(c.stored), c.shown);
    }
}

// A title over several lines is shown on one, each break a space.
TEST(Entities, ATitleIsShownOnOneLine) {
    // The pair \r\n is one break and gives one space, while \n\n is two: "a\rb\n\nc" becomes "a b
    // c". Breaks written as references are folded too, so folding has to act on the decoded text.
    const std::pair<std::string, std::string> cases[] = {
        {"Line one\nLine two", "Line one Line two"},
        {"Line one\r\nLine two", "Line one Line two"},
        {"a\rb\n\nc", "a b  c"},
        {"Tom &amp;\r\nJerry", "Tom & Jerry"},
        {"&#10;broken&#13;&#10;by references", " broken by references"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(shownOnOneLine(stored), shown);
    }
}

TEST(Entities, EncodesWhatTheUserTypesAsBrowsersDo) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // An apostrophe stays as typed. An & is encoded even where it already begins a reference, so a
    // typed "&amp;" is stored as "&amp;amp;".
    const Case cases[] = {
        {"a < b & \"c\" > d", "a &lt; b &amp; &quot;c&quot; &gt; d"},
        {"it's", "it's"},
        {"&amp;", "&amp;amp;"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(encodeEntities(c.typed), c.stored);
        // If that & were left alone, the typed "&amp;" would come back from decoding as "&".
        EXPECT_EQ(decodeEntities(encodeEntities(c.typed)), c.typed);
    }
}

} // namespace
