#include "folders/FolderView.h"

#include "diag/DebugLog.h"
#include "list/BrowseView.h"
#include "model/Entities.h"
#include "model/FolderNode.h"
#include "model/FolderWalk.h"
#include "model/TextSearch.h"
#include "qtmodel/FolderTreeModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTableView>

#include <cstdint>
#include <iterator>

namespace {

// A folder's handle in the log: the low 32 bits of its item's address, so
// the line keeps the eight digits a 32-bit handle had.
unsigned long LoggedHandle(CTreeItem* folder) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(folder) & 0xFFFFFFFFu);
}

// Searches the field as the window shows it, references decoded.
bool Contains(const std::string& field, std::string_view text, bool matchCase, bool log) {
    bool found = false;
    if (field.find('&') == std::string::npos) {
        found = FindStringFromBuffer(field.data(), field.size(), text, matchCase) >= 0;
    } else {
        const std::string shown = DecodeEntities(field);
        found = FindStringFromBuffer(shown.data(), shown.size(), text, matchCase) >= 0;
    }
    if (log) {
        DebugPrintf(1, "<=%s()\n",
                    found ? "FindStringFromBuffer(発見)" : "FindStringFromBuffer(not found)");
    }
    return found;
}

// Selects and focuses one row without scrolling the list to it.
void SelectRowUnscrolled(CBrowseView& list, int row) {
    QAbstractItemView* views[] = {list.ListView(), list.DetailsView()};
    bool autoScroll[2];
    for (int i = 0; i < 2; ++i) {
        autoScroll[i] = views[i]->hasAutoScroll();
        views[i]->setAutoScroll(false);
    }
    QAbstractItemView* active = list.ActiveItemView();
    active->selectionModel()->setCurrentIndex(active->model()->index(row, 0),
                                              QItemSelectionModel::Select);
    for (int i = 0; i < 2; ++i) {
        views[i]->setAutoScroll(autoScroll[i]);
    }
}

} // namespace

bool CFolderView::FindInFolders(const std::string& text, bool matchCase, bool down) {
    CTreeItem* selected = GetSelectedItem();
    if (selected == nullptr) {
        return false;
    }
    if (FindBrowserItem(selected, text, matchCase, down)) {
        return true;
    }
    // Every further folder is searched from its first (or last) entry.
    m_nFindIndex = -1;
    for (CTreeItem* folder = down ? GetNextFolder(selected) : GetPrevFolder(selected);
         folder != nullptr; folder = down ? GetNextFolder(folder) : GetPrevFolder(folder)) {
        if (FindBrowserItem(folder, text, matchCase, down)) {
            return true;
        }
    }
    return false; // no wrap-around
}

bool CFolderView::FindBrowserItem(CTreeItem* folder, const std::string& wholeText, bool matchCase,
                                  bool down) {
    // However the text came, no more of it is searched than the dialog takes.
    const std::string text(LimitFindText(wholeText));
    const bool log = m_context.debugLevel != 0;
    if (log) {
        DebugPrintf(1, "=>FindBrowserItem(\"%s\")\n", text.c_str());
        DebugPrintf(1, "  FindBrowserItem/フォルダ:\"%s\"を検索(hFolder=0x%08lX)\n",
                    m_tree.GetItemText(folder).c_str(), LoggedHandle(folder));
    }

    CFolderNode* node = m_tree.GetItemData(folder);
    const int count = node != nullptr ? static_cast<int>(node->m_itemList.size()) : 0;
    int index;
    if (m_nFindIndex < 0) {
        index = down ? 0 : count - 1;
    } else {
        index = down ? m_nFindIndex + 1 : m_nFindIndex - 1;
    }

    // The list is walked a step per entry rather than looked up by index for
    // each, so that a long folder costs no more than its length.
    CItemList::iterator at;
    if (index >= 0 && index < count) {
        at = index <= count / 2 ? std::next(node->m_itemList.begin(), index)
                                : std::prev(node->m_itemList.end(), count - index);
    }
    for (; index >= 0 && index < count; down ? ++index : --index) {
        const CBookmarkItem& item = **at;
        // Every field is searched and logged, even after a match.
        if (log) {
            DebugPrintf(1, "  FindBrowserItem/URLタイトル:\"%s\"を検索\n",
                        item.m_szTitle.Str().c_str());
        }
        bool hit = Contains(item.m_szTitle, text, matchCase, log);
        if (log) {
            DebugPrintf(1, "  FindBrowserItem/URL:\"%s\"を検索\n", item.m_strURL.Str().c_str());
        }
        hit = Contains(item.m_strURL, text, matchCase, log) || hit;
        if (!item.m_strComment.empty()) {
            if (log) {
                DebugPrintf(1, "  FindBrowserItem/URLコメント:\"%s\"を検索\n",
                            item.m_strComment.Str().c_str());
            }
            hit = Contains(item.m_strComment, text, matchCase, log) || hit;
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
            DebugPrintf(1, "<=%s()\n", "FindBrowserItem(not found)");
        }
        return false;
    }

    // Through no folder, so that the list is filled again even when the
    // folder was selected already.
    SelectItem(nullptr);
    SelectItem(folder);
    for (CTreeItem* parent = m_tree.GetParentItem(folder); parent != nullptr;
         parent = m_tree.GetParentItem(parent)) {
        expand(m_model->IndexOf(parent));
    }
    scrollTo(m_model->IndexOf(folder));
    m_nFindIndex = index;
    // The list shows the folder's entries in list order, so the row is the hit.
    if (m_list != nullptr && m_list->m_pFolderNode == node && index < m_list->GetItemCount()) {
        SelectRowUnscrolled(*m_list, index);
    }
    if (log) {
        DebugPrintf(1, "<=%s()\n", "FindBrowserItem(URL発見!!)");
    }
    return true;
}

CTreeItem* CFolderView::GetNextFolder(CTreeItem* item) const {
    return ::GetNextFolder(m_tree, item);
}

CTreeItem* CFolderView::GetPrevFolder(CTreeItem* item) const {
    return ::GetPrevFolder(m_tree, item);
}
