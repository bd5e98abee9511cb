#include "model/FindEntries.h"

#include "diag/DebugLog.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TextSearch.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace {

// A folder's handle in the log: the low 32 bits of its item's address, so
// the line keeps the eight digits a 32-bit handle had.
unsigned long loggedHandle(Folder* folder) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(folder) & 0xFFFFFFFFu);
}

// Searches the field as the window shows it, references decoded; a title
// `onOneLine`, as the list shows it.
bool contains(const std::string& field, std::string_view text, bool matchCase, bool log,
              bool onOneLine = false) {
    bool found = false;
    if (field.find_first_of(onOneLine ? "&\r\n" : "&") == std::string::npos) {
        found = findStringFromBuffer(field.data(), field.size(), text, matchCase) >= 0;
    } else {
        const std::string shown = onOneLine ? shownOnOneLine(field) : decodeEntities(field);
        found = findStringFromBuffer(shown.data(), shown.size(), text, matchCase) >= 0;
    }
    if (log) {
        debugPrintf(1, "<=%s()\n",
                    found ? "FindStringFromBuffer(発見)" : "FindStringFromBuffer(not found)");
    }
    return found;
}

} // namespace

int findInFolder(const FolderTree& tree, Folder* folder, int from, std::string_view wholeText,
                 bool matchCase, bool down, bool log) {
    // However the text came, no more of it is searched than the dialog takes.
    const std::string text(limitFindText(wholeText));
    if (log) {
        debugPrintf(1, "=>FindBrowserItem(\"%s\")\n", text.c_str());
        debugPrintf(1, "  FindBrowserItem/フォルダ:\"%s\"を検索(hFolder=0x%08lX)\n",
                    tree.nameOf(folder).c_str(), loggedHandle(folder));
    }

    FolderContents* node = tree.contentsOf(folder);
    const int count = node != nullptr ? static_cast<int>(node->m_itemList.size()) : 0;
    int index;
    if (from < 0) {
        index = down ? 0 : count - 1;
    } else {
        index = down ? from + 1 : from - 1;
    }

    // The list is walked a step per entry rather than looked up by index for
    // each, so that a long folder costs no more than its length.
    EntryList::iterator at;
    if (index >= 0 && index < count) {
        at = index <= count / 2 ? std::next(node->m_itemList.begin(), index)
                                : std::prev(node->m_itemList.end(), count - index);
    }
    for (; index >= 0 && index < count; down ? ++index : --index) {
        const Entry& item = **at;
        // Every field is searched and logged, even after a match.
        if (log) {
            debugPrintf(1, "  FindBrowserItem/URLタイトル:\"%s\"を検索\n",
                        item.title().str().c_str());
        }
        bool hit = contains(item.title(), text, matchCase, log, true);
        if (log) {
            debugPrintf(1, "  FindBrowserItem/URL:\"%s\"を検索\n", item.url().str().c_str());
        }
        hit = contains(item.url(), text, matchCase, log) || hit;
        if (!item.comment().empty()) {
            if (log) {
                debugPrintf(1, "  FindBrowserItem/URLコメント:\"%s\"を検索\n",
                            item.comment().str().c_str());
            }
            hit = contains(item.comment(), text, matchCase, log) || hit;
        }
        if (hit) {
            return index;
        }
        if (down) {
            ++at;
        } else if (index > 0) {
            --at;
        }
    }
    if (log) {
        debugPrintf(1, "<=%s()\n", "FindBrowserItem(not found)");
    }
    return -1;
}

bool findNextInFolders(const FolderTree& tree, Folder* selected, int& findIndex, bool down,
                       const std::function<bool(Folder*)>& searchFolder) {
    if (searchFolder(selected)) {
        return true;
    }
    // Every further folder is searched from its first (or last) entry.
    const int from = std::exchange(findIndex, -1);
    for (Folder* folder = down ? nextFolder(tree, selected) : prevFolder(tree, selected);
         folder != nullptr; folder = down ? nextFolder(tree, folder) : prevFolder(tree, folder)) {
        if (searchFolder(folder)) {
            return true;
        }
    }
    findIndex = from;
    return false; // no wrap-around
}
