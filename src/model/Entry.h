#pragma once

#include "model/BlockPool.h"
#include "model/SharedText.h"

#include <cstdint>
#include <list>
#include <string>

// A colour as 0x00BBGGRR.
using PackedColor = std::uint32_t;

// The system's window-text and window colours of a moment. The core reads no
// global state for them: whoever makes or writes entries passes them in.
struct ThemeColors {
    PackedColor windowText = 0x000000;
    PackedColor window = 0xFFFFFF;
};

class Entry;
using EntryList = std::list<Entry*, PoolAllocator<Entry*>>;
// An entry's node in its folder's list; stays valid until that node is removed.
using EntryIterator = EntryList::iterator;

// One bookmark, separator, or folder record. Plain public data that the panes
// read and write directly.
class Entry {
public:
    explicit Entry(const ThemeColors& colors)
        : m_textColor(colors.windowText), m_backColor(colors.window) {}
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    static void* operator new(std::size_t size) {
        return size == sizeof(Entry) ? Pool::Allocate() : ::operator new(size);
    }
    static void operator delete(void* item, std::size_t size) noexcept {
        if (size == sizeof(Entry)) {
            Pool::Free(item);
        } else {
            ::operator delete(item);
        }
    }

    // Texts share the bytes of the file read until they are assigned.
    EntryIterator m_pos{};   // meaningful only while m_linked
    SharedText m_url;        // empty for separators and folder records
    SharedText m_title;      // any length
    PackedColor m_textColor; // text colour in the list
    PackedColor m_backColor; // background of the text in the list
    bool m_separator = false;
    bool m_linked = false; // m_pos names this entry's node in a folder's list
    SharedText m_comment;  // may hold line breaks
    // The attributes of the entry's tag in the file (a folder record: of its
    // folder's tag) but the address and FOLDED, as the file's bytes with the
    // whitespace before each; written back after those. Mostly a view of the
    // file read, whose megabytes of icon data are thus neither copied nor
    // freed one by one.
    SharedText m_attributes;

private:
    using Pool = BlockPool<120, alignof(std::string)>;
};

static_assert(sizeof(Entry) == 120, "the pool's block size follows the entry's");

// The title and comment every separator carries.
inline constexpr const char* kSeparatorTitle = "===============";
inline constexpr const char* kSeparatorComment = "Separator";
