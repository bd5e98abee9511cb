/*
 * Probes iconv with sequences of one to three bytes to build lookup tables, then converts text
 * with those tables alone. The constructor fills m_rows first, because the characters found there
 * are the ones it then encodes into m_encoded, and both must be full before the ASCII check that
 * sets m_ok. decode cuts its input into pieces, measures them with decodedSize, allocates once and
 * lets decodeInto write each piece at its own offset. encode runs on the calling thread and stops
 * at the first character it cannot look up. Conversion only reads the tables, so the threads share
 * them without locks.
 */
#include "platform/JapaneseTable.h"

#include "platform/Cores.h"
#include "platform/OnThreads.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace pinbox {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~Iconv() {
        if (m_cd != kNoConverter) {
            ::iconv_close(m_cd);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool isOpen() const { return m_cd != kNoConverter; }

    // Converts all of `in`; the bytes written, or the error that stopped it.
    int run(const void* in, std::size_t size, char* out, std::size_t capacity,
            std::size_t& written) {
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* from = static_cast<char*>(const_cast<void*>(in));
        std::size_t fromLeft = size;
        char* to = out;
        std::size_t toLeft = capacity;
        std::size_t done = ::iconv(m_cd, &from, &fromLeft, &to, &toLeft);
        int error = done == static_cast<std::size_t>(-1) ? errno : 0;
        char* end = to;
        std::size_t endLeft = toLeft;
        // A converter may hold back a character or a shift sequence until the input ends. The call
        // with null input makes it write that out, so that `written` counts it too.
        if (error == 0 &&
            ::iconv(m_cd, nullptr, nullptr, &end, &endLeft) == static_cast<std::size_t>(-1)) {
            error = errno;
        }
        written = capacity - endLeft;
        return error;
    }

private:
    iconv_t m_cd;
};

constexpr std::size_t kParallelFrom = 4 << 20;
constexpr std::size_t kMaxPieces = 8;

// Three bytes are enough because the tables hold only code points below 0x10000. The sizes must
// agree with what putUtf8 writes, since decode places the pieces by them.
std::size_t utf8Size(std::uint32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// U+3042 becomes E3 81 82: the top 4 bits, then two groups of 6. Returns the place after the last
// byte written.
char* putUtf8(std::uint32_t c, char* out) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The length of the run of bytes below 0x80 at the start of [at, end).
std::size_t asciiRun(const unsigned char* at, const unsigned char* end) {
    const unsigned char* start = at;
    while (end - at >= 8) {
        // Copied rather than read through a cast pointer, since `at` may have any alignment. The
        // mask tests the top bit of all eight bytes at once, whatever the byte order; the loop
        // below then finds the exact byte.
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
        at += 8;
    }
    while (at < end && *at < 0x80) {
        ++at;
    }
    return static_cast<std::size_t>(at - start);
}

} // namespace

const JapaneseTable* JapaneseTable::forEach(std::string_view iconvName) {
    auto made = [](const char* name) {
        auto table = std::make_unique<JapaneseTable>(name);
        return table->m_ok ? std::move(table) : nullptr;
    };
    if (iconvName == "CP932") {
        // Made once even when several threads come here together. A null result is kept as well,
        // so a failed table is not tried again.
        static const std::unique_ptr<JapaneseTable> cp932 = made("CP932");
        return cp932.get();
    }
    if (iconvName == "EUC-JP-MS") {
        static const std::unique_ptr<JapaneseTable> eucJp = made("EUC-JP-MS");
        return eucJp.get();
    }
    return nullptr;
}

