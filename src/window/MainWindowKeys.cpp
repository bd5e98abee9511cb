// The window from the keyboard: F10 into the menu bar, Tab through the panes
// in the order they stand on the screen, and what a reader hears of Find.

#include "detail/DetailPane.h"
#include "document/CommandIds.h"
#include "document/KeyCommands.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FindDialog.h"
#include "framework/ItemAnnouncements.h"
#include "framework/ShownText.h"
#include "list/BookmarkListPane.h"
#include "model/Entry.h"
#include "window/MainWindow.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

void MainWindow::registerKeyCommands() {
    // As on the other Linux desktops, F10 opens the first menu.
    addCommand(nullptr, CommandId::MenuBar, QString(), QKeySequence(Qt::Key_F10));
    handleCommand(CommandId::MenuBar, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty()) {
            menuBar()->setActiveAction(menus.front());
        }
    });
    // Top to bottom: the tree, the search field above the list, the list
    // (either of its views), the address, the comment and the button.
    QWidget* order[] = {
        m_folders,          m_list->searchField(),  m_list->detailsView(),   m_list->listView(),
        m_detail->urlBox(), m_detail->commentBox(), m_detail->updateButton()};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // The folder menu's new bookmark is the list's, at the end of the folder
    // (no row selected, which coming into the list by key would select).
    connect(m_folders, &FolderPane::newBookmarkRequested, m_list, [list = m_list] {
        list->activeItemView()->selectionModel()->clearSelection();
        list->activeItemView()->setFocus(Qt::MouseFocusReason);
        list->onNewBookmark();
    });
}

void MainWindow::announceFindResult(bool found) {
    QWidget* focus = m_findDialog != nullptr ? m_findDialog->focusWidget() : nullptr;
    if (focus == nullptr) {
        return;
    }
    QString text = strings::tr(strings::kFindNotFound);
    if (found) {
        const std::vector<Entry*> entries = m_list->selectedEntries();
        text = entries.empty()
                   ? QString()
                   : keys::tr(keys::kFindFound).arg(shownText(entries.front()->title().view()));
    }
    announceThrough(*focus, text);
}
