// The folder pane's commands: its context menu, new subfolders and deleting
// a folder with everything below it.

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/LinkCommands.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FrameWindow.h"
#include "framework/Prompts.h"
#include "framework/SettingsWrite.h"
#include "model/FolderContents.h"
#include "platform/PrivateProfile.h"
#include "qtmodel/FolderTreeModel.h"

#include <QMenu>

#include <algorithm>

void FolderPane::registerCommands() {
    handleCommand(ID_NEW_SUBFOLDER, [this] { onNewSubfolder(); });
    auto selected = [this](CommandState& ui) { ui.setEnabled(selectedFolder() != nullptr); };
    handleCommand(
        ID_EDIT_CUT, [this] { onEditCut(); }, selected);
    handleCommand(
        ID_EDIT_COPY, [this] { onEditCopy(); }, selected);
    handleCommand(
        ID_EDIT_PASTE, [this] { onEditPaste(); },
        [this](CommandState& ui) {
            ui.setEnabled(selectedFolder() != nullptr && clipboardHasBookmarks());
        });
    handleCommand(
        ID_DELETE, [this] { onDeleteFolder(); },
        [this](CommandState& ui) { ui.setEnabled(selectedFolder() != nullptr); });
    m_sortSubfolders = privateProfileInt("Settings", "SortSubfolders", 0, m_context.iniFile) != 0;
    auto folderSelected = [this](CommandState& ui) { ui.setEnabled(selectedFolder() != nullptr); };
    handleCommand(
        ID_SORT_BY_NAME, [this] { onSort(SortKey::Title); }, folderSelected);
    handleCommand(
        ID_SORT_BY_URL, [this] { onSort(SortKey::Address); }, folderSelected);
    handleCommand(
        ID_SORT_SUBFOLDERS,
        [this] {
            m_sortSubfolders = !m_sortSubfolders;
            writeSetting("Settings", "SortSubfolders", m_sortSubfolders ? 1 : 0, m_context.iniFile);
        },
        [this](CommandState& ui) { ui.setChecked(m_sortSubfolders ? 1 : 0); });
    registerKeyCommands();
}

void FolderPane::showContextMenu(const QPoint& position, bool byKey) {
    FrameWindow& frame = m_context.frame;
    Folder* pointed = folderAt(position);
    QMenu* menu = nullptr;
    if (pointed != nullptr) {
        // The menu acts on the folder the user pointed at.
        if (pointed != selectedFolder()) {
            selectFolder(pointed);
        }
        menu = frame.makePopupMenu(
            this, {{ID_INSERT_BROWSER_BOOKMARK, strings::tr(strings::kMenuInsertBrowserBookmark)},
                   {0, {}},
                   {ID_NEW_SUBFOLDER, strings::tr(strings::kMenuNewSubfolder)},
                   {ID_NEW_BOOKMARK, strings::tr(strings::kMenuNewBookmark)},
                   {0, {}},
                   {ID_FIND, strings::tr(strings::kMenuFind)},
                   {0, {}},
                   {ID_EDIT_CUT, strings::tr(strings::kMenuCut)},
                   {ID_EDIT_COPY, strings::tr(strings::kMenuCopy)},
                   {ID_EDIT_PASTE, strings::tr(strings::kMenuPaste)},
                   {0, {}},
                   {ID_CHECK_LINKS_FOLDER, linktexts::tr(linktexts::kMenuCheckLinks)},
                   {ID_CHECK_LINKS_SUBFOLDERS, linktexts::tr(linktexts::kMenuCheckLinksSubfolders)},
                   {0, {}},
                   {ID_DELETE, strings::tr(strings::kMenuDelete)}});
        QMenu* sort = frame.makePopupMenu(
            menu, {{ID_SORT_BY_NAME, strings::tr(strings::kMenuSortByName)},
                   {ID_SORT_BY_URL, strings::tr(strings::kMenuSortByUrl)},
                   {0, {}},
                   {ID_SORT_SUBFOLDERS, strings::tr(strings::kMenuSortSubfolders)}});
        sort->setTitle(strings::tr(strings::kMenuSort));
        // An option, off as well as on.
        sort->actions().back()->setCheckable(true);
        frame.bindMenu(sort);
        // Beside find.
        const QList<QAction*> items = menu->actions();
        auto find = std::find_if(items.begin(), items.end(),
                                 [](const QAction* action) { return action->data() == ID_FIND; });
        menu->insertMenu(find + 1 < items.end() ? *(find + 1) : nullptr, sort);
    } else {
        // Below the folders there is nothing to delete or insert into: a new
        // folder goes under the root, and find searches them all.
        menu =
            frame.makePopupMenu(this, {{ID_NEW_SUBFOLDER, strings::tr(strings::kMenuNewSubfolder)},
                                       {0, {}},
                                       {ID_FIND, strings::tr(strings::kMenuFind)}});
    }
    menu->setTitle(strings::tr(strings::kFolderMenu));
    frame.setActiveView(this);
    m_menuOnNoFolder = pointed == nullptr;
    frame.trackPopupMenu(menu, viewport()->mapToGlobal(position), byKey);
    m_menuOnNoFolder = false;
    menu->deleteLater();
}

