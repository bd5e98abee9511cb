#pragma once

#include "formats/ImportFormat.h"
#include "model/BookmarkFileFormat.h"
#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"
#include "platform/SafeSave.h"

#include <optional>
#include <string>

// Opening and saving a document in whichever format it came in: a browser's
// bookmark file or XBEL.

// Whether the file at `path` is XML with an `xbel` element.
bool isXbelFile(const std::string& path);

// Reads the file at `path` under `root` as XBEL when it is an XML file with
// an `xbel` element, as an import format when its content is one (see
// importFormatOf; `imported` learns which, and `format` is then a new
// bookmark file's), else as a browser's bookmark file; `format` learns which
// (its kind), and what a save back needs.
pinbox::IoResult readDocumentFile(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, BookmarkFileFormat* format = nullptr,
                                  std::optional<ImportFormat>* imported = nullptr);

// Saves the model to `path` in the kind of `format`, so that a failure leaves
// every file as it was; with a non-empty `backupPath` the file replaced is
// kept under that name.
pinbox::IoResult writeDocumentFile(const std::string& path, const FolderTree& tree, Folder* root,
                                   const ThemeColors& colors, const pinbox::SaveOptions& save,
                                   const BookmarkFileFormat& format);
