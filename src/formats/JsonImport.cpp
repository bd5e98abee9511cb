#include "formats/JsonImport.h"

#include "formats/ExportFields.h"
#include "formats/ImportItems.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "pinbox-bookmarks";
constexpr int kVersion = 1;

// Thrown with the reason a node is refused; caught below.
struct Refused {
    std::string why;
};

std::string where(const std::string& path, const char* key) {
    return path + (path.empty() ? "" : " ") + "\"" + key + "\"";
}

// The member `key` as a text; empty when it is missing.
std::string text(const Json& node, const char* key, const std::string& path) {
    auto found = node.find(key);
    if (found == node.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        throw Refused{where(path, key) + " is not a text"};
    }
    return found->get<std::string>();
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The attributes in their order, as a tag holds them; the address and
// FOLDED have places of their own in a bookmark file.
std::string attributesOf(const Json& node, const std::string& path, bool* hasAddDate,
                         bool* hasModified, bool* hasVisited, bool* hasTags, std::string* href) {
    std::string out;
    auto found = node.find("attributes");
    if (found == node.end() || found->is_null()) {
        return out;
    }
    if (!found->is_object()) {
        throw Refused{where(path, "attributes") + " is not an object"};
    }
    for (auto& [name, value] : found->items()) {
        if (!value.is_string()) {
            throw Refused{where(path, "attributes") + ": \"" + name + "\" is not a text"};
        }
        if (!isAttributeName(name)) {
            throw Refused{where(path, "attributes") + ": \"" + name +
                          "\" cannot be the name of an attribute"};
        }
        const std::string& shown = value.get_ref<const std::string&>();
        if (sameName(name, "HREF")) {
            *href = shown;
            continue;
        }
        if (sameName(name, "FOLDED")) {
            continue;
        }
        *hasAddDate = *hasAddDate || sameName(name, "ADD_DATE");
        *hasModified = *hasModified || sameName(name, "LAST_MODIFIED");
        *hasVisited = *hasVisited || sameName(name, "LAST_VISIT");
        *hasTags = *hasTags || sameName(name, "TAGS");
        appendAttribute(out, name, shown);
    }
    return out;
}

// A date member the attributes lack, added as the model's attribute.
void addDate(std::string& attributes, bool present, const Json& node, const char* key,
             const char* name, const std::string& path) {
    std::string value = text(node, key, path);
    if (present || value.empty()) {
        return;
    }
    std::optional<std::int64_t> seconds = parseImportDate(value);
    if (!seconds) {
        throw Refused{where(path, key) + " is not a date"};
    }
    appendAttribute(attributes, name, std::to_string(*seconds));
}

std::optional<PackedColor> colour(const Json& node, const char* key, const std::string& path) {
    std::string value = text(node, key, path);
    if (value.empty()) {
        return std::nullopt;
    }
    std::optional<PackedColor> parsed = parseColourName(value);
    if (!parsed) {
        throw Refused{where(path, key) + " is not a colour (#rrggbb)"};
    }
    return parsed;
}

// One node into `item`; its children, if a folder's, into `children`.
void readNode(const Json& node, const std::string& path, ImportItem& item, const Json** children) {
    if (!node.is_object()) {
        throw Refused{path + " is not an object"};
    }
    std::string type = text(node, "type", path);
    bool folder = type == "folder";
    bool bookmark = type == "bookmark";
    if (!folder && !bookmark && type != "separator") {
        throw Refused{where(path, "type") + " is not folder, bookmark or separator"};
    }
    item.kind = folder     ? ImportItem::Kind::Folder
                : bookmark ? ImportItem::Kind::Bookmark
                           : ImportItem::Kind::Separator;
    bool hasAddDate = false, hasModified = false, hasVisited = false, hasTags = false;
    std::string href;
    item.attributes =
        attributesOf(node, path, &hasAddDate, &hasModified, &hasVisited, &hasTags, &href);
    if (item.kind == ImportItem::Kind::Separator) {
        return;
    }
    item.title = text(node, "title", path);
    item.comment = text(node, "comment", path);
    addDate(item.attributes, hasAddDate, node, "dateAdded", "ADD_DATE", path);
    addDate(item.attributes, hasModified, node, "dateModified", "LAST_MODIFIED", path);
    if (folder) {
        auto found = node.find("children");
        if (found != node.end() && !found->is_null() && !found->is_array()) {
            throw Refused{where(path, "children") + " is not an array"};
        }
        *children = found != node.end() && found->is_array() ? &*found : nullptr;
        return;
    }
    item.address = node.contains("address") ? text(node, "address", path) : href;
    addDate(item.attributes, hasVisited, node, "dateVisited", "LAST_VISIT", path);
    if (auto tags = node.find("tags"); tags != node.end() && !tags->is_null() && !hasTags) {
        if (!tags->is_array()) {
            throw Refused{where(path, "tags") + " is not an array"};
        }
        std::string joined;
        for (const Json& tag : *tags) {
            if (!tag.is_string()) {
                throw Refused{where(path, "tags") + " holds something that is not a text"};
            }
            joined += (joined.empty() ? "" : ",") + tag.get<std::string>();
        }
        if (!joined.empty()) {
            appendAttribute(item.attributes, "TAGS", joined);
        }
    }
    item.textColour = colour(node, "textColour", path);
    item.backColour = colour(node, "backgroundColour", path);
}

// The nodes below the root, depth first in file order, without recursion:
// a file may nest folders as deep as it likes.
void readTree(const Json& root, ImportedTree& out) {
    ImportItem rootItem;
    const Json* rootChildren = nullptr;
    readNode(root, "the root", rootItem, &rootChildren);
    if (rootItem.kind != ImportItem::Kind::Folder) {
        throw Refused{"the root is not a folder"};
    }
    // A file without a name for the top folder leaves the document's.
    if (root.contains("title")) {
        out.rootTitle = rootItem.title;
    }
    out.rootComment = rootItem.comment;
    out.rootAttributes = rootItem.attributes;
    struct Level {
        const Json* children;
        std::size_t next;
        std::size_t parent;
    };
    std::vector<Level> stack;
    if (rootChildren != nullptr) {
        stack.push_back({rootChildren, 0, ImportItem::kRoot});
    }
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.children->size()) {
            stack.pop_back();
            continue;
        }
        const Json& node = (*level.children)[level.next++];
        ImportItem item;
        item.parent = level.parent;
        const Json* children = nullptr;
        readNode(node, "item " + std::to_string(out.items.size() + 1), item, &children);
        out.items.push_back(std::move(item));
        if (children != nullptr) {
            stack.push_back({children, 0, out.items.size() - 1});
        }
    }
}

