#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/OnThreads.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pinbox::stores {

// Texts copied into large blocks of bytes that the entries share, as the
// file reader's entries share the file. One thread fills one of these; the
// texts may go to another thread once it is done.
class StoreText {
public:
    // Blocks of `blockBytes` each (2 MiB or more: mapped in large pages), or
    // larger for a larger text.
    explicit StoreText(std::size_t blockBytes = 8u << 20) : m_blockBytes(blockBytes) {}
    StoreText(const StoreText&) = delete;
    StoreText& operator=(const StoreText&) = delete;
    StoreText(StoreText&&) = default;
    StoreText& operator=(StoreText&&) = default;

    // A copy of `text`.
    SharedText place(std::string_view text);
    // A copy with references written for "&", "<", ">" and '"'.
    SharedText encoded(std::string_view text);
    // Room for `size` bytes; `finish` then keeps the first `used` of them.
    char* room(std::size_t size);
    SharedText finish(std::size_t used);

private:
    std::size_t m_blockBytes;
    TextBlock* m_block = nullptr;
    SharedText m_holder; // holds m_block while it is being filled
    std::size_t m_used = 0;
    std::string m_scratch;
};

// Builds the document model from a browser's store: folders, bookmarks and
// separators whose texts are written as a bookmark file holds them, with
// character references for "&", "<", ">" and '"', so that they read as a
// file read by the reader does; the texts go into a StoreText.
class StoreBuilder {
public:
    StoreBuilder(FolderTree& tree, const ThemeColors& colors);
    StoreBuilder(const StoreBuilder&) = delete;
    StoreBuilder& operator=(const StoreBuilder&) = delete;
    ~StoreBuilder();

    // `name` as the browser keeps it; `attributes` already as the file has
    // them (see AttributeText).
    Folder* addFolder(Folder* parent, std::string_view name, std::string_view attributes);
    Entry* addBookmark(Folder* folder, std::string_view address, std::string_view title,
                       std::string_view attributes);
    // A bookmark whose texts were made already, as the file has them.
    Entry* addBookmark(Folder* folder, SharedText address, SharedText title, SharedText attributes);
    void addSeparator(Folder* folder);
    // The comment of an entry or of a folder's record.
    void setComment(Entry& item, std::string_view comment);
    Entry& folderRecord(Folder* folder);

private:
    FolderTree& m_tree;
    ThemeColors m_colors;
    StoreText m_text;
};

// The texts of one bookmark, made before its entry.
struct EntryTexts {
    SharedText url;
    SharedText title;
    SharedText attributes;
};

// The texts of `count` bookmarks, made in parts on up to `threads` threads
// that each fill blocks of their own: make(i, text) gives the i-th's. The
// texts may then go to entries on the calling thread.
template <typename Make>
std::vector<EntryTexts> makeEntryTexts(std::size_t count, std::size_t threads, Make&& make) {
    std::vector<EntryTexts> texts(count);
    threads = std::max<std::size_t>(1, std::min(threads, count));
    std::vector<StoreText> pools;
    for (std::size_t k = 0; k < threads; ++k) {
        pools.emplace_back(std::size_t{2} << 20);
    }
    runOnThreads(threads, [&](std::size_t k) {
        for (std::size_t i = count * k / threads; i < count * (k + 1) / threads; ++i) {
            texts[i] = make(i, pools[k]);
        }
    });
    return texts;
}

// The attributes of one tag as a browser's export writes them: each as
// ` NAME="value"`.
class AttributeText {
public:
    // A value already as the file writes it.
    void add(std::string_view name, std::string_view value);
    // A value as the browser keeps it: references written for the four
    // characters.
    void addEncoded(std::string_view name, std::string_view value);
    void addNumber(std::string_view name, std::int64_t value);
    // Attributes already as a tag holds them.
    void append(std::string_view attributes) { m_text += attributes; }
    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
};

} // namespace pinbox::stores
