#pragma once

#include "platform/IoResult.h"

#include <iconv.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pinbox {

// The encodings a bookmark file is read and written in, by the names the
// window shows. Other charsets that a file declares and iconv knows keep the
// name they were declared with.
inline constexpr std::string_view kUtf8 = "UTF-8";
inline constexpr std::string_view kUtf16Le = "UTF-16LE";
inline constexpr std::string_view kUtf16Be = "UTF-16BE";
inline constexpr std::string_view kShiftJis = "Shift_JIS";
inline constexpr std::string_view kEucJp = "EUC-JP";
inline constexpr std::string_view kWindows1252 = "Windows-1252";

bool isUtf8(std::string_view encoding);

// The encoding that a byte-order mark at the start names, or empty.
std::string_view encodingOfBom(std::string_view bytes);

// The charset label that a META tag declares (`<meta charset=...>` or a
// Content-Type with "charset="), looked for before the first list; empty
// when there is none.
std::string_view declaredCharset(std::string_view bytes);

// Whether the META declaration of `bytes` names another encoding than
// `encoding`, the one the file is written in. A UTF-16 file is told by its
// byte-order mark, so its declaration does not count.
bool declaresOtherCharset(std::string_view bytes, std::string_view encoding);

// `bytes` with the charset of their META declaration replaced by `encoding`
// when it names another one (as declaresOtherCharset says); everything else,
// and a header that declares none, as it was.
std::string withDeclaredCharset(std::string_view bytes, std::string_view encoding);

// The encoding a charset label names, as browsers read it (ISO-8859-1 is
// read as Windows-1252, a declared UTF-16 as UTF-8); empty when iconv cannot
// convert it or it is not a superset of ASCII.
std::string encodingForLabel(std::string_view label);

bool isValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one Unicode code point; false (and nothing
// appended) for a value that is no character.
bool appendCodePoint(std::uint32_t codePoint, std::string& out);

// How many bytes at the start of a file can name its encoding.
inline constexpr std::size_t kEncodingHeadBytes = 8192;

// The encoding that the start of a file names: its byte-order mark, else its
// META declaration; empty when it names none. Only the first
// kEncodingHeadBytes bytes count.
std::string namedEncoding(std::string_view bytes);

// The encoding of a whole file: its byte-order mark, else its META
// declaration, else UTF-8 when the bytes are valid UTF-8, Shift_JIS when they
// decode as such, and Windows-1252 for anything else.
std::string detectEncoding(std::string_view bytes);

// Converts `bytes` from `encoding` into UTF-8 in `out`. A UTF-16 file's
// byte-order mark is dropped. False when the bytes are not text in that
// encoding (or iconv does not know it).
bool decodeToUtf8(std::string_view bytes, std::string_view encoding, std::string& out);

// Gives a buffer of the size asked for, which its caller fills and keeps.
using Allocate = std::function<char*(std::size_t)>;

// The same, the UTF-8 put in a buffer from `allocate` and shown by `text`:
// nothing is copied or cleared on the way.
bool decodeToUtf8(std::string_view bytes, std::string_view encoding, const Allocate& allocate,
                  std::string_view& text);

// Converts UTF-8 into one encoding, piece by piece. A character the encoding
// cannot hold goes out as a numeric character reference ("&#8364;"); so does
// a byte that is not UTF-8, as U+FFFD. A UTF-16 output starts with its
// byte-order mark.
class JapaneseTable;

class Utf8Encoder {
public:
    Utf8Encoder() = default;
    Utf8Encoder(const Utf8Encoder&) = delete;
    Utf8Encoder& operator=(const Utf8Encoder&) = delete;
    ~Utf8Encoder();

    // False when iconv cannot write `encoding`.
    bool open(std::string_view encoding);
    // Appends the encoded form of `utf8`, which ends on a character boundary.
    void encode(std::string_view utf8, std::string& out);

private:
    void close();
    void appendReference(std::string_view& utf8, std::string& out);
    void encodeWithIconv(std::string_view utf8, std::string& out);
    static std::size_t characterLength(std::string_view utf8);

    iconv_t m_to = reinterpret_cast<iconv_t>(-1);
    iconv_t m_codePoint = reinterpret_cast<iconv_t>(-1); // UTF-8 to UTF-32, for references
    iconv_t m_spare = reinterpret_cast<iconv_t>(-1);     // see the .cpp: Windows-1252's gaps
    const JapaneseTable* m_table = nullptr;              // the encoding's own table, if it has one
    bool m_bomPending = false;
    std::string m_bom;
};

// The whole of `utf8` in `encoding`.
std::string encodeFromUtf8(std::string_view utf8, std::string_view encoding);

// The text of a file's `bytes` in UTF-8, in `chosenEncoding` or else the one
// detected, which goes to `encoding`: the bytes themselves when they are
// UTF-8 (nothing is copied), else their conversion, kept in `converted`.
// Undecodable when the bytes are not text in that encoding.
IoResult decodeText(std::string_view bytes, std::string_view chosenEncoding, std::string& encoding,
                    std::string& converted, std::string_view& text);
// The same, a conversion put in a buffer from `allocate`.
IoResult decodeText(std::string_view bytes, std::string_view chosenEncoding, std::string& encoding,
                    const Allocate& allocate, std::string_view& text);

} // namespace pinbox
