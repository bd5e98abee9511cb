// The folder pane's commands: its context menu, new subfolders and deleting
// a folder with everything below it.

#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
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

void FolderPane::RegisterCommands() {
    OnCommand(ID_NEW_SUBFOLDER, [this] { OnNewSubfolder(); });
    auto selected = [this](CommandState& ui) { ui.Enable(GetSelectedItem() != nullptr); };
    OnCommand(
        ID_EDIT_CUT, [this] { OnEditCut(); }, selected);
    OnCommand(
        ID_EDIT_COPY, [this] { OnEditCopy(); }, selected);
    OnCommand(
        ID_EDIT_PASTE, [this] { OnEditPaste(); },
        [this](CommandState& ui) {
            ui.Enable(GetSelectedItem() != nullptr && ClipboardHasBookmarks());
        });
    OnCommand(
        ID_DELETE, [this] { OnDeleteFolder(); },
        [this](CommandState& ui) { ui.Enable(GetSelectedItem() != nullptr); });
    m_sortSubfolders = privateProfileInt("Settings", "SortSubfolders", 0, m_context.iniFile) != 0;
    auto folderSelected = [this](CommandState& ui) { ui.Enable(GetSelectedItem() != nullptr); };
    OnCommand(
        ID_SORT_BY_NAME, [this] { OnSort(SortKey::Title); }, folderSelected);
    OnCommand(
        ID_SORT_BY_URL, [this] { OnSort(SortKey::Address); }, folderSelected);
    OnCommand(
        ID_SORT_SUBFOLDERS,
        [this] {
            m_sortSubfolders = !m_sortSubfolders;
            writeSetting("Settings", "SortSubfolders", m_sortSubfolders ? 1 : 0, m_context.iniFile);
        },
        [this](CommandState& ui) { ui.SetCheck(m_sortSubfolders ? 1 : 0); });
}

void FolderPane::OnRclick(const QPoint& position, bool byKey) {
    FrameWindow& frame = m_context.frame;
    Folder* pointed = HitTest(position);
    QMenu* menu = nullptr;
    if (pointed != nullptr) {
        // The menu acts on the folder the user pointed at.
        if (pointed != GetSelectedItem()) {
            SelectItem(pointed);
        }
        menu = frame.MakePopupMenu(
            this, {{ID_INSERT_BROWSER_BOOKMARK, strings::Tr(strings::kMenuInsertBrowserBookmark)},
                   {0, {}},
                   {ID_NEW_SUBFOLDER, strings::Tr(strings::kMenuNewSubfolder)},
                   {0, {}},
                   {ID_FIND, strings::Tr(strings::kMenuFind)},
                   {0, {}},
                   {ID_EDIT_CUT, strings::Tr(strings::kMenuCut)},
                   {ID_EDIT_COPY, strings::Tr(strings::kMenuCopy)},
                   {ID_EDIT_PASTE, strings::Tr(strings::kMenuPaste)},
                   {0, {}},
                   {ID_DELETE, strings::Tr(strings::kMenuDelete)}});
        QMenu* sort = frame.MakePopupMenu(
            menu, {{ID_SORT_BY_NAME, strings::Tr(strings::kMenuSortByName)},
                   {ID_SORT_BY_URL, strings::Tr(strings::kMenuSortByUrl)},
                   {0, {}},
                   {ID_SORT_SUBFOLDERS, strings::Tr(strings::kMenuSortSubfolders)}});
        sort->setTitle(strings::Tr(strings::kMenuSort));
        frame.BindMenu(sort);
        // Beside find.
        const QList<QAction*> items = menu->actions();
        auto find = std::find_if(items.begin(), items.end(),
                                 [](const QAction* action) { return action->data() == ID_FIND; });
        menu->insertMenu(find + 1 < items.end() ? *(find + 1) : nullptr, sort);
    } else {
        // Below the folders there is nothing to delete or insert into: a new
        // folder goes under the root, and find searches them all.
        menu =
            frame.MakePopupMenu(this, {{ID_NEW_SUBFOLDER, strings::Tr(strings::kMenuNewSubfolder)},
                                       {0, {}},
                                       {ID_FIND, strings::Tr(strings::kMenuFind)}});
    }
    menu->setTitle(strings::Tr(strings::kFolderMenu));
    frame.SetActiveView(this);
    m_menuOnNoFolder = pointed == nullptr;
    frame.TrackPopupMenu(menu, viewport()->mapToGlobal(position), byKey);
    m_menuOnNoFolder = false;
    menu->deleteLater();
}

void FolderPane::OnNewSubfolder() {
    Folder* parent = m_menuOnNoFolder ? nullptr : GetSelectedItem();
    if (parent == nullptr) {
        // Everything the file holds lies below the root.
        parent = m_doc.RootFolder();
    }
    auto* command =
        new NewFolderCommand(m_doc, parent, strings::Tr(strings::kNewFolder).toStdString());
    m_doc.Execute(command);
    expand(m_model->IndexOf(parent));
    SelectItem(command->folder());
    // Its name open for editing at once; Escape keeps the default one.
    QModelIndex added = m_model->IndexOf(command->folder());
    scrollTo(added);
    edit(added);
}

void FolderPane::OnSort(SortKey key) {
    Folder* item = GetSelectedItem();
    if (item == nullptr) {
        return;
    }
    m_doc.Execute(
        new SortFolderCommand(m_doc, strings::Tr(strings::kCmdSort), item, key, m_sortSubfolders));
}

Folder* FolderPane::SelectedRemovableItem() const {
    Folder* item = GetSelectedItem();
    // The root holds what the file's top level is written from.
    if (item != nullptr && item == m_doc.RootFolder()) {
        Prompts::Current().Beep();
        return nullptr;
    }
    return item;
}

void FolderPane::OnDeleteFolder() {
    Folder* item = SelectedRemovableItem();
    if (item == nullptr) {
        return;
    }
    QString question = strings::Tr(strings::kAskDeleteFolder)
                           .arg(QString::fromStdString(m_tree.getItemText(item)));
    if (!Prompts::Current().AskYesNo(window(), question)) {
        return;
    }
    m_doc.Execute(new RemoveFolderCommand(m_doc, strings::Tr(strings::kCmdDeleteFolder), item));
}

void FolderPane::OnEditCopy() {
    if (Folder* item = GetSelectedItem()) {
        CopyToClipboard(m_tree, item, {});
    }
}

void FolderPane::OnEditCut() {
    Folder* item = SelectedRemovableItem();
    if (item == nullptr) {
        return;
    }
    CopyToClipboard(m_tree, item, {});
    m_doc.Execute(new RemoveFolderCommand(m_doc, strings::Tr(strings::kCmdCut), item));
}

void FolderPane::OnEditPaste() {
    Folder* item = GetSelectedItem();
    ClipboardContents contents = PasteFromClipboard();
    if (item == nullptr || contents.Empty()) {
        Prompts::Current().Beep();
        return;
    }
    if (contents.folder != nullptr) {
        auto* command = new InsertFolderCommand(m_doc, strings::Tr(strings::kCmdPaste), item,
                                                std::move(contents.folder));
        m_doc.Execute(command);
        expand(m_model->IndexOf(item));
        SelectItem(command->folder());
        return;
    }
    m_doc.Execute(new InsertEntriesCommand(m_doc, strings::Tr(strings::kCmdPaste),
                                           m_tree.itemData(item), std::move(contents.entries),
                                           nullptr));
}
