/*
 * Computes an MD5 over the ids, names, types and addresses of nodes in the order they are added.
 * Each add call appends its bytes to m_pending, and flush() passes the whole 64-byte blocks to
 * hashBlocks() once enough have gathered. The running hash is in m_state, and m_length counts the
 * bytes that have already left m_pending. hex() pads the rest and writes the digest; it changes
 * the state, so it must be the last call and made once.
 */
#include "stores/ChromiumChecksum.h"

#include <cstdint>
#include <cstring>

namespace pinbox::stores {

namespace {

// Bytes gathered before they are hashed.
constexpr std::size_t kGather = 64 * 1024;

// `by` must lie between 1 and 31, as a shift by 32 is undefined; the steps use 4 to 23.
inline unsigned rotateLeft(unsigned value, unsigned by) {
    return (value << by) | (value >> (32 - by));
}

// Copied with memcpy because the gathered text need not be aligned for an unsigned.
inline unsigned word(const unsigned char* at) {
    unsigned value;
    std::memcpy(&value, at, 4); // little-endian, as MD5 reads its words
    return value;
}

// One step of each round, with its shift and constant written out, so that
// the compiler keeps the whole block in registers. The sums that do not
// wait for b, the step before's result, come first: each step waits on the
// one before, so the fewer operations after b, the faster.
#define MD5_F(b, c, d) (d ^ (b & (c ^ d)))
#define MD5_H(b, c, d) (b ^ c ^ d)
#define MD5_I(b, c, d) (c ^ (b | ~d))
// Only the first argument is written. The calls below therefore turn the names round (a, d, c, b)
// instead of moving values between variables. The arguments stand without brackets in the
// functions and must be plain names.
#define MD5_STEP(f, a, b, c, d, x, t, s) a = b + rotateLeft((a + (x + t)) + f(b, c, d), s)
// The second round's function, (b & d) | (c & ~d), as a sum of its two
// halves, of which only one waits for b.
#define MD5_G_STEP(a, b, c, d, x, t, s) a = b + rotateLeft(((a + (x + t)) + (c & ~d)) + (b & d), s)

} // namespace

// The four starting words are those the MD5 standard sets.
ChromiumChecksum::ChromiumChecksum() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {
    // The room beyond kGather takes the entry that passes the limit, mostly without a new
    // allocation.
    m_pending.reserve(kGather + 4096);
}

// Runs the MD5 rounds over `blocks` times 64 bytes at `data` and carries the result on in m_state;
// with 0 blocks the state stays as it is.
void ChromiumChecksum::hashBlocks(const unsigned char* data, std::size_t blocks) {
    unsigned a = m_state[0];
    unsigned b = m_state[1];
    unsigned c = m_state[2];
    unsigned d = m_state[3];
    for (; blocks > 0; --blocks, data += 64) {
        unsigned x[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = word(data + 4 * i);
        }
        // The values before the block, added back after its 64 steps.
        const unsigned a0 = a;
        const unsigned b0 = b;
        const unsigned c0 = c;
        const unsigned d0 = d;
        // First round: the words in their own order.
        MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
        MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
        MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
        MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);
        // Second round: the word number starts at 1 and grows by 5, modulo 16: 1, 6, 11, 0.
        MD5_G_STEP(a, b, c, d, x[1], 0xf61e2562, 5);
        MD5_G_STEP(d, a, b, c, x[6], 0xc040b340, 9);
        MD5_G_STEP(c, d, a, b, x[11], 0x265e5a51, 14);
        MD5_G_STEP(b, c, d, a, x[0], 0xe9b6c7aa, 20);
        MD5_G_STEP(a, b, c, d, x[5], 0xd62f105d, 5);
        MD5_G_STEP(d, a, b, c, x[10], 0x02441453, 9);
        MD5_G_STEP(c, d, a, b, x[15], 0xd8a1e681, 14);
        MD5_G_STEP(b, c, d, a, x[4], 0xe7d3fbc8, 20);
        MD5_G_STEP(a, b, c, d, x[9], 0x21e1cde6, 5);
        MD5_G_STEP(d, a, b, c, x[14], 0xc33707d6, 9);
        MD5_G_STEP(c, d, a, b, x[3], 0xf4d50d87, 14);
        MD5_G_STEP(b, c, d, a, x[8], 0x455a14ed, 20);
        MD5_G_STEP(a, b, c, d, x[13], 0xa9e3e905, 5);
        MD5_G_STEP(d, a, b, c, x[2], 0xfcefa3f8, 9);
        MD5_G_STEP(c, d, a, b, x[7], 0x676f02d9, 14);
        MD5_G_STEP(b, c, d, a, x[12], 0x8d2a4c8a, 20);
        // Third round: from 5 in steps of 3, modulo 16: 5, 8, 11, 14, 1.
        MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
        MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
        MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
        MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);
        // Fourth round: from 0 in steps of 7, modulo 16: 0, 7, 14, 5.
        MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
        MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
        MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
        MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    m_state[0] = a;
    m_state[1] = b;
    m_state[2] = c;
    m_state[3] = d;
}

