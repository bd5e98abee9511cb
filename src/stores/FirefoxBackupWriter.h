#pragma once

#include "model/FolderTree.h"

#include <string>

namespace pinbox::stores {

// The document below `root` as Firefox's own bookmarks backup (the JSON file
// that Library > Import and Backup > Restore takes whole, in place of every
// bookmark): the folders marked PERSONAL_TOOLBAR_FOLDER and
// UNFILED_BOOKMARKS_FOLDER at the top become the toolbar and the other
// bookmarks, one with the mobile root's GUID the mobile bookmarks, and
// everything else at the top the bookmarks menu. Bookmarks keep their
// title, address, dates (in microseconds), keyword and POST data, tags and
// icon address; separators and descriptions are kept too, and each entry's
// GUID where its tag carries a valid one.
std::string firefoxBackupText(const FolderTree& tree, Folder* root);

} // namespace pinbox::stores
