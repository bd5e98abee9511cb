#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/Entry.h"
#include "model/FolderTree.h"
#include "model/TagAttributes.h"
#include "platform/FileIdentity.h"
#include "platform/IoResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Told of what a reader makes, in the order the file holds it, each folder
// and entry once nothing after it in the file can change it: so that what is
// read can be written out while the rest is still read.
class ReadFollower {
public:
    virtual ~ReadFollower() = default;
    // The encoding the text is in, before anything else.
    virtual void encodingRead(std::string_view encoding) = 0;
    // The lines before the first list, as the first tag that counts is met.
    virtual void headerRead(std::string_view header, bool bom) = 0;
    // A folder, with its name and record; its parent is its tree parent.
    virtual void folderRead(Folder* folder) = 0;
    // An entry or separator at the end of `folder`.
    virtual void entryRead(Folder* folder, const Entry& entry) = 0;
};

// Builds folders, bookmarks and separators from the tags of a bookmark file
// under a given root. It looks at the tags that make the structure (lists,
// folders, bookmarks, separators, descriptions) wherever they stand, in any
// case; everything else is skipped, and bytes go into the model unchanged.
// One pass, no recursion: time is linear in the size of the text whatever its
// nesting or line lengths.
class BookmarkReader {
public:
    // `root` must carry a FolderContents.
    BookmarkReader(FolderTree& tree, Folder* root, const ThemeColors& colors);

    // The start of a file's text, which lies in `block` and goes on in
    // bytes still to come: reads the entries that end within it and leaves
    // the rest for the next call. Each call gives more of the same text.
    void readStart(TextBlock* block, std::string_view start);

    // The whole text of a file, which lies in `block`: the entries keep
    // views of it. Goes on from where ReadStart stopped. Gives false when the
    // text holds no list and no entry yet is not blank: it is no bookmark
    // file.
    bool read(TextBlock* block, std::string_view text, BookmarkFileFormat& format);

    // Who is told of what is read; none when null.
    void setFollower(ReadFollower* follower) { m_follower = follower; }

private:
    // Tells the follower of the folder or entry made last, if any.
    void tellMadeLast();

    static constexpr int kSlots = 255;
    // Given by a step that may go on past the text read so far.
    static constexpr std::size_t kLater = std::string_view::npos;

    bool scan(TextBlock* block, std::string_view text, bool whole);
    Folder* currentFolder() const;
    std::size_t makeFolder(std::size_t afterName);
    std::size_t makeBookmark(std::size_t afterName);
    void makeSeparator();
    std::size_t readDescription(std::size_t from);
    std::size_t tagEnd(std::size_t afterName);
    bool next(TagAttributeScanner& scanner, TagAttribute& attribute);
    bool comesLater(std::size_t next) const;
    std::size_t content(std::size_t from, std::string_view closing, SharedText& into);
    void append(Entry* item);

    FolderTree& m_tree;
    Folder* m_root;
    ThemeColors m_colors;
    TextBlock* m_block = nullptr;
    std::string_view m_text;
    bool m_whole = true;       // m_text is all of the text, not only its start
    bool m_openQuote = false;  // the step met a quote that the text so far leaves open
    std::size_t m_pos = 0;     // where the scan goes on
    std::size_t m_waitFor = 0; // how much of the start a step left for later waits for
    std::size_t m_headerEnd = std::string_view::npos;
    bool m_started = false; // the byte-order mark is looked at
    bool m_bom = false;
    bool m_refused = false;
    QuoteMemo m_quotes;
    std::int64_t m_level = 0;             // open lists; may go below 0
    std::array<Folder*, kSlots> m_slot{}; // slot L: the folder made last at level L
    Entry* m_current = nullptr;           // what a description describes
    bool m_described = false;             // m_current has had its description
    bool m_sawList = false;
    bool m_sawEntry = false;
    ReadFollower* m_follower = nullptr;
    Folder* m_untoldFolder = nullptr; // made last, not yet told of
    Folder* m_untoldIn = nullptr;     // the folder of the entry made last
    std::size_t m_letGoFrom = 0;      // where the text was last let go of up to
};

// Reads the file at `path` into `tree` below `root` (which must carry a
// FolderContents), and what else the file holds into `format` when given. The
// file is read in `encoding` when one is given, else in the one it declares
// or seems to be in; a file that is not text in it is refused, and so is a
// file that is not blank but holds no list and no entry, one that shrinks
// while it is read and one larger than the memory there is. On any failure
// the tree may hold part of the file. `identity`, when given, receives the
// identity of the file read, as it was when it was opened; `follower`, when
// given, is told of what is read as it is read.
pinbox::IoResult readBookmarkFile(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, BookmarkFileFormat* format = nullptr,
                                  std::string_view encoding = {},
                                  pinbox::FileIdentity* identity = nullptr,
                                  ReadFollower* follower = nullptr);

// The same for bytes in memory.
pinbox::IoResult readBookmarkText(std::string_view text, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, BookmarkFileFormat* format = nullptr);
