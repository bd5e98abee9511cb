/*
 * Works out which encoding a file's bytes are in, turns them into UTF-8, and writes UTF-8 back in
 * a chosen encoding. Reading goes from a byte-order mark or a declared label to trial decoding,
 * then through a Japanese table where one exists, with iconv as the fallback. Writing goes through
 * an encoder that must be opened first and can then take text in pieces; characters the target
 * lacks become numeric references. Both directions share the loop around iconv and the list of
 * bytes that Windows-1252 leaves undefined, so such bytes survive a round trip.
 */
#include "platform/Charset.h"

#include "platform/JapaneseTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pinbox {

namespace {

// iconv_open reports failure with this value, not with a null pointer, so a null test would miss
// it.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// Folds only A to Z, so the result does not depend on the locale; bytes from 0x80 up must match
// exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The bound is a sum and not a difference, because text.size() - word.size() would wrap around
// when the text is shorter than the word.
std::size_t findIgnoringCase(std::string_view text, std::string_view word, std::size_t from = 0) {
    for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
        if (equalsIgnoringCase(text.substr(at, word.size()), word)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The encodings of our own names, by the iconv names they are converted with.
struct Known {
    std::string_view name;
    const char* iconvName;
};
// Shift_JIS is read as Windows' superset of it, as browsers do; EUC-JP
// likewise with the NEC and IBM extensions.
constexpr std::array<Known, 6> kKnown{{
    {kUtf8, "UTF-8"},
    {kUtf16Le, "UTF-16LE"},
    {kUtf16Be, "UTF-16BE"},
    {kShiftJis, "CP932"},
    {kEucJp, "EUC-JP-MS"},
    {kWindows1252, "WINDOWS-1252"},
}};

// A name outside the table goes to iconv as it is, which is how "GBK" and labels taken straight
// from a file work.
std::string iconvName(std::string_view encoding) {
    for (const Known& known : kKnown) {
        if (equalsIgnoringCase(known.name, encoding)) {
            return known.iconvName;
        }
    }
    return std::string(encoding);
}

bool isWindows1252(std::string_view encoding) {
    return equalsIgnoringCase(encoding, kWindows1252);
}

// The labels browsers read as one of our encodings.
struct Alias {
    std::string_view label;
    std::string_view encoding;
};
// Labels are compared ignoring case, so one spelling in lower case is enough. The array size must
// grow with the rows.
constexpr std::array<Alias, 32> kAliases{{
    {"utf-8", kUtf8},
    {"utf8", kUtf8},
    {"unicode-1-1-utf-8", kUtf8},
    // A declaration that could be read as ASCII is not in UTF-16.
    {"utf-16", kUtf8},
    {"utf-16le", kUtf8},
    {"utf-16be", kUtf8},
    {"shift_jis", kShiftJis},
    {"shift-jis", kShiftJis},
    {"sjis", kShiftJis},
    {"x-sjis", kShiftJis},
    {"ms_kanji", kShiftJis},
    {"csshiftjis", kShiftJis},
    {"windows-31j", kShiftJis},
    {"cp932", kShiftJis},
    {"ms932", kShiftJis},
    {"euc-jp", kEucJp},
    {"x-euc-jp", kEucJp},
    {"cseucpkdfmtjapanese", kEucJp},
    {"windows-1252", kWindows1252},
    {"cp1252", kWindows1252},
    {"x-cp1252", kWindows1252},
    {"iso-8859-1", kWindows1252},
    {"iso8859-1", kWindows1252},
    {"iso_8859-1", kWindows1252},
    {"latin1", kWindows1252},
    {"l1", kWindows1252},
    {"us-ascii", kWindows1252},
    {"ascii", kWindows1252},
    {"ansi_x3.4-1968", kWindows1252},
    {"gb2312", "GBK"},
    {"x-gbk", "GBK"},
    {"chinese", "GBK"},
}};

// Converts as much of `in` as it can, appending to `out`. Stops at the first
// byte that cannot be converted (EILSEQ, or EINVAL for a cut sequence) and
// returns errno then, 0 when everything went. `in` is advanced.
int convert(iconv_t cd, std::string_view& in, std::string& out) {
    char buffer[16 * 1024];
    for (;;) {
        // iconv's signature wants a non-const pointer, but it does not write to the input.
        char* from = const_cast<char*>(in.data());
        std::size_t fromLeft = in.size();
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        // With empty input the null pointer asks iconv to return to its initial state, and to
        // write whatever bytes that takes, instead of converting.
        std::size_t done = ::iconv(cd, in.empty() ? nullptr : &from, &fromLeft, &to, &toLeft);
        // errno is read at once, before the append below can change it.
        int error = done == kFailed ? errno : 0;
        // Output made before a stop is kept also on an error, so `out` and the advanced `in` stay
        // in step and the caller can go on from the refused byte.
        out.append(buffer, sizeof buffer - toLeft);
        in.remove_prefix(in.size() - fromLeft);
        // Only the buffer was full: the rest goes on with an empty one.
        if (error == E2BIG) {
            continue;
        }
        return error;
    }
}

// Bytes that Windows-1252 leaves undefined. Browsers read them as the C1
// controls of the same number, which is what ISO-8859-1 makes of them, so
// they are converted through that encoding: any byte then reads, and writes
// back as it was.
const std::array<bool, 256>& windows1252Gaps() {
    // Built on first use, and once only, by asking iconv about each byte, so the table agrees with
    // the converter really in use.
    static const std::array<bool, 256> gaps = [] {
        std::array<bool, 256> table{};
        iconv_t cd = ::iconv_open("UTF-8", "WINDOWS-1252");
        // With no converter no byte counts as a gap, and the special handling simply does not
        // happen.
        if (cd == kNoConverter) {
            return table;
        }
        // Bytes below 0x80 are ASCII and cannot be gaps.
        for (int byte = 0x80; byte < 0x100; ++byte) {
            char one = static_cast<char>(byte);
            std::string_view in(&one, 1);
            std::string ignored;
            table[static_cast<std::size_t>(byte)] = convert(cd, in, ignored) != 0;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        ::iconv_close(cd);
        return table;
    }();
    return gaps;
}

// Owns one iconv descriptor and closes it at the end of its life. Copying is off because two
// owners would close the same descriptor twice. Opening can fail, so isOpen() has to be asked
// before get() is used.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : m_cd(::iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (m_cd != kNoConverter) {
            ::iconv_close(m_cd);
        }
    }
    bool isOpen() const { return m_cd != kNoConverter; }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// An encoding that writes ASCII as ASCII, so that the markup of the file
// reads the same in it.
bool isAsciiSuperset(const std::string& iconvName) {
    Converter cd(iconvName, "UTF-8");
    if (!cd.isOpen()) {
        return false;
    }
    // The quotes, brackets and reference signs are what the markup needs; the tilde and backslash
    // catch sets that put other characters at 0x7E and 0x5C. UTF-16 fails because it writes two
    // bytes for each character.
    constexpr std::string_view kSample = "<META charset=\"x\">&#0; ~\\";
    std::string_view in = kSample;
    std::string out;
    return convert(cd.get(), in, out) == 0 && out == kSample;
}

} // namespace

bool isUtf8(std::string_view encoding) {
    return equalsIgnoringCase(encoding, kUtf8);
}

std::string_view encodingOfBom(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return kUtf8;
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return kUtf16Le;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return kUtf16Be;
    }
    return {};
}

