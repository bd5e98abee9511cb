#include "model/TextSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pinbox::test {
namespace {

std::int32_t matchCase(const std::string& buffer, const std::string& text) {
    return findStringMatchCase(buffer.data(), buffer.size(), text);
}

std::int32_t fromBuffer(const std::string& buffer, const std::string& text, bool matchCase) {
    return findStringFromBuffer(buffer.data(), buffer.size(), text, matchCase);
}

struct Case {
    std::string buffer;
    std::string text;
    std::int32_t expected;
};

// The case-sensitive search gives the position of the occurrence's last byte.
TEST(FindStringMatchCaseTest, Table) {
    const std::vector<Case> cases = {
        {"xxabcxx", "abc", 4},
        {"abc", "abc", 2},   // text equal to the buffer
        {"hello", "lo", 4},  // text ending the buffer
        {"lo", "hello", -1}, // text longer than the buffer
        {"ab", "abc", -1},   // one byte short
        {"", "a", -1},
        {"abcabc", "cab", 4},
        {"aaab", "aab", 3},
        {"xabac", "abac", 4}, // the later 'a' of the text sets its shift
        {"abxabcab", "abcab", 7},
        {"ABC", "abc", -1},
        {"abc", "ABC", -1},
        {"xaBcx", "aBc", 3},
        {"a", "a", 0}, // one-byte texts
        {"xyz", "x", 0},
        {"xyz", "z", 2},
        {"xyz", "q", -1},
        {"xyZ", "z", -1},
        {"\xEF\xBD\xB1", "\xB1", 2}, // bytes of 128 or more
        {"\x80", "\x80", 0},
        {"a\xEF\xBD\xB1z", "\xEF\xBD\xB1", 3},
        {"x\xB1\x41", "\xB1\x41", 2},
        {"\xFF\xFE\xFF", "\xFE\xFF", 2},
        {"\xB0\xB1\xB2\xB3", "\xB1\xB3", -1},
        {"first match wins: ab ab", "ab", 19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchCase(c.buffer, c.text), c.expected)
            << '"' << c.text << "\" in \"" << c.buffer << '"';
    }
}

// The case-insensitive search gives the occurrence's start and folds only
// A to Z onto a to z.
TEST(FindStringFromBufferTest, Table) {
    struct ModeCase {
        std::string buffer;
        std::string text;
        bool matchCase;
        std::int32_t expected;
    };
    const std::vector<ModeCase> cases = {
        {"xxABCxx", "abc", false, 2},
        {"xxabcxx", "ABC", false, 2},
        {"xxabcxx", "abc", true, 4}, // with match case, the last byte
        {"xxABCxx", "abc", true, -1},
        {"abc", "ABC", false, 0},   // equal to the buffer
        {"Hello", "LO", false, 3},  // ending the buffer
        {"lo", "hello", false, -1}, // longer than the buffer
        {"", "a", false, -1},
        {"Z", "z", false, 0},
        {"xyz", "Z", false, 2},
        {"\xC3\x84", "\xC3\xA4", false, -1}, // no folding beyond ASCII
        {"\xC4", "\xE4", false, -1},
        {"@", "`", false, -1},
        {"[", "{", false, -1},
        {"^", "~", false, -1},
        {"\xEF\xBD\xB1", "\xB1", false, 2},
        {"\xEF\xBD\xB1", "\xB1", true, 2},
        {"\xEF\xBD\xB1\xEF\xBD\xB2", "\xEF\xBD\xB2", false, 3},
        {"aaAB", "AAb", false, 1},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(fromBuffer(c.buffer, c.text, c.matchCase), c.expected)
            << '"' << c.text << "\" in \"" << c.buffer << "\" match case " << c.matchCase;
    }
}

TEST(FindStringFromBufferTest, AnEmptyTextIsNeverFound) {
    for (bool matchCase : {false, true}) {
        EXPECT_EQ(fromBuffer("abc", "", matchCase), -1);
        EXPECT_EQ(fromBuffer("", "", matchCase), -1);
    }
    EXPECT_EQ(matchCase("abc", ""), -1);
}

// The bytes after `length` would complete a match if they were read.
TEST(FindStringMatchCaseTest, NothingPastTheBufferIsRead) {
    const std::string bytes = "abcX";
    for (const std::string text : {"X", "cX", "bcX"}) {
        EXPECT_EQ(findStringMatchCase(bytes.data(), 3, text), -1) << text;
        EXPECT_EQ(findStringFromBuffer(bytes.data(), 3, text, false), -1) << text;
    }
    // A heap block of exactly the buffer's size, so that the sanitizer sees
    // any read past it.
    const std::string title = "no terminator here";
    auto exact = std::make_unique<char[]>(title.size());
    std::memcpy(exact.get(), title.data(), title.size());
    for (const std::string text : {"e", "re", "here", "ere!", "zz", "\xFF"}) {
        for (bool matchCase : {false, true}) {
            std::int32_t found = findStringFromBuffer(exact.get(), title.size(), text, matchCase);
            EXPECT_EQ(found >= 0, title.find(text) != std::string::npos) << text;
        }
    }
}

std::string foldedCopy(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Many small buffers over a few bytes, so that partial matches, repeated
// bytes and shifts meet every arrangement; a plain find is the reference.
TEST(FindStringFromBufferTest, AgreesWithAPlainFindOnGeneratedCases) {
    const char alphabet[] = {'a', 'b', 'A', 'B', '\xB1', '\xFF', '\0'};
    std::mt19937 random(20240601);
    auto pick = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) {
            s += alphabet[random() % sizeof alphabet];
        }
        return s;
    };
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string buffer = pick(random() % 24);
        const std::string text = pick(1 + random() % 6);
        std::size_t exact = buffer.find(text);
        std::int32_t lastByte =
            exact == std::string::npos ? -1 : static_cast<std::int32_t>(exact + text.size() - 1);
        ASSERT_EQ(matchCase(buffer, text), lastByte) << trial;
        ASSERT_EQ(fromBuffer(buffer, text, true), lastByte) << trial;
        std::size_t folded = foldedCopy(buffer).find(foldedCopy(text));
        ASSERT_EQ(fromBuffer(buffer, text, false),
                  folded == std::string::npos ? -1 : static_cast<std::int32_t>(folded))
            << trial;
    }
}

