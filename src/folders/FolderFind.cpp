#include "folders/FolderPane.h"

#include "diag/DebugLog.h"
#include "list/BookmarkListPane.h"
#include "model/FindEntries.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "qtmodel/FolderTreeModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTableView>

namespace {

// Selects and focuses one row without scrolling the list to it.
void SelectRowUnscrolled(BookmarkListPane& list, int row) {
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

bool FolderPane::FindInFolders(const std::string& text, bool matchCase, bool down) {
    Folder* selected = GetSelectedItem();
    if (selected == nullptr) {
        return false;
    }
    return findNextInFolders(m_tree, selected, m_findIndex, down, [&](Folder* folder) {
        return FindBrowserItem(folder, text, matchCase, down);
    });
}

bool FolderPane::FindBrowserItem(Folder* folder, const std::string& text, bool matchCase,
                                 bool down) {
    const bool log = m_context.debugLevel != 0;
    const int index = findInFolder(m_tree, folder, m_findIndex, text, matchCase, down, log);
    if (index < 0) {
        return false;
    }
    FolderContents* node = m_tree.itemData(folder);

    // Through no folder, so that the list is filled again even when the
    // folder was selected already.
    SelectItem(nullptr);
    SelectItem(folder);
    for (Folder* parent = m_tree.parentItem(folder); parent != nullptr;
         parent = m_tree.parentItem(parent)) {
        expand(m_model->IndexOf(parent));
    }
    scrollTo(m_model->IndexOf(folder));
    m_findIndex = index;
    // The list shows the folder's entries in list order, so the row is the hit.
    if (m_list != nullptr && m_list->m_contents == node && index < m_list->GetItemCount()) {
        SelectRowUnscrolled(*m_list, index);
    }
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
