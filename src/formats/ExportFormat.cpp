/*
 * Knows the export formats and writes a tree to a file in any of them. One table answers lookups
 * by format and by name, while a switch picks the function that makes the text, so a new format
 * needs both a row and a case.
 */
#include "formats/ExportFormat.h"

#include "formats/CsvExport.h"
#include "formats/JsonExport.h"
#include "formats/MarkdownExport.h"
#include "formats/XbelWriter.h"
#include "platform/SafeSave.h"

const std::vector<ExportFormatInfo>& exportFormats() {
    // Built once, on first use, and unchanged afterwards, so the references infoOf returns stay
    // valid.
    static const std::vector<ExportFormatInfo> formats = {
        {ExportFormat::Xbel, "xbel", ".xbel"},
        {ExportFormat::Csv, "csv", ".csv"},
        {ExportFormat::Markdown, "markdown", ".md"},
        {ExportFormat::Json, "json", ".json"},
    };
    return formats;
}

const ExportFormatInfo& infoOf(ExportFormat format) {
    for (const ExportFormatInfo& info : exportFormats()) {
        if (info.format == format) {
            return info;
        }
    }
    // A reference must be returned, so a value without a row gets the first one, XBEL.
    return exportFormats().front();
}

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    for (const ExportFormatInfo& info : exportFormats()) {
        // Compares the characters, with case: "csv" is found, "CSV" is not.
        if (name == info.name) {
            return info.format;
        }
    }
    return std::nullopt;
}

std::optional<std::string> exportText(ExportFormat format, const FolderTree& tree, Folder* root,
                                      const ThemeColors& colors) {
    switch (format) {
    case ExportFormat::Xbel:
        return xbelText(tree, root, colors);
    case ExportFormat::Csv:
        return csvText(tree, root);
    case ExportFormat::Markdown:
        return markdownText(tree, root);
    case ExportFormat::Json:
        return jsonText(tree, root);
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

pinbox::IoResult exportBookmarkFile(const std::string& path, ExportFormat format,
                                    const FolderTree& tree, Folder* root,
                                    const ThemeColors& colors) {
    std::optional<std::string> text = exportText(format, tree, root, colors);
    // Returns before the save begins, so `path` is not touched when there is no text.
    if (!text) {
        return pinbox::IoResult::failure("out of memory");
    }
    return pinbox::saveFileSafely(path,
                                  [&](pinbox::TextFileWriter& file) { file.writeRaw(*text); });
}
