#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/Entry.h"
#include "model/FolderTree.h"

#include <optional>
#include <string>

// The tree below `root` as an XBEL document, UTF-8, made with libxml2:
// folders, bookmarks and separators in file order, names and titles as
// `title`, comments as `desc`, ADD_DATE, LAST_MODIFIED and LAST_VISIT as the
// attributes `added`, `modified` and `visited` (ISO 8601, UTC). What the
// model kept of an XBEL file it was read from is written back in its place:
// attributes, namespaces, elements Pinbox does not know, the document type.
//
// Without `saved` it is an export: a valid XBEL 1.0 document (for a model
// read from a browser's file) that declares the XBEL 1.0 document type. With
// `saved` it saves a document read from XBEL back: the document type as
// read, and entry colours that differ from `colors` as attributes of their
// own namespace. Nothing when the library fails (out of memory).
std::optional<std::string> xbelText(const FolderTree& tree, Folder* root, const ThemeColors& colors,
                                    const BookmarkFileFormat* saved = nullptr);
