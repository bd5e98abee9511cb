#include "stores/IconData.h"

#include <cstdint>
#include <cstring>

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

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two digits of each 12 bits, so that three bytes take two look-ups.
struct DigitPairs {
    char pairs[4096][2];
    constexpr DigitPairs() : pairs() {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = kDigits[i >> 6];
            pairs[i][1] = kDigits[i & 63];
        }
    }
};

constexpr DigitPairs kPairs;

} // namespace

char* writeBase64(char* put, std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::size_t i = 0;
    // Six bytes at a time, read as one word, written as eight digits.
    for (; i + 8 <= size; i += 6) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        word = __builtin_bswap64(word);
        char digits[8];
        std::memcpy(digits, kPairs.pairs[(word >> 52) & 4095], 2);
        std::memcpy(digits + 2, kPairs.pairs[(word >> 40) & 4095], 2);
        std::memcpy(digits + 4, kPairs.pairs[(word >> 28) & 4095], 2);
        std::memcpy(digits + 6, kPairs.pairs[(word >> 16) & 4095], 2);
        std::memcpy(put, digits, sizeof digits);
        put += 8;
    }
    for (; i + 3 <= size; i += 3) {
        unsigned value = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        std::memcpy(put, kPairs.pairs[value >> 12], 2);
        std::memcpy(put + 2, kPairs.pairs[value & 4095], 2);
        put += 4;
    }
    if (i < size) {
        unsigned value = data[i] << 16 | (i + 1 < size ? data[i + 1] << 8 : 0);
        *put++ = kDigits[value >> 18];
        *put++ = kDigits[(value >> 12) & 63];
        *put++ = i + 1 < size ? kDigits[(value >> 6) & 63] : '=';
        *put++ = '=';
    }
    return put;
}

void appendBase64(std::string& out, std::string_view bytes) {
    std::size_t at = out.size();
    out.resize(at + base64Size(bytes.size()));
    writeBase64(out.data() + at, bytes);
}

} // namespace pinbox::stores
