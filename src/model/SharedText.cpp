#include "model/SharedText.h"

#include <cstring>
#include <new>

TextBlock* TextBlock::Create(std::size_t size) {
    void* memory = ::operator new(sizeof(TextBlock) + size);
    return new (memory) TextBlock(size);
}

void TextBlock::Destroy() {
    this->~TextBlock();
    ::operator delete(this);
}

SharedText& SharedText::operator=(std::string_view text) {
    if (text.empty()) {
        return *this = SharedText();
    }
    TextBlock* block = TextBlock::Create(text.size());
    std::memcpy(block->Data(), text.data(), text.size());
    return *this = SharedText(block, std::string_view(block->Data(), text.size()));
}
