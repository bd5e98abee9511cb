#include "stores/ChromiumChecksum.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pinbox::stores {

namespace {

constexpr unsigned kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr unsigned kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

unsigned rotateLeft(unsigned value, unsigned by) {
    return (value << by) | (value >> (32 - by));
}

} // namespace

ChromiumChecksum::ChromiumChecksum() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void ChromiumChecksum::Block(const unsigned char* block) {
    unsigned words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = static_cast<unsigned>(block[i * 4]) |
                   static_cast<unsigned>(block[i * 4 + 1]) << 8 |
                   static_cast<unsigned>(block[i * 4 + 2]) << 16 |
                   static_cast<unsigned>(block[i * 4 + 3]) << 24;
    }
    unsigned a = m_state[0];
    unsigned b = m_state[1];
    unsigned c = m_state[2];
    unsigned d = m_state[3];
    // The four rounds apart, so that each runs without a branch.
    auto step = [&](unsigned f, unsigned i, unsigned g) {
        unsigned rotated = rotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    };
    for (unsigned i = 0; i < 16; ++i) {
        step((b & c) | (~b & d), i, i);
    }
    for (unsigned i = 16; i < 32; ++i) {
        step((d & b) | (~d & c), i, (5 * i + 1) % 16);
    }
    for (unsigned i = 32; i < 48; ++i) {
        step(b ^ c ^ d, i, (3 * i + 5) % 16);
    }
    for (unsigned i = 48; i < 64; ++i) {
        step(c ^ (b | ~d), i, (7 * i) % 16);
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void ChromiumChecksum::Update(std::string_view bytes) {
    if (bytes.empty()) {
        return; // a missing member gives no bytes, and maybe no pointer
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    m_length += size;
    if (m_used > 0) {
        std::size_t take = std::min(size, sizeof m_buffer - m_used);
        std::memcpy(m_buffer + m_used, data, take);
        m_used += take;
        data += take;
        size -= take;
        if (m_used < sizeof m_buffer) {
            return;
        }
        Block(m_buffer);
        m_used = 0;
    }
    for (; size >= 64; data += 64, size -= 64) {
        Block(data);
    }
    std::memcpy(m_buffer, data, size);
    m_used = size;
}

void ChromiumChecksum::AddBookmark(std::string_view id, std::string_view name,
                                   std::string_view url) {
    Update(id);
    m_utf16.clear();
    appendUtf16(m_utf16, name);
    Update(m_utf16);
    Update("url");
    Update(url);
}

void ChromiumChecksum::AddFolder(std::string_view id, std::string_view name) {
    Update(id);
    m_utf16.clear();
    appendUtf16(m_utf16, name);
    Update(m_utf16);
    Update("folder");
}

std::string ChromiumChecksum::Hex() {
    unsigned long long bits = m_length * 8;
    unsigned char padding[72] = {0x80};
    std::size_t pad = (m_used < 56 ? 56 : 120) - m_used;
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) {
        length[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    Update(std::string_view(reinterpret_cast<const char*>(padding), pad));
    Update(std::string_view(reinterpret_cast<const char*>(length), 8));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned word : m_state) {
        for (int i = 0; i < 4; ++i) {
            unsigned byte = (word >> (8 * i)) & 0xFF;
            hex += kHex[byte >> 4];
            hex += kHex[byte & 15];
        }
    }
    return hex;
}

void appendUtf16(std::string& out, std::string_view utf8) {
    auto put = [&](std::uint32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            put(lead);
            ++i;
            continue;
        }
        int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        std::uint32_t code = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : lead & 0x1Fu;
        bool good = extra > 0;
        for (int k = 1; good && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= size ||
                (bytes[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) {
                good = false;
            } else {
                code = code << 6 | (bytes[i + static_cast<std::size_t>(k)] & 0x3Fu);
            }
        }
        if (!good || (extra == 2 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
            put(0xFFFD);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
}

} // namespace pinbox::stores
