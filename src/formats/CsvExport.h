#pragma once

#include "model/FolderTree.h"

#include <string>

// The bookmarks below `root` as CSV (RFC 4180), UTF-8 without a byte order
// mark: a header row, then one row per bookmark in file order with its title,
// address, folder path, tags, dates added and modified (ISO 8601, UTC) and
// comment, texts as shown. Separators and folders have no rows of their own.
std::string csvText(const FolderTree& tree, Folder* root);
