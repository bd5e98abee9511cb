// The folder pane's commands: its context menu, new subfolders and deleting
// a folder with everything below it.

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DocCommands.h"
#include "document/LinkCommands.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FrameWindow.h"
#include "framework/Prompts.h"
#include "framework/SettingsWrite.h"
#include "model/FolderContents.h"
#include "platform/IniFile.h"
#include "qtmodel/FolderTreeModel.h"

#include <QMenu>

#include <algorithm>

void FolderPane::registerCommands() {
    handleCommand(CommandId::NewSubfolder, [this] { onNewSubfolder(); });
    // Shared by the commands that need only a selected folder. The root passes too, so cut and
    // delete turn it down themselves through selectedRemovableItem.
    auto selected = enabledWhen([this] { return selectedFolder() != nullptr; });
    handleCommand(
        CommandId::Cut, [this] { onEditCut(); }, selected);
    handleCommand(
        CommandId::Copy, [this] { onEditCopy(); }, selected);
    handleCommand(
        CommandId::Paste, [this] { onEditPaste(); },
        enabledWhen([this] { return selectedFolder() != nullptr && clipboardHasBookmarks(); }));
    handleCommand(
        CommandId::Delete, [this] { onDeleteFolder(); }, selected);
    // Off when the setting is missing, as the default is 0; a number other than 0 counts as on.
    m_sortSubfolders = readIniInt("Settings", "SortSubfolders", 0, m_context.iniFile) != 0;
    handleCommand(
        CommandId::SortByName, [this] { onSort(SortKey::Title); }, selected);
    handleCommand(
        CommandId::SortByAddress, [this] { onSort(SortKey::Address); }, selected);
    handleCommand(
        CommandId::SortSubfolders,
        [this] {
            // Switching the option sorts nothing by itself: onSort reads it the next time it runs.
            // It is written at once, as the 1 or 0 that is read back above.
            m_sortSubfolders = !m_sortSubfolders;
            writeSetting("Settings", "SortSubfolders", m_sortSubfolders ? 1 : 0, m_context.iniFile);
        },
        checkedWhen([this] { return m_sortSubfolders; }));
    registerKeyCommands();
    m_context.frame.defineCommands(menuItems());
    m_context.frame.defineCommands(sortItems());
    // An option, off as well as on.
    m_context.frame.commandAction(CommandId::SortSubfolders)->setCheckable(true);
    // The commands act on the selected folder.
    m_context.frame.updateStatesOn(selectionModel(), &QItemSelectionModel::currentChanged);
}

// Used both to define the commands and to build the context menu, so a change here shows in both.
// showContextMenu looks for Find among these items to place the sort submenu.
std::vector<FrameWindow::MenuItem> FolderPane::menuItems() {
    return {{CommandId::InsertBrowserPage, strings::tr(strings::kMenuInsertBrowserBookmark)},
            {},
            {CommandId::NewSubfolder, strings::tr(strings::kMenuNewSubfolder)},
            {CommandId::NewBookmark, strings::tr(strings::kMenuNewBookmark)},
            {},
            {CommandId::Find, strings::tr(strings::kMenuFind)},
            {},
            {CommandId::Cut, strings::tr(strings::kMenuCut)},
            {CommandId::Copy, strings::tr(strings::kMenuCopy)},
            {CommandId::Paste, strings::tr(strings::kMenuPaste)},
            {},
            {CommandId::CheckLinksFolder, linktexts::tr(linktexts::kMenuCheckLinks)},
            {CommandId::CheckLinksSubfolders, linktexts::tr(linktexts::kMenuCheckLinksSubfolders)},
            {},
            {CommandId::Delete, strings::tr(strings::kMenuDelete)}};
}

