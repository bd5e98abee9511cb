#include "model/BookmarkWriter.h"

#include "model/ColourPrefix.h"
#include "model/FolderContents.h"
#include "platform/Charset.h"
#include "platform/MemoryText.h"
#include "platform/SafeSave.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// What every piece of one file is written with.
struct Out {
    pinbox::TextFileWriter& file;
    const FolderTree& tree;
    const ThemeColors& colors;
    std::string_view eol; // the file's line end
};

void endLine(Out& out) {
    out.file.writeRaw(out.eol);
}

// Text whose LFs end lines, as a comment keeps them: each goes out as the
// file's line end.
void writeLines(Out& out, std::string_view text) {
    if (out.eol == "\r\n") {
        out.file.writeString(text);
        return;
    }
    for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos;) {
        out.file.writeRaw(text.substr(0, lf));
        endLine(out);
        text.remove_prefix(lf + 1);
    }
    out.file.writeRaw(text);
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

void writeBookmark(Out& out, const Entry& item) {
    pinbox::TextFileWriter& file = out.file;
    // An address holding a double quote keeps it in single quotes; with both
    // kinds, the double one goes as %22, which names the same address.
    bool doubleQuote = item.url().find('"') != std::string::npos;
    bool singleQuote = item.url().find('\'') != std::string::npos;
    bool single = doubleQuote && !singleQuote;
    file.writeRaw(single ? "<DT><A HREF='" : "<DT><A HREF=\"");
    if (doubleQuote && singleQuote) {
        std::string escaped = item.url();
        for (std::size_t at = 0; (at = escaped.find('"', at)) != std::string::npos; at += 3) {
            escaped.replace(at, 1, "%22");
        }
        file.writeRaw(escaped);
    } else {
        // In quotes a line break is part of the value.
        file.writeRaw(item.url());
    }
    file.writeRaw(single ? "'" : "\"");
    writeAttributes(file, item.attributes());
    file.writeRaw(">");
    // The title runs to its closing tag, line breaks and all, as it was read.
    file.writeRaw(item.title());
    file.writeRaw("</A>");
    endLine(out);

    // A comment that would read as colours gets them written in front, so
    // that it comes back whole.
    bool coloured = item.textColor() != out.colors.windowText ||
                    item.backColor() != out.colors.window || looksLikeColours(item.comment());
    if (!coloured && item.comment().empty()) {
        return;
    }
    file.writeRaw("<DD>");
    if (coloured) {
        file.writeRaw("%");
        writeNumber(file, item.textColor());
        file.writeRaw("#");
        // Ten digits end the number for the reader where a comment that
        // begins with a digit would otherwise run into it.
        bool digitFollows =
            !item.comment().empty() && item.comment()[0] >= '0' && item.comment()[0] <= '9';
        writeNumber(file, item.backColor(), digitFollows ? 10 : 0);
    }
    // A comment keeps its line breaks.
    writeLines(out, item.comment());
    endLine(out);
}

void writeEntry(Out& out, const Entry& entry) {
    if (entry.isSeparator()) {
        out.file.writeRaw("<HR>");
        endLine(out);
    } else {
        writeBookmark(out, entry);
    }
}

// A folder's tag, its description as browsers place it, and the start of
// its list.
void openFolder(Out& out, Folder* folder) {
    const Entry& record = *out.tree.contentsOf(folder)->m_record;
    out.file.writeRaw("<DT><H3 FOLDED");
    writeAttributes(out.file, record.attributes());
    out.file.writeRaw(">");
    out.file.writeRaw(out.tree.nameOf(folder));
    out.file.writeRaw("</H3>");
    endLine(out);
    if (!record.comment().empty()) {
        out.file.writeRaw("<DD>");
        writeLines(out, record.comment());
        endLine(out);
    }
    out.file.writeRaw("<DL><p>");
    endLine(out);
}

void closeList(Out& out) {
    out.file.writeRaw("</DL><p>");
    endLine(out);
}

