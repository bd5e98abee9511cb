#include "formats/ExportFormat.h"

#include "formats/CsvExport.h"
#include "formats/JsonExport.h"
#include "formats/MarkdownExport.h"
#include "formats/XbelWriter.h"
#include "platform/SafeSave.h"

const std::vector<ExportFormatInfo>& ExportFormats() {
    static const std::vector<ExportFormatInfo> formats = {
        {ExportFormat::Xbel, "xbel", ".xbel"},
        {ExportFormat::Csv, "csv", ".csv"},
        {ExportFormat::Markdown, "markdown", ".md"},
        {ExportFormat::Json, "json", ".json"},
    };
    return formats;
}

const ExportFormatInfo& InfoOf(ExportFormat format) {
    for (const ExportFormatInfo& info : ExportFormats()) {
        if (info.format == format) {
            return info;
        }
    }
    return ExportFormats().front();
}

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    for (const ExportFormatInfo& info : ExportFormats()) {
        if (name == info.name) {
            return info.format;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ExportText(ExportFormat format, const FolderTree& tree, Folder* root,
                                      const ThemeColors& colors) {
    switch (format) {
    case ExportFormat::Xbel:
        return XbelText(tree, root, colors);
    case ExportFormat::Csv:
        return CsvText(tree, root);
    case ExportFormat::Markdown:
        return MarkdownText(tree, root);
    case ExportFormat::Json:
        return JsonText(tree, root);
    }
    return std::nullopt;
}

pinbox::IoResult ExportBookmarkFile(const std::string& path, ExportFormat format,
                                    const FolderTree& tree, Folder* root,
                                    const ThemeColors& colors) {
    std::optional<std::string> text = ExportText(format, tree, root, colors);
    if (!text) {
        return pinbox::IoResult::Failure("out of memory");
    }
    return pinbox::saveFileSafely(path,
                                  [&](pinbox::TextFileWriter& file) { file.writeRaw(*text); });
}
