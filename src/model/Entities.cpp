/*
 * Converts between text with HTML character references and plain UTF-8, and makes a one-line form
 * for display. Decoding copies the runs between ampersands and hands what follows each one to the
 * numeric or the named decoder. Both decoders append to the output and report the bytes they took,
 * where 0 means there is no reference and the ampersand stays as text. Encoding replaces four
 * characters and copies the rest in runs.
 */
#include "model/Entities.h"

#include "platform/Charset.h"

#include <algorithm>
#include <cstdint>

namespace {

// A reference name without its "&" and ";", and the code point it stands for. Case counts:
// "Dagger" is 8225 and "dagger" 8224.
struct Named {
    std::string_view name;
    std::uint32_t codePoint;
};

// Sorted by name, bytewise.
constexpr Named kNamed[] = {
    {"AElig", 198},    {"Aacute", 193},  {"Acirc", 194},   {"Agrave", 192},  {"Alpha", 913},
    {"Aring", 197},    {"Atilde", 195},  {"Auml", 196},    {"Beta", 914},    {"Ccedil", 199},
    {"Chi", 935},      {"Dagger", 8225}, {"Delta", 916},   {"ETH", 208},     {"Eacute", 201},
    {"Ecirc", 202},    {"Egrave", 200},  {"Epsilon", 917}, {"Eta", 919},     {"Euml", 203},
    {"Gamma", 915},    {"Iacute", 205},  {"Icirc", 206},   {"Igrave", 204},  {"Iota", 921},
    {"Iuml", 207},     {"Kappa", 922},   {"Lambda", 923},  {"Mu", 924},      {"Ntilde", 209},
    {"Nu", 925},       {"OElig", 338},   {"Oacute", 211},  {"Ocirc", 212},   {"Ograve", 210},
    {"Omega", 937},    {"Omicron", 927}, {"Oslash", 216},  {"Otilde", 213},  {"Ouml", 214},
    {"Phi", 934},      {"Pi", 928},      {"Prime", 8243},  {"Psi", 936},     {"Rho", 929},
    {"Scaron", 352},   {"Sigma", 931},   {"THORN", 222},   {"Tau", 932},     {"Theta", 920},
    {"Uacute", 218},   {"Ucirc", 219},   {"Ugrave", 217},  {"Upsilon", 933}, {"Uuml", 220},
    {"Xi", 926},       {"Yacute", 221},  {"Yuml", 376},    {"Zeta", 918},    {"aacute", 225},
    {"acirc", 226},    {"acute", 180},   {"aelig", 230},   {"agrave", 224},  {"alefsym", 8501},
    {"alpha", 945},    {"amp", 38},      {"and", 8743},    {"ang", 8736},    {"apos", 39},
    {"aring", 229},    {"asymp", 8776},  {"atilde", 227},  {"auml", 228},    {"bdquo", 8222},
    {"beta", 946},     {"brvbar", 166},  {"bull", 8226},   {"cap", 8745},    {"ccedil", 231},
    {"cedil", 184},    {"cent", 162},    {"chi", 967},     {"circ", 710},    {"clubs", 9827},
    {"cong", 8773},    {"copy", 169},    {"crarr", 8629},  {"cup", 8746},    {"curren", 164},
    {"dArr", 8659},    {"dagger", 8224}, {"darr", 8595},   {"deg", 176},     {"delta", 948},
    {"diams", 9830},   {"divide", 247},  {"eacute", 233},  {"ecirc", 234},   {"egrave", 232},
    {"empty", 8709},   {"emsp", 8195},   {"ensp", 8194},   {"epsilon", 949}, {"equiv", 8801},
    {"eta", 951},      {"eth", 240},     {"euml", 235},    {"euro", 8364},   {"exist", 8707},
    {"fnof", 402},     {"forall", 8704}, {"frac12", 189},  {"frac14", 188},  {"frac34", 190},
    {"frasl", 8260},   {"gamma", 947},   {"ge", 8805},     {"gt", 62},       {"hArr", 8660},
    {"harr", 8596},    {"hearts", 9829}, {"hellip", 8230}, {"iacute", 237},  {"icirc", 238},
    {"iexcl", 161},    {"igrave", 236},  {"image", 8465},  {"infin", 8734},  {"int", 8747},
    {"iota", 953},     {"iquest", 191},  {"isin", 8712},   {"iuml", 239},    {"kappa", 954},
    {"lArr", 8656},    {"lambda", 955},  {"lang", 9001},   {"laquo", 171},   {"larr", 8592},
    {"lceil", 8968},   {"ldquo", 8220},  {"le", 8804},     {"lfloor", 8970}, {"lowast", 8727},
    {"loz", 9674},     {"lrm", 8206},    {"lsaquo", 8249}, {"lsquo", 8216},  {"lt", 60},
    {"macr", 175},     {"mdash", 8212},  {"micro", 181},   {"middot", 183},  {"minus", 8722},
    {"mu", 956},       {"nabla", 8711},  {"nbsp", 160},    {"ndash", 8211},  {"ne", 8800},
    {"ni", 8715},      {"not", 172},     {"notin", 8713},  {"nsub", 8836},   {"ntilde", 241},
    {"nu", 957},       {"oacute", 243},  {"ocirc", 244},   {"oelig", 339},   {"ograve", 242},
    {"oline", 8254},   {"omega", 969},   {"omicron", 959}, {"oplus", 8853},  {"or", 8744},
    {"ordf", 170},     {"ordm", 186},    {"oslash", 248},  {"otilde", 245},  {"otimes", 8855},
    {"ouml", 246},     {"para", 182},    {"part", 8706},   {"permil", 8240}, {"perp", 8869},
    {"phi", 966},      {"pi", 960},      {"piv", 982},     {"plusmn", 177},  {"pound", 163},
    {"prime", 8242},   {"prod", 8719},   {"prop", 8733},   {"psi", 968},     {"quot", 34},
    {"rArr", 8658},    {"radic", 8730},  {"rang", 9002},   {"raquo", 187},   {"rarr", 8594},
    {"rceil", 8969},   {"rdquo", 8221},  {"real", 8476},   {"reg", 174},     {"rfloor", 8971},
    {"rho", 961},      {"rlm", 8207},    {"rsaquo", 8250}, {"rsquo", 8217},  {"sbquo", 8218},
    {"scaron", 353},   {"sdot", 8901},   {"sect", 167},    {"shy", 173},     {"sigma", 963},
    {"sigmaf", 962},   {"sim", 8764},    {"spades", 9824}, {"sub", 8834},    {"sube", 8838},
    {"sum", 8721},     {"sup", 8835},    {"sup1", 185},    {"sup2", 178},    {"sup3", 179},
    {"supe", 8839},    {"szlig", 223},   {"tau", 964},     {"there4", 8756}, {"theta", 952},
    {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 254},   {"tilde", 732},   {"times", 215},
    {"trade", 8482},   {"uArr", 8657},   {"uacute", 250},  {"uarr", 8593},   {"ucirc", 251},
    {"ugrave", 249},   {"uml", 168},     {"upsih", 978},   {"upsilon", 965}, {"uuml", 252},
    {"weierp", 8472},  {"xi", 958},      {"yacute", 253},  {"yen", 165},     {"yuml", 255},
    {"zeta", 950},     {"zwj", 8205},    {"zwnj", 8204},
};

// Written in place of a number that names no character, so the reference is still used up.
constexpr std::uint32_t kReplacement = 0xFFFD;

// The value of `c` as a digit of `base`, or -1. In base 16 "f" gives 15, while "g" gives 16, which
// is not below the base, and so -1.
int digitValue(char c, int base) {
    // 36 is above both bases used here, so a character that is neither digit nor letter fails the
    // last test.
    int value = 36;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'z') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'Z') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// The numeric reference at the start of `text` (just after "&#"): appends