std::string_view declaredCharset(std::string_view bytes) {
    // Looks only ahead of the first list, so a bookmark's own text cannot pass for a declaration.
    // Without a list, npos is the largest size and min picks the whole text.
    bytes = bytes.substr(0, std::min(bytes.size(), findIgnoringCase(bytes, "<DL")));
    for (std::size_t meta = findIgnoringCase(bytes, "<META"); meta != std::string_view::npos;
         meta = findIgnoringCase(bytes, "<META", meta + 5)) {
        std::size_t end = bytes.find('>', meta);
        // A tag that is not closed runs to the end of the bytes, since npos as a length means all
        // the rest.
        std::string_view tag = bytes.substr(meta, end == std::string_view::npos ? end : end - meta);
        std::size_t at = findIgnoringCase(tag, "charset");
        if (at == std::string_view::npos) {
            continue;
        }
        // Steps over the seven letters of "charset". What follows serves both charset="x" and
        // content="text/html; charset=x", as an opening quote is optional.
        std::string_view rest = tag.substr(at + 7);
        auto skipSpaces = [&rest] {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
                rest.remove_prefix(1);
            }
        };
        skipSpaces();
        if (rest.empty() || rest.front() != '=') {
            continue;
        }
        rest.remove_prefix(1);
        skipSpaces();
        if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            rest.remove_prefix(1);
        }
        std::size_t length = 0;
        // strchr also finds the terminating NUL of its list, so a NUL byte ends the label too.
        while (length < rest.size() && std::strchr("\"'; \t\r\n/>", rest[length]) == nullptr) {
            ++length;
        }
        if (length > 0) {
            // The result is a view into the caller's bytes; withDeclaredCharset relies on this to
            // find where the label stands.
            return rest.substr(0, length);
        }
    }
    return {};
}

