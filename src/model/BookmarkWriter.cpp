#include "model/BookmarkWriter.h"

#include "model/FolderNode.h"
#include "platform/SafeSave.h"

#include <charconv>
#include <cstring>

namespace {

// A title, folder name or address on its line: a line break would end the
// line, so each LF or CR goes out as a space.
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
    std::size_t hash = comment.find('#');
    auto digits = [](std::string_view run) {
        return !run.empty() && run.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (comment.empty() || comment.front() != '%' || hash == std::string_view::npos) {
        return false;
    }
    std::size_t after = hash + 1;
    std::size_t end = comment.find_first_not_of("0123456789", after);
    return digits(comment.substr(1, hash - 1)) &&
           digits(comment.substr(after, end == std::string_view::npos ? end : end - after));
}

void WriteNumber(pinbox::TextFileWriter& file, COLORREF value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    file.WriteRaw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void WriteBookmark(pinbox::TextFileWriter& file, const CBookmarkItem& item,
                   const SysColors& colors) {
    // An address holding a double quote but no single one keeps it whole in
    // single quotes.
    bool single = item.m_strURL.find('"') != std::string::npos &&
                  item.m_strURL.find('\'') == std::string::npos;
    file.WriteRaw(single ? "<DT><A HREF='" : "<DT><A HREF=\"");
    WriteOnOneLine(file, item.m_strURL);
    file.WriteRaw(single ? "'" : "\"");
    file.WriteRaw(item.m_strAttributes);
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
        WriteNumber(file, item.m_crBack);
    }
    // A comment keeps its line breaks.
    file.WriteString(item.m_strComment);
    file.WriteRaw("\r\n");
}

void WriteEntry(pinbox::TextFileWriter& file, const CBookmarkItem& entry,
                const SysColors& colors) {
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
    file.WriteRaw(record.m_strAttributes);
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
    CTreeItem* child = tree.GetChildItem(folder);
    std::size_t written = 0;
    for (const CBookmarkItem* entry : tree.GetItemData(folder)->m_itemList) {
        // A subfolder goes after as many entries as the file had before it,
        // and never before the subfolder ahead of it.
        for (; child != nullptr && tree.GetItemData(child)->m_nEntriesBefore <= written;
             child = tree.GetNextSiblingItem(child)) {
            WriteOneFolder(file, tree, child, colors);
        }
        WriteEntry(file, *entry, colors);
        ++written;
    }
    WriteFolders(file, tree, child, colors);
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
            WriteBookmarkDocument(file, tree, root, colors, format);
        },
        backupPath);
}
std::string BackupPathFor(const std::string& target) {
    std::size_t nameStart = target.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        return {};
    }
    std::string backup = target.substr(0, dot) + ".bak";
    return backup == target ? std::string() : backup;
}
