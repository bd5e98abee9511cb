#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/BookmarkItem.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Builds folders, bookmarks and separators from the lines of a bookmark file
// under a given root. It scans each line for a few markers; everything else in
// a line is ignored, and bytes go into the model unchanged.
class BookmarkReader {
public:
    // `root` must carry a CFolderNode.
    BookmarkReader(FolderTree& tree, CTreeItem* root, const SysColors& colors);

    // One line, without its line end.
    void ReadLine(std::string_view line);

private:
    static constexpr int kSlots = 255;

    CTreeItem* CurrentFolder() const;
    void MakeFolder(std::string_view rest);
    void MakeBookmark(std::string_view rest);
    void MakeSeparator();
    void ApplyComment(std::string_view text);
    void Append(CBookmarkItem* item);

    FolderTree& m_tree;
    CTreeItem* m_root;
    SysColors m_colors;
    std::int64_t m_level = 0;                // open lists; may go below 0
    std::array<CTreeItem*, kSlots> m_slot{}; // slot L: the folder made last at level L
    CBookmarkItem* m_current = nullptr;      // what a comment line describes
    CBookmarkItem* m_commentOwner = nullptr; // whose comment takes following plain lines
};

// Reads the file at `path` into `tree` below `root` (which must carry a
// CFolderNode). On a read error what was read so far stays in the tree. The
// file is read in `encoding` when one is given, else in the one it declares
// or seems to be in; a file that is not text in it is refused. `format`, when
// given, learns how the file is written.
pinbox::IoResult ReadBookmarkFile(const std::string& path, FolderTree& tree, CTreeItem* root,
                                  const SysColors& colors, BookmarkFileFormat* format = nullptr,
                                  std::string_view encoding = {});

// The same for bytes in memory.
void ReadBookmarkText(std::string_view text, FolderTree& tree, CTreeItem* root,
                      const SysColors& colors);
