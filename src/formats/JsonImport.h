#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <string_view>

// Whether the start of a file is the JSON export (its "format" names it).
bool looksLikeJsonExport(std::string_view start);

// Builds folders, bookmarks and separators under `root` from the JSON export
// (see JsonExport.h): every attribute of each, so that the export of what
// was read gives the same text again. Where a hand-made file has no
// "attributes", its dates and tags are taken from their own members. JSON
// that is not well-formed (or not UTF-8), is not the export, or holds a
// member of the wrong type is refused with nothing added to the tree.
pinbox::IoResult readJsonText(std::string_view text, FolderTree& tree, Folder* root,
                              const ThemeColors& colors);
