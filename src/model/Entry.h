#pragma once

#include "model/BlockPool.h"
#include "model/SharedText.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>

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

// One bookmark, separator, or folder record. Its fields are read through
// accessors; the document is what writes them for an entry of its tree
// (BookmarkDocument::setEntryFields), the reader and the document's
// factories for a new one. Only its folder links it (FolderContents).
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
            Pool::free(item);
        } else {
            ::operator delete(item);
        }
    }

    // Empty for separators and folder records.
    const SharedText& url() const { return m_url; }
    // Any length.
    const SharedText& title() const { return m_title; }
    // May hold line breaks.
    const SharedText& comment() const { return m_comment; }
    // The attributes of the entry's tag in the file (a folder record: of its
    // folder's tag) but the address and FOLDED, as the file's bytes with the
    // whitespace before each; written back after those. Mostly a view of the
    // file read, whose megabytes of icon data are thus neither copied nor
    // freed one by one.
    const SharedText& attributes() const { return m_attributes; }
    // The text colour in the list, and the background of the text.
    PackedColor textColor() const { return m_textColor; }
    PackedColor backColor() const { return m_backColor; }
    bool isSeparator() const { return m_separator; }
    // Whether a folder's list holds it; pos() names its node there only then.
    bool isLinked() const { return m_linked; }
    EntryIterator pos() const { return m_pos; }

    // Texts share the bytes of the file read until they are assigned.
    template <typename Text> void setUrl(Text&& text) { m_url = std::forward<Text>(text); }
    template <typename Text> void setTitle(Text&& text) { m_title = std::forward<Text>(text); }
    template <typename Text> void setComment(Text&& text) { m_comment = std::forward<Text>(text); }
    template <typename Text> void setAttributes(Text&& text) {
        m_attributes = std::forward<Text>(text);
    }
    void setTextColor(PackedColor color) { m_textColor = color; }
    void setBackColor(PackedColor color) { m_backColor = color; }
    void setSeparator(bool separator) { m_separator = separator; }

private:
    friend class FolderContents;
    using Pool = BlockPool<120, alignof(std::string)>;

    EntryIterator m_pos{}; // meaningful only while m_linked
    SharedText m_url;
    SharedText m_title;
    PackedColor m_textColor;
    PackedColor m_backColor;
    bool m_separator = false;
    bool m_linked = false; // m_pos names this entry's node in a folder's list
    SharedText m_comment;
    SharedText m_attributes;
};

static_assert(sizeof(Entry) == 120, "the pool's block size follows the entry's");

// The title and comment every separator carries.
inline constexpr const char* kSeparatorTitle = "===============";
inline constexpr const char* kSeparatorComment = "Separator";
