#include "folders/FolderPane.h"

#include "diag/DebugLog.h"
#include "model/FindEntries.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "qtmodel/FolderTreeModel.h"

bool FolderPane::findInFolders(const std::string& text, bool matchCase, bool down) {
    Folder* selected = selectedFolder();
    if (selected == nullptr) {
        return false;
    }
    return findNextInFolders(m_tree, selected, m_findIndex, down, [&](Folder* folder) {
        return findBrowserItem(folder, text, matchCase, down);
    });
}

bool FolderPane::findBrowserItem(Folder* folder, const std::string& text, bool matchCase,
                                 bool down) {
    const bool log = m_context.debugLevel != 0;
    const int index = findInFolder(m_tree, folder, m_findIndex, text, matchCase, down, log);
    if (index < 0) {
        return false;
    }
    FolderContents* node = m_tree.contentsOf(folder);

    // Through no folder, so that the list is filled again even when the
    // folder was selected already.
    selectFolder(nullptr);
    selectFolder(folder);
    for (Folder* parent = m_tree.parentOf(folder); parent != nullptr;
         parent = m_tree.parentOf(parent)) {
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