// Compares what the label means, not how it is spelled: "latin1" is no other charset for
// Windows-1252. A label that resolves to nothing does count as other. UTF-16 is left out because a
// label readable as ASCII says nothing about it.
bool declaresOtherCharset(std::string_view bytes, std::string_view encoding) {
    if (equalsIgnoringCase(encoding, kUtf16Le) || equalsIgnoringCase(encoding, kUtf16Be)) {
        return false;
    }
    const std::string_view label = declaredCharset(bytes);
    return !label.empty() && !equalsIgnoringCase(encodingForLabel(label), encoding);
}

std::string withDeclaredCharset(std::string_view bytes, std::string_view encoding) {
    std::string out(bytes);
    if (declaresOtherCharset(bytes, encoding)) {
        const std::string_view label = declaredCharset(bytes);
        // The label points into `bytes`, and `out` is still an exact copy, so the same offset
        // holds in both. With "Shift_JIS" declared and UTF-8 asked for, nine bytes give way to
        // five.
        out.replace(static_cast<std::size_t>(label.data() - bytes.data()), label.size(), encoding);
    }
    return out;
}

std::string encodingForLabel(std::string_view label) {
    for (const Alias& alias : kAliases) {
        if (equalsIgnoringCase(alias.label, label)) {
            return std::string(alias.encoding);
        }
    }
    // Anything else that iconv reads, under the name the file gives it.
    constexpr std::string_view kLabelChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.:";
    // Checked before iconv sees the name, since it comes from the file. The slash is not among the
    // allowed characters, so a suffix such as "//IGNORE" cannot change how iconv converts.
    if (label.empty() || label.size() > 40 ||
        label.find_first_not_of(kLabelChars) != std::string_view::npos) {
        return {};
    }
    std::string name(label);
    // A name that iconv does not know, or that would garble the markup, comes back empty, which
    // callers treat as no label.
    return isAsciiSuperset(name) ? name : std::string();
}

// Checks by hand, skipping ASCII in blocks since most markup is ASCII. Each turn of the outer loop
// starts at the first byte of a character, and empty input is valid.
bool isValidUtf8(std::string_view bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = at + bytes.size();
    while (at < end) {
        unsigned char lead = *at;
        if (lead < 0x80) {
            // A run of ASCII, 32 and then eight bytes at a time.
            while (end - at >= 32) {
                std::uint64_t words[4];
                // Copied, not read through a cast pointer, because `at` need not be aligned for
                // 64-bit reads.
                std::memcpy(words, at, sizeof words);
                if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) {
                    // Some byte in this block is not ASCII; the smaller steps below find which
                    // one.
                    break;
                }
                at += 32;
            }
            while (end - at >= 8) {
                std::uint64_t word;
                std::memcpy(&word, at, sizeof word);
                if ((word & kHighBits) != 0) {
                    break;
                }
                at += 8;
            }
            while (at < end && *at < 0x80) {
                ++at;
            }
            continue;
        }
        // The second byte's range depends on the lead: no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        int follow;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF only continue a
        // character, so all of them end in the rejecting branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            // E0 80 80 would be an overlong U+0000, and ED A0 80 the surrogate U+D800; the
            // narrowed ranges refuse both.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            // F0 80 would start an overlong form, and F4 90 80 80 would be U+110000, just past the
            // last code point.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The length test must come first, as it keeps at[1] and the loop below inside the buffer.
        // With E3 81 at the very end, two bytes remain and two must follow, so 2 <= 2 rejects it.
        if (end - at <= follow || at[1] < low || at[1] > high) {
            return false;
        }
        for (int i = 2; i <= follow; ++i) {
            if (at[i] < 0x80 || at[i] > 0xBF) {
                return false;
            }
        }
        at += follow + 1;
    }
    return true;
}

