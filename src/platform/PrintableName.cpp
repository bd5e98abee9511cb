#include "platform/PrintableName.h"

namespace pinbox {

namespace {

void escape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// Length of the valid UTF-8 sequence at the start of `text`, 0 if none.
std::size_t sequenceAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string printableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const auto byte = static_cast<unsigned char>(name[0]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                escape(out, byte);
            } else {
                out += name[0];
            }
            name.remove_prefix(1);
            continue;
        }
        const std::size_t length = sequenceAt(name);
        // C1 controls (U+0080 to U+009F) act on terminals like C0 ones.
        const bool control =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(name[1]) < 0xA0;
        if (length == 0 || control) {
            escape(out, byte);
            name.remove_prefix(1);
            continue;
        }
        out.append(name.substr(0, length));
        name.remove_prefix(length);
    }
    return out;
}

} // namespace pinbox