// Buffers and texts made of a short unit repeated, with a few bytes changed:
// windows match long stretches, which is where the search leaves its shift
// table for the two-way search.
TEST(FindStringFromBufferTest, AgreesWithAPlainFindOnRepetitiveGeneratedCases) {
    const char alphabet[] = {'a', 'b', 'A'};
    std::mt19937 random(20241220);
    auto repeated = [&](const std::string& unit, std::size_t length) {
        std::string s;
        while (s.size() < length) {
            s += unit;
        }
        s.resize(length);
        for (int changes = static_cast<int>(random() % 3); changes > 0 && !s.empty(); --changes) {
            s[random() % s.size()] = alphabet[random() % sizeof alphabet];
        }
        return s;
    };
    for (int trial = 0; trial < 5000; ++trial) {
        std::string unit;
        for (std::size_t i = 1 + random() % 4; i > 0; --i) {
            unit += alphabet[random() % 2];
        }
        const std::string buffer = repeated(unit, random() % 600);
        const std::string text = repeated(unit, 1 + random() % 80);
        std::size_t exact = buffer.find(text);
        ASSERT_EQ(matchCase(buffer, text), exact == std::string::npos
                                               ? -1
                                               : static_cast<std::int32_t>(exact + text.size() - 1))
            << buffer << " / " << text;
        std::size_t folded = foldedCopy(buffer).find(foldedCopy(text));
        ASSERT_EQ(fromBuffer(buffer, text, false),
                  folded == std::string::npos ? -1 : static_cast<std::int32_t>(folded))
            << buffer << " / " << text;
    }
}