bool appendCodePoint(std::uint32_t codePoint, std::string& out) {
    // One converter per thread, kept: references come many to a file.
    thread_local Converter cd("UTF-8", "UTF-32BE");
    // Most significant byte first, to match UTF-32BE on any machine: U+3042 becomes 00 00 30 42.
    const char bytes[4] = {static_cast<char>(codePoint >> 24), static_cast<char>(codePoint >> 16),
                           static_cast<char>(codePoint >> 8), static_cast<char>(codePoint)};
    std::string_view in(bytes, sizeof bytes);
    const std::size_t before = out.size();
    if (!cd.isOpen() || convert(cd.get(), in, out) != 0) {
        ::iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        // On failure `out` gets back its earlier length, so the caller's text is as it was and the
        // caller can keep the reference as written.
        out.resize(before);
        return false;
    }
    return true;
}

// A byte-order mark outranks a declaration. The result is empty when neither names an encoding
// that can be used.
std::string namedEncoding(std::string_view bytes) {
    if (std::string_view bom = encodingOfBom(bytes); !bom.empty()) {
        return std::string(bom);
    }
    return encodingForLabel(declaredCharset(bytes.substr(0, kEncodingHeadBytes)));
}

// The order matters. UTF-8 is tried before Shift_JIS because its rules are stricter, so a chance
// match is rarer; plain ASCII ends there too. Windows-1252 comes last since, with its gaps filled,
// it accepts any byte and would hide the others.
std::string detectEncoding(std::string_view bytes) {
    if (std::string named = namedEncoding(bytes); !named.empty()) {
        return named;
    }
    if (isValidUtf8(bytes)) {
        return std::string(kUtf8);
    }
    // The whole text is decoded just to learn whether it can be; the result is dropped.
    std::string ignored;
    if (decodeToUtf8(bytes, kShiftJis, ignored)) {
        return std::string(kShiftJis);
    }
    return std::string(kWindows1252);
}

namespace {

bool decodeWithIconv(std::string_view bytes, std::string_view encoding, std::string& out) {
    Converter cd("UTF-8", iconvName(encoding));
    if (!cd.isOpen()) {
        return false;
    }
    // Room for two-byte characters that become three bytes in UTF-8, the usual case for Japanese.
    out.reserve(bytes.size() + bytes.size() / 2);
    const bool windows1252 = isWindows1252(encoding);
    for (;;) {
        // convert advances `bytes`, so after a failure its first byte is the one that was refused,
        // and the next turn resumes behind it.
        int error = convert(cd.get(), bytes, out);
        if (error == 0) {
            break;
        }
        auto byte = static_cast<unsigned char>(bytes.empty() ? 0 : bytes.front());
        // Only an undefined Windows-1252 byte is mended. Anything else fails the whole text and
        // clears `out`, so no half-decoded text is left behind.
        if (!windows1252 || error != EILSEQ || !windows1252Gaps()[byte]) {
            out.clear();
            return false;
        }
        // Byte 0x81, for instance, becomes U+0081, written as C2 81.
        Converter latin1("UTF-8", "ISO-8859-1");
        std::string_view one = bytes.substr(0, 1);
        if (!latin1.isOpen() || convert(latin1.get(), one, out) != 0) {
            out.clear();
            return false;
        }
        bytes.remove_prefix(1);
    }
    return true;
}

// The bytes without a UTF-16 byte-order mark that names their encoding.
std::string_view withoutOwnBom(std::string_view bytes, std::string_view encoding) {
    // A mark is dropped only if it agrees with the encoding: FF FE goes for UTF-16LE but stays
    // when the bytes are to be read as UTF-16BE. A UTF-8 mark is left in place.
    if (std::string_view bom = encodingOfBom(bytes);
        !bom.empty() && !isUtf8(bom) && equalsIgnoringCase(bom, encoding)) {
        bytes.remove_prefix(2);
    }
    return bytes;
}

} // namespace

