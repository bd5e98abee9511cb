#include "stores/StoreBuilder.h"

#include "model/Entities.h"
#include "model/FolderContents.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace pinbox::stores {

namespace {

bool needsReferences(std::string_view text) {
    for (char c : text) {
        if (c == '&' || c == '<' || c == '>' || c == '"') {
            return true;
        }
    }
    return false;
}

} // namespace

SharedText StoreText::place(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::memcpy(room(text.size()), text.data(), text.size());
    return finish(text.size());
}

SharedText StoreText::encoded(std::string_view text) {
    if (!needsReferences(text)) {
        return place(text);
    }
    m_scratch.clear();
    appendEncodedEntities(m_scratch, text);
    return place(m_scratch);
}

char* StoreText::room(std::size_t size) {
    if (m_block == nullptr || m_block->Size() - m_used < size) {
        m_block = TextBlock::create(std::max(m_blockBytes, size));
        m_holder = SharedText(m_block, {});
        m_used = 0;
    }
    return m_block->data() + m_used;
}

SharedText StoreText::finish(std::size_t used) {
    if (used == 0) {
        return {};
    }
    char* at = m_block->data() + m_used;
    m_used += used;
    return SharedText(m_block, std::string_view(at, used));
}

StoreBuilder::StoreBuilder(FolderTree& tree, const ThemeColors& colors)
    : m_tree(tree), m_colors(colors) {}

StoreBuilder::~StoreBuilder() = default;

Folder* StoreBuilder::addFolder(Folder* parent, std::string_view name,
                                std::string_view attributes) {
    Folder* folder =
        insertFolder(m_tree, encodeEntities(name), FolderKind::Ordinary, parent, m_colors);
    FolderContents* node = m_tree.contentsOf(folder);
    // The folder stands after the entries its parent holds so far.
    node->m_entriesBefore = m_tree.contentsOf(parent)->m_itemList.size();
    node->m_record->setAttributes(m_text.place(attributes));
    return folder;
}

Entry* StoreBuilder::addBookmark(Folder* folder, std::string_view address, std::string_view title,
                                 std::string_view attributes) {
    return addBookmark(folder, m_text.encoded(address), m_text.encoded(title),
                       m_text.place(attributes));
}

Entry* StoreBuilder::addBookmark(Folder* folder, SharedText address, SharedText title,
                                 SharedText attributes) {
    auto* item = new Entry(m_colors);
    m_tree.contentsOf(folder)->addTail(item);
    item->setUrl(std::move(address));
    item->setTitle(std::move(title));
    item->setAttributes(std::move(attributes));
    return item;
}

void StoreBuilder::addSeparator(Folder* folder) {
    auto* item = new Entry(m_colors);
    item->setTitle(kSeparatorTitle);
    item->setComment(kSeparatorComment);
    item->setSeparator(true);
    m_tree.contentsOf(folder)->addTail(item);
}

void StoreBuilder::setComment(Entry& item, std::string_view comment) {
    item.setComment(m_text.encoded(comment));
}

Entry& StoreBuilder::folderRecord(Folder* folder) {
    return *m_tree.contentsOf(folder)->m_record;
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
