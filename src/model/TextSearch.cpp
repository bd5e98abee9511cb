#include "model/TextSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

using Byte = unsigned char;

// Positions are only ever tested for 0 or more, so a hit past what the
// result can hold still reads as a hit.
std::int32_t toResult(std::size_t position) {
    constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(position < kMax ? position : kMax);
}

constexpr Byte foldAscii(Byte c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Byte>(c - 'A' + 'a') : c;
}

struct SameByte {
    Byte operator()(Byte c) const { return c; }
};
struct FoldedByte {
    Byte operator()(Byte c) const { return foldAscii(c); }
};

// Horspool's table: how far a window may move on when its last byte is not
// the text's, by that byte. Shifts are capped at what a byte holds: a shorter
// shift is still safe.
template <typename Map> std::array<Byte, 256> shiftTable(const Byte* text, std::size_t n) {
    const Map map;
    auto capped = [](std::size_t shift) {
        return static_cast<Byte>(std::min<std::size_t>(shift, 255));
    };
    std::array<Byte, 256> shift;
    shift.fill(capped(n));
    for (std::size_t j = 0; j + 1 < n; ++j) {
        shift[map(text[j])] = capped(n - 1 - j);
    }
    return shift;
}

// The two-way search of Crochemore and Perrin: the text is cut at a critical
// factorisation into a left and a right part; each window compares the right
// part from left to right, then the left part from right to left, and a
// mismatch moves the window on by an amount that never lets a byte of the
// buffer be compared more than a few times. So the time is linear in the
// buffer and the text together. Horspool's table lets a window whose last
// byte does not match skip on while nothing of an earlier window is kept.
template <typename Map> class TwoWay {
public:
    TwoWay(const Byte* text, std::size_t n) : m_text(text), m_n(n) {
        // The two maximal suffixes, for the byte order and its reverse; the
        // later one gives the critical position.
        std::size_t period = 0;
        std::size_t reversePeriod = 0;
        std::size_t suffix = maximalSuffix(false, period);
        std::size_t reverseSuffix = maximalSuffix(true, reversePeriod);
        if (suffix + 1 < reverseSuffix + 1) {
            suffix = reverseSuffix;
            period = reversePeriod;
        }
        m_critical = suffix + 1; // the right part starts here (0 when none is on the left)
        if (equal(m_text, m_text + period, m_critical)) {
            m_period = period;
            m_periodic = true;
        } else {
            m_period = std::max(m_critical, m_n - m_critical) + 1;
            m_periodic = false;
        }
        m_shift = shiftTable<Map>(m_text, m_n);
    }

    // The start of the first occurrence in the buffer, or npos.
    std::size_t find(const Byte* buffer, std::size_t length) const {
        if (m_n > length) {
            return npos;
        }
        const Map map;
        const Byte last = map(m_text[m_n - 1]);
        std::size_t memory = 0; // bytes of the right part known to match (periodic texts)
        std::size_t window = 0;
        while (window <= length - m_n) {
            // A last byte that is not the text's moves the window at once; the
            // shift never passes an occurrence. Only while nothing is
            // remembered, which keeps the two-way bound on comparisons.
            if (memory == 0) {
                Byte at = map(buffer[window + m_n - 1]);
                if (at != last) {
                    window += m_shift[at];
                    continue;
                }
            }
            std::size_t i = std::max(m_critical, memory);
            while (i < m_n && map(m_text[i]) == map(buffer[window + i])) {
                ++i;
            }
            if (i < m_n) {
                window += i - m_critical + 1;
                memory = 0;
                continue;
            }
            std::size_t j = m_critical;
            while (j > memory && map(m_text[j - 1]) == map(buffer[window + j - 1])) {
                --j;
            }
            if (j <= memory) {
                return window;
            }
            window += m_period;
            memory = m_periodic ? m_n - m_period : 0;
        }
        return npos;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    bool equal(const Byte* a, const Byte* b, std::size_t count) const {
        const Map map;
        for (std::size_t k = 0; k < count; ++k) {
            if (map(a[k]) != map(b[k])) {
                return false;
            }
        }
        return true;
    }

    // The start minus one of the maximal suffix of the text under the byte
    // order (or its reverse), as an unsigned number that may wrap to npos
    // for "before the first byte"; `period` is that suffix's period.
    std::size_t maximalSuffix(bool reverse, std::size_t& period) const {
        const Map map;
        std::size_t suffix = npos; // -1
        std::size_t j = 0;
        std::size_t k = 1;
        period = 1;
        while (j + k < m_n) {
            Byte a = map(m_text[j + k]);
            Byte b = map(m_text[suffix + k]);
            if (reverse ? a > b : a < b) {
                j += k;
                k = 1;
                period = j - suffix;
            } else if (a == b) {
                if (k != period) {
                    ++k;
                } else {
                    j += period;
                    k = 1;
                }
            } else {
                suffix = j;
                j = suffix + 1;
                k = period = 1;
            }
        }
        return suffix;
    }

    const Byte* m_text;
    std::size_t m_n;
    std::size_t m_critical = 0;
    std::size_t m_period = 1;
    bool m_periodic = false;
    std::array<Byte, 256> m_shift{};
};

// Boyer-Moore-Horspool first: on ordinary titles and addresses it skips
// through quickest and costs nothing to set up. Its worst case is quadratic
// (every window matching all but one byte), so the comparisons it makes past
// the last byte of each window are counted, and once they pass the length of
// the buffer the search goes on with the two-way search from where it was:
// the whole stays linear.
template <typename Map>
std::size_t findFirst(const Byte* buffer, std::size_t length, const Byte* text, std::size_t n) {
    constexpr std::size_t npos = TwoWay<Map>::npos;
    if (n > length) {
        return npos;
    }
    const Map map;
    const std::array<Byte, 256> shift = shiftTable<Map>(text, n);
    const Byte last = map(text[n - 1]);
    std::size_t budget = length;
    std::size_t window = 0;
    while (window <= length - n) {
        Byte at = map(buffer[window + n - 1]);
        if (at != last) {
            window += shift[at];
            continue;
        }
        std::size_t k = 1;
        while (k < n && map(text[n - 1 - k]) == map(buffer[window + n - 1 - k])) {
            ++k;
        }
        if (k == n) {
            return window;
        }
        if (k > budget) {
            std::size_t found = TwoWay<Map>(text, n).find(buffer + window, length - window);
            return found == npos ? npos : window + found;
        }
        budget -= k;
        ++window;
    }
    return npos;
}

} // namespace