bool decodeToUtf8(std::string_view bytes, std::string_view encoding, std::string& out) {
    out.clear();
    bytes = withoutOwnBom(bytes, encoding);
    // The table writes straight into `out` through the callback. If there is no table, or it does
    // not take the text, iconv gets the same bytes from the start.
    if (const JapaneseTable* table = JapaneseTable::forEach(iconvName(encoding));
        table != nullptr && table->decode(bytes, [&](std::size_t size) {
            out.resize(size);
            return out.data();
        })) {
        return true;
    }
    return decodeWithIconv(bytes, encoding, out);
}

bool decodeToUtf8(std::string_view bytes, std::string_view encoding, const Allocate& allocate,
                  std::string_view& text) {
    bytes = withoutOwnBom(bytes, encoding);
    // Sets `text` together with the block, so the view and the memory it covers cannot drift
    // apart.
    auto place = [&](std::size_t size) {
        char* data = allocate(size);
        text = std::string_view(data, size);
        return data;
    };
    if (const JapaneseTable* table = JapaneseTable::forEach(iconvName(encoding));
        table != nullptr && table->decode(bytes, place)) {
        return true;
    }
    std::string out;
    if (!decodeWithIconv(bytes, encoding, out)) {
        return false;
    }
    // iconv's output size is known only at the end, so this path decodes into a string first and
    // then copies into a block of exactly that size.
    std::memcpy(place(out.size()), out.data(), out.size());
    return true;
}

Utf8Encoder::~Utf8Encoder() {
    close();
}

void Utf8Encoder::close() {
    // Each closed descriptor is set back to kNoConverter, so closing twice, or closing and then
    // destroying, does no harm.
    for (iconv_t* cd : {&m_to, &m_codePoint, &m_spare}) {
        if (*cd != kNoConverter) {
            ::iconv_close(*cd);
            *cd = kNoConverter;
        }
    }
}

// Closes what an earlier open left, so one encoder can serve several encodings in turn. The
// converter for gaps is not part of the result: without it those characters are written as
// references.
bool Utf8Encoder::open(std::string_view encoding) {
    close();
    m_table = JapaneseTable::forEach(iconvName(encoding));
    m_to = ::iconv_open(iconvName(encoding).c_str(), "UTF-8");
    m_codePoint = ::iconv_open("UTF-32BE", "UTF-8");
    if (isWindows1252(encoding)) {
        m_spare = ::iconv_open("ISO-8859-1", "UTF-8");
    }
    m_bom.clear();
    if (encoding == kUtf16Le || encoding == kUtf16Be) {
        // U+FEFF in UTF-8, passed through the converter just opened, comes out in the target's
        // byte order: FF FE for UTF-16LE, FE FF for UTF-16BE.
        std::string_view mark = "\xEF\xBB\xBF";
        convert(m_to, mark, m_bom);
    }
    m_bomPending = !m_bom.empty();
    return m_to != kNoConverter && m_codePoint != kNoConverter;
}

// Writes the first character of `utf8` as a reference and takes it off.
void Utf8Encoder::appendReference(std::string_view& utf8, std::string& out) {
    // Room for exactly one UTF-32 character, so iconv stops after the first one however long
    // `utf8` is.
    unsigned char point[4];
    char* from = const_cast<char*>(utf8.data());
    std::size_t fromLeft = utf8.size();
    char* to = reinterpret_cast<char*>(point);
    std::size_t toLeft = sizeof point;
    ::iconv(m_codePoint, &from, &fromLeft, &to, &toLeft);
    ::iconv(m_codePoint, nullptr, nullptr, nullptr, nullptr);
    // Stays U+FFFD when nothing could be read; one byte is then taken off, so the caller's loop
    // still moves on.
    std::uint32_t value = 0xFFFD;
    std::string_view character = utf8.substr(0, 1); // not UTF-8: one byte goes
    if (toLeft == 0) {
        value = (std::uint32_t{point[0]} << 24) | (std::uint32_t{point[1]} << 16) |
                (std::uint32_t{point[2]} << 8) | point[3];
        // What iconv did not consume tells how many bytes the character had.
        character = utf8.substr(0, utf8.size() - fromLeft);
    }
    utf8.remove_prefix(character.size());

    // U+0081 goes back to the single byte 0x81 in Windows-1252 and not to "&#129;", which undoes
    // what decoding did with it.
    if (m_spare != kNoConverter && value < 0x100 && windows1252Gaps()[value]) {
        std::string_view again = character;
        if (convert(m_spare, again, out) == 0) {
            return;
        }
    }
    std::string reference = "&#" + std::to_string(value) + ";";
    // The reference is ASCII but still passes through the converter, because UTF-16 needs two
    // bytes for each of its characters. U+3042 gives "&#12354;".
    std::string_view text = reference;
    convert(m_to, text, out);
}

