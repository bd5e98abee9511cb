#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <optional>
#include <string>
#include <string_view>

// The formats bookmarks are read from besides bookmark files and XBEL. A
// document read from one is new and untitled: a save must not replace the
// file in another format.
enum class ImportFormat { Json, Csv, Markdown };

// Whether the start of a file (and else its name's extension, for a blank
// one) is of an import format: JSON export, CSV with a header naming an
// address column, Markdown with links or lists. A bookmark file or XBEL is
// none of them.
std::optional<ImportFormat> importFormatOfText(std::string_view start, const std::string& path);
// The same for the file at `path`, by its first bytes.
std::optional<ImportFormat> importFormatOf(const std::string& path);

// Builds the tree under `root` from `text` in `format`; a refusal adds nothing.
pinbox::IoResult readImportText(ImportFormat format, std::string_view text, FolderTree& tree,
                                Folder* root, const ThemeColors& colors);
pinbox::IoResult readImportFile(const std::string& path, ImportFormat format, FolderTree& tree,
                                Folder* root, const ThemeColors& colors);
