/*
 * Moves bookmarks between the model and the system clipboard. A copy sets one BookmarkClipData
 * holding clones of the entries or of a folder, together with decoded links and a fragment for
 * other programs. A paste looks for that object first and clones from it; otherwise it turns the
 * links in the foreign data into new entries. Addresses and titles are decoded on the way out and
 * encoded on the way in. No state is kept here between calls.
 */
#include "document/BookmarkClipboard.h"

#include "document/BookmarkDocument.h"
#include "framework/Colors.h"
#include "model/BookmarkWriter.h"
#include "model/Entities.h"
#include "model/FolderContents.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

void addLink(std::vector<OfferedLink>& links, const Entry& entry) {
    if (!entry.isSeparator()) {
        links.push_back({decodeEntities(entry.url()), decodeEntities(entry.title())});
    }
}

// The folder's bookmarks in the order its block is written.
void addFolderLinks(std::vector<OfferedLink>& links, const FolderTree& tree, Folder* folder) {
    visitInFileOrder(
        tree, folder, [&](Folder* child) { addFolderLinks(links, tree, child); },
        [&](const Entry* entry) { addLink(links, *entry); });
}

// The cast gives null both for an empty clipboard and for data that is not this class. The object
// belongs to the clipboard and may go when its content changes, so callers clone from it and keep
// no pointer.
const BookmarkClipData* ownClipData() {
    return qobject_cast<const BookmarkClipData*>(QGuiApplication::clipboard()->mimeData());
}

} // namespace

void copyToClipboard(const FolderTree& tree, Folder* folder, const std::vector<Entry*>& entries) {
    auto data = std::make_unique<BookmarkClipData>();
    std::vector<OfferedLink> links;
    std::vector<const Entry*> written;
    // A folder wins over `entries`: `written` then stays empty and the fragment is built from the
    // folder alone.
    if (folder != nullptr) {
        data->folder = cloneFolder(folder);
        addFolderLinks(links, tree, folder);
    } else {
        for (const Entry* entry : entries) {
            data->entries.push_back(cloneEntry(*entry));
            addLink(links, *entry);
            written.push_back(entry);
        }
    }
    offerLinks(*data, links, bookmarkFragment(tree, folder, written, currentThemeColors()));
    // The clipboard takes it over.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::vector<OfferedLink> offeredLinks(const std::vector<Entry*>& entries) {
    std::vector<OfferedLink> links;
    for (const Entry* entry : entries) {
        addLink(links, *entry);
    }
    return links;
}

void copyAddressesToClipboard(const std::vector<Entry*>& entries) {
    QString text;
    for (const Entry* entry : entries) {
        if (!entry->isSeparator()) {
            text += QString::fromStdString(decodeEntities(entry->url())) + u'\n';
        }
    }
    // A lone separator leaves the text empty, and chopping an empty QString does nothing.
    if (entries.size() == 1) {
        text.chop(1); // one address pastes into a field without a line break
    }
    QGuiApplication::clipboard()->setText(text);
}

ClipboardContents pasteFromClipboard() {
    ClipboardContents contents;
    if (const BookmarkClipData* own = ownClipData()) {
        if (own->folder != nullptr) {
            contents.folder = cloneFolder(own->folder.get());
        }
        for (const auto& entry : own->entries) {
            contents.entries.push_back(cloneEntry(*entry));
        }
        // Our own data also carries links for other programs; returning here keeps the same
        // bookmarks from being added a second time from those.
        return contents;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return contents;
    }
    for (const DroppedEntry& link : pastedEntries(*data)) {
        if (!isTaken(link)) {
            continue;
        }
        contents.entries.push_back(BookmarkDocument::newEntryFromLink(link.address, link.title));
    }
    return contents;
}

bool clipboardHasBookmarks() {
    if (ownClipData() != nullptr) {
        return true;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Text is not parsed here, so a paste after a true answer can still come back empty.
    return data != nullptr && (carriesDroppedEntries(*data) || data->hasText());
}

std::optional<DroppedEntry> singleClipboardLink() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return std::nullopt;
    }
    std::vector<DroppedEntry> links = pastedEntries(*data);
    if (links.size() != 1 || links.front().isFile) {
        return std::nullopt;
    }
    DroppedEntry link = std::move(links.front());
    // The result is already encoded, unlike what pastedEntries gives; passing it to
    // newEntryFromLink would encode it twice.
    link.address = encodeEntities(link.address);
    link.title = encodeEntities(link.title);
    return link;
}