pinbox::IoResult refused(const std::string& why) {
    return importRefusal("JSON", why);
}

} // namespace

bool looksLikeJsonExport(std::string_view start) {
    start = withoutBom(start);
    std::size_t first = start.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && start[first] == '{' &&
           start.find("\"format\"") != std::string_view::npos &&
           start.find("\"pinbox-bookmarks\"") != std::string_view::npos;
}

pinbox::IoResult readJsonText(std::string_view text, FolderTree& tree, Folder* root,
                              const ThemeColors& colors) {
    Json document;
    try {
        document = Json::parse(withoutBom(text));
    } catch (const Json::exception& error) {
        // A syntax error, or a number too large for any type.
        // "[json.exception.parse_error.101] parse error at line 1, ..."
        std::string why = error.what();
        if (std::size_t end = why.find("] "); why.starts_with("[json.") && end != why.npos) {
            why.erase(0, end + 2);
        }
        return refused(why);
    }
    if (!document.is_object()) {
        return refused("it holds no object");
    }
    auto format = document.find("format");
    if (format == document.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormatName) {
        return refused("its \"format\" is not \"pinbox-bookmarks\"");
    }
    auto version = document.find("version");
    if (version != document.end() &&
        (!version->is_number_integer() || version->get<std::int64_t>() > kVersion)) {
        return refused("it is of a later version than this program reads");
    }
    auto rootNode = document.find("root");
    if (rootNode == document.end()) {
        return refused("it has no \"root\"");
    }
    ImportedTree imported;
    try {
        readTree(*rootNode, imported);
    } catch (const Refused& refusal) {
        return refused(refusal.why);
    }
    buildImportedTree(imported, tree, root, colors);
    return pinbox::IoResult::success();
}
