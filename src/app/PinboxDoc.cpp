#include "app/PinboxDoc.h"

#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "folders/FolderView.h"

CPinboxDoc::CPinboxDoc(CWinApp& app) : CDocument(app) {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave({}); });
}

void CPinboxDoc::UpdateTitle(bool modified) {
    SetModifiedFlag(modified);
    QString title = QString::fromUtf8(strings::kUntitled);
    if (!GetPathName().empty()) {
        title = QString::fromStdString(GetFileTitle(GetPathName()));
    }
    if (IsModified()) {
        title += u'*';
    }
    SetTitle(title);
}

pinbox::IoResult CPinboxDoc::OnOpenDocument(const std::string& path) {
    return g_pFolderView->LoadBookmarkFile(path);
}

pinbox::IoResult CPinboxDoc::OnSaveDocument(const std::string& path) {
    return g_pFolderView->SaveBookmarkFile(path);
}

void CPinboxDoc::OnFileNew() {
    if (!SaveModified()) {
        return;
    }
    g_pFolderView->ResetTree();
    SetPathName(strings::kUntitled, false);
    // Until another folder is chosen, the new root is the one shown.
    g_pFolderView->ExpandAndSelect(g_pFolderView->m_hRootItem, false);
}