// The bytes of the UTF-8 character at the start of `utf8`, or 1 for a byte
// that does not start one: what iconv would take as one.
std::size_t Utf8Encoder::characterLength(std::string_view utf8) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // `utf8` must not be empty. A character cut off by the end counts as one byte: E3 81 asks for
    // three bytes and has two.
    if (length > utf8.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

// convert leaves `utf8` at the refused character and appendReference takes off at least one byte,
// so every turn shortens the text and the loop ends.
void Utf8Encoder::encodeWithIconv(std::string_view utf8, std::string& out) {
    while (!utf8.empty()) {
        if (convert(m_to, utf8, out) == 0) {
            break;
        }
        appendReference(utf8, out);
    }
}

// May be called again and again for one output; the mark goes out with the first piece only.
// Pieces should end between characters, since iconv sees no more than the piece, and a cut
// character becomes "&#65533;" for each of its bytes. Without a successful open nothing is
// written.
void Utf8Encoder::encode(std::string_view utf8, std::string& out) {
    if (m_to == kNoConverter) {
        return;
    }
    if (m_bomPending) {
        out += m_bom;
        m_bomPending = false;
    }
    while (!utf8.empty()) {
        if (m_table != nullptr) {
            // What the table holds goes at once; the next character, which
            // it does not, through iconv.
            utf8.remove_prefix(m_table->encode(utf8, out));
            if (utf8.empty()) {
                break;
            }
            // Just one character goes to iconv, so that the faster table takes over again right
            // after it.
            std::string_view one = utf8.substr(0, characterLength(utf8));
            utf8.remove_prefix(one.size());
            encodeWithIconv(one, out);
            continue;
        }
        encodeWithIconv(utf8, out);
        break;
    }
    // Back to the initial shift state at the end of every piece.
    char buffer[16];
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    if (::iconv(m_to, nullptr, nullptr, &to, &toLeft) != kFailed) {
        out.append(buffer, sizeof buffer - toLeft);
    }
}

// An encoding that cannot be opened gives an empty string, so an empty result for text that is not
// empty means failure.
std::string encodeFromUtf8(std::string_view utf8, std::string_view encoding) {
    Utf8Encoder encoder;
    std::string out;
    if (encoder.open(encoding)) {
        encoder.encode(utf8, out);
    }
    return out;
}

// Afterwards `text` points into `converted`, or into `bytes` for UTF-8, where `converted` stays
// empty. Both must outlive `text` and stay unchanged while it is used.
IoResult decodeText(std::string_view bytes, std::string_view chosenEncoding, std::string& encoding,
                    std::string& converted, std::string_view& text) {
    converted.clear();
    return decodeText(
        bytes, chosenEncoding, encoding,
        [&](std::size_t size) {
            converted.resize(size);
            return converted.data();
        },
        text);
}

IoResult decodeText(std::string_view bytes, std::string_view chosenEncoding, std::string& encoding,
                    const Allocate& allocate, std::string_view& text) {
    // A chosen encoding is taken at its word; detection runs only when none is given. `encoding`
    // is set even if decoding then fails, so the caller can tell which one was tried.
    encoding = chosenEncoding.empty() ? detectEncoding(bytes) : std::string(chosenEncoding);
    if (isUtf8(encoding)) {
        encoding = kUtf8;
        // No copy is made and `allocate` is not called: the view is the caller's own bytes, a
        // byte-order mark included.
        text = bytes;
        return IoResult::success();
    }
    if (!decodeToUtf8(bytes, encoding, allocate, text)) {
        // The view may already have been pointed at a block, so it is emptied to keep unfinished
        // text from being used.
        text = {};
        return IoResult::undecodable(encoding);
    }
    return IoResult::success();
}

} // namespace pinbox
