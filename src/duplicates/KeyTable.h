#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Numbers the distinct keys of a walk: each key gets the index of its first
// appearance. The keys lie one after the other in one block and the table is
// open addressing over their hashes, so a hundred thousand keys cost a few
// allocations rather than one each.
class KeyTable {
public:
    KeyTable();

    // Room for `keys` keys of `bytes` bytes in all, so that the table need
    // not grow while it is filled.
    void reserve(std::size_t keys, std::size_t bytes);

    // The index of `key`, a new one when it is new; `hash` is
    // std::hash<std::string_view> of the key.
    std::uint32_t indexOf(std::string_view key);
    std::uint32_t indexOf(std::string_view key, std::uint64_t hash);
    std::string_view key(std::uint32_t index) const {
        return std::string_view(m_text).substr(m_starts[index],
                                               m_starts[index + 1] - m_starts[index]);
    }
    std::size_t size() const { return m_starts.size() - 1; }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t index = kEmpty;
    };

    void grow();

    std::string m_text;
    std::vector<std::size_t> m_starts{0}; // key i: m_starts[i] to m_starts[i + 1]
    std::vector<Slot> m_slots;
};
