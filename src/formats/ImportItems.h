#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a reader of another format makes before the tree is touched: the
// folders, bookmarks and separators in file order, each naming its folder.
// Texts are as shown (no character references); building the tree encodes
// them as a bookmark file holds them. A reader that refuses its input thus
// leaves the tree as it was.
struct ImportItem {
    enum class Kind : std::uint8_t { Folder, Bookmark, Separator };
    static constexpr std::size_t kRoot = static_cast<std::size_t>(-1);

    Kind kind = Kind::Bookmark;
    std::size_t parent = kRoot; // the index of its folder's item, or kRoot
    std::string title;          // a folder's name
    std::string address;
    std::string comment;
    std::string attributes; // already as a tag holds them (see appendAttribute)
    std::optional<PackedColor> textColour;
    std::optional<PackedColor> backColour;
};

struct ImportedTree {
    std::vector<ImportItem> items;
    // What the root's record gets, when the format has it.
    std::optional<std::string> rootTitle;
    std::string rootComment;
    std::string rootAttributes;
};

// Appends ` NAME="value"` with the value encoded as a bookmark file holds it.
void appendAttribute(std::string& attributes, std::string_view name, std::string_view value);
// Whether `name` can stand as an attribute's name in a bookmark file.
bool isAttributeName(std::string_view name);
// Seconds since the epoch of a date as other programs write one: ISO 8601,
// or a plain number of seconds (milliseconds and microseconds told by their
// size, as some programs count in them). Nothing for any other text.
std::optional<std::int64_t> parseImportDate(std::string_view text);

// Adds the items under `root` (which must carry a FolderContents), each
// after what its folder already holds.
void buildImportedTree(const ImportedTree& imported, FolderTree& tree, Folder* root,
                       const ThemeColors& colors);

// The refusal of a file that is not what the reader of `what` ("CSV") takes.
pinbox::IoResult importRefusal(std::string_view what, const std::string& why);
// The 1-based line of `offset` in `text`.
std::size_t lineAt(std::string_view text, std::size_t offset);
// `text` without a UTF-8 byte-order mark at its start.
std::string_view withoutBom(std::string_view text);
