#include "folders/FolderPane.h"

#include "diag/DebugLog.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TextSearch.h"
#include "qtmodel/FolderTreeModel.h"

#include <cstdint>
#include <iterator>

namespace {

// A folder's handle in the log: the low 32 bits of its item's address, so
// the line keeps the eight digits a 32-bit handle had.
unsigned long loggedHandle(Folder* folder) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(folder) & 0xFFFFFFFFu);
}

// Searches the field as the window shows it, references decoded.
bool contains(const std::string& field, std::string_view text, bool matchCase, bool log) {
    bool found = false;
    if (field.find('&') == std::string::npos) {
        found = findStringFromBuffer(field.data(), field.size(), text, matchCase) >= 0;
    } else {
        const std::string shown = decodeEntities(field);
        found = findStringFromBuffer(shown.data(), shown.size(), text, matchCase) >= 0;
    }
    if (log) {
        debugPrintf(1, "<=%s()\n",
                    found ? "FindStringFromBuffer(発見)" : "FindStringFromBuffer(not found)");
    }
    return found;
}

} // namespace

bool FolderPane::findInFolders(const std::string& text, bool matchCase, bool down) {
    Folder* selected = selectedFolder();
    if (selected == nullptr) {
        return false;
    }
    if (findBrowserItem(selected, text, matchCase, down)) {
        return true;
    }
    // Every further folder is searched from its first (or last) entry.
    m_findIndex = -1;
    for (Folder* folder = down ? nextFolder(selected) : prevFolder(selected); folder != nullptr;
         folder = down ? nextFolder(folder) : prevFolder(folder)) {
        if (findBrowserItem(folder, text, matchCase, down)) {
            return true;
        }
    }
    return false; // no wrap-around
}

bool FolderPane::findBrowserItem(Folder* folder, const std::string& wholeText, bool matchCase,
                                 bool down) {
    // However the text came, no more of it is searched than the dialog takes.
    const std::string text(limitFindText(wholeText));
    const bool log = m_context.debugLevel != 0;
    if (log) {
        debugPrintf(1, "=>FindBrowserItem(\"%s\")\n", text.c_str());
        debugPrintf(1, "  FindBrowserItem/フォルダ:\"%s\"を検索(hFolder=0x%08lX)\n",
                    m_tree.getItemText(folder).c_str(), loggedHandle(folder));
    }

    FolderContents* node = m_tree.itemData(folder);
    const int count = node != nullptr ? static_cast<int>(node->m_itemList.size()) : 0;
    int index;
    if (m_findIndex < 0) {
        index = down ? 0 : count - 1;
    } else {
        index = down ? m_findIndex + 1 : m_findIndex - 1;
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
                        item.title().Str().c_str());
        }
        bool hit = contains(item.title(), text, matchCase, log);
        if (log) {
            debugPrintf(1, "  FindBrowserItem/URL:\"%s\"を検索\n", item.url().Str().c_str());
        }
        hit = contains(item.url(), text, matchCase, log) || hit;
        if (!item.comment().empty()) {
            if (log) {
                debugPrintf(1, "  FindBrowserItem/URLコメント:\"%s\"を検索\n",
                            item.comment().Str().c_str());
            }
            hit = contains(item.comment(), text, matchCase, log) || hit;
        }
        if (hit) {
            break;
        }
        if (down) {
            ++at;
        } else if (index > 0) {
            --at;
        }
    }
    if (index < 0 || index >= count) {
        if (log) {
            debugPrintf(1, "<=%s()\n", "FindBrowserItem(not found)");
        }
        return false;
    }

    // Through no folder, so that the list is filled again even when the
    // folder was selected already.
    selectFolder(nullptr);
    selectFolder(folder);
    for (Folder* parent = m_tree.parentItem(folder); parent != nullptr;
         parent = m_tree.parentItem(parent)) {
        expand(m_model->indexOf(parent));
    }
    scrollTo(m_model->indexOf(folder));
    m_findIndex = index;
    // The list shows the folder's entries in list order, so the row is the hit.
    emit entryFound(node, index);
    if (log) {
        debugPrintf(1, "<=%s()\n", "FindBrowserItem(URL発見!!)");
    }
    return true;
}

Folder* FolderPane::nextFolder(Folder* item) const {
    return ::nextFolder(m_tree, item);
}

Folder* FolderPane::prevFolder(Folder* item) const {
    return ::prevFolder(m_tree, item);
}
