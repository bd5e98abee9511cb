#include "stores/IconData.h"

namespace pinbox::stores {

std::string_view imageType(std::string_view bytes) {
    auto startsWith = [&](std::string_view magic) { return bytes.starts_with(magic); };
    if (startsWith("GIF8")) {
        return "image/gif";
    }
    if (startsWith("\xFF\xD8\xFF")) {
        return "image/jpeg";
    }
    if (startsWith(std::string_view("\0\0\1\0", 4))) {
        return "image/x-icon";
    }
    if (startsWith("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") {
        return "image/webp";
    }
    std::string_view head = bytes.substr(0, 256);
    if (head.find("<svg") != std::string_view::npos) {
        return "image/svg+xml";
    }
    return "image/png";
}

void appendBase64(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::size_t at = out.size();
    out.resize(at + (size + 2) / 3 * 4);
    char* put = out.data() + at;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        unsigned value = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        *put++ = kDigits[value >> 18];
        *put++ = kDigits[(value >> 12) & 63];
        *put++ = kDigits[(value >> 6) & 63];
        *put++ = kDigits[value & 63];
    }
    if (i < size) {
        unsigned value = data[i] << 16 | (i + 1 < size ? data[i + 1] << 8 : 0);
        *put++ = kDigits[value >> 18];
        *put++ = kDigits[(value >> 12) & 63];
        *put++ = i + 1 < size ? kDigits[(value >> 6) & 63] : '=';
        *put++ = '=';
    }
}

std::string iconDataAddress(std::string_view bytes) {
    std::string address = "data:";
    address += imageType(bytes);
    address += ";base64,";
    appendBase64(address, bytes);
    return address;
}

} // namespace pinbox::stores
