#pragma once

#include "model/BlockPool.h"
#include "model/SharedText.h"

#include <cstdint>
#include <list>
#include <string>

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;

// The system's window-text and window colours of a moment. The core reads no
// global state for them: whoever makes or writes entries passes them in.
struct SysColors {
    COLORREF windowText = 0x000000;
    COLORREF window = 0xFFFFFF;
};

class CBookmarkItem;
using CItemList = std::list<CBookmarkItem*, PoolAllocator<CBookmarkItem*>>;
// An entry's node in its folder's list; stays valid until that node is removed.
using POSITION = CItemList::iterator;

// One bookmark, separator, or folder record. Plain public data that the panes
// read and write directly.
class CBookmarkItem {
public:
    explicit CBookmarkItem(const SysColors& colors)
        : m_crText(colors.windowText), m_crBack(colors.window) {}
    CBookmarkItem(const CBookmarkItem&) = delete;
    CBookmarkItem& operator=(const CBookmarkItem&) = delete;

    static void* operator new(std::size_t size) {
        return size == sizeof(CBookmarkItem) ? Pool::Allocate() : ::operator new(size);
    }
    static void operator delete(void* item, std::size_t size) noexcept {
        if (size == sizeof(CBookmarkItem)) {
            Pool::Free(item);
        } else {
            ::operator delete(item);
        }
    }

    // Texts share the bytes of the file read until they are assigned.
    POSITION m_pos{};     // meaningful only while m_bLinked
    SharedText m_strURL;  // empty for separators and folder records
    SharedText m_szTitle; // any length
    COLORREF m_crText;    // text colour in the list
    COLORREF m_crBack;    // background of the text in the list
    bool m_bSeparator = false;
    bool m_bLinked = false;  // m_pos names this entry's node in a folder's list
    SharedText m_strComment; // may hold line breaks
    // The attributes of the entry's tag in the file (a folder record: of its
    // folder's tag) but the address and FOLDED, as the file's bytes with the
    // whitespace before each; written back after those. Mostly a view of the
    // file read, whose megabytes of icon data are thus neither copied nor
    // freed one by one.
    SharedText m_strAttributes;

private:
    using Pool = BlockPool<120, alignof(std::string)>;
};

static_assert(sizeof(CBookmarkItem) == 120, "the pool's block size follows the entry's");

// The title and comment every separator carries.
inline constexpr const char* kSeparatorTitle = "===============";
inline constexpr const char* kSeparatorComment = "Separator";