// The entries and subfolder blocks of `folder` in the order of the file,
// each subfolder's whole branch in its place.
void writeContent(Out& out, Folder* folder) {
    visitBranchInFileOrder(
        out.tree, folder, [&](Folder* child) { openFolder(out, child); },
        [&](const Entry* entry) { writeEntry(out, *entry); }, [&](Folder*) { closeList(out); });
}

void writeBlock(Out& out, Folder* folder) {
    openFolder(out, folder);
    writeContent(out, folder);
    closeList(out);
}

constexpr std::string_view kCrLf = "\r\n";

// The tree a piece without folders is written with.
const FolderTree& noTree() {
    static const FolderTree tree;
    return tree;
}

} // namespace

void writeEntryLine(pinbox::TextFileWriter& file, const Entry& entry, const ThemeColors& colors,
                    std::string_view lineEnd) {
    Out out{file, noTree(), colors, lineEnd};
    writeEntry(out, entry);
}

void writeFolderHead(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* folder,
                     std::string_view lineEnd) {
    ThemeColors colors;
    Out out{file, tree, colors, lineEnd};
    openFolder(out, folder);
}

void writeListEnd(pinbox::TextFileWriter& file, std::string_view lineEnd) {
    ThemeColors colors;
    Out out{file, noTree(), colors, lineEnd};
    closeList(out);
}

void writeDocumentHead(pinbox::TextFileWriter& file, const BookmarkFileFormat& format) {
    if (format.bom) {
        file.writeRaw("\xEF\xBB\xBF");
    }
    file.writeRaw(format.header);
    file.writeRaw("<DL><p>");
    file.writeRaw(format.lineEnd);
}

void writeItems(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                const ThemeColors& colors) {
    Out out{file, tree, colors, kCrLf};
    for (const Entry* entry : tree.contentsOf(item)->m_itemList) {
        writeEntry(out, *entry);
    }
}

void writeFolders(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                  const ThemeColors& colors) {
    Out out{file, tree, colors, kCrLf};
    for (; item != nullptr; item = tree.nextSibling(item)) {
        writeBlock(out, item);
    }
}

void writeFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* folder,
                        const ThemeColors& colors) {
    Out out{file, tree, colors, kCrLf};
    writeContent(out, folder);
}

void writeBookmarkDocument(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                           const ThemeColors& colors, const BookmarkFileFormat& format) {
    Out out{file, tree, colors, format.lineEnd};
    writeDocumentHead(file, format);
    writeContent(out, root);
    closeList(out);
}

void writeBookmarkFileBody(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                           const ThemeColors& colors, const BookmarkFileFormat& format) {
    if (file.setEncoding(format.encoding)) {
        writeBookmarkDocument(file, tree, root, colors, format);
    }
}

pinbox::IoResult writeBookmarkFile(const std::string& path, const FolderTree& tree, Folder* root,
                                   const ThemeColors& colors, const pinbox::SaveOptions& save,
                                   const BookmarkFileFormat& format) {
    // A file read again in another encoding than it declares is saved
    // declaring the one it is written in, or browsers read it wrongly.
    BookmarkFileFormat declaring = format;
    declaring.header = pinbox::withDeclaredCharset(format.header, format.encoding);
    return pinbox::saveFileSafely(
        path,
        [&](pinbox::TextFileWriter& file) {
            writeBookmarkFileBody(file, tree, root, colors, declaring);
        },
        save);
}

std::string bookmarkFragment(const FolderTree& tree, Folder* folder,
                             const std::vector<const Entry*>& entries, const ThemeColors& colors) {
    std::string fragment;
    pinbox::IoResult written = pinbox::writeToMemory(
        [&](pinbox::TextFileWriter& file) {
            Out out{file, tree, colors, kCrLf};
            file.writeRaw("<DL><p>");
            endLine(out);
            if (folder != nullptr) {
                writeBlock(out, folder);
            }
            for (const Entry* entry : entries) {
                writeEntry(out, *entry);
            }
            closeList(out);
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