std::string_view limitFindText(std::string_view text) {
    if (text.size() <= kMaxFindTextBytes) {
        return text;
    }
    auto continuation = [&](std::size_t at) {
        return (static_cast<Byte>(text[at]) & 0xC0) == 0x80;
    };
    std::size_t cut = kMaxFindTextBytes;
    // Back to the lead byte of the character the cut falls in, if it splits one.
    std::size_t lead = cut;
    while (lead > 0 && cut - lead < 3 && continuation(lead)) {
        --lead;
    }
    if (lead < cut && !continuation(lead)) {
        Byte c = static_cast<Byte>(text[lead]);
        std::size_t size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (lead + size > cut) {
            cut = lead;
        }
    }
    return text.substr(0, cut);
}

std::int32_t findStringMatchCase(const char* buffer, std::size_t length, std::string_view text) {
    const std::size_t n = text.size();
    if (n == 0 || buffer == nullptr) {
        return -1;
    }
    const Byte* bytes = reinterpret_cast<const Byte*>(buffer);
    const Byte* pattern = reinterpret_cast<const Byte*>(text.data());
    if (n == 1) {
        const void* found = std::memchr(bytes, pattern[0], length);
        return found != nullptr ? toResult(static_cast<const Byte*>(found) - bytes) : -1;
    }
    std::size_t start = findFirst<SameByte>(bytes, length, pattern, n);
    return start != TwoWay<SameByte>::npos ? toResult(start + n - 1) : -1;
}

std::int32_t findStringFromBuffer(const char* buffer, std::size_t length, std::string_view text,
                                  bool matchCase) {
    if (matchCase) {
        return findStringMatchCase(buffer, length, text);
    }
    if (text.empty() || buffer == nullptr) {
        return -1;
    }
    std::size_t start =
        findFirst<FoldedByte>(reinterpret_cast<const Byte*>(buffer), length,
                              reinterpret_cast<const Byte*>(text.data()), text.size());
    return start != TwoWay<FoldedByte>::npos ? toResult(start) : -1;
}