// its character and gives the bytes it took, 0 when there is none.
std::size_t decodeNumber(std::string_view text, std::string& out) {
    int base = 10;
    std::size_t at = 0;
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X')) {
        base = 16;
        at = 1;
    }
    // Where the digits begin, after any "x", so that "&#x;" can be told from a number.
    const std::size_t digitsStart = at;
    // The cap below also keeps the sum within 32 bits: the largest step is 0x110000 * 16 + 15, or
    // 17825807.
    std::uint32_t value = 0;
    for (; at < text.size(); ++at) {
        int digit = digitValue(text[at], base);
        if (digit < 0) {
            break;
        }
        // Past U+10FFFF the value names nothing; stop it growing.
        value = std::min<std::uint32_t>(
            value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit), 0x110000);
    }
    // No digit was read. The caller then keeps the "&" and goes on with the "#" as plain text.
    if (at == digitsStart) {
        return 0;
    }
    // A ";" belongs to the reference and is taken with it; any other character stays for the
    // caller. "65;" takes 3 bytes and "65 " takes 2.
    if (at < text.size() && text[at] == ';') {
        ++at;
    }
    // These numbers are taken as Windows-1252 bytes: 146 is byte 0x92, the right single quote
    // U+2019. If that decoding fails, the number goes on to be tried as a code point.
    if (value >= 0x80 && value <= 0x9F) {
        char byte = static_cast<char>(value);
        std::string character;
        if (pinbox::decodeToUtf8(std::string_view(&byte, 1), pinbox::kWindows1252, character)) {
            out += character;
            return at;
        }
    }
    // Zero, surrogates and values past U+10FFFF name no character.
    if (value == 0 || !pinbox::appendCodePoint(value, out)) {
        pinbox::appendCodePoint(kReplacement, out);
    }
    // Not 0 even when the replacement was written, so the caller drops the reference's own text.
    return at;
}

