#include "model/BookmarkWriter.h"

#include "model/ColourPrefix.h"
#include "model/FolderContents.h"
#include "platform/MemoryText.h"
#include "platform/SafeSave.h"

#include <charconv>
#include <cstring>

namespace {

// A title or folder name on its line: a line break would end it, so each LF
// or CR goes out as a space.
void writeOnOneLine(pinbox::TextFileWriter& file, std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\n\r");
        if (end == std::string_view::npos) {
            file.writeRaw(text);
            return;
        }
        file.writeRaw(text.substr(0, end));
        file.writeRaw(" ");
        text.remove_prefix(end + 1);
    }
}

// Whether a comment would be taken for colours when read back.
bool looksLikeColours(std::string_view comment) {
    PackedColor unused = 0;
    return takeColourPrefix(comment, unused, unused);
}

// Attribute text goes after the address or FOLDED; it needs a blank in
// between when it does not bring one.
// An "=" after the blanks would give FOLDED a value; a "/" keeps it off.
void writeAttributes(pinbox::TextFileWriter& file, std::string_view attributes) {
    if (attributes.empty()) {
        return;
    }
    std::size_t first = attributes.find_first_not_of(" \t\r\n\f");
    if (first != std::string_view::npos && attributes[first] == '=') {
        file.writeRaw(" /");
    } else if (first == 0) {
        file.writeRaw(" ");
    }
    file.writeRaw(attributes);
}

// `width` pads with zeros to that many digits.
void writeNumber(pinbox::TextFileWriter& file, PackedColor value, int width = 0) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (int pad = width - static_cast<int>(result.ptr - digits); pad > 0; --pad) {
        file.writeRaw("0");
    }
    file.writeRaw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void writeBookmark(pinbox::TextFileWriter& file, const Entry& item, const ThemeColors& colors) {
    // An address holding a double quote keeps it in single quotes; with both
    // kinds, the double one goes as %22, which names the same address.
    bool doubleQuote = item.m_url.find('"') != std::string::npos;
    bool singleQuote = item.m_url.find('\'') != std::string::npos;
    bool single = doubleQuote && !singleQuote;
    file.writeRaw(single ? "<DT><A HREF='" : "<DT><A HREF=\"");
    if (doubleQuote && singleQuote) {
        std::string escaped = item.m_url;
        for (std::size_t at = 0; (at = escaped.find('"', at)) != std::string::npos; at += 3) {
            escaped.replace(at, 1, "%22");
        }
        file.writeRaw(escaped);
    } else {
        // In quotes a line break is part of the value.
        file.writeRaw(item.m_url);
    }
    file.writeRaw(single ? "'" : "\"");
    writeAttributes(file, item.m_attributes);
    file.writeRaw(">");
    writeOnOneLine(file, item.m_title);
    file.writeRaw("</A>\r\n");

    // A comment that would read as colours gets them written in front, so
    // that it comes back whole.
    bool coloured = item.m_textColor != colors.windowText || item.m_backColor != colors.window ||
                    looksLikeColours(item.m_comment);
    if (!coloured && item.m_comment.empty()) {
        return;
    }
    file.writeRaw("<DD>");
    if (coloured) {
        file.writeRaw("%");
        writeNumber(file, item.m_textColor);
        file.writeRaw("#");
        // Ten digits end the number for the reader where a comment that
        // begins with a digit would otherwise run into it.
        bool digitFollows =
            !item.m_comment.empty() && item.m_comment[0] >= '0' && item.m_comment[0] <= '9';
        writeNumber(file, item.m_backColor, digitFollows ? 10 : 0);
    }
    // A comment keeps its line breaks.
    file.writeString(item.m_comment);
    file.writeRaw("\r\n");
}

} // namespace

void writeEntry(pinbox::TextFileWriter& file, const Entry& entry, const ThemeColors& colors) {
    if (entry.m_separator) {
        file.writeRaw("<HR>\r\n");
    } else {
        writeBookmark(file, entry, colors);
    }
}

void WriteFolderHead(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item) {
    const Entry& record = *tree.itemData(item)->m_record;
    file.writeRaw("<DT><H3 FOLDED");
    writeAttributes(file, record.m_attributes);
    file.writeRaw(">");
    writeOnOneLine(file, tree.getItemText(item));
    file.writeRaw("</H3>\r\n");
    WriteListStart(file);
    if (!record.m_comment.empty()) {
        file.writeRaw("<DD>");
        file.writeString(record.m_comment);
        file.writeRaw("\r\n");
    }
}

void WriteListStart(pinbox::TextFileWriter& file) {
    file.writeRaw("<DL><p>\r\n");
}

void WriteListEnd(pinbox::TextFileWriter& file) {
    file.writeRaw("</DL><p>\r\n");
}

void WriteDocumentHead(pinbox::TextFileWriter& file, const BookmarkFileFormat& format) {
    if (format.bom) {
        file.writeRaw("\xEF\xBB\xBF");
    }
    file.writeRaw(format.header);
    WriteListStart(file);
}

void writeFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* folder,
                        const ThemeColors& colors);

namespace {

void writeOneFolder(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                    const ThemeColors& colors) {
    WriteFolderHead(file, tree, item);
    writeFolderContent(file, tree, item, colors);
    WriteListEnd(file);
}

} // namespace

void writeItems(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                const ThemeColors& colors) {
    for (const Entry* entry : tree.itemData(item)->m_itemList) {
        writeEntry(file, *entry, colors);
    }
}

void writeFolders(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                  const ThemeColors& colors) {
    for (; item != nullptr; item = tree.nextSiblingItem(item)) {
        writeOneFolder(file, tree, item, colors);
    }
}

void writeFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* folder,
                        const ThemeColors& colors) {
    visitInFileOrder(
        tree, folder, [&](Folder* child) { writeOneFolder(file, tree, child, colors); },
        [&](const Entry* entry) { writeEntry(file, *entry, colors); });
}

void writeBookmarkDocument(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                           const ThemeColors& colors, const BookmarkFileFormat& format) {
    WriteDocumentHead(file, format);
    writeFolderContent(file, tree, root, colors);
    WriteListEnd(file);
}

pinbox::IoResult writeBookmarkFile(const std::string& path, const FolderTree& tree, Folder* root,
                                   const ThemeColors& colors, const std::string& backupPath,
                                   const BookmarkFileFormat& format) {
    return pinbox::saveFileSafely(
        path,
        [&](pinbox::TextFileWriter& file) {
            if (file.setEncoding(format.encoding)) {
                writeBookmarkDocument(file, tree, root, colors, format);
            }
        },
        backupPath);
}

std::string bookmarkFragment(const FolderTree& tree, Folder* folder,
                             const std::vector<const Entry*>& entries, const ThemeColors& colors) {
    std::string fragment;
    pinbox::IoResult written = pinbox::writeToMemory(
        [&](pinbox::TextFileWriter& file) {
            file.writeRaw("<DL><p>\r\n");
            if (folder != nullptr) {
                writeOneFolder(file, tree, folder, colors);
            }
            for (const Entry* entry : entries) {
                writeEntry(file, *entry, colors);
            }
            file.writeRaw("</DL><p>\r\n");
        },
        fragment);
    if (!written) {
        fragment.clear();
    }
    return fragment;
}

std::string backupPathFor(const std::string& target) {
    std::size_t nameStart = target.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        // A name without an extension keeps it whole: "notes" is kept as "notes.bak".
        return nameStart == target.size() ? std::string() : target + ".bak";
    }
    std::string backup = target.substr(0, dot) + ".bak";
    return backup == target ? std::string() : backup;
}
