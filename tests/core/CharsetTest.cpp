/*
 * Checks how the bytes of a bookmark file become UTF-8 and go back. Detection names an encoding,
 * decoding turns bytes into UTF-8 or refuses them, and encoding returns the original bytes, with
 * numeric references for what the encoding lacks. The last test runs detection and decoding
 * together through decodeText, as a reader of files would. The cases are tables of byte strings,
 * each traced by name or content so that a failure tells its row.
 */
#include "platform/Charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pinbox;

// "日本語" in each encoding, and "ブックマーク".
const std::string kJapaneseUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
// Two bytes per character here and in EUC-JP. The second byte of the middle character is 0x7B, an
// ASCII "{", so a byte below 0x80 is not by itself an ASCII character in Shift_JIS.
const std::string kJapaneseSjis = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string kJapaneseEuc = "\xC6\xFC\xCB\xDC\xB8\xEC";

// head lands before the first <DL>, where a declaration counts, and body becomes a title. The rest
// is ASCII, so detection turns on these two arguments.
std::string Page(std::string_view head, std::string_view body) {
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n" + std::string(head) +
           "\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n<DT><A HREF=\"http://a/\">" + std::string(body) +
           "</A>\n</DL><p>\n";
}

TEST(Charset, DetectsTheEncodingOfAFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string encoding;
    };
    // The rows bear out an order: a byte-order mark, then a known charset declared before the
    // first list, then the bytes themselves, as UTF-8, as Shift_JIS and last as Windows-1252. In
    // "caf\xE9 cr\xE8me" 0xE9 could open a Shift_JIS pair, but the space after it cannot close
    // one. The katakana bytes also have the form of two EUC-JP pairs, and Shift_JIS is preferred.
    // The UTF-16 rows pass a length because the literals contain zero bytes.
    const Case cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + Page("", "x"), "UTF-8"},
        {"UTF-16LE byte-order mark", std::string("\xFF\xFE<\0!\0", 6), "UTF-16LE"},
        {"UTF-16BE byte-order mark", std::string("\xFE\xFF\0<\0!", 6), "UTF-16BE"},
        {"a mark wins over a declaration",
         "\xEF\xBB\xBF" + Page("<META charset=\"Shift_JIS\">", "x"), "UTF-8"},
        {"Content-Type declaration",
         Page("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">",
              kJapaneseSjis),
         "Shift_JIS"},
        {"lower case, no space before charset",
         Page("<meta http-equiv=\"content-type\" content=\"text/html;charset=euc-jp\">",
              kJapaneseEuc),
         "EUC-JP"},
        {"HTML5 charset attribute, single quotes", Page("<meta charset='x-sjis'>", kJapaneseSjis),
         "Shift_JIS"},
        {"unquoted, spaces around =", Page("<Meta Charset = windows-31j >", kJapaneseSjis),
         "Shift_JIS"},
        {"ISO-8859-1 is read as Windows-1252", Page("<META charset=\"ISO-8859-1\">", "caf\xE9"),
         "Windows-1252"},
        {"a declared UTF-16 is UTF-8", Page("<META charset=\"UTF-16\">", "x"), "UTF-8"},
        {"another charset iconv knows keeps its name", Page("<META charset=\"KOI8-R\">", "\xF0"),
         "KOI8-R"},
        {"an unknown charset is ignored", Page("<META charset=\"no-such-set\">", kJapaneseUtf8),
         "UTF-8"},
        {"a declaration after the first list does not count",
         Page("", "x") + "<META charset=\"Shift_JIS\">", "UTF-8"},
        {"valid UTF-8 without a declaration", Page("", kJapaneseUtf8), "UTF-8"},
        {"plain ASCII", Page("", "plain"), "UTF-8"},
        {"Shift_JIS without a declaration", Page("", kJapaneseSjis), "Shift_JIS"},
        {"half-width katakana in Shift_JIS", Page("", "\xC6\xAD\xB0\xBD"), "Shift_JIS"},
        {"anything else is Windows-1252", Page("", "caf\xE9 cr\xE8me"), "Windows-1252"},
        {"bytes that Windows-1252 leaves undefined", Page("", "\x81\x8D\x8F\x90\x9D"),
         "Windows-1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectEncoding(c.bytes), c.encoding);
    }
}

TEST(Charset, TellsValidUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The multi-byte rows stand on both sides of each limit: U+10FFFF passes and the next code
    // point fails. The runs of "a" are for a check that steps over ASCII in blocks: after 33 of
    // them the bad byte is at index 33, inside the block that starts at 32.
    const Case cases[] = {
        {"", true},
        {"plain ASCII text, more than eight bytes", true},
        {kJapaneseUtf8, true},
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC0\xAF", false},         // overlong "/"
        {"\xE0\x80\xAF", false},     // overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"abc\xE6\x97", false},      // cut at the end
        {"\xE6\x97x", false},        // not a continuation
        {"\x80", false},             // a lone continuation
        {"\xFF", false},
        {"abcdefgh\x93\xFA", false},                                   // after an ASCII run
        {std::string(40, 'a') + "\xC0\xAF", false},                    // after a long run
        {std::string(33, 'a') + "\x80" + std::string(40, 'b'), false}, // inside a long run
        {std::string(40, 'a') + kJapaneseUtf8 + std::string(40, 'b'), true},
    };
    for (const Case& c : cases) {
        // PrintToString escapes the bytes, which as raw text would garble the report.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
    }
}

