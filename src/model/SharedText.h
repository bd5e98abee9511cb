#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// A block of text bytes shared by the fields that point into it: the whole
// of a file that was read, or the text of one edited field. The last field
// to let go frees it, so a model of a file is freed in one go, and no field
// outlives its bytes. One thread only.
namespace pinbox {
class MappedFile;
}

class TextBlock {
public:
    // A block of `size` bytes, not yet held by anyone.
    static TextBlock* create(std::size_t size);
    // A block of the bytes of a mapped file, read-only; it keeps the mapping.
    static TextBlock* create(std::unique_ptr<pinbox::MappedFile> file);
    char* data() { return isMapped() ? tail()->data : reinterpret_cast<char*>(this + 1); }
    std::size_t Size() const { return m_size & ~kMapped; }
    // The mapping the bytes lie in, or null.
    const pinbox::MappedFile* File() const { return isMapped() ? tail()->file : nullptr; }

    // Bytes mapped for blocks outside the heap, for measuring the model.
    static inline std::size_t mappedBytes = 0;

    void hold() { ++m_holders; }
    void let() {
        if (--m_holders == 0) {
            destroy();
        }
    }

private:
    // A block of a mapped file has this after it, in place of its bytes:
    // a block of an edited field stays two words.
    struct MappedTail {
        char* data;
        pinbox::MappedFile* file;
    };
    static constexpr std::size_t kMapped = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    explicit TextBlock(std::size_t size) : m_size(size) {}
    void destroy();
    bool isMapped() const { return (m_size & kMapped) != 0; }
    MappedTail* tail() const {
        return reinterpret_cast<MappedTail*>(const_cast<TextBlock*>(this) + 1);
    }

    std::size_t m_size; // kMapped or'ed in for a mapped file's block
    std::size_t m_holders = 0;
};

// Text that lives in a TextBlock: a view of a file's bytes as read, or
// bytes of its own once assigned. Reads like a std::string_view.
class SharedText {
public:
    SharedText() = default;
    // A view of `text`, which lies in `block`.
    SharedText(TextBlock* block, std::string_view text)
        : m_block(block), m_text(text.data() != nullptr ? text : "") {
        if (m_block != nullptr) {
            m_block->hold();
        }
    }
    SharedText(const SharedText& other) : SharedText(other.m_block, other.m_text) {}
    SharedText(SharedText&& other) noexcept : m_block(other.m_block), m_text(other.m_text) {
        other.m_block = nullptr;
        other.m_text = "";
    }
    SharedText& operator=(SharedText other) noexcept {
        std::swap(m_block, other.m_block);
        std::swap(m_text, other.m_text);
        return *this;
    }
    // Bytes of its own: a copy of `text`.
    SharedText& operator=(std::string_view text);
    SharedText& operator=(const std::string& text) { return *this = std::string_view(text); }
    SharedText& operator=(const char* text) { return *this = std::string_view(text); }
    ~SharedText() {
        if (m_block != nullptr) {
            m_block->let();
        }
    }

    std::string_view view() const { return m_text; }
    operator std::string_view() const { return m_text; }
    // A copy, for what needs a string (and a NUL after it).
    operator std::string() const { return std::string(m_text); }
    std::string str() const { return std::string(m_text); }
    int compare(std::string_view other) const { return m_text.compare(other); }
    std::size_t find(std::string_view what, std::size_t from = 0) const {
        return m_text.find(what, from);
    }
    std::size_t find(char what, std::size_t from = 0) const { return m_text.find(what, from); }
    std::size_t find_first_of(std::string_view what) const { return m_text.find_first_of(what); }
    char operator[](std::size_t at) const { return m_text[at]; }
    const char* begin() const { return m_text.data(); }
    const char* end() const { return m_text.data() + m_text.size(); }
    const char* data() const { return m_text.data(); }
    std::size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.m_text == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.m_text == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.m_text == b; }
    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.m_text == b.m_text;
    }
    friend std::string operator+(const SharedText& a, std::string_view b) {
        return a.str().append(b);
    }
    friend std::string operator+(const SharedText& a, const char* b) { return a.str().append(b); }
    friend std::string operator+(std::string a, const SharedText& b) { return a.append(b.m_text); }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
        return out << text.m_text;
    }

private:
    TextBlock* m_block = nullptr;
    std::string_view m_text{""}; // never a null pointer, even when empty
};
