#include "model/SharedText.h"

#include "platform/MappedFile.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

// The block of a whole file is mapped apart and aligned to large pages, so
// that reading into it takes a page fault per 2 MiB rather than per 4 KiB.
constexpr std::size_t kLargePage = 2 << 20;

std::size_t MappedBytes(std::size_t size) {
    return (sizeof(TextBlock) + size + kLargePage - 1) / kLargePage * kLargePage;
}

} // namespace

TextBlock* TextBlock::create(std::size_t size) {
    void* memory = nullptr;
    if (size >= kLargePage) {
        // Room to align, then what is not needed is given back.
        std::size_t bytes = MappedBytes(size);
        void* mapped = ::mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        auto start = reinterpret_cast<std::uintptr_t>(mapped);
        std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
        if (aligned > start) {
            ::munmap(mapped, aligned - start);
        }
        if (std::size_t after = kLargePage - (aligned - start); after > 0) {
            ::munmap(reinterpret_cast<void*>(aligned + bytes), after);
        }
        memory = reinterpret_cast<void*>(aligned);
        mappedBytes += bytes;
        ::madvise(memory, bytes, MADV_HUGEPAGE);
    } else {
        memory = ::operator new(sizeof(TextBlock) + size);
    }
    return new (memory) TextBlock(size);
}

TextBlock* TextBlock::create(std::unique_ptr<pinbox::MappedFile> file) {
    void* memory = ::operator new(sizeof(TextBlock) + sizeof(MappedTail));
    auto* block = new (memory) TextBlock(file->Size() | kMapped);
    // The file's bytes are only ever read.
    new (block->Tail()) MappedTail{const_cast<char*>(file->Data()), file.get()};
    file.release();
    mappedBytes += block->Size();
    return block;
}

void TextBlock::destroy() {
    const std::size_t size = Size();
    if (isMapped()) {
        mappedBytes -= size;
        pinbox::MappedFile::discardSoon(std::unique_ptr<pinbox::MappedFile>(Tail()->file));
        this->~TextBlock();
        ::operator delete(this);
        return;
    }
    this->~TextBlock();
    if (size >= kLargePage) {
        ::munmap(this, MappedBytes(size));
        mappedBytes -= MappedBytes(size);
    } else {
        ::operator delete(this);
    }
}

SharedText& SharedText::operator=(std::string_view text) {
    if (text.empty()) {
        return *this = SharedText();
    }
    TextBlock* block = TextBlock::create(text.size());
    std::memcpy(block->Data(), text.data(), text.size());
    return *this = SharedText(block, std::string_view(block->Data(), text.size()));
}
