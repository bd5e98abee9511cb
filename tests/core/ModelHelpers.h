#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/Entry.h"
#include "model/FolderTree.h"

#include <string>
#include <string_view>

namespace pinbox::test {

// Black text on a white window, as the tests' system colours.
inline constexpr ThemeColors kColors{0, 16777215};

// A tree with the root folder "Bookmark", as a new document has it.
struct Model {
    Model();
    FolderTree tree;
    Folder* root;
};

// The dump of what the reader makes of `text`.
std::string readAndDump(std::string_view text);

// The bytes the writer makes of the model, with `colors` as the system colours.
std::string writeToString(const Model& model, const ThemeColors& colors = kColors,
                          const BookmarkFileFormat& format = BookmarkFileFormat{});

} // namespace pinbox::test
