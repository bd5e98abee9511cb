/*
 * Gives each distinct key a number by open addressing with linear probing. A slot holds only a
 * hash and an index; the bytes stay in one string, and the stored hash lets grow move slots
 * without reading them.
 */
#include "duplicates/KeyTable.h"

#include <functional>

KeyTable::KeyTable() : m_slots(1024) {}

void KeyTable::reserve(std::size_t keys, std::size_t bytes) {
    m_text.reserve(bytes);
    m_starts.reserve(keys + 1);
    while (m_slots.size() < keys * 2) {
        grow();
    }
}

std::uint32_t KeyTable::indexOf(std::string_view key) {
    return indexOf(key, std::hash<std::string_view>()(key));
}

std::uint32_t KeyTable::indexOf(std::string_view key, std::uint64_t hash) {
    // Works as a modulo because the slot count is a power of two: 1024, then doubled.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.index == kEmpty) {
            slot.hash = hash;
            slot.index = static_cast<std::uint32_t>(size());
            m_text.append(key);
            m_starts.push_back(m_text.size());
            // At most half full, so that probes stay short.
            if (size() * 2 > m_slots.size()) {
                grow();
            }
            // Taken from size() again, since grow replaces m_slots and leaves slot dangling.
            return static_cast<std::uint32_t>(size() - 1);
        }
        if (slot.hash == hash && this->key(slot.index) == key) {
            return slot.index;
        }
    }
}

void KeyTable::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == kEmpty) {
            continue;
        }
        // The keys are distinct already, so the first free slot will do.
        std::size_t at = slot.hash & mask;
        while (m_slots[at].index != kEmpty) {
            at = (at + 1) & mask;
        }
        m_slots[at] = slot;
    }
}
