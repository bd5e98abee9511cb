/*
 * Turns dropped files and links into new entries owned by the caller, in drop order, leaving out
 * those isTaken rejects.
 */
#include "qtmodel/DroppedLinks.h"

#include "document/BookmarkDocument.h"
#include "model/Entry.h"

std::vector<std::unique_ptr<Entry>> entriesFromDrop(const std::vector<DroppedEntry>& dropped) {
    std::vector<std::unique_ptr<Entry>> taken;
    for (const DroppedEntry& entry : dropped) {
        if (isTaken(entry)) {
            taken.push_back(BookmarkDocument::newEntryFromLink(entry.address, entry.title));
        }
    }
    return taken;
}
