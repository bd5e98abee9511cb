#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The formats a document can be exported to. Each has a name (for
// `pinbox-tool export --format`) and a file name extension, and makes the
// whole file in memory. What a window calls them is the window's to say, in
// the user's language.
enum class ExportFormat { Xbel, Csv, Markdown, Json };

struct ExportFormatInfo {
    ExportFormat format;
    const char* name;      // "xbel"
    const char* extension; // ".xbel", with its dot
};

// Every format, in the order a menu offers them.
const std::vector<ExportFormatInfo>& exportFormats();
const ExportFormatInfo& infoOf(ExportFormat format);
// The format of a name; nothing for a name no format has.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);

// The tree below `root` in `format`; nothing when it could not be made.
std::optional<std::string> exportText(ExportFormat format, const FolderTree& tree, Folder* root,
                                      const ThemeColors& colors);

// Writes the export to `path` so that a failure leaves every file as it was.
pinbox::IoResult exportBookmarkFile(const std::string& path, ExportFormat format,
                                    const FolderTree& tree, Folder* root,
                                    const ThemeColors& colors);