void FolderPane::onNewSubfolder() {
    Folder* parent = m_menuOnNoFolder ? nullptr : selectedFolder();
    if (parent == nullptr) {
        // Everything the file holds lies below the root.
        parent = m_doc.rootFolder();
    }
    auto* command =
        new NewFolderCommand(m_doc, parent, strings::tr(strings::kNewFolder).toStdString());
    m_doc.execute(command);
    expand(m_model->indexOf(parent));
    selectFolder(command->folder());
    // Its name open for editing at once; Escape keeps the default one.
    QModelIndex added = m_model->indexOf(command->folder());
    scrollTo(added);
    edit(added);
}

void FolderPane::onSort(SortKey key) {
    Folder* item = selectedFolder();
    if (item == nullptr) {
        return;
    }
    m_doc.execute(
        new SortFolderCommand(m_doc, strings::tr(strings::kCmdSort), item, key, m_sortSubfolders));
}

Folder* FolderPane::selectedRemovableItem() const {
    Folder* item = selectedFolder();
    // The root holds what the file's top level is written from.
    if (item != nullptr && item == m_doc.rootFolder()) {
        Prompts::current().beep();
        return nullptr;
    }
    return item;
}

void FolderPane::onDeleteFolder() {
    Folder* item = selectedRemovableItem();
    if (item == nullptr) {
        return;
    }
    QString question = strings::tr(strings::kAskDeleteFolder)
                           .arg(QString::fromStdString(m_tree.getItemText(item)));
    if (!Prompts::current().askYesNo(window(), question)) {
        return;
    }
    m_doc.execute(new RemoveFolderCommand(m_doc, strings::tr(strings::kCmdDeleteFolder), item));
}

void FolderPane::onEditCopy() {
    if (Folder* item = selectedFolder()) {
        copyToClipboard(m_tree, item, {});
    }
}

void FolderPane::onEditCut() {
    Folder* item = selectedRemovableItem();
    if (item == nullptr) {
        return;
    }
    copyToClipboard(m_tree, item, {});
    m_doc.execute(new RemoveFolderCommand(m_doc, strings::tr(strings::kCmdCut), item));
}

void FolderPane::onEditPaste() {
    Folder* item = selectedFolder();
    ClipboardContents contents = pasteFromClipboard();
    if (item == nullptr || contents.empty()) {
        Prompts::current().beep();
        return;
    }
    if (contents.folder != nullptr) {
        auto* command = new InsertFolderCommand(m_doc, strings::tr(strings::kCmdPaste), item,
                                                std::move(contents.folder));
        m_doc.execute(command);
        expand(m_model->indexOf(item));
        selectFolder(command->folder());
        return;
    }
    m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(strings::kCmdPaste),
                                           m_tree.itemData(item), std::move(contents.entries),
                                           nullptr));
}
