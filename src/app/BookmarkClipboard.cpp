/*
 * Copies folders and entries to the clipboard and makes detached copies from what it holds.
 * Copying stores clones beside the link formats that other programs read; pasting looks for those
 * clones first and otherwise builds new entries from links. Model text keeps its entities, so
 * addresses and titles are decoded on the way out and encoded on the way in. Nothing here changes
 * the tree: a paste hands its caller owned objects to insert.
 */
#include "app/BookmarkClipboard.h"

#include "framework/Colors.h"
#include "model/BookmarkWriter.h"
#include "model/Entities.h"
#include "model/FolderNode.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

void AddLink(std::vector<OfferedLink>& links, const CBookmarkItem& entry) {
    // A separator is no link for other programs. CopyToClipboard still clones it, so a paste from
    // our own data keeps it.
    if (!entry.m_bSeparator) {
        links.push_back({DecodeEntities(entry.m_strURL), DecodeEntities(entry.m_szTitle)});
    }
}

// The folder's bookmarks in the order its block is written.
void AddFolderLinks(std::vector<OfferedLink>& links, const FolderTree& tree, CTreeItem* folder) {
    VisitInFileOrder(
        tree, folder, [&](CTreeItem* child) { AddFolderLinks(links, tree, child); },
        [&](const CBookmarkItem* entry) { AddLink(links, *entry); });
}

const BookmarkClipData* OwnClipData() {
    // The cast passes null through, so an empty clipboard and another program's data both give
    // null.
    return qobject_cast<const BookmarkClipData*>(QGuiApplication::clipboard()->mimeData());
}

} // namespace

void CopyToClipboard(const FolderTree& tree, CTreeItem* folder,
                     const std::vector<CBookmarkItem*>& entries) {
    auto data = std::make_unique<BookmarkClipData>();
    std::vector<OfferedLink> links;
    std::vector<const CBookmarkItem*> written;
    // A folder takes precedence: when one is given, `entries` is ignored and `written` stays
    // empty.
    if (folder != nullptr) {
        data->folder = CloneFolder(folder);
        AddFolderLinks(links, tree, folder);
    } else {
        for (const CBookmarkItem* entry : entries) {
            // Clones, so that editing or deleting the originals later does not alter what is
            // pasted.
            data->entries.push_back(CloneEntry(*entry));
            AddLink(links, *entry);
            written.push_back(entry);
        }
    }
    OfferLinks(*data, links, BookmarkFragment(tree, folder, written, CurrentSysColors()));
    // The clipboard takes it over.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void CopyAddressesToClipboard(const std::vector<CBookmarkItem*>& entries) {
    QString text;
    for (const CBookmarkItem* entry : entries) {
        if (!entry->m_bSeparator) {
            text += QString::fromStdString(DecodeEntities(entry->m_strURL)) + u'\n';
        }
    }
    // A lone separator leaves the text empty, and chopping an empty string does nothing.
    if (entries.size() == 1) {
        text.chop(1); // one address pastes into a field without a line break
    }
    QGuiApplication::clipboard()->setText(text);
}

ClipboardContents PasteFromClipboard() {
    ClipboardContents contents;
    if (const BookmarkClipData* own = OwnClipData()) {
        // The clipboard keeps its own objects, so the same copy can be pasted again.
        if (own->folder != nullptr) {
            contents.folder = CloneFolder(own->folder.get());
        }
        for (const auto& entry : own->entries) {
            contents.entries.push_back(CloneEntry(*entry));
        }
        // Own data ends the search even when it is empty. Going on to the links would lose the
        // separators.
        return contents;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return contents;
    }
    for (const DroppedEntry& link : PastedEntries(*data)) {
        if (!IsTaken(link)) {
            continue;
        }
        auto entry = std::make_unique<CBookmarkItem>(CurrentSysColors());
        entry->m_strURL = EncodeEntities(link.address);
        entry->m_szTitle = EncodeEntities(link.title);
        contents.entries.push_back(std::move(entry));
    }
    return contents;
}

bool ClipboardHasBookmarks() {
    if (OwnClipData() != nullptr) {
        return true;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The text is not searched for links here; having some is enough for a yes.
    return data != nullptr && (CarriesDroppedEntries(*data) || data->hasText());
}

std::optional<DroppedEntry> SingleClipboardLink() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return std::nullopt;
    }
    std::vector<DroppedEntry> links = PastedEntries(*data);
    if (links.size() != 1 || links.front().isFile) {
        return std::nullopt;
    }
    DroppedEntry link = std::move(links.front());
    // Returned as the model stores it, so the caller must not encode it again.
    link.address = EncodeEntities(link.address);
    link.title = EncodeEntities(link.title);
    return link;
}
