#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pinbox {

// Conversion between UTF-8 and a Japanese multibyte encoding by tables that
// are learnt from iconv itself the first time the encoding is used: every
// byte sequence iconv reads, and the bytes iconv writes for each character
// those give. So the results are iconv's, byte for byte, at many times its
// speed; what the tables do not hold (a byte sequence iconv refuses, a
// character no sequence reads as) is left to iconv by the caller.
class JapaneseTable {
public:
    // The table for an iconv encoding name, when it is one converted this
    // way (CP932, EUC-JP-MS); else null, as when iconv lacks it.
    static const JapaneseTable* forEach(std::string_view iconvName);

    // Converts `bytes` into UTF-8 in the buffer that `allocate` gives for
    // the size it is asked for; large input is converted in pieces on
    // several cores. False, before anything is allocated, when the bytes
    // hold a sequence the table lacks.
    bool decode(std::string_view bytes, const std::function<char*(std::size_t)>& allocate) const;

    // Appends the encoded form of the longest start of `utf8` whose
    // characters the table holds; gives how many bytes of `utf8` that took.
    std::size_t encode(std::string_view utf8, std::string& out) const;

    // Made by For.
    explicit JapaneseTable(const char* iconvName);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::uint32_t kRow = 0x80000000; // or'ed with the row that goes on

    // The code point of the sequence at `at`, and its length; length 0 when
    // the table lacks it.
    std::uint32_t decodeOne(const unsigned char* at, const unsigned char* end,
                            std::size_t& length) const;
    std::size_t decodedSize(std::string_view bytes) const;
    void decodeInto(std::string_view bytes, char* out) const;

    // Row 0 is the first byte of a sequence; a kRow entry names the row of
    // the byte after it.
    std::vector<std::vector<std::uint32_t>> m_rows;
    // The bytes of each character of the Basic Multilingual Plane, length in
    // the top byte; kNone when the table does not hold it.
    std::vector<std::uint32_t> m_encoded;
    // Bytes that always stand alone and never follow a lead byte: input may
    // be cut into pieces after them.
    std::vector<bool> m_cutAfter;
    bool m_asciiAsIs = false; // bytes and characters below 0x80 are the same
    bool m_ok = false;
};

} // namespace pinbox
