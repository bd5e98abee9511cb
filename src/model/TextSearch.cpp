#include "model/TextSearch.h"

#include "diag/DebugLog.h"

#include <array>
#include <cstring>
#include <limits>

namespace {

using Byte = unsigned char;

// Positions are only ever tested for 0 or more, so a hit past what the
// result can hold still reads as a hit.
std::int32_t ToResult(std::size_t position) {
    constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(position < kMax ? position : kMax);
}

// The shift table holds values up to n; bytes suffice for the texts the find
// dialog allows, so that building it per call stays cheap.
template <typename Shift>
std::int32_t Horspool(const Byte* buffer, std::size_t length, const Byte* text, std::size_t n) {
    std::array<Shift, 256> shift;
    shift.fill(static_cast<Shift>(n));
    for (std::size_t j = 0; j + 1 < n; ++j) {
        shift[text[j]] = static_cast<Shift>(n - 1 - j);
    }
    const Byte last = text[n - 1];
    // The scan stops before `length`: a terminating NUL there could never
    // match a text, so leaving it out changes no result.
    std::size_t pos = n - 1;
    while (pos < length) {
        Byte at = buffer[pos];
        if (at != last) {
            pos += shift[at];
            continue;
        }
        std::size_t k = 1;
        while (k < n && text[n - 1 - k] == buffer[pos - k]) {
            ++k;
        }
        if (k == n) {
            return ToResult(pos);
        }
        ++pos;
    }
    return -1;
}

constexpr Byte FoldAscii(Byte c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Byte>(c - 'A' + 'a') : c;
}

std::int32_t FindIgnoringCase(const Byte* buffer, std::size_t length, const Byte* text,
                              std::size_t n) {
    if (n > length) {
        return -1;
    }
    for (std::size_t start = 0; start <= length - n; ++start) {
        std::size_t k = 0;
        while (k < n && FoldAscii(buffer[start + k]) == FoldAscii(text[k])) {
            ++k;
        }
        if (k == n) {
            return ToResult(start);
        }
    }
    return -1;
}

} // namespace

std::int32_t FindStringMatchCase(const char* buffer, std::size_t length, std::string_view text) {
    const std::size_t n = text.size();
    if (n == 0 || buffer == nullptr) {
        return -1;
    }
    const Byte* bytes = reinterpret_cast<const Byte*>(buffer);
    const Byte* pattern = reinterpret_cast<const Byte*>(text.data());
    if (n == 1) {
        const void* found = std::memchr(bytes, pattern[0], length);
        return found != nullptr ? ToResult(static_cast<const Byte*>(found) - bytes) : -1;
    }
    if (n <= std::numeric_limits<Byte>::max()) {
        return Horspool<Byte>(bytes, length, pattern, n);
    }
    return Horspool<std::size_t>(bytes, length, pattern, n);
}

std::int32_t FindStringFromBuffer(const char* buffer, std::size_t length, std::string_view text,
                                  bool matchCase, bool log) {
    std::int32_t result = -1;
    if (matchCase) {
        result = FindStringMatchCase(buffer, length, text);
    } else if (!text.empty() && buffer != nullptr) {
        result = FindIgnoringCase(reinterpret_cast<const Byte*>(buffer), length,
                                  reinterpret_cast<const Byte*>(text.data()), text.size());
    }
    if (log) {
        DebugPrintf(1, "<=%s()\n",
                    result >= 0 ? "FindStringFromBuffer(発見)" : "FindStringFromBuffer(not found)");
    }
    return result;
}
