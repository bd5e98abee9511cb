#include "document/BookmarkClipboard.h"

#include "document/BookmarkDocument.h"
#include "framework/Colors.h"
#include "model/BookmarkWriter.h"
#include "model/Entities.h"
#include "model/FolderContents.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

void AddLink(std::vector<OfferedLink>& links, const Entry& entry) {
    if (!entry.m_separator) {
        links.push_back({decodeEntities(entry.m_url), decodeEntities(entry.m_title)});
    }
}

// The folder's bookmarks in the order its block is written.
void AddFolderLinks(std::vector<OfferedLink>& links, const FolderTree& tree, Folder* folder) {
    visitInFileOrder(
        tree, folder, [&](Folder* child) { AddFolderLinks(links, tree, child); },
        [&](const Entry* entry) { AddLink(links, *entry); });
}

const BookmarkClipData* OwnClipData() {
    return qobject_cast<const BookmarkClipData*>(QGuiApplication::clipboard()->mimeData());
}

} // namespace

void CopyToClipboard(const FolderTree& tree, Folder* folder, const std::vector<Entry*>& entries) {
    auto data = std::make_unique<BookmarkClipData>();
    std::vector<OfferedLink> links;
    std::vector<const Entry*> written;
    if (folder != nullptr) {
        data->folder = cloneFolder(folder);
        AddFolderLinks(links, tree, folder);
    } else {
        for (const Entry* entry : entries) {
            data->entries.push_back(cloneEntry(*entry));
            AddLink(links, *entry);
            written.push_back(entry);
        }
    }
    OfferLinks(*data, links, bookmarkFragment(tree, folder, written, CurrentSysColors()));
    // The clipboard takes it over.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void CopyAddressesToClipboard(const std::vector<Entry*>& entries) {
    QString text;
    for (const Entry* entry : entries) {
        if (!entry->m_separator) {
            text += QString::fromStdString(decodeEntities(entry->m_url)) + u'\n';
        }
    }
    if (entries.size() == 1) {
        text.chop(1); // one address pastes into a field without a line break
    }
    QGuiApplication::clipboard()->setText(text);
}

ClipboardContents PasteFromClipboard() {
    ClipboardContents contents;
    if (const BookmarkClipData* own = OwnClipData()) {
        if (own->folder != nullptr) {
            contents.folder = cloneFolder(own->folder.get());
        }
        for (const auto& entry : own->entries) {
            contents.entries.push_back(cloneEntry(*entry));
        }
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
        contents.entries.push_back(BookmarkDocument::newEntryFromLink(link.address, link.title));
    }
    return contents;
}

bool ClipboardHasBookmarks() {
    if (OwnClipData() != nullptr) {
        return true;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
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
    link.address = encodeEntities(link.address);
    link.title = encodeEntities(link.title);
    return link;
}