JapaneseTable::JapaneseTable(const char* iconvName) {
    Iconv decoder("UTF-32LE", iconvName);
    Iconv encoder(iconvName, "UTF-32LE");
    if (!decoder.isOpen() || !encoder.isOpen()) {
        return;
    }
    // Each sequence on its own: one that iconv reads as one character goes
    // in; one that it finds cut short gets a row for the byte after it.
    std::vector<std::uint32_t> characters;
    // Tries all 256 values for the last byte of the sequence. In CP932, 0x82 alone is cut short
    // (EINVAL) and gets a row of its own, where 0xA0 then gives U+3042.
    auto learn = [&](auto& self, unsigned char* sequence, std::size_t length,
                     std::size_t row) -> void {
        for (int byte = 0; byte < 256; ++byte) {
            sequence[length - 1] = static_cast<unsigned char>(byte);
            std::uint32_t out[2];
            std::size_t written = 0;
            int error =
                decoder.run(sequence, length, reinterpret_cast<char*>(out), sizeof out, written);
            // A sequence that reads as two characters, or as one above 0xFFFF, stays kNone, as
            // m_encoded has no place for it.
            if (error == 0 && written == 4 && out[0] < 0x10000) {
                m_rows[row][static_cast<std::size_t>(byte)] = out[0];
                characters.push_back(out[0]);
            } else if (error == EINVAL && length < 3) {
                // Rows are reached by index and never by a kept reference, because emplace_back
                // may move them all.
                std::size_t next = m_rows.size();
                m_rows.emplace_back(256, kNone);
                m_rows[row][static_cast<std::size_t>(byte)] =
                    kRow | static_cast<std::uint32_t>(next);
                // The deeper call changes only the later bytes of the shared buffer, so the bytes
                // that lead here stay valid.
                self(self, sequence, length + 1, next);
            }
        }
    };
    m_rows.emplace_back(256, kNone);
    unsigned char sequence[3];
    learn(learn, sequence, 1, 0);

    // The bytes iconv writes for each character read, which are not always
    // the sequence it was read from: some characters have several.
    m_encoded.assign(0x10000, kNone);
    for (std::uint32_t c : characters) {
        if (m_encoded[c] != kNone) {
            continue;
        }
        unsigned char out[8];
        std::size_t written = 0;
        if (encoder.run(&c, 4, reinterpret_cast<char*>(out), sizeof out, written) == 0 &&
            written >= 1 && written <= 3) {
            std::uint32_t bytes = 0;
            for (std::size_t i = 0; i < written; ++i) {
                bytes = bytes << 8 | out[i];
            }
            // U+3042 in CP932 is 82 A0, stored as 0x020082A0. The length is needed to tell how
            // many of the low bytes count.
            m_encoded[c] = static_cast<std::uint32_t>(written) << 24 | bytes;
        }
    }

    m_asciiAsIs = true;
    for (std::uint32_t c = 0; c < 0x80; ++c) {
        // One differing byte or character makes the whole table unusable, because both directions
        // copy ASCII runs without a lookup.
        m_asciiAsIs = m_asciiAsIs && m_rows[0][c] == c && m_encoded[c] == (1U << 24 | c);
    }
    m_cutAfter.assign(256, false);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        bool follows = false;
        // Rows from 1 on hold the bytes that continue a sequence. In CP932 0x41 can be a second
        // byte, so no cut is made after it, while a line feed cannot.
        for (std::size_t row = 1; row < m_rows.size(); ++row) {
            follows = follows || m_rows[row][byte] != kNone;
        }
        m_cutAfter[byte] = !follows && m_rows[0][byte] != kNone && (m_rows[0][byte] & kRow) == 0;
    }
    m_ok = m_asciiAsIs;
}

std::uint32_t JapaneseTable::decodeOne(const unsigned char* at, const unsigned char* end,
                                       std::size_t& length) const {
    std::uint32_t entry = m_rows[0][*at];
    length = 1;
    // kNone has the kRow bit set as well, so it must be ruled out first, or it would be taken for
    // a row number.
    while (entry != kNone && (entry & kRow) != 0) {
        if (at + length >= end) {
            length = 0;
            return kNone;
        }
        entry = m_rows[entry & ~kRow][at[length]];
        ++length;
    }
    if (entry == kNone) {
        length = 0;
    }
    return entry;
}

// Measures and checks in one pass: npos means that some sequence is cut short or not in the table.
std::size_t JapaneseTable::decodedSize(std::string_view bytes) const {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = at + bytes.size();
    std::size_t size = 0;
    while (at < end) {
        std::size_t ascii = asciiRun(at, end);
        size += ascii;
        at += ascii;
        if (at == end) {
            break;
        }
        std::size_t length = 0;
        std::uint32_t c = decodeOne(at, end, length);
        if (length == 0) {
            return std::string_view::npos;
        }
        size += utf8Size(c);
        at += length;
    }
    return size;
}

// Needs bytes that decodedSize has accepted and room for the size it gave. Nothing is checked
// here: a length of 0 would keep the loop in place forever.
void JapaneseTable::decodeInto(std::string_view bytes, char* out) const {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = at + bytes.size();
    while (at < end) {
        std::size_t ascii = asciiRun(at, end);
        std::memcpy(out, at, ascii);
        out += ascii;
        at += ascii;
        if (at == end) {
            break;
        }
        std::size_t length = 0;
        out = putUtf8(decodeOne(at, end, length), out);
        at += length;
    }
}

