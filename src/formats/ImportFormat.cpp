#include "formats/ImportFormat.h"

#include "formats/CsvImport.h"
#include "formats/FileText.h"
#include "formats/ImportItems.h"
#include "formats/JsonImport.h"
#include "formats/MarkdownImport.h"
#include "formats/XbelReader.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace {

// How much of a file tells its format.
constexpr std::size_t kSniffBytes = 64 * 1024;

bool hasExtension(const std::string& path, std::string_view extension) {
    if (path.size() < extension.size()) {
        return false;
    }
    return std::equal(
        extension.begin(), extension.end(), path.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A tag a bookmark file is made of, not escaped as Markdown escapes it.
bool hasBookmarkTag(std::string_view start) {
    std::string lower(start);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view tag : {"<dl", "<dt", "<h3", "<a href"}) {
        for (std::size_t at = lower.find(tag); at != std::string::npos;
             at = lower.find(tag, at + 1)) {
            if (at == 0 || lower[at - 1] != '\\') {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<ImportFormat> importFormatOfText(std::string_view start, const std::string& path) {
    start = withoutBom(start);
    std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        if (hasExtension(path, ".csv")) {
            return ImportFormat::Csv;
        }
        if (hasExtension(path, ".md") || hasExtension(path, ".markdown")) {
            return ImportFormat::Markdown;
        }
        return std::nullopt;
    }
    // A bookmark file starts with a tag (its document type, META, TITLE or
    // DL); one in UTF-16 has its byte-order mark or a NUL at its start.
    if (start[first] == '<' || looksLikeXml(start) || start.starts_with("\xFF\xFE") ||
        start.starts_with("\xFE\xFF") || start.find('\0') < 4) {
        return std::nullopt;
    }
    if (looksLikeJsonExport(start)) {
        return ImportFormat::Json;
    }
    if (looksLikeBookmarkCsv(start)) {
        return ImportFormat::Csv;
    }
    if (hasBookmarkTag(start)) {
        return std::nullopt;
    }
    if (looksLikeMarkdown(start) || hasExtension(path, ".md") || hasExtension(path, ".markdown")) {
        return ImportFormat::Markdown;
    }
    // Named so, it gets the reader that can say what is wrong with it.
    if (hasExtension(path, ".csv")) {
        return ImportFormat::Csv;
    }
    return std::nullopt;
}

std::optional<ImportFormat> importFormatOf(const std::string& path) {
    pinbox::TextFileReader file;
    if (!file.open(path)) {
        return std::nullopt;
    }
    std::string start(kSniffBytes, '\0');
    std::size_t got = 0;
    if (!file.readInto(start.data(), start.size(), got)) {
        return std::nullopt;
    }
    start.resize(got);
    return importFormatOfText(start, path);
}

pinbox::IoResult readImportText(ImportFormat format, std::string_view text, FolderTree& tree,
                                Folder* root, const ThemeColors& colors) {
    switch (format) {
    case ImportFormat::Json:
        return readJsonText(text, tree, root, colors);
    case ImportFormat::Csv:
        return readCsvText(text, tree, root, colors);
    case ImportFormat::Markdown:
        return readMarkdownText(text, tree, root, colors);
    }
    return pinbox::IoResult::notBookmarkFile();
}

pinbox::IoResult readImportFile(const std::string& path, ImportFormat format, FolderTree& tree,
                                Folder* root, const ThemeColors& colors) {
    try {
        return readWholeFile(path, [&](std::string_view bytes) {
            return readImportText(format, bytes, tree, root, colors);
        });
    } catch (const std::bad_alloc&) {
        // A file that needs more memory than there is: the caller's document stays.
        pinbox::IoResult failed = pinbox::IoResult::failure("not enough memory to read the file");
        failed.doing = "not enough memory to read the file";
        return failed;
    }
}
