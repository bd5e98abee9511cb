/*
 * A block takes one of three forms: header and bytes together on the heap, the same in large
 * pages, or a heap header with a tail that points into a mapped file. Nothing records the form but
 * the stored size and its top bit, so destroy repeats the tests made at creation.
 */
#include "model/SharedText.h"

#include "platform/LargePages.h"
#include "platform/MappedFile.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

using pinbox::kLargePage;

// The block of a whole file is mapped apart and aligned to large pages.
std::size_t mappingSize(std::size_t size) {
    return pinbox::largePagesFor(sizeof(TextBlock) + size);
}

} // namespace

TextBlock* TextBlock::create(std::size_t size) {
    void* memory = nullptr;
    if (size >= kLargePage) {
        memory = pinbox::mapLargePages(sizeof(TextBlock) + size);
        mappedBytes += mappingSize(size);
    } else {
        memory = ::operator new(sizeof(TextBlock) + size);
    }
    return new (memory) TextBlock(size);
}

TextBlock* TextBlock::create(std::unique_ptr<pinbox::MappedFile> file) {
    void* memory = ::operator new(sizeof(TextBlock) + sizeof(MappedTail));
    auto* block = new (memory) TextBlock(file->Size() | kMapped);
    // The file's bytes are only ever read.
    new (block->tail()) MappedTail{const_cast<char*>(file->data()), file.get()};
    // Let go only once the tail holds the pointer, so that a failed allocation above still frees
    // the file.
    file.release();
    mappedBytes += block->Size();
    return block;
}

void TextBlock::destroy() {
    const std::size_t size = Size();
    if (isMapped()) {
        mappedBytes -= size;
        pinbox::MappedFile::discardSoon(std::unique_ptr<pinbox::MappedFile>(tail()->file));
        this->~TextBlock();
        ::operator delete(this);
        return;
    }
    this->~TextBlock();
    if (size >= kLargePage) {
        pinbox::unmapLargePages(this, sizeof(TextBlock) + size);
        mappedBytes -= mappingSize(size);
    } else {
        ::operator delete(this);
    }
}

SharedText& SharedText::operator=(std::string_view text) {
    if (text.empty()) {
        return *this = SharedText();
    }
    // The text may lie in this field's own block, so it is copied before the assignment below lets
    // that block go.
    TextBlock* block = TextBlock::create(text.size());
    std::memcpy(block->data(), text.data(), text.size());
    return *this = SharedText(block, std::string_view(block->data(), text.size()));
}