std::vector<FrameWindow::MenuItem> FolderPane::sortItems() {
    return {{CommandId::SortByName, strings::tr(strings::kMenuSortByName)},
            {CommandId::SortByAddress, strings::tr(strings::kMenuSortByUrl)},
            {},
            {CommandId::SortSubfolders, strings::tr(strings::kMenuSortSubfolders)}};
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
        // Built after the selection has moved, since the commands work on selectedFolder() and not
        // on the folder pointed at.
        menu = frame.makePopupMenu(this, menuItems());
        QMenu* sort = frame.makePopupMenu(menu, sortItems());
        sort->setTitle(strings::tr(strings::kMenuSort));
        frame.bindMenu(sort);
        // Beside find.
        const QList<QAction*> items = menu->actions();
        // Looked up by its command, so items can be added or moved above it without changing this
        // code.
        auto find = std::find_if(items.begin(), items.end(), [](const QAction* action) {
            return CommandActions::commandOf(action) == CommandId::Find;
        });
        // insertMenu puts the submenu before the action given, hence the one after Find. If Find
        // is the last item there is none, and null makes insertMenu append.
        menu->insertMenu(find + 1 < items.end() ? *(find + 1) : nullptr, sort);
    } else {
        // Below the folders there is nothing to delete or insert into: a new
        // folder goes under the root, and find searches them all.
        menu = frame.makePopupMenu(
            this, {{CommandId::NewSubfolder, strings::tr(strings::kMenuNewSubfolder)},
                   {},
                   {CommandId::Find, strings::tr(strings::kMenuFind)}});
    }
    menu->setTitle(strings::tr(strings::kFolderMenu));
    frame.setActiveView(this);
    // Tells onNewSubfolder that the menu was opened below the folders, where an earlier selection
    // may still stand and must not become the parent. It is set only around trackPopupMenu, so it
    // counts for a command that runs before that call returns; from elsewhere New Subfolder uses
    // the selection.
    m_menuOnNoFolder = pointed == nullptr;
    frame.trackPopupMenu(menu, viewport()->mapToGlobal(position), byKey);
    m_menuOnNoFolder = false;
    // The menu is built anew each time, so it has to go; deleteLater leaves that to the event
    // loop, after this call is done with it.
    menu->deleteLater();
}

void FolderPane::onNewSubfolder() {
    // Null stands for the root here, whether the menu was opened on no folder or nothing is
    // selected.
    Folder* parent = m_menuOnNoFolder ? nullptr : selectedFolder();
    if (parent == nullptr) {
        // Everything the file holds lies below the root.
        parent = m_doc.rootFolder();
    }
    // The command is still needed after execute, which is when its folder is asked for.
    auto* command =
        new NewFolderCommand(m_doc, parent, strings::tr(strings::kNewFolder).toStdString());
    m_doc.execute(command);
    // The parent is opened first, so that the new folder has a visible row to select and edit.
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

// Gives null in two cases: silently when nothing is selected, and with a beep when it is the root.
// Callers just return on null and must not beep again.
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
    QString question =
        strings::tr(strings::kAskDeleteFolder).arg(QString::fromStdString(m_tree.nameOf(item)));
    // Asked before any command is made, so a no leaves the document and its commands as they were.
    // Cut does not ask.
    if (!Prompts::current().askYesNo(window(), question)) {
        return;
    }
    m_doc.execute(new RemoveFolderCommand(m_doc, strings::tr(strings::kCmdDeleteFolder), item));
}

void FolderPane::onEditCopy() {
    // The root may be copied, as copying removes nothing; so this takes selectedFolder() and not
    // selectedRemovableItem().
    if (Folder* item = selectedFolder()) {
        copyToClipboard(m_tree, item, {});
    }
}

void FolderPane::onEditCut() {
    Folder* item = selectedRemovableItem();
    if (item == nullptr) {
        return;
    }
    // Copied first, while the folder is still in the tree to be read.
    copyToClipboard(m_tree, item, {});
    m_doc.execute(new RemoveFolderCommand(m_doc, strings::tr(strings::kCmdCut), item));
}

void FolderPane::onEditPaste() {
    Folder* item = selectedFolder();
    ClipboardContents contents = pasteFromClipboard();
    // Checked again although the command is enabled only with a selection and bookmarks on the
    // clipboard: what is read may still turn out empty.
    if (item == nullptr || contents.empty()) {
        Prompts::current().beep();
        return;
    }
    // A folder takes precedence: when there is one, the entries are not looked at. The pasted
    // folder becomes the selected one, while pasted entries leave the selection where it is.
    if (contents.folder != nullptr) {
        auto* command = new InsertFolderCommand(m_doc, strings::tr(strings::kCmdPaste), item,
                                                std::move(contents.folder));
        m_doc.execute(command);
        expand(m_model->indexOf(item));
        selectFolder(command->folder());
        return;
    }
    m_doc.execute(new InsertEntriesCommand(m_doc, strings::tr(strings::kCmdPaste),
                                           m_tree.contentsOf(item), std::move(contents.entries),
                                           nullptr));
}
