#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first position from `pos` whose byte is one of `Stops`, or the text's
// size. Sixteen bytes at a time where the machine has the instructions: the
// reader looks at every byte of each name, title and unquoted value.
template <char... Stops> std::size_t findFirstOf(std::string_view text, std::size_t pos) {
    const char* data = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    while (pos < size && size - pos >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
        if (int mask = _mm_movemask_epi8(hits); mask != 0) {
            return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
        pos += 16;
    }
#endif
    while (pos < size && ((data[pos] != Stops) && ...)) {
        ++pos;
    }
    return pos;
}
