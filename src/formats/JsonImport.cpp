/*
 * Reads the JSON export as a stream of parser events and builds the tree only once all of it has
 * been accepted. The parser calls Reader, which follows the nesting with a stack of frames and
 * gathers the members of each open object in a Node. When that object ends, endNode checks the
 * members and fills the object's item in an ImportedTree. readJsonText then asks missing() about
 * the document as a whole and hands the items to buildImportedTree. A callback that returns false
 * stops the parse, with the reason kept in the Reader.
 */
#include "formats/JsonImport.h"

#include "formats/ExportFields.h"
#include "formats/ImportItems.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "pinbox-bookmarks";
// The highest version read. Lower whole numbers pass too, and so does a document that gives no
// version.
constexpr int kVersion = 1;

bool sameName(std::string_view a, std::string_view b) {
    // Both ends are given, so names of different length are unequal. Attribute names are compared
    // this way: "add_date" counts as ADD_DATE.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The members of one folder, bookmark or separator as they were read; its
// children are items of their own, read before its object ends.
struct Node {
    std::size_t index = ImportItem::kRoot; // its item
    std::string path;                      // "item 3", for the reasons
    // Optional, because absent and empty differ: an empty root title renames the root while an
    // absent one leaves its name, and an empty address still goes before an HREF attribute.
    std::optional<std::string> type, title, address, comment, dateAdded, dateModified, dateVisited,
        textColour, backgroundColour;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::optional<std::vector<std::string>> tags;
    bool hasChildren = false;
};

// The texts a node may have, and where each goes.
std::optional<std::string>* textMember(Node& node, std::string_view key) {
    // The callbacks also use this table to tell a known member holding the wrong kind of value,
    // which is refused, from an unknown one, which is skipped. A new row gets a text stored, but
    // endNode must still put it to use.
    const std::pair<std::string_view, std::optional<std::string> Node::*> kTexts[] = {
        {"type", &Node::type},
        {"title", &Node::title},
        {"address", &Node::address},
        {"comment", &Node::comment},
        {"dateAdded", &Node::dateAdded},
        {"dateModified", &Node::dateModified},
        {"dateVisited", &Node::dateVisited},
        {"textColour", &Node::textColour},
        {"backgroundColour", &Node::backgroundColour}};
    for (auto [name, member] : kTexts) {
        if (key == name) {
            return &(node.*member);
        }
    }
    return nullptr;
}

// Reads the export as a stream: the items are made as their objects end,
// and nothing else of the text is kept, so that a large or hostile file
// costs no more memory than its bookmarks and is refused at its first fault.
// Nesting lives on a stack of its own, so any depth reads.
class Reader : public nlohmann::json_sax<Json> {
public:
    explicit Reader(ImportedTree& out) : m_out(out) {}

    const std::string& why() const { return m_why; }
    // What is wrong with the whole once it has been read, or nothing.
    std::optional<std::string> missing() const {
        // Checked at the end because the members may come in any order, "format" even after
        // "root". A document without a format leaves m_format empty and is refused here as well.
        if (m_format != kFormatName) {
            return "its \"format\" is not \"pinbox-bookmarks\"";
        }
        if (!m_sawRoot) {
            return "it has no \"root\"";
        }
        return std::nullopt;
    }

    bool null() override { return scalar(Scalar::Null, {}); }
    bool boolean(bool) override { return scalar(Scalar::Other, {}); }
    // Only the comparison is passed on, so signed and unsigned values share one path without a
    // narrowing conversion.
    bool number_integer(number_integer_t value) override { return number(value > kVersion); }
    bool number_unsigned(number_unsigned_t value) override {
        return number(value > static_cast<number_unsigned_t>(kVersion));
    }
    bool number_float(number_float_t, const string_t&) override {
        return scalar(Scalar::Other, {});
    }
    bool string(string_t& value) override { return scalar(Scalar::Text, value); }
    bool binary(binary_t&) override { return scalar(Scalar::Other, {}); }
    bool key(string_t& key) override {
        if (!m_frames.empty()) {
            // Kept in the frame of the object it belongs to; the callback for the value that
            // follows reads it there to know which member is meant.
            m_frames.back().key = key;
        }
        return true;
    }

    bool start_object(std::size_t) override {
        if (m_frames.empty()) {
            // The outermost object is the document itself and has no Node.
            m_frames.push_back({Frame::Document, {}, ImportItem::kRoot});
            return true;
        }
        Frame& top = m_frames.back();
        switch (top.kind) {
        case Frame::Document:
            if (top.key == "root") {
                // Another program's JSON is refused before its tree is read.
                if (m_sawFormat && m_format != kFormatName) {
                    return fail("its \"format\" is not \"pinbox-bookmarks\"");
                }
                m_sawRoot = true;
                return startNode(ImportItem::kRoot, "the root");
            }
            break;
        case Frame::Children: {
            ImportItem item;
            // The item is stored when its object opens, before its children are met, so a folder's
            // index is lower than those of its content, as buildImportedTree needs. Until endNode
            // fills it, it holds just the parent.
            item.parent = top.parent;
            m_out.items.push_back(std::move(item));
            std::size_t index = m_out.items.size() - 1;
            // Items are counted from 1 over the whole file, nested ones included, in the order
            // their objects open.
            return startNode(index, "item " + std::to_string(index + 1));
        }
        case Frame::Node:
            if (top.key == "attributes") {
                m_frames.push_back({Frame::Attributes, {}, ImportItem::kRoot});
                return true;
            }
            // These members take a text or an array, so an object is a fault; under an unknown key
            // it is skipped.
            if (textMember(m_nodes.back(), top.key) != nullptr || top.key == "tags" ||
                top.key == "children") {
                return wrongType();
            }
            break;
        default:
            break;
        }
        return nestedElsewhere();
    }

    bool end_object() override {
        Frame::Kind kind = m_frames.back().kind;
        // The frame goes before endNode runs, so endNode must build its reasons from the node's
        // own path: where() would look at the enclosing frame.
        m_frames.pop_back();
        return kind != Frame::Node || endNode();
    }

    bool start_array(std::size_t) override {
        if (m_frames.empty()) {
            return fail("it holds no object");
        }
        Frame& top = m_frames.back();
        switch (top.kind) {
        case Frame::Document:
            if (top.key == "root") {
                return fail("the root is not an object");
            }
            break;
        case Frame::Node:
            if (top.key == "children") {
                // Set for an empty array too, so a bookmark with "children": [] is refused by
                // endNode.
                m_nodes.back().hasChildren = true;
                // The frame carries the folder's index to its children. For the root that is
                // kRoot, which puts them directly under the root.
                m_frames.push_back({Frame::Children, {}, m_nodes.back().index});
                return true;
            }
            if (top.key == "tags") {
                // Must be done before the Tags frame is pushed, since scalar() adds to this list
                // without testing that it exists.
                m_nodes.back().tags.emplace();
                m_frames.push_back({Frame::Tags, {}, ImportItem::kRoot});
                return true;
            }
            if (top.key == "attributes" || textMember(m_nodes.back(), top.key) != nullptr) {
                return wrongType();
            }
            break;
        default:
            break;
        }
        return nestedElsewhere();
    }

    bool end_array() override {
        m_frames.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // "[json.exception.parse_error.101] parse error at line 1, ...": a
        // syntax error, text that is not UTF-8, or a number too large.
        std::string why = error.what();
        if (std::size_t end = why.find("] "); why.starts_with("[json.") && end != why.npos) {
            why.erase(0, end + 2);
        }
        return fail(why);
    }

private:
    enum class Scalar { Null, Text, Other };

    struct Frame {
        // Each Node frame is matched by one entry of m_nodes, pushed and popped with it. Children,
        // Attributes and Tags frames lie directly on the Node frame they belong to. Skip stands
        // for a value nobody reads, and its content is passed over.
        enum Kind { Document, Node, Children, Attributes, Tags, Skip } kind;
        std::string key;                        // the member being read
        std::size_t parent = ImportItem::kRoot; // of Children: the folder's item
    };

    bool fail(std::string why) {
        // The first reason stays. The result is false so that a callback can return it directly
        // and end the parse.
        if (m_why.empty()) {
            m_why = std::move(why);
        }
        return false;
    }

    std::string where() const {
        // For use with a Node, Attributes or Tags frame on top. For the last two, the frame below
        // holds the key that names them, giving for example: item 3 "tags".
        const Frame& frame = m_frames.back();
        const Frame& owner = frame.kind == Frame::Node ? frame : m_frames[m_frames.size() - 2];
        return m_nodes.back().path + " \"" + owner.key + "\"";
    }

    // A value of the wrong kind for the member being read.
    bool wrongType() {
        const Frame& top = m_frames.back();
        if (top.kind == Frame::Attributes) {
            return fail(where() + ": \"" + top.key + "\" is not a text");
        }
        if (top.kind == Frame::Tags) {
            return fail(where() + " holds something that is not a text");
        }
        const char* kind = top.key == "attributes"                      ? "an object"
                           : top.key == "tags" || top.key == "children" ? "an array"
                                                                        : "a text";
        return fail(where() + " is not " + kind);
    }

    bool notAnObject() {
        // The value got no item, so its number is the one it would have had: after two items it is
        // "item 3".
        return fail("item " + std::to_string(m_out.items.size() + 1) + " is not an object");
    }

    // An object or array that no member takes: skipped, where it is no fault.
    bool nestedElsewhere() {
        switch (m_frames.back().kind) {
        case Frame::Attributes:
        case Frame::Tags:
            return wrongType();
        case Frame::Children:
            return notAnObject();
        default:
            // A nested value inside a skipped one gets a frame too, so that each end event has one
            // to pop.
            m_frames.push_back({Frame::Skip, {}, ImportItem::kRoot});
            return true;
        }
    }

    bool number(bool laterVersion) {
        if (!m_frames.empty() && m_frames.back().kind == Frame::Document &&
            m_frames.back().key == "version") {
            // Settled here because scalar() refuses a version of any kind but null. A "version"
            // inside a bookmark or folder is just an unknown member.
            return !laterVersion || fail("it is of a later version than this program reads");
        }
        return scalar(Scalar::Other, {});
    }

    bool scalar(Scalar scalar, std::string_view text) {
        if (m_frames.empty()) {
            return fail("it holds no object");
        }
        Frame& top = m_frames.back();
        switch (top.kind) {
        case Frame::Document:
            if (top.key == "format") {
                m_sawFormat = true;
                // A format that is not a text becomes empty and so fails the comparison with
                // kFormatName.
                m_format = scalar == Scalar::Text ? std::string(text) : std::string();
            } else if (top.key == "version" && scalar != Scalar::Null) {
                // Whole numbers were dealt with in number(); what arrives here is a text, a
                // boolean or a fraction, such as "1" or 1.5.
                return fail("it is of a later version than this program reads");
            } else if (top.key == "root") {
                return fail("the root is not an object");
            }
            return true;
        case Frame::Node: {
            // A null counts as a member left out, even for "children" or "tags". Inside the
            // attributes or tags themselves it is refused.
            if (scalar == Scalar::Null) {
                return true;
            }
            std::optional<std::string>* member = textMember(m_nodes.back(), top.key);
            if (member != nullptr && scalar == Scalar::Text) {
                *member = std::string(text);
                return true;
            }
            if (member != nullptr || top.key == "attributes" || top.key == "tags" ||
                top.key == "children") {
                return wrongType();
            }
            return true;
        }
        case Frame::Children:
            return notAnObject();
        case Frame::Attributes:
            if (scalar != Scalar::Text) {
                return wrongType();
            }
            // appendAttribute writes names unencoded, so a space or quote in one would break the
            // tag it ends up in.
            if (!isAttributeName(top.key)) {
                return fail(where() + ": \"" + top.key + "\" cannot be the name of an attribute");
            }
            // A list and not a map, so that the attributes keep their order from the file.
            m_nodes.back().attributes.emplace_back(top.key, text);
            return true;
        case Frame::Tags:
            if (scalar != Scalar::Text) {
                return wrongType();
            }
            m_nodes.back().tags->emplace_back(text);
            return true;
        case Frame::Skip:
            return true;
        }
        return true;
    }

    bool startNode(std::size_t index, std::string path) {
        Node node;
        node.index = index;
        node.path = std::move(path);
        m_nodes.push_back(std::move(node));
        m_frames.push_back({Frame::Node, {}, ImportItem::kRoot});
        return true;
    }

    // The date member `text` as the model's attribute `name`, unless the
    // attributes have it.
    bool addDate(ImportItem& item, const Node& node, const std::optional<std::string>& text,
                 const char* key, const char* name) {
        // An attribute goes before the date member, so a file holding both ADD_DATE and
        // "dateAdded" does not get the attribute twice, and changing only the member has no
        // effect.
        if (!text || text->empty() ||
            std::any_of(node.attributes.begin(), node.attributes.end(),
                        [&](const auto& attribute) { return sameName(attribute.first, name); })) {
            return true;
        }
        std::optional<std::int64_t> seconds = parseImportDate(*text);
        if (!seconds) {
            return fail(node.path + " \"" + key + "\" is not a date");
        }
        // Stored as plain seconds whatever the form read: "1700000000000" for "dateAdded" appends
        // ADD_DATE="1700000000".
        appendAttribute(item.attributes, name, std::to_string(*seconds));
        return true;
    }

    bool colour(const Node& node, const std::optional<std::string>& text, const char* key,
                std::optional<PackedColor>& out) {
        // The colour stays unset, and buildImportedTree then takes the theme's.
        if (!text || text->empty()) {
            return true;
        }
        out = parseColourName(*text);
        return out.has_value() || fail(node.path + " \"" + key + "\" is not a colour (#rrggbb)");
    }

    bool endNode() {
        // Members may come in any order, so they are judged only now that all are known. By this
        // time the children are already in the item list; a refusal here does no harm to the tree,
        // which is not built yet.
        Node node = std::move(m_nodes.back());
        m_nodes.pop_back();
        const std::string type = node.type.value_or("");
        const bool folder = type == "folder";
        const bool bookmark = type == "bookmark";
        if (!folder && !bookmark && type != "separator") {
            return fail(node.path + " \"type\" is not folder, bookmark or separator");
        }
        if (node.hasChildren && !folder) {
            return fail(node.path + " has \"children\" but is not a folder");
        }
        ImportItem item;
        item.kind = folder     ? ImportItem::Kind::Folder
                    : bookmark ? ImportItem::Kind::Bookmark
                               : ImportItem::Kind::Separator;
        // The address and FOLDED have places of their own in a bookmark file.
        std::optional<std::string> href;
        for (auto& [name, value] : node.attributes) {
            // HREF is held back as a substitute for a missing "address", and FOLDED is dropped;
            // the others go into the attribute string.
            if (sameName(name, "HREF")) {
                href = value;
            } else if (!sameName(name, "FOLDED")) {
                appendAttribute(item.attributes, name, value);
            }
        }
        // A separator keeps only its attributes; a title, comment or date given for one is ignored
        // without a fault.
        if (item.kind != ImportItem::Kind::Separator) {
            item.title = node.title.value_or("");
            item.comment = node.comment.value_or("");
            if (!addDate(item, node, node.dateAdded, "dateAdded", "ADD_DATE") ||
                !addDate(item, node, node.dateModified, "dateModified", "LAST_MODIFIED")) {
                return false;
            }
        }
        if (bookmark) {
            item.address = node.address ? *node.address : href.value_or("");
            if (!addDate(item, node, node.dateVisited, "dateVisited", "LAST_VISIT") ||
                !colour(node, node.textColour, "textColour", item.textColour) ||
                !colour(node, node.backgroundColour, "backgroundColour", item.backColour)) {
                return false;
            }
            bool hasTags = std::any_of(node.attributes.begin(), node.attributes.end(),
                                       [](const auto& a) { return sameName(a.first, "TAGS"); });
            // A TAGS attribute goes before the "tags" array, as with the dates.
            if (node.tags && !node.tags->empty() && !hasTags) {
                std::string joined;
                for (const std::string& tag : *node.tags) {
                    // The array ["news","work"] becomes the single value "news,work".
                    joined += (joined.empty() ? "" : ",") + tag;
                }
                appendAttribute(item.attributes, "TAGS", joined);
            }
        }
        // The root has no item in the list; its texts go to the root fields of the ImportedTree
        // instead.
        if (node.index == ImportItem::kRoot) {
            if (!folder) {
                return fail("the root is not a folder");
            }
            // A file without a name for the top folder leaves the document's.
            if (node.title) {
                m_out.rootTitle = item.title;
            }
            m_out.rootComment = std::move(item.comment);
            m_out.rootAttributes = std::move(item.attributes);
            return true;
        }
        // The parent is known only to the item stored at the start, so it must be copied before
        // that item is overwritten.
        item.parent = m_out.items[node.index].parent;
        m_out.items[node.index] = std::move(item);
        return true;
    }

    ImportedTree& m_out;
    std::vector<Frame> m_frames;
    std::vector<Node> m_nodes; // the objects open, innermost last
    std::string m_format;
    // Tells a format not met yet from a wrong one, so that a "root" standing first is still read.
    bool m_sawFormat = false;
    bool m_sawRoot = false;
    std::string m_why;
};

pinbox::IoResult refused(const std::string& why) {
    return importRefusal("JSON", why);
}

} // namespace

bool looksLikeJsonExport(std::string_view start) {
    start = withoutBom(start);
    std::size_t first = start.find_first_not_of(" \t\r\n");
    // A plain search without parsing, as the start of a file is often cut off in mid-object. Both
    // texts must lie within the part given, and a match does not promise that readJsonText will
    // accept the file.
    return first != std::string_view::npos && start[first] == '{' &&
           start.find("\"format\"") != std::string_view::npos &&
           start.find("\"pinbox-bookmarks\"") != std::string_view::npos;
}

pinbox::IoResult readJsonText(std::string_view text, FolderTree& tree, Folder* root,
                              const ThemeColors& colors) {
    ImportedTree imported;
    Reader reader(imported);
    // The parser must reach the end of the text, so anything but white space after the closing
    // brace is a syntax error.
    if (!Json::sax_parse(withoutBom(text), &reader)) {
        return refused(reader.why());
    }
    if (std::optional<std::string> missing = reader.missing()) {
        return refused(*missing);
    }
    // The first step that touches the tree; the refusals above return before it.
    buildImportedTree(imported, tree, root, colors);
    return pinbox::IoResult::success();
}