TEST(Charset, DecodesAndEncodesBackByteForByte) {
    struct Case {
        const char* encoding;
        std::string bytes;
        std::string utf8;
    };
    // The tilde-like character shows that Shift_JIS means Microsoft's variant: 81 60 gives U+FF5E.
    // Windows-1252's undefined bytes map to the control characters of the same number, so they can
    // be written back. A UTF-16 mark is dropped in decoding and restored in encoding. The last row
    // is a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The literal "\xFF\xFE" is
    // split before "a", which would otherwise be read as another hex digit.
    const Case cases[] = {
        {"Shift_JIS", kJapaneseSjis + " \\~", kJapaneseUtf8 + " \\~"},
        {"Shift_JIS", "\x87\x40\x81\x60", "\xE2\x91\xA0\xEF\xBD\x9E"}, // ①～
        {"EUC-JP", kJapaneseEuc, kJapaneseUtf8},
        {"Windows-1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"Windows-1252", "\x81\x9D", "\xC2\x81\xC2\x9D"},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "a\0\xE5\x65",
                     6),
         "a\xE6\x97\xA5"},
        {"UTF-16BE", std::string("\xFE\xFF\0a\x65\xE5", 6), "a\xE6\x97\xA5"},
        {"UTF-16LE", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + testing::PrintToString(c.bytes));
        std::string utf8;
        ASSERT_TRUE(decodeToUtf8(c.bytes, c.encoding, utf8));
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_EQ(encodeFromUtf8(utf8, c.encoding), c.bytes);
    }
}

TEST(Charset, WritesWhatTheEncodingCannotHoldAsNumericReferences) {
    struct Case {
        const char* encoding;
        std::string utf8;
        std::string bytes;
    };
    // One decimal reference per code point, whatever its length in UTF-8: E2 82 AC is U+20AC, so
    // "&#8364;", and the emoji U+1F600 is "&#128512;", not two surrogates. A byte that is not
    // UTF-8 becomes the replacement character U+FFFD, 65533.
    const Case cases[] = {
        {"Shift_JIS", "\xE2\x82\xAC 5", "&#8364; 5"}, // €
        {"Shift_JIS", "\xF0\x9F\x98\x80" + kJapaneseUtf8, "&#128512;" + kJapaneseSjis},
        {"EUC-JP", "\xED\x95\x9C" + kJapaneseUtf8, "&#54620;" + kJapaneseEuc}, // Hangul
        {"Windows-1252", kJapaneseUtf8, "&#26085;&#26412;&#35486;"},
        // U+0080 is no gap byte of Windows-1252: byte 0x80 is the euro sign.
        {"Windows-1252", "\xC2\x80", "&#128;"},
        {"Shift_JIS",
         "a\xFF"
         "b",
         "a&#65533;b"}, // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + testing::PrintToString(c.utf8));
        EXPECT_EQ(encodeFromUtf8(c.utf8, c.encoding), c.bytes);
    }
}

TEST(Charset, RefusesBytesThatAreNotTextInTheEncoding) {
    struct Case {
        const char* encoding;
        std::string bytes;
    };
    const Case cases[] = {
        {"Shift_JIS", "\x81\x20"}, // no second byte
        {"Shift_JIS", "abc\x93"},  // cut at the end
        {"EUC-JP", "\xC6"},        // cut at the end
        {"UTF-16LE", std::string("\xFF\xFE"
                                 "a\0b",
                                 5)},                     // odd length
        {"UTF-16LE", std::string("\xFF\xFE\x00\xDC", 4)}, // a lone surrogate
        {"no-such-encoding", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + testing::PrintToString(c.bytes));
        // Filled beforehand, so the check below shows that a refusal clears the output rather than
        // leaving old or half-decoded text.
        std::string utf8 = "left over";
        EXPECT_FALSE(decodeToUtf8(c.bytes, c.encoding, utf8));
        EXPECT_EQ(utf8, "");
    }
}

TEST(Charset, GivesUtf8BytesAsTheyStandAndConvertsOthers) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string chosen;
        std::string encoding;
        std::string text;
    };
    const std::string sjis = Page("", kJapaneseSjis);
    // An empty chosen leaves the encoding to detection; otherwise the choice wins. With UTF-8
    // chosen the bytes pass through unconverted even if they are not UTF-8, as the last row shows.
    const Case cases[] = {
        {"UTF-8", Page("", kJapaneseUtf8), "", "UTF-8", Page("", kJapaneseUtf8)},
        {"Shift_JIS", sjis, "", "Shift_JIS", Page("", kJapaneseUtf8)},
        {"UTF-16LE", std::string("\xFF\xFE<\0a\0>\0", 8), "", "UTF-16LE", "<a>"},
        {"chosen EUC-JP", kJapaneseEuc, "EUC-JP", "EUC-JP", kJapaneseUtf8},
        {"UTF-8 chosen for other bytes", sjis, "UTF-8", "UTF-8", sjis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string encoding;
        std::string converted;
        // A view, not a copy. For UTF-8 it points into the input, so the input has to live as long
        // as text is used.
        std::string_view text;
        ASSERT_TRUE(decodeText(c.bytes, c.chosen, encoding, converted, text));
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(text, c.text);
        // UTF-8 is not copied.
        EXPECT_EQ(text.data() == c.bytes.data(), c.encoding == "UTF-8");
    }
    std::string encoding;
    std::string converted;
    std::string_view text;
    // 0x81 opens a pair that 0x20 cannot close. The fault comes back as its own kind, apart from
    // other read errors, and text is left empty.
    IoResult refused = decodeText("\x81\x20", "Shift_JIS", encoding, converted, text);
    EXPECT_EQ(refused.kind, IoResult::Kind::Undecodable);
    EXPECT_TRUE(text.empty());
}

} // namespace