// A text longer than a byte can count still shifts correctly.
TEST(FindStringMatchCaseTest, LongTexts) {
    std::string text(300, 'a');
    text[0] = 'b';
    text[150] = 'c';
    const std::string buffer = std::string(1000, 'a') + text + "zz";
    EXPECT_EQ(matchCase(buffer, text), 1000 + 299);
    EXPECT_EQ(matchCase(buffer.substr(0, buffer.size() - 3), text), -1);
}

// Texts whose shape makes a naive or Horspool search quadratic: each window
// matches all but one byte. The count of comparisons is not visible, so the
// check is on the results over many shapes and sizes; the time is measured
// by the find benchmark.
TEST(FindStringFromBufferTest, RepetitiveTextsAndBuffers) {
    struct Shape {
        std::string buffer;
        std::string text;
    };
    const std::vector<Shape> shapes = {
        {std::string(5000, 'a'), std::string(200, 'a') + "b"},
        {std::string(5000, 'a'), std::string(1, 'b').append(200, 'a')},
        {std::string(5000, 'a') + "b", std::string(200, 'a') + "b"},
        {std::string(3000, 'A') + "b", std::string(120, 'a') + "B"},
        {[] {
             std::string s;
             while (s.size() < 6000) {
                 s += "abaabaaab";
             }
             return s;
         }(),
         "abaabaaabaabaabaaab"},
        {std::string(4000, 'a') + "ab" + std::string(100, 'a'),
         std::string(60, 'a') + "b" + std::string(60, 'a')},
        {"xyxyxyxyxyxyxyxyxyz", "xyxyxyz"},
        {"zzzzzzzzzzzzzzzzzzzzazaz", "azaz"},
    };
    for (const Shape& shape : shapes) {
        for (bool matchCase : {true, false}) {
            const std::string buffer = matchCase ? shape.buffer : foldedCopy(shape.buffer);
            const std::string text = matchCase ? shape.text : foldedCopy(shape.text);
            std::size_t expected = buffer.find(text);
            std::int32_t got = fromBuffer(shape.buffer, shape.text, matchCase);
            std::int32_t want = expected == std::string::npos ? -1
                                : matchCase ? static_cast<std::int32_t>(expected + text.size() - 1)
                                            : static_cast<std::int32_t>(expected);
            EXPECT_EQ(got, want) << shape.text.substr(0, 20) << " match case " << matchCase;
        }
    }
}

TEST(LimitFindTextTest, CutsAt127BytesOfWholeCharacters) {
    const std::string kana = "\xE3\x81\x82";      // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // 4 bytes
    auto repeated = [](const std::string& piece, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            s += piece;
        }
        return s;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"abc", "abc"},
        {std::string(127, 'a'), std::string(127, 'a')},
        {std::string(128, 'a'), std::string(127, 'a')},
        {std::string(100000, 'a'), std::string(127, 'a')},
        {repeated(kana, 43), repeated(kana, 42)}, // 129 bytes: the last one goes whole
        {std::string(124, 'a') + emoji, std::string(124, 'a')},
        {std::string(123, 'a') + emoji + "b", std::string(123, 'a') + emoji},
        {std::string(126, 'a') + "\xC3\xA4", std::string(126, 'a')},
        // Bytes that are not UTF-8 are cut where they fall.
        {std::string(200, '\x80'), std::string(127, '\x80')},
        {std::string(126, 'a') + std::string(5, '\x80'), std::string(126, 'a') + "\x80"},
    };
    for (const auto& [text, kept] : cases) {
        EXPECT_EQ(limitFindText(text), kept) << text.size();
        EXPECT_LE(limitFindText(text).size(), kMaxFindTextBytes);
    }
}

} // namespace
} // namespace pinbox::test
