/*
 * Turns the flat list of items a format reader has collected into folders and entries of the
 * model's tree, and holds the helpers for attributes, dates, refusals and line numbers. The tree
 * is touched only in buildImportedTree, which reports no failure, so a reader must have accepted
 * its whole input before calling it. Titles, addresses and comments are encoded during that build,
 * while attribute strings must come already encoded, as appendAttribute makes them.
 */
#include "formats/ImportItems.h"

#include "formats/ExportFields.h"
#include "model/Entities.h"
#include "model/FolderContents.h"

#include <algorithm>
#include <charconv>

// The leading space lets results follow one another or attributes already held. The name goes in
// unencoded, so one taken from a file needs isAttributeName first.
void appendAttribute(std::string& attributes, std::string_view name, std::string_view value) {
    attributes += ' ';
    attributes += name;
    attributes += "=\"";
    appendEncodedEntities(attributes, value);
    attributes += '"';
}

bool isAttributeName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == ':' || c == '.';
    });
}

std::optional<std::int64_t> parseImportDate(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::int64_t number = 0;
    // The number must fill the whole text: "2024-05-01" stops at the hyphen and goes on to
    // parseIsoDate, while a bare "2024" means 2024 seconds, not a year.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) {
        if (number < 0) {
            return std::nullopt;
        }
        // Seconds reach 10^11 only in the year 5138.
        if (number >= 100'000'000'000'000) {
            // Microseconds: 1700000000000000 becomes 1700000000.
            return number / 1'000'000;
        }
        // Milliseconds: 1700000000000 becomes 1700000000 as well.
        if (number >= 100'000'000'000) {
            return number / 1000;
        }
        return number;
    }
    return parseIsoDate(text);
}

void buildImportedTree(const ImportedTree& imported, FolderTree& tree, Folder* root,
                       const ThemeColors& colors) {
    if (imported.rootTitle) {
        tree.setName(root, encodeEntities(*imported.rootTitle));
    }
    Entry& rootRecord = *tree.contentsOf(root)->m_record;
    if (!imported.rootComment.empty()) {
        rootRecord.setComment(encodeEntities(imported.rootComment));
    }
    // Added after what the root has, not in place of it.
    if (!imported.rootAttributes.empty()) {
        rootRecord.setAttributes(rootRecord.attributes().str() + imported.rootAttributes);
    }
    // The folder each item made, by its index; null for the others.
    std::vector<Folder*> folders(imported.items.size(), nullptr);
    for (std::size_t i = 0; i < imported.items.size(); ++i) {
        const ImportItem& item = imported.items[i];
        // A folder's item must stand before the items naming it as parent, or its pointer here is
        // still null.
        Folder* parent = item.parent == ImportItem::kRoot ? root : folders[item.parent];
        FolderContents* contents = tree.contentsOf(parent);
        if (item.kind == ImportItem::Kind::Folder) {
            Folder* folder = insertFolder(tree, encodeEntities(item.title), FolderKind::Ordinary,
                                          parent, colors);
            FolderContents* sub = tree.contentsOf(folder);
            // The count of entries ahead of this folder keeps its place among them: after two
            // bookmarks it is 2.
            sub->m_entriesBefore = contents->m_itemList.size();
            sub->m_record->setAttributes(item.attributes);
            sub->m_record->setComment(encodeEntities(item.comment));
            folders[i] = folder;
            continue;
        }
        auto* entry = new Entry(colors);
        if (item.kind == ImportItem::Kind::Separator) {
            entry->setSeparator(true);
            entry->setTitle(kSeparatorTitle);
            entry->setComment(kSeparatorComment);
        } else {
            entry->setUrl(encodeEntities(item.address));
            entry->setTitle(encodeEntities(item.title));
            entry->setComment(encodeEntities(item.comment));
            // A bookmark without colours of its own takes the theme's.
            entry->setTextColor(item.textColour.value_or(colors.windowText));
            entry->setBackColor(item.backColour.value_or(colors.window));
        }
        entry->setAttributes(item.attributes);
        contents->addTail(entry);
    }
}

pinbox::IoResult importRefusal(std::string_view what, const std::string& why) {
    pinbox::IoResult result = pinbox::IoResult::notBookmarkFile();
    result.reason = "the file is not a " + std::string(what) + " bookmark file: " + why;
    return result;
}

std::size_t lineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string_view withoutBom(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}
