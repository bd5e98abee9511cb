#pragma once

#include "model/FolderTree.h"

#include <string>

// The tree below `root` as JSON, UTF-8: {"format": "pinbox-bookmarks",
// "version": 1, "root": FOLDER}. A folder is an object with "type": "folder",
// its "title", "comment", "dateAdded" and "dateModified" (ISO 8601 in UTC,
// only when it has them), "attributes" (every attribute of its tag, name to
// shown value) and "children" in file order; a bookmark has "type":
// "bookmark", "title", "address", "comment", "tags", the dates with
// "dateVisited", "textColour" and "backgroundColour" ("#rrggbb") and
// "attributes"; a separator has "type": "separator" and "attributes". Texts
// as shown. The manual page of pinbox-tool documents it for users.
std::string jsonText(const FolderTree& tree, Folder* root);
