// The folder pane's commands: its context menu, new subfolders and deleting
// a folder with everything below it.

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "folders/FolderView.h"
#include "framework/FolderTreeModel.h"
#include "framework/Prompts.h"
#include "model/FolderNode.h"

#include <QMenu>

void CFolderView::RegisterCommands() {
    OnCommand(ID_NEW_SUBFOLDER, [this] { OnNewSubfolder(); });
    OnCommand(
        ID_DELETE, [this] { OnDeleteFolder(); },
        [this](CCmdUI& ui) { ui.Enable(GetSelectedItem() != nullptr); });
}

void CFolderView::OnRclick(const QPoint& position) {
    CMainFrame* frame = AfxGetPinboxApp()->MainFrame();
    CTreeItem* pointed = HitTest(position);
    QMenu* menu = nullptr;
    if (pointed != nullptr) {
        // The menu acts on the folder the user pointed at.
        if (pointed != GetSelectedItem()) {
            SelectItem(pointed);
        }
        menu = frame->MakePopupMenu(
            this, {{ID_INSERT_BROWSER_BOOKMARK, "ﾌﾞﾗｳｻﾞで表示中のﾌﾞｯｸﾏｰｸを挿入(&A)"},
                   {0, nullptr},
                   {ID_NEW_SUBFOLDER, "新しいｻﾌﾞﾌｫﾙﾀﾞ(&F)"},
                   {0, nullptr},
                   {ID_FIND, "検索(&F)"},
                   {0, nullptr},
                   {ID_DELETE, "削除(&D)"}});
    } else {
        // Below the folders there is nothing to delete or insert into: a new
        // folder goes under the root, and find searches them all.
        menu = frame->MakePopupMenu(
            this, {{ID_NEW_SUBFOLDER, "新しいｻﾌﾞﾌｫﾙﾀﾞ(&F)"}, {0, nullptr}, {ID_FIND, "検索(&F)"}});
    }
    menu->setTitle(QStringLiteral("ﾌｫﾙﾀﾞ"));
    frame->SetActiveView(this);
    m_bMenuOnNoFolder = pointed == nullptr;
    frame->TrackPopupMenu(menu, viewport()->mapToGlobal(position));
    m_bMenuOnNoFolder = false;
    menu->deleteLater();
}

void CFolderView::OnNewSubfolder() {
    CTreeItem* parent = m_bMenuOnNoFolder ? nullptr : GetSelectedItem();
    if (parent == nullptr) {
        // Everything the file holds lies below the root.
        parent = m_hRootItem;
    }
    CTreeItem* folder = InsertFolder(strings::kNewFolder, kFolderImage, kOpenFolderImage, parent);
    UpdateActiveTitle(true);
    expand(m_model->IndexOf(parent));
    SelectItem(folder);
}

void CFolderView::OnDeleteFolder() {
    CTreeItem* item = GetSelectedItem();
    if (item == nullptr) {
        return;
    }
    // The root holds what the file's top level is written from.
    if (item == m_hRootItem) {
        Prompts::Current().Beep();
        return;
    }
    m_tree.DeleteItem(item);
    UpdateActiveTitle(true);
}