#undef MD5_F
#undef MD5_H
#undef MD5_I
#undef MD5_STEP
#undef MD5_G_STEP

// With `whole` false, does nothing until 64 KiB have gathered; with true, hashes every full block
// there is.
void ChromiumChecksum::flush(bool whole) {
    if (!whole && m_pending.size() < kGather) {
        return;
    }
    // Bytes short of a block stay for the next call: 65560 pending bytes make 1024 blocks and
    // leave 24.
    std::size_t blocks = m_pending.size() / 64;
    hashBlocks(reinterpret_cast<const unsigned char*>(m_pending.data()), blocks);
    m_length += blocks * 64;
    m_pending.erase(0, blocks * 64);
}

void ChromiumChecksum::addBookmark(std::string_view id, std::string_view name,
                                   std::string_view url) {
    // The pieces follow each other without separators, and only the name is turned into UTF-16;
    // the id and the address go in as the bytes they are.
    m_pending += id;
    appendUtf16(m_pending, name);
    m_pending += "url";
    m_pending += url;
    flush(false);
}

void ChromiumChecksum::addFolder(std::string_view id, std::string_view name) {
    m_pending += id;
    appendUtf16(m_pending, name);
    m_pending += "folder";
    flush(false);
}

std::string ChromiumChecksum::hex() {
    // Taken before the padding, which must not count; the length is in bits.
    unsigned long long bits = (m_length + m_pending.size()) * 8;
    m_pending += static_cast<char>(0x80);
    // Leaves 8 bytes of the last block for the length. With 3 bytes pending, the mark makes 4 and
    // 52 zeros follow; with 60 pending, the padding runs on to 120 and a second block is hashed.
    while (m_pending.size() % 64 != 56) {
        m_pending += '\0';
    }
    for (int i = 0; i < 8; ++i) {
        m_pending += static_cast<char>(bits >> (8 * i));
    }
    // The pending bytes are now a multiple of 64, so nothing is left over; `true` because they are
    // usually far fewer than kGather.
    flush(true);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned word : m_state) {
        // Each word goes out lowest byte first: 0x67452301 would read 01234567.
        for (int i = 0; i < 4; ++i) {
            unsigned byte = (word >> (8 * i)) & 0xFF;
            hex += kHex[byte >> 4];
            hex += kHex[byte & 15];
        }
    }
    return hex;
}

// Decodes one sequence at a time, writes it as one or two units and finally cuts `out` to what was
// used. The three bytes E2 82 AC become U+20AC, stored as AC 20.
void appendUtf16(std::string& out, std::string_view utf8) {
    // No byte gives more than two bytes of UTF-16: room is made once.
    std::size_t at = out.size();
    out.resize(at + 2 * utf8.size());
    auto* put = reinterpret_cast<unsigned char*>(out.data() + at);
    auto unit = [&](std::uint32_t value) {
        *put++ = static_cast<unsigned char>(value & 0xFF);
        *put++ = static_cast<unsigned char>(value >> 8);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            *put++ = lead;
            *put++ = 0;
            ++i;
            continue;
        }
        // How many bytes must follow the lead. 0x80 to 0xC1 give -1: they are continuation bytes,
        // or leads that could only spell an ASCII character the long way.
        int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        std::uint32_t code = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : lead & 0x1Fu;
        bool good = extra > 0;
        for (int k = 1; good && k <= extra; ++k) {
            // The end of the text is tested first, so that a sequence cut short is not read past
            // it.
            if (i + static_cast<std::size_t>(k) >= size ||
                (bytes[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) {
                good = false;
            } else {
                code = code << 6 | (bytes[i + static_cast<std::size_t>(k)] & 0x3Fu);
            }
        }
        // Refuses values spelt with more bytes than they need, such as E0 80 80, and the
        // surrogates D800 to DFFF, which are no characters by themselves.
        if (!good || (extra == 2 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
            unit(0xFFFD);
            // Steps over one byte only, so the bytes after it get their own chance: E2 82 41 gives
            // U+FFFD twice and then "A".
            ++i;
            continue;
        }
        // Beyond 16 bits a pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper bits give
        // D83D and lower ten bits DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(put) - out.data()));
}

} // namespace pinbox::stores
