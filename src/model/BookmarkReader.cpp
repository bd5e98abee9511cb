#include "model/BookmarkReader.h"

#include "model/ExtractText.h"
#include "model/FolderNode.h"
#include "platform/Charset.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace {

bool Contains(std::string_view line, std::string_view start, std::string_view end,
              std::string_view* rest = nullptr) {
    return FindBetween(line, start, end, rest).has_value();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal digits at the start of `text`, as a 32-bit value that wraps; the
// digits are taken off `text`.
COLORREF TakeNumber(std::string_view& text) {
    COLORREF value = 0;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10u + static_cast<COLORREF>(text[i] - '0');
    }
    text.remove_prefix(i);
    return value;
}

} // namespace

BookmarkReader::BookmarkReader(FolderTree& tree, CTreeItem* root, const SysColors& colors)
    : m_tree(tree), m_root(root), m_colors(colors) {
    m_slot[0] = root;
}

CTreeItem* BookmarkReader::CurrentFolder() const {
    if (m_level <= 0) {
        return m_root;
    }
    // Slot 0 always holds a folder, so the walk down ends there at the latest.
    std::int64_t slot = std::min<std::int64_t>(m_level, kSlots) - 1;
    while (m_slot[static_cast<std::size_t>(slot)] == nullptr) {
        --slot;
    }
    return m_slot[static_cast<std::size_t>(slot)];
}

void BookmarkReader::Append(CBookmarkItem* item) {
    m_tree.GetItemData(CurrentFolder())->AddTail(item);
    m_current = item;
}

void BookmarkReader::MakeFolder(std::string_view rest) {
    std::string name;
    ExtractText(name, rest, ">", "<");
    CTreeItem* folder =
        InsertFolder(m_tree, name, kFolderImage, kOpenFolderImage, CurrentFolder(), m_colors);
    if (m_level >= 0 && m_level < kSlots) {
        m_slot[static_cast<std::size_t>(m_level)] = folder;
    }
    m_current = m_tree.GetItemData(folder)->m_pFolderItem;
}

void BookmarkReader::MakeBookmark(std::string_view rest) {
    auto* item = new CBookmarkItem(m_colors);
    std::optional<std::string_view> afterAddress = ExtractText(item->m_strURL, rest, "=\"", "\"");
    ExtractText(item->m_szTitle, afterAddress, ">", "<");
    Append(item);
}

void BookmarkReader::MakeSeparator() {
    auto* item = new CBookmarkItem(m_colors);
    item->m_szTitle = kSeparatorTitle;
    item->m_strComment = kSeparatorComment;
    item->m_bSeparator = true;
    Append(item);
}

void BookmarkReader::ApplyComment(std::string_view text) {
    if (m_current == nullptr) {
        return;
    }
    if (!text.empty() && text.front() == '%') {
        text.remove_prefix(1);
        m_current->m_crText = TakeNumber(text);
        if (!text.empty() && text.front() == '#') {
            text.remove_prefix(1);
            m_current->m_crBack = TakeNumber(text);
        }
    }
    m_current->m_strComment.assign(text.data(), text.size());
    m_commentOwner = m_current;
}

void BookmarkReader::ReadLine(std::string_view line) {
    // The lines exporters write most are told by their first tag; nothing
    // before the first "<" can hold a marker, so these give what the general
    // tests below would.
    std::size_t first = line.find('<');
    if (first != std::string_view::npos) {
        std::string_view tail = line.substr(first);
        if (tail.starts_with("<DT><A ")) {
            m_commentOwner = nullptr;
            MakeBookmark(tail.substr(7));
            return;
        }
        if (tail.starts_with("<DT><H3 ")) {
            m_commentOwner = nullptr;
            MakeFolder(tail.substr(8));
            return;
        }
        if (tail == "<DL><p>" || tail == "</DL><p>") {
            m_commentOwner = nullptr;
            m_level += tail[1] == '/' ? -1 : 1;
            return;
        }
    }

    std::string_view rest;
    if (std::optional<std::string_view> tag = FindBetween(line, "<DT>", " ", &rest)) {
        m_commentOwner = nullptr;
        if (tag->starts_with("<H3")) {
            MakeFolder(rest);
        } else if (tag->starts_with("<A")) {
            MakeBookmark(rest);
        }
        return;
    }

    CBookmarkItem* continuing = m_commentOwner;
    m_commentOwner = nullptr;
    bool matched = false;
    if (Contains(line, "<DD", ">", &rest)) {
        matched = true;
        ApplyComment(rest);
    }
    if (Contains(line, "<HR", ">")) {
        matched = true;
        MakeSeparator();
    }
    if (Contains(line, "<DL", ">")) {
        matched = true;
        ++m_level;
    }
    if (Contains(line, "</DL", ">")) {
        matched = true;
        --m_level;
    }
    if (!matched && continuing != nullptr) {
        // A comment goes on over every plain line that follows it.
        continuing->m_strComment += '\n';
        continuing->m_strComment.append(line.data(), line.size());
        m_commentOwner = continuing;
    }
}

pinbox::IoResult ReadBookmarkFile(const std::string& path, FolderTree& tree, CTreeItem* root,
                                  const SysColors& colors, BookmarkFileFormat* format,
                                  std::string_view encoding) {
    pinbox::FileText decoded;
    if (pinbox::IoResult loaded = pinbox::LoadFileText(path, encoding, decoded); !loaded) {
        return loaded;
    }
    if (format != nullptr) {
        format->encoding = decoded.encoding;
    }
    if (!decoded.readAsIs) {
        ReadBookmarkText(decoded.text, tree, root, colors);
        return pinbox::IoResult::Success();
    }
    // UTF-8 as it stands: the reader takes the file's lines directly.
    pinbox::TextFileReader file;
    if (pinbox::IoResult opened = file.Open(path); !opened) {
        return opened;
    }
    BookmarkReader reader(tree, root, colors);
    std::string_view line;
    while (file.ReadLine(line)) {
        reader.ReadLine(line);
    }
    return file.Status();
}

void ReadBookmarkText(std::string_view text, FolderTree& tree, CTreeItem* root,
                      const SysColors& colors) {
    BookmarkReader reader(tree, root, colors);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        reader.ReadLine(line);
    }
}
