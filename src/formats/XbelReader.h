#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <string>
#include <string_view>

// Whether the start of a file is XML (an XML declaration, or an XBEL
// document type or element first), which the XBEL reader reads.
bool looksLikeXml(std::string_view start);

// Builds folders, bookmarks and separators under `root` (which must carry a
// FolderContents) from an XBEL document, parsed with libxml2: titles become
// names and titles, `desc` comments, `added`, `modified` and `visited`
// become ADD_DATE, LAST_MODIFIED and LAST_VISIT. Everything else the file
// holds is kept in the entries (see XbelNames.h), so that a save back gives
// it all again. `format` learns the kind and the document type. A document
// that is not well-formed, declares entities of its own or whose top element
// is not `xbel` is refused with nothing added to the tree.
pinbox::IoResult readXbelText(std::string_view text, FolderTree& tree, Folder* root,
                              const ThemeColors& colors, BookmarkFileFormat* format = nullptr);

// The same for the file at `path`.
pinbox::IoResult readXbelFile(const std::string& path, FolderTree& tree, Folder* root,
                              const ThemeColors& colors, BookmarkFileFormat* format = nullptr);
