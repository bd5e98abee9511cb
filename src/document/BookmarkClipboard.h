#pragma once

#include "framework/DropData.h"
#include "model/Entry.h"
#include "model/FolderTree.h"

#include <QMimeData>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What Pinbox puts on the clipboard: its own copy of the rows or of the
// folder with its subtree, which a paste in this process copies again, and
// the formats other programs read.
class BookmarkClipData : public QMimeData {
    Q_OBJECT

public:
    std::vector<std::unique_ptr<Entry>> entries;
    DetachedFolder folder;
};

// A fresh copy of what the clipboard holds, for the tree to take.
struct ClipboardContents {
    std::vector<std::unique_ptr<Entry>> entries;
    DetachedFolder folder;
    bool empty() const { return entries.empty() && folder == nullptr; }
};

// Puts a copy of `folder` with all below it, or else of `entries`, on the
// clipboard.
void copyToClipboard(const FolderTree& tree, Folder* folder, const std::vector<Entry*>& entries);

// The entries' links as other programs are offered them (addresses and titles
// decoded, separators left out), for a drag out of the window.
std::vector<OfferedLink> offeredLinks(const std::vector<Entry*>& entries);

// The entries' addresses, one a line, as plain text.
void copyAddressesToClipboard(const std::vector<Entry*>& entries);

// A copy of Pinbox's own rows or folder on the clipboard, or new bookmarks
// of the links another program put there; empty when it holds neither.
ClipboardContents pasteFromClipboard();

// Whether a paste would take anything.
bool clipboardHasBookmarks();

// The link the clipboard holds when it holds exactly one that is no file.
std::optional<DroppedEntry> singleClipboardLink();
