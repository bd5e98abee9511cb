/*
 * Checks how a reply of comma-separated fields is cut up and how its first two become an address
 * and a title. One table gives the expected reading of chosen replies and whether plain cutting at
 * commas agrees. Another test quotes awkward texts, joins them into replies and expects them back
 * unchanged. The last runs through all short texts of four characters and checks the cutting
 * itself, before any quotes are removed, against strtok.
 */
#include "browser/ReplyFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string.h>
#include <vector>

namespace {

using pinbox::readReplyFields;
using pinbox::ReplyFields;
using std::nullopt;
using Field = std::optional<std::string>;

// The reading before quoted fields kept their commas: strtok at commas, then
// the quote rule on each of the first two pieces.
ReplyFields StrtokReading(std::string reply) {
    ReplyFields fields;
    char* state = nullptr;
    // strtok_r writes terminators into the text, which is why the reply is taken by value. It
    // skips runs of commas and gives no empty piece, so a field stays unset when no piece is left,
    // while a piece of two quotes becomes a set but empty field.
    if (char* first = ::strtok_r(reply.data(), ",", &state)) {
        fields.address = first;
        pinbox::stripQuotes(*fields.address);
        if (char* second = ::strtok_r(nullptr, ",", &state)) {
            fields.title = second;
            pinbox::stripQuotes(*fields.title);
        }
    }
    return fields;
}

// A text that opens with a quote loses its first and last characters, whatever the last one is:
// "abcX without a closing quote becomes abc. One layer goes at most, a lone quote becomes empty,
// and a text that opens with anything else, even a blank, stays as it is.
TEST(ReplyFieldsTest, stripQuotes) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("quoted")", "quoted"}, {R"("")", ""},          {R"(")", ""}, {R"("abcX)", "abc"},
        {"plain", "plain"},        {R"(a"b")", R"(a"b")"}, {"", ""},     {R"(""x"")", R"("x")"},
        {R"( "x")", R"( "x")"},
    };
    for (const auto& [text, expected] : cases) {
        std::string changed = text;
        pinbox::stripQuotes(changed);
        EXPECT_EQ(changed, expected) << text;
    }
}