// The named reference at the start of `text` (just after "&"): appends its
// character and gives the bytes it took, 0 when there is none.
std::size_t decodeName(std::string_view text, std::string& out) {
    // The longest name is 8 letters.
    std::size_t semicolon = text.substr(0, 9).find(';');
    // The window of 9 bytes has room for 8 letters and the ";", so "thetasym;" is found at 8. A
    // ";" further on is not seen, and one at 0 leaves no name to look up.
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 8) {
        return 0;
    }
    std::string_view name = text.substr(0, semicolon);
    // The binary search relies on the bytewise order of the table, capitals before small letters;
    // an entry out of order could be missed.
    const Named* found =
        std::lower_bound(std::begin(kNamed), std::end(kNamed), name,
                         [](const Named& entry, std::string_view key) { return entry.name < key; });
    // The search gives the first name not below the key, which may be a different one, so equality
    // is tested as well.
    if (found == std::end(kNamed) || found->name != name) {
        return 0;
    }
    pinbox::appendCodePoint(found->codePoint, out);
    // Counts the ";" too: "amp;" takes 4 bytes.
    return semicolon + 1;
}

} // namespace

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Goes through the text once and never rescans what it wrote, so "&amp;lt;" becomes "&lt;" and
    // not "<".
    while (!text.empty()) {
        std::size_t amp = text.find('&');
        // Without an ampersand, amp is npos and this appends all that is left.
        out.append(text.substr(0, amp));
        if (amp == std::string_view::npos) {
            break;
        }
        // The ampersand goes before decoding is tried, so each round shortens the text even when
        // nothing is taken.
        text.remove_prefix(amp + 1);
        std::size_t taken = 0;
        if (!text.empty() && text[0] == '#') {
            taken = decodeNumber(text.substr(1), out);
            // Adds the "#", which the number decoder did not see: for "&#65;" it reports 3 and 4
            // bytes are removed. A 0 must stay 0 to mean there was no reference.
            taken += taken > 0 ? 1 : 0;
        } else {
            taken = decodeName(text, out);
        }
        // Not a reference: the ampersand is put back, and the text after it is searched in the
        // next round.
        if (taken == 0) {
            out += '&';
        }
        text.remove_prefix(taken);
    }
    return out;
}

// Every "&" is encoded, even one that already starts a reference: "&lt;" becomes "&amp;lt;". That
// way decoding gives back exactly the text passed in.
void appendEncodedEntities(std::string& out, std::string_view text) {
    // The start of the run not yet copied. For "a<b", "a" is copied at i = 1, then "&lt;", plain
    // becomes 2, and the append after the loop adds "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* reference = nullptr;
        switch (text[i]) {
        case '&':
            reference = "&amp;";
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '"':
            reference = "&quot;";
            break;
        default:
            // Goes on with the for loop, leaving the character in the pending run.
            continue;
        }
        out.append(text.data() + plain, i - plain);
        out += reference;
        plain = i + 1;
    }
    // The run after the last replaced character, or the whole text when there was none.
    out.append(text.data() + plain, text.size() - plain);
}

std::string encodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEncodedEntities(out, text);
    return out;
}

// References are decoded before line breaks are replaced, so a break written as "&#10;" becomes a
// space too.
std::string shownOnOneLine(std::string_view text) {
    // Without an ampersand there is nothing to decode, and a plain copy does.
    const std::string decoded =
        text.find('&') == std::string_view::npos ? std::string(text) : decodeEntities(text);
    std::string line;
    line.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') {
            continue; // the LF after it makes the space
        }
        // A lone CR or LF gives one space, and so does a CR LF pair, whose CR was skipped above.
        // Two LFs in a row give two spaces.
        line += decoded[i] == '\r' || decoded[i] == '\n' ? ' ' : decoded[i];
    }
    return line;
}
