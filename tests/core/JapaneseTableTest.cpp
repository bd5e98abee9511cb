// Shift_JIS and EUC-JP are converted by tables of our own; what they give
// must be iconv's, byte for byte, for every byte sequence and every
// character.

#include "platform/Charset.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct Encoding {
    const char* label;     // the test's
    std::string_view name; // ours
    const char* iconvName; // what iconv converts it as
    int longest;           // bytes of its longest sequence
};

constexpr Encoding kEncodings[] = {{"ShiftJis", pinbox::kShiftJis, "CP932", 2},
                                   {"EucJp", pinbox::kEucJp, "EUC-JP-MS", 3}};

void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.label;
}

// Plain iconv, all or nothing.
class RawIconv {
public:
    RawIconv(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~RawIconv() {
        if (isOpen()) {
            ::iconv_close(m_cd);
        }
    }
    RawIconv(const RawIconv&) = delete;
    RawIconv& operator=(const RawIconv&) = delete;
    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    bool convert(std::string_view in, std::string& out) {
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.assign(in.size() * 4 + 16, '\0');
        char* from = const_cast<char*>(in.data());
        std::size_t fromLeft = in.size();
        char* to = out.data();
        std::size_t toLeft = out.size();
        bool ok = ::iconv(m_cd, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
                  ::iconv(m_cd, nullptr, nullptr, &to, &toLeft) != static_cast<std::size_t>(-1);
        out.resize(out.size() - toLeft);
        return ok;
    }

private:
    iconv_t m_cd;
};

std::string utf8Of(std::uint32_t c) {
    std::string out;
    EXPECT_TRUE(pinbox::appendCodePoint(c, out));
    return out;
}

class JapaneseTable : public testing::TestWithParam<Encoding> {};

TEST_P(JapaneseTable, ReadsEveryByteSequenceAsIconvDoes) {
    const Encoding& encoding = GetParam();
    RawIconv iconv("UTF-8", encoding.iconvName);
    ASSERT_TRUE(iconv.isOpen());
    // Every sequence of one and two bytes; of three, those whose first two
    // iconv finds cut short.
    std::size_t read = 0;
    auto check = [&](std::string_view bytes) {
        std::string expected;
        const bool expectedOk = iconv.convert(bytes, expected);
        std::string ours;
        const bool ok = pinbox::decodeToUtf8(bytes, encoding.name, ours);
        read += ok ? 1 : 0;
        if (ok != expectedOk || (ok && ours != expected)) {
            ADD_FAILURE() << testing::PrintToString(std::string(bytes)) << " reads as "
                          << testing::PrintToString(ours)
                          << ", iconv: " << testing::PrintToString(expected);
            return false;
        }
        return true;
    };
    for (int first = 0; first < 256; ++first) {
        const char a = static_cast<char>(first);
        check(std::string(1, a));
        for (int second = 0; second < 256; ++second) {
            const char pair[2] = {a, static_cast<char>(second)};
            if (!check(std::string_view(pair, 2))) {
                return;
            }
            std::string ignored;
            if (encoding.longest == 3 && !iconv.convert(std::string_view(pair, 2), ignored) &&
                errno == EINVAL) {
                for (int third = 0; third < 256; ++third) {
                    const char triple[3] = {a, static_cast<char>(second), static_cast<char>(third)};
                    if (!check(std::string_view(triple, 3))) {
                        return;
                    }
                }
            }
        }
    }
    EXPECT_GT(read, 7000U); // the tables were used for something
}

TEST_P(JapaneseTable, WritesEveryCharacterAsIconvDoes) {
    const Encoding& encoding = GetParam();
    RawIconv iconv(encoding.iconvName, "UTF-8");
    ASSERT_TRUE(iconv.isOpen());
    // All characters in one text, and what iconv makes of each alone; one
    // it cannot write is a character reference.
    std::string text;
    std::string expected;
    std::string one;
    for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string utf8 = utf8Of(c);
        text += utf8;
        expected += iconv.convert(utf8, one) ? one : "&#" + std::to_string(c) + ";";
    }
    const std::string ours = pinbox::encodeFromUtf8(text, encoding.name);
    if (ours != expected) {
        std::size_t at = 0;
        while (at < ours.size() && at < expected.size() && ours[at] == expected[at]) {
            ++at;
        }
        ADD_FAILURE() << "they part at byte " << at << ": ours "
                      << testing::PrintToString(ours.substr(at, 16)) << ", iconv's "
                      << testing::PrintToString(expected.substr(at, 16));
    }
}

TEST_P(JapaneseTable, WritesBytesThatAreNotUtf8AsReplacementReferences) {
    const Encoding& encoding = GetParam();
    struct Case {
        std::string_view utf8;
        std::string_view written;
    };
    const Case cases[] = {
        {"a\xE3\x81z", "a&#65533;&#65533;z"},                     // cut short
        {"\xFF\xFE", "&#65533;&#65533;"},                         // never in UTF-8
        {"\xC0\xAF", "&#65533;&#65533;"},                         // too long a form
        {"\xED\xA0\x80", "&#65533;&#65533;&#65533;"},             // a surrogate
        {"\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pinbox::encodeFromUtf8(c.utf8, encoding.name), c.written)
            << testing::PrintToString(std::string(c.utf8));
    }
}

// A large text is read in pieces on several cores: the cuts between them
// must fall between characters.
TEST_P(JapaneseTable, ReadsALargeTextAsIconvDoes) {
    const Encoding& encoding = GetParam();
    RawIconv toBytes(encoding.iconvName, "UTF-8");
    RawIconv toUtf8("UTF-8", encoding.iconvName);
    // Japanese with a little ASCII, so that few bytes are places to cut.
    std::string line;
    std::string one;
    for (std::uint32_t c = 0x3041; c < 0x9FA0; c += 7) {
        if (toBytes.convert(utf8Of(c), one)) {
            line += one;
        }
        if (c % 97 == 0) {
            line += "<A>\n";
        }
    }
    std::string bytes;
    while (bytes.size() < 9 * 1024 * 1024) {
        bytes += line;
    }
    std::string expected;
    ASSERT_TRUE(toUtf8.convert(bytes, expected));
    std::string ours;
    ASSERT_TRUE(pinbox::decodeToUtf8(bytes, encoding.name, ours));
    EXPECT_TRUE(ours == expected);
    // A sequence iconv refuses, far into the text, fails all of it.
    bytes[bytes.size() - 100] = static_cast<char>(0xFF); // a byte neither encoding has
    EXPECT_FALSE(pinbox::decodeToUtf8(bytes, encoding.name, ours));
}

std::string labelOf(const testing::TestParamInfo<Encoding>& param) {
    return param.param.label;
}

INSTANTIATE_TEST_SUITE_P(Encodings, JapaneseTable, testing::ValuesIn(kEncodings), labelOf);

} // namespace
