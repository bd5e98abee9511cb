#include "stores/StoreBuilder.h"

#include "model/Entities.h"
#include "model/FolderContents.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace pinbox::stores {

namespace {

// Bytes per block: large enough that a block is mapped in large pages.
constexpr std::size_t kBlockBytes = 8u << 20;

bool needsReferences(std::string_view text) {
    for (char c : text) {
        if (c == '&' || c == '<' || c == '>' || c == '"') {
            return true;
        }
    }
    return false;
}

} // namespace

StoreBuilder::StoreBuilder(FolderTree& tree, const ThemeColors& colors)
    : m_tree(tree), m_colors(colors) {}

StoreBuilder::~StoreBuilder() = default;

SharedText StoreBuilder::Place(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (m_block == nullptr || m_block->Size() - m_used < text.size()) {
        m_block = TextBlock::create(std::max(kBlockBytes, text.size()));
        m_holder = SharedText(m_block, {});
        m_used = 0;
    }
    char* at = m_block->Data() + m_used;
    std::memcpy(at, text.data(), text.size());
    m_used += text.size();
    return SharedText(m_block, std::string_view(at, text.size()));
}

SharedText StoreBuilder::Encoded(std::string_view text) {
    if (!needsReferences(text)) {
        return Place(text);
    }
    m_scratch.clear();
    appendEncodedEntities(m_scratch, text);
    return Place(m_scratch);
}

Folder* StoreBuilder::AddFolder(Folder* parent, std::string_view name,
                                std::string_view attributes) {
    Folder* folder = insertFolder(m_tree, encodeEntities(name), kFolderImage, kOpenFolderImage,
                                  parent, m_colors);
    FolderContents* node = m_tree.itemData(folder);
    // The folder stands after the entries its parent holds so far.
    node->m_entriesBefore = m_tree.itemData(parent)->m_itemList.size();
    node->m_record->setAttributes(Place(attributes));
    return folder;
}

Entry* StoreBuilder::AddBookmark(Folder* folder, std::string_view address, std::string_view title,
                                 std::string_view attributes) {
    auto* item = new Entry(m_colors);
    m_tree.itemData(folder)->addTail(item);
    item->setUrl(Encoded(address));
    item->setTitle(Encoded(title));
    item->setAttributes(Place(attributes));
    return item;
}

void StoreBuilder::AddSeparator(Folder* folder) {
    auto* item = new Entry(m_colors);
    item->setTitle(kSeparatorTitle);
    item->setComment(kSeparatorComment);
    item->setSeparator(true);
    m_tree.itemData(folder)->addTail(item);
}

void StoreBuilder::SetComment(Entry& item, std::string_view comment) {
    item.setComment(Encoded(comment));
}

Entry& StoreBuilder::folderRecord(Folder* folder) {
    return *m_tree.itemData(folder)->m_record;
}

void AttributeText::add(std::string_view name, std::string_view value) {
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    m_text += value;
    m_text += '"';
}

void AttributeText::addEncoded(std::string_view name, std::string_view value) {
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    appendEncodedEntities(m_text, value);
    m_text += '"';
}

void AttributeText::addNumber(std::string_view name, std::int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    add(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

} // namespace pinbox::stores
