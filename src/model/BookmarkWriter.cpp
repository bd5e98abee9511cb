#include "model/BookmarkWriter.h"

#include "model/FolderNode.h"
#include "platform/MemoryText.h"
#include "platform/SafeSave.h"

#include <charconv>
#include <cstring>

namespace {

// A title, folder name or address on its line: a line break would end the
// line, so each LF goes out as a space.
void WriteOnOneLine(pinbox::TextFileWriter& file, std::string_view text) {
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        if (lf == nullptr) {
            file.WriteRaw(text);
            return;
        }
        std::size_t before = static_cast<const char*>(lf) - text.data();
        file.WriteRaw(text.substr(0, before));
        file.WriteRaw(" ");
        text.remove_prefix(before + 1);
    }
}

void WriteNumber(pinbox::TextFileWriter& file, COLORREF value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    file.WriteRaw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void WriteBookmark(pinbox::TextFileWriter& file, const CBookmarkItem& item,
                   const SysColors& colors) {
    file.WriteRaw("<DT><A HREF=\"");
    WriteOnOneLine(file, item.m_strURL);
    file.WriteRaw("\">");
    WriteOnOneLine(file, item.m_szTitle);
    file.WriteRaw("</A>\r\n");

    bool coloured = item.m_crText != colors.windowText || item.m_crBack != colors.window;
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

} // namespace

void WriteEntry(pinbox::TextFileWriter& file, const CBookmarkItem& entry, const SysColors& colors) {
    if (entry.m_bSeparator) {
        file.WriteRaw("<HR>\r\n");
    } else {
        WriteBookmark(file, entry, colors);
    }
}

void WriteItems(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                const SysColors& colors) {
    for (const CBookmarkItem* entry : tree.GetItemData(item)->m_itemList) {
        WriteEntry(file, *entry, colors);
    }
}

void WriteFolder(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                 const SysColors& colors) {
    file.WriteRaw("<DT><H3 FOLDED>");
    WriteOnOneLine(file, tree.GetItemText(item));
    file.WriteRaw("</H3>\r\n<DL><p>\r\n");
    const std::string& comment = tree.GetItemData(item)->m_pFolderItem->m_strComment;
    if (!comment.empty()) {
        file.WriteRaw("<DD>");
        file.WriteString(comment);
        file.WriteRaw("\r\n");
    }
    WriteFolders(file, tree, tree.GetChildItem(item), colors);
    WriteItems(file, tree, item, colors);
    file.WriteRaw("</DL><p>\r\n");
}

void WriteFolders(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                  const SysColors& colors) {
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        WriteFolder(file, tree, item, colors);
    }
}

void WriteBookmarkDocument(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* root,
                           const SysColors& colors) {
    file.WriteRaw("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                  "<TITLE>ブックマーク</TITLE>\r\n"
                  "<H1>ブックマーク</H1>\r\n"
                  "\r\n"
                  "<DL><p>\r\n");
    WriteFolders(file, tree, tree.GetChildItem(root), colors);
    WriteItems(file, tree, root, colors);
    file.WriteRaw("</DL><p>\r\n");
}

pinbox::IoResult WriteBookmarkFile(const std::string& path, const FolderTree& tree, CTreeItem* root,
                                   const SysColors& colors, const std::string& backupPath) {
    return pinbox::SaveFileSafely(
        path,
        [&](pinbox::TextFileWriter& file) { WriteBookmarkDocument(file, tree, root, colors); },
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
                WriteFolder(file, tree, folder, colors);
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
