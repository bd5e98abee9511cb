#include "model/BookmarkWriter.h"

#include "model/ColourPrefix.h"
#include "model/FolderNode.h"
#include "platform/MemoryText.h"
#include "platform/SafeSave.h"

#include <charconv>
#include <cstring>

namespace {

// A title or folder name on its line: a line break would end it, so each LF
// or CR goes out as a space.
void WriteOnOneLine(pinbox::TextFileWriter& file, std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\n\r");
        if (end == std::string_view::npos) {
            file.WriteRaw(text);
            return;
        }
        file.WriteRaw(text.substr(0, end));
        file.WriteRaw(" ");
        text.remove_prefix(end + 1);
    }
}

// Whether a comment would be taken for colours when read back.
bool LooksLikeColours(std::string_view comment) {
    COLORREF unused = 0;
    return TakeColourPrefix(comment, unused, unused);
}

// Attribute text goes after the address or FOLDED; it needs a blank in
// between when it does not bring one.
// An "=" after the blanks would give FOLDED a value; a "/" keeps it off.
void WriteAttributes(pinbox::TextFileWriter& file, std::string_view attributes) {
    if (attributes.empty()) {
        return;
    }
    std::size_t first = attributes.find_first_not_of(" \t\r\n\f");
    if (first != std::string_view::npos && attributes[first] == '=') {
        file.WriteRaw(" /");
    } else if (first == 0) {
        file.WriteRaw(" ");
    }
    file.WriteRaw(attributes);
}

// `width` pads with zeros to that many digits.
void WriteNumber(pinbox::TextFileWriter& file, COLORREF value, int width = 0) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (int pad = width - static_cast<int>(result.ptr - digits); pad > 0; --pad) {
        file.WriteRaw("0");
    }
    file.WriteRaw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void WriteBookmark(pinbox::TextFileWriter& file, const CBookmarkItem& item,
                   const SysColors& colors) {
    // An address holding a double quote keeps it in single quotes; with both
    // kinds, the double one goes as %22, which names the same address.
    bool doubleQuote = item.m_strURL.find('"') != std::string::npos;
    bool singleQuote = item.m_strURL.find('\'') != std::string::npos;
    bool single = doubleQuote && !singleQuote;
    file.WriteRaw(single ? "<DT><A HREF='" : "<DT><A HREF=\"");
    if (doubleQuote && singleQuote) {
        std::string escaped = item.m_strURL;
        for (std::size_t at = 0; (at = escaped.find('"', at)) != std::string::npos; at += 3) {
            escaped.replace(at, 1, "%22");
        }
        file.WriteRaw(escaped);
    } else {
        // In quotes a line break is part of the value.
        file.WriteRaw(item.m_strURL);
    }
    file.WriteRaw(single ? "'" : "\"");
    WriteAttributes(file, item.m_strAttributes);
    file.WriteRaw(">");
    WriteOnOneLine(file, item.m_szTitle);
    file.WriteRaw("</A>\r\n");

    // A comment that would read as colours gets them written in front, so
    // that it comes back whole.
    bool coloured = item.m_crText != colors.windowText || item.m_crBack != colors.window ||
                    LooksLikeColours(item.m_strComment);
    if (!coloured && item.m_strComment.empty()) {
        return;
    }
    file.WriteRaw("<DD>");
    if (coloured) {
        file.WriteRaw("%");
        WriteNumber(file, item.m_crText);
        file.WriteRaw("#");
        // Ten digits end the number for the reader where a comment that
        // begins with a digit would otherwise run into it.
        bool digitFollows = !item.m_strComment.empty() && item.m_strComment[0] >= '0' &&
                            item.m_strComment[0] <= '9';
        WriteNumber(file, item.m_crBack, digitFollows ? 10 : 0);
    }
    // A comment keeps its line breaks.
    file.WriteString(item.m_strComment);
    file.WriteRaw("\r\n");
}

void WriteEntry(pinbox::TextFileWriter& file, const CBookmarkItem& entry, const SysColors& colors) {
    if (entry.m_bSeparator) {
        file.WriteRaw("<HR>\r\n");
    } else {
        WriteBookmark(file, entry, colors);
    }
}

} // namespace

void WriteFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* folder,
                        const SysColors& colors);

namespace {

void WriteOneFolder(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                    const SysColors& colors) {
    const CBookmarkItem& record = *tree.GetItemData(item)->m_pFolderItem;
    file.WriteRaw("<DT><H3 FOLDED");
    WriteAttributes(file, record.m_strAttributes);
    file.WriteRaw(">");
    WriteOnOneLine(file, tree.GetItemText(item));
    file.WriteRaw("</H3>\r\n<DL><p>\r\n");
    if (!record.m_strComment.empty()) {
        file.WriteRaw("<DD>");
        file.WriteString(record.m_strComment);
        file.WriteRaw("\r\n");
    }
    WriteFolderContent(file, tree, item, colors);
    file.WriteRaw("</DL><p>\r\n");
}

} // namespace

void WriteItems(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                const SysColors& colors) {
    for (const CBookmarkItem* entry : tree.GetItemData(item)->m_itemList) {
        WriteEntry(file, *entry, colors);
    }
}

void WriteFolders(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                  const SysColors& colors) {
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        WriteOneFolder(file, tree, item, colors);
    }
}

void WriteFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* folder,
                        const SysColors& colors) {
    VisitInFileOrder(
        tree, folder, [&](CTreeItem* child) { WriteOneFolder(file, tree, child, colors); },
        [&](const CBookmarkItem* entry) { WriteEntry(file, *entry, colors); });
}

void WriteBookmarkDocument(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* root,
                           const SysColors& colors, const BookmarkFileFormat& format) {
    if (format.bom) {
        file.WriteRaw("\xEF\xBB\xBF");
    }
    file.WriteRaw(format.header);
    file.WriteRaw("<DL><p>\r\n");
    WriteFolderContent(file, tree, root, colors);
    file.WriteRaw("</DL><p>\r\n");
}

pinbox::IoResult WriteBookmarkFile(const std::string& path, const FolderTree& tree, CTreeItem* root,
                                   const SysColors& colors, const std::string& backupPath,
                                   const BookmarkFileFormat& format) {
    return pinbox::SaveFileSafely(
        path,
        [&](pinbox::TextFileWriter& file) {
            if (file.SetEncoding(format.encoding)) {
                WriteBookmarkDocument(file, tree, root, colors, format);
            }
        },
        backupPath);
}

std::string BookmarkFragment(const FolderTree& tree, CTreeItem* folder,
                             const std::vector<const CBookmarkItem*>& entries,
                             const SysColors& colors) {
    std::string fragment;
    pinbox::IoResult written = pinbox::WriteToMemory(
        [&](pinbox::TextFileWriter& file) {
            file.WriteRaw("<DL><p>\r\n");
            if (folder != nullptr) {
                WriteOneFolder(file, tree, folder, colors);
            }
            for (const CBookmarkItem* entry : entries) {
                WriteEntry(file, *entry, colors);
            }
            file.WriteRaw("</DL><p>\r\n");
        },
        fragment);
    if (!written) {
        fragment.clear();
    }
    return fragment;
}

std::string BackupPathFor(const std::string& target) {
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
