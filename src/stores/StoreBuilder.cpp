#include "stores/StoreBuilder.h"

#include "model/Entities.h"
#include "model/FolderContents.h"

#include <charconv>
#include <cstring>

namespace pinbox::stores {

StoreBuilder::StoreBuilder(FolderTree& tree, const ThemeColors& colors)
    : m_tree(tree), m_colors(colors) {}

StoreBuilder::~StoreBuilder() = default;

void StoreBuilder::Bind(SharedText& field, std::size_t from) {
    if (m_bytes.size() > from) {
        m_pending.push_back({&field, from, m_bytes.size() - from});
    }
}

void StoreBuilder::Encoded(SharedText& field, std::string_view text) {
    std::size_t from = m_bytes.size();
    AppendEncodedEntities(m_bytes, text);
    Bind(field, from);
}

Folder* StoreBuilder::AddFolder(Folder* parent, std::string_view name,
                                std::string_view attributes) {
    Folder* folder = insertFolder(m_tree, encodeEntities(name), kFolderImage, kOpenFolderImage,
                                  parent, m_colors);
    FolderContents* node = m_tree.itemData(folder);
    // The folder stands after the entries its parent holds so far.
    node->m_entriesBefore = m_tree.itemData(parent)->m_itemList.size();
    std::size_t from = m_bytes.size();
    m_bytes.append(attributes);
    Bind(node->m_record->m_attributes, from);
    return folder;
}

Entry* StoreBuilder::AddBookmark(Folder* folder, std::string_view address, std::string_view title,
                                 std::string_view attributes) {
    auto* item = new Entry(m_colors);
    m_tree.itemData(folder)->addTail(item);
    Encoded(item->m_url, address);
    Encoded(item->m_title, title);
    std::size_t from = m_bytes.size();
    m_bytes.append(attributes);
    Bind(item->m_attributes, from);
    return item;
}

void StoreBuilder::AddSeparator(Folder* folder) {
    auto* item = new Entry(m_colors);
    item->m_title = kSeparatorTitle;
    item->m_comment = kSeparatorComment;
    item->m_separator = true;
    m_tree.itemData(folder)->addTail(item);
}

void StoreBuilder::SetComment(Entry& item, std::string_view comment) {
    Encoded(item.m_comment, comment);
}

Entry& StoreBuilder::FolderRecord(Folder* folder) {
    return *m_tree.itemData(folder)->m_record;
}

void StoreBuilder::Finish() {
    if (m_bytes.empty()) {
        return;
    }
    TextBlock* block = TextBlock::create(m_bytes.size());
    std::memcpy(block->Data(), m_bytes.data(), m_bytes.size());
    // Holds the block until the fields do.
    SharedText holder(block, {});
    const char* base = block->Data();
    for (const Pending& pending : m_pending) {
        *pending.field = SharedText(block, std::string_view(base + pending.offset, pending.size));
    }
    m_pending.clear();
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

void AttributeText::add(std::string_view name, std::string_view value) {
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    m_text += value;
    m_text += '"';
}

void AttributeText::AddEncoded(std::string_view name, std::string_view value) {
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    AppendEncodedEntities(m_text, value);
    m_text += '"';
}

void AttributeText::AddNumber(std::string_view name, std::int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    add(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

} // namespace pinbox::stores
