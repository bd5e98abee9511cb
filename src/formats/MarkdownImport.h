#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <string_view>

// Whether the start of a file reads as Markdown with links or lists.
bool looksLikeMarkdown(std::string_view start);

// Builds folders and bookmarks under `root` from Markdown: each link
// `[title](address)` (or `<address>`) a bookmark, the text after a link in
// its list item its comment (a leading "-" or ":" dropped); a heading a
// folder holding what follows up to a heading of its level or above; a list
// item without a link a folder holding the items nested in it. Backslash
// escapes are undone; links in fenced code are not read. The export's text
// thus comes back as it was made (but a tree of folders alone). Text that is
// not UTF-8, or that holds no link, is refused with nothing added to the
// tree; blank text gives nothing.
pinbox::IoResult readMarkdownText(std::string_view text, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors);