TEST(ReplyFieldsTest, AddressAndTitleOfAReply) {
    struct Case {
        const char* name;
        std::string reply;
        // Unset means that the reply had no such field, which differs from an empty one: "u",
        // gives no title, "u","" an empty title.
        Field address;
        Field title;
        bool asStrtok; // the strtok reading gives the same
    };
    // A comma after an inner quote stays in the title when an ordinary word follows, as in "cats",
    // page 2, but ends the field when a blank and another quote follow, as in "a", "b". Doubled
    // quotes become single only if the field holds no lone one: say ""hi"" is read as say "hi",
    // while a""b"c is kept as it stands.
    const Case cases[] = {
        {"three quoted fields", R"("http://a/","Title","")", "http://a/", "Title", true},
        {"two quoted fields", R"("http://a/","Title")", "http://a/", "Title", true},
        {"further fields ignored", R"("u","t","x","y")", "u", "t", true},
        {"empty quoted title", R"("http://a/","","")", "http://a/", "", true},
        {"unquoted fields unchanged", "http://a/,Title,", "http://a/", "Title", true},
        {"quotes inside an unquoted field", R"(u,say "hi")", "u", R"(say "hi")", true},
        {"a blank before a quote: unquoted", R"("u", "t")", "u", R"( "t")", true},

        {"a run of commas is one separator", R"("u",,,"t")", "u", "t", true},
        {"leading commas skipped", R"(,,"u","t")", "u", "t", true},
        {"only an address", R"("u")", "u", nullopt, true},
        {"an address and a comma", R"("u",)", "u", nullopt, true},
        {"no fields: empty", "", nullopt, nullopt, true},
        {"no fields: only commas", ",,,", nullopt, nullopt, true},
        {"a lone opening quote becomes empty", R"("u",")", "u", "", true},
        {"an unclosed quote loses the last character", R"("u","Title)", "u", "Titl", true},
        {"whatever that character is", R"("u","t"x)", "u", R"(t")", true},
        {"an unclosed field, then a quoted one", R"("abcX,"t")", "abc", "t", true},
        {"quotes inside a quoted title", R"("u","say "hi" now","")", "u", R"(say "hi" now)", true},
        {"a title ending in a quote", R"("u","say "hi"","")", "u", R"(say "hi")", true},
        {"multibyte text", "\"http://a/\",\"日本語のページ\",\"\"", "http://a/", "日本語のページ",
         true},

        // Quoted fields keep their commas.
        {"a title with a comma", R"("http://a/","Hello, world","")", "http://a/", "Hello, world",
         false},
        {"a title with commas at the end of the reply", R"("u","a,b,c")", "u", "a,b,c", false},
        {"a run of commas inside", R"("u","a,,b","")", "u", "a,,b", false},
        {"a quoted word before the comma", R"("u","Search "cats", page 2","")", "u",
         R"(Search "cats", page 2)", false},
        {"a title ending in a comma", R"("u","Wait,","")", "u", "Wait,", false},
        {"a title that is a comma", R"("u",",","")", "u", ",", false},
        {"an address with a comma", R"("http://a/x,y","T","")", "http://a/x,y", "T", false},
        {"a title with a comma, no third field", R"("u","a, b")", "u", "a, b", false},
        {"a comma, a blank, a quoted word", R"("u","Example, "domain"","")", "u",
         R"(Example, "domain")", false},
        {"an unclosed field that closes later", R"("abcX, "t")", R"(abcX, "t)", nullopt, false},

        // Quotes doubled inside quoted fields, as our provider sends them.
        {"a doubled quote", R"("u","say ""hi""","")", "u", R"(say "hi")", false},
        {"doubled quotes and commas", R"("u","He said ""hi"",""evil""","")", "u",
         R"(He said "hi","evil")", false},
        {"a title that is one quote", R"("u","""","")", "u", R"(")", false},
        {"a doubled quote in the address", R"("a""b","t")", R"(a"b)", "t", false},
        {"doubled quotes, no third field", R"("u","a"",""b")", "u", R"x(a","b)x", false},
        // A lone quote among doubled ones: read as before doubling was known.
        {"a lone quote", R"("u","a""b"c","")", "u", R"(a""b"c)", true},
        {"doubled, then not closed", R"("u","x"")", "u", R"(x")", true},

        // A quote straight after a comma opens the next field.
        {"a comma then a quote inside a title", R"("u","a,"b"","")", "u", "", true},
        {"a quote, a comma, a blank, a quote", R"("u","x "a", "b" y","")", "u", R"(x "a)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyFields fields = readReplyFields(c.reply);
        EXPECT_EQ(fields.address, c.address);
        EXPECT_EQ(fields.title, c.title);
        ReplyFields old = StrtokReading(c.reply);
        // Checked in both directions, so a case marked false must really differ. For "Hello,
        // world" strtok stops at the comma, and the piece "Hello loses its first and last
        // characters, leaving Hell.
        EXPECT_EQ(old.address == fields.address && old.title == fields.title, c.asStrtok);
    }
}

// What our provider sends (pinbox::firefox::windowInfoReply) reads back whole.
TEST(ReplyFieldsTest, FieldsWithDoubledQuotesReadBackWhole) {
    // Several of these hold a quote, a comma and a quote in a row, which would look like the
    // border between two fields if the quotes were not doubled. Each text is used as address and
    // as title, 144 replies in all.
    const std::string texts[] = {
        R"(He said "hi","evil")",
        R"(")",
        R"("")",
        R"(a,"b)",
        R"(,",)",
        R"(x", "y)",
        R"("quoted")",
        ",",
        "",
        R"(", ")",
        R"(""",""")",
        "plain",
    };
    // Wraps the text in quotes and doubles those inside: a"b becomes "a""b", and an empty text
    // becomes two quotes.
    auto quoted = [](const std::string& text) {
        std::string field = "\"";
        for (char c : text) {
            field += c == '"' ? std::string(2, c) : std::string(1, c);
        }
        return field + "\"";
    };
    for (const std::string& address : texts) {
        for (const std::string& title : texts) {
            const std::string reply = quoted(address) + "," + quoted(title) + ",\"\"";
            ReplyFields fields = readReplyFields(reply);
            // An unset field is unequal to any string, so an empty text must come back as an empty
            // field, not as a missing one.
            EXPECT_EQ(fields.address, address) << reply;
            EXPECT_EQ(fields.title, title) << reply;
        }
    }
}

// Every text of up to eight characters of quote, comma, letter and blank.
TEST(ReplyFieldsTest, FieldsAreCutAsStrtokCutsThemUnlessAQuotedFieldHoldsAComma) {
    // With lengths from 0 to 8 this makes 87381 replies; each further character would make the run
    // about four times as long.
    const char alphabet[] = {'"', ',', 'a', ' '};
    for (int length = 0; length <= 8; ++length) {
        std::vector<int> digits(static_cast<std::size_t>(length), 0);
        for (bool more = true; more;) {
            std::string reply;
            for (int d : digits) {
                reply += alphabet[d];
            }
            std::vector<std::string> fields;
            std::string_view rest = reply;
            // Each call has to take its field off the front of the rest, or this loop would not
            // end. The fields still carry their quotes here.
            while (std::optional<std::string_view> field = pinbox::nextReplyField(rest)) {
                fields.emplace_back(*field);
            }
            std::vector<std::string> pieces;
            // strtok_r cuts up this copy, since the reply itself is compared with the fields
            // below.
            std::string copy = reply;
            char* state = nullptr;
            for (char* piece = ::strtok_r(copy.data(), ",", &state); piece != nullptr;
                 piece = ::strtok_r(nullptr, ",", &state)) {
                pieces.emplace_back(piece);
            }

            // The reply is the fields in order with one or more commas between
            // them, and any before the first or after the last.
            std::size_t at = reply.find_first_not_of(',');
            // A reply of commas alone has no first field, so the position goes straight to the
            // end, where the final check expects it.
            at = at == std::string::npos ? reply.size() : at;
            bool commaInside = false;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string& field = fields[i];
                ASSERT_FALSE(field.empty()) << reply;
                ASSERT_EQ(reply.compare(at, field.size(), field), 0) << reply;
                at += field.size();
                if (i + 1 < fields.size()) {
                    // If the field reached the end of the reply, this reads the string's
                    // terminator, which is not a comma, and the check fails without reading out of
                    // range.
                    ASSERT_EQ(reply[at], ',') << reply;
                }
                // When only commas or nothing remain, the search gives npos, the largest value,
                // and the minimum turns it into the end of the reply.
                at = std::min(reply.find_first_not_of(',', at), reply.size());
                if (field.find(',') != std::string::npos) {
                    commaInside = true;
                    // Only a quoted field that closed holds a comma.
                    EXPECT_GE(field.size(), 2u) << reply;
                    EXPECT_EQ(field.front(), '"') << reply;
                    EXPECT_EQ(field.back(), '"') << reply;
                }
            }
            // Nothing may be left over. For a,,b the position goes from 0 to 1, over the commas to
            // 3, and with the second field to 4, the length of the reply.
            EXPECT_EQ(at, reply.size()) << reply;
            if (!commaInside) {
                EXPECT_EQ(fields, pieces) << reply;
            }

            // Counts up in base four, last digit first: 0,3 becomes 1,0. When all digits roll
            // over, the position falls below zero and this length is done. Length 0 has no digits,
            // so the empty reply is tried just once.
            int position = length - 1;
            while (position >= 0 && ++digits[static_cast<std::size_t>(position)] == 4) {
                digits[static_cast<std::size_t>(position)] = 0;
                --position;
            }
            more = position >= 0;
        }
    }
}

} // namespace
