/*
 * Opens and saves a document in the format its content calls for. Reading tries the import formats
 * first, then XBEL, and takes everything else as a browser's bookmark file. The kind noted in
 * `format` while reading decides which writer a later save uses, so the caller should keep it
 * between the two.
 */
#include "formats/DocumentFile.h"

#include "formats/XbelReader.h"
#include "formats/XbelWriter.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "platform/SafeSave.h"
#include "platform/TextFile.h"

namespace {

// How far into an XML file its top element is looked for.
constexpr std::size_t kSniffBytes = 64 * 1024;

} // namespace

bool isXbelFile(const std::string& path) {
    pinbox::TextFileReader file;
    if (!file.open(path)) {
        return false;
    }
    std::string start(kSniffBytes, '\0');
    std::size_t got = 0;
    if (!file.readInto(start.data(), start.size(), got)) {
        return false;
    }
    // Cuts off the zero bytes that a file shorter than the buffer leaves at its end.
    start.resize(got);
    return looksLikeXml(start) && start.find("<xbel") != std::string::npos;
}

pinbox::IoResult readDocumentFile(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, BookmarkFileFormat* format,
                                  std::optional<ImportFormat>* imported) {
    if (imported != nullptr) {
        // Cleared first, so a value from an earlier call does not outlast a failure or another
        // kind of file.
        imported->reset();
    }
    if (std::optional<ImportFormat> other = importFormatOf(path)) {
        if (format != nullptr) {
            *format = BookmarkFileFormat{};
        }
        pinbox::IoResult read = readImportFile(path, *other, tree, root, colors);
        if (read && imported != nullptr) {
            *imported = other;
        }
        return read;
    }
    if (isXbelFile(path)) {
        return readXbelFile(path, tree, root, colors, format);
    }
    if (format != nullptr) {
        // Set before reading, so that a `format` reused after an XBEL file does not go in with
        // that kind.
        format->kind = BookmarkFileKind::Netscape;
    }
    return readBookmarkFile(path, tree, root, colors, format);
}

pinbox::IoResult writeDocumentFile(const std::string& path, const FolderTree& tree, Folder* root,
                                   const ThemeColors& colors, const pinbox::SaveOptions& save,
                                   const BookmarkFileFormat& format) {
    if (format.kind != BookmarkFileKind::Xbel) {
        return writeBookmarkFile(path, tree, root, colors, save, format);
    }
    // The whole text is made before the save starts, so running out of memory here leaves `path`
    // alone.
    std::optional<std::string> text = xbelText(tree, root, colors, &format);
    if (!text) {
        return pinbox::IoResult::failure("out of memory");
    }
    return pinbox::saveFileSafely(
        path, [&](pinbox::TextFileWriter& file) { file.writeRaw(*text); }, save);
}
