#pragma once

#include "model/FolderTree.h"

#include <string>

// The folders and bookmarks below `root` as a Markdown (CommonMark) nested
// list in file order: a folder is an item holding its name and a list of
// what it holds, a bookmark an item with a link "[title](<address>)" and its
// comment after " - ". Texts as shown, with every character that Markdown
// could take for markup escaped. Separators are left out.
std::string markdownText(const FolderTree& tree, Folder* root);

// `text` on one line with the characters Markdown reads as markup escaped by
// a backslash.
std::string markdownEscaped(std::string_view text);