bool JapaneseTable::decode(std::string_view bytes,
                           const std::function<char*(std::size_t)>& allocate) const {
    // Pieces end after a byte that stands alone and follows no lead byte.
    std::vector<std::string_view> pieces;
    const std::size_t wanted =
        bytes.size() < kParallelFrom ? 1 : std::min(usableCores(), kMaxPieces);
    std::size_t from = 0;
    for (std::size_t i = 1; i < wanted; ++i) {
        // The search for the previous cut may have run past this piece's even share, so it starts
        // no earlier than `from`. With 8 MiB and four pieces, the shares end at 2, 4 and 6 MiB.
        std::size_t cut = std::max(from, bytes.size() * i / wanted);
        while (cut < bytes.size() && !m_cutAfter[static_cast<unsigned char>(bytes[cut])]) {
            ++cut;
        }
        // The byte found belongs to the piece it ends. When none is found the piece takes all the
        // rest, and the later ones are empty.
        cut = std::min(bytes.size(), cut + 1);
        pieces.push_back(bytes.substr(from, cut - from));
        from = cut;
    }
    pieces.push_back(bytes.substr(from));

    std::vector<std::size_t> sizes(pieces.size());
    runOnThreads(pieces.size(), [&](std::size_t i) { sizes[i] = decodedSize(pieces[i]); });
    std::size_t total = 0;
    for (std::size_t size : sizes) {
        if (size == std::string_view::npos) {
            return false;
        }
        total += size;
    }
    char* out = allocate(total);
    // Sizes 5, 3 and 4 give offsets 0, 5 and 8, so the threads write to ranges that do not
    // overlap.
    std::vector<char*> starts(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        starts[i] = out;
        out += sizes[i];
    }
    runOnThreads(pieces.size(), [&](std::size_t i) { decodeInto(pieces[i], starts[i]); });
    return true;
}

std::size_t JapaneseTable::encode(std::string_view utf8, std::string& out) const {
    const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* at = begin;
    const unsigned char* end = at + utf8.size();
    // The output grows a step at a time, not by the size of all the input:
    // a call may take only a character of it.
    constexpr std::size_t kStep = 64 * 1024;
    // Counts the bytes really written; out.size() also includes room not yet filled, which the
    // last resize cuts off.
    std::size_t used = out.size();
    auto room = [&](std::size_t need) {
        if (out.size() - used < need) {
            out.resize(used + std::max(need, kStep));
        }
    };
    while (at < end) {
        std::size_t ascii = asciiRun(at, at + std::min<std::size_t>(kStep, end - at));
        room(ascii);
        std::memcpy(out.data() + used, at, ascii);
        used += ascii;
        at += ascii;
        if (at == end) {
            break;
        }
        if (*at < 0x80) {
            continue; // the run went on past the step
        }
        // A well-formed sequence of two or three bytes, nothing else.
        std::uint32_t c = 0;
        std::size_t length = 0;
        // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, so they are left out.
        if (*at >= 0xC2 && *at <= 0xDF && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
            c = (*at & 0x1FU) << 6 | (at[1] & 0x3FU);
            length = 2;
        } else if (*at >= 0xE0 && *at <= 0xEF && end - at >= 3 && (at[1] & 0xC0) == 0x80 &&
                   (at[2] & 0xC0) == 0x80) {
            c = (*at & 0x0FU) << 12 | (at[1] & 0x3FU) << 6 | (at[2] & 0x3FU);
            // Refuses overlong forms and surrogates: E0 80 80 gives c = 0 and so length 0.
            length = c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
        }
        // Four-byte sequences end here too, with length 0. `at` stays on the character refused, so
        // the count returned ends just before it.
        const std::uint32_t bytes = length != 0 ? m_encoded[c] : kNone;
        if (bytes == kNone) {
            break;
        }
        room(3);
        // Highest byte first: 0x020082A0 writes 0x82, then 0xA0.
        for (std::uint32_t count = bytes >> 24; count > 0; --count) {
            out[used++] = static_cast<char>(bytes >> (8 * (count - 1)));
        }
        at += length;
    }
    out.resize(used);
    return static_cast<std::size_t>(at - begin);
}

} // namespace pinbox
