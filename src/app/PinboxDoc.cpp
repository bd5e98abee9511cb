#include "app/PinboxDoc.h"

#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "folders/FolderView.h"
#include "framework/Prompts.h"
#include "platform/Charset.h"

CPinboxDoc::CPinboxDoc(CWinApp& app) : CDocument(app) {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave({}); });
    OnCommandRange(
        ID_REOPEN_FIRST, ID_REOPEN_LAST, [this](int id) { OnReopenWithEncoding(id); },
        [this](CCmdUI& ui) {
            const bool open = !GetPathName().empty() && g_pFolderView != nullptr;
            ui.Enable(open);
            ui.SetCheck(open && g_pFolderView->GetFileFormat().encoding ==
                                    strings::kReopenEncodings[ui.m_nID - ID_REOPEN_FIRST]);
        });
}

void CPinboxDoc::UpdateTitle(bool modified) {
    SetModifiedFlag(modified);
    QString title = QString::fromUtf8(strings::kUntitled);
    if (!GetPathName().empty()) {
        title = QString::fromStdString(GetFileTitle(GetPathName()));
        const std::string encoding =
            g_pFolderView != nullptr ? g_pFolderView->GetFileFormat().encoding : std::string();
        if (!encoding.empty() && !pinbox::IsUtf8(encoding)) {
            title += QStringLiteral(" [%1]").arg(QString::fromStdString(encoding));
        }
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

void CPinboxDoc::SetPathName(const std::string& path, bool addToRecent) {
    CDocument::SetPathName(path, addToRecent);
    UpdateTitle(IsModified());
}

void CPinboxDoc::OnReopenWithEncoding(int id) {
    const std::string path = GetPathName();
    if (path.empty() || !SaveModified()) {
        return;
    }
    pinbox::IoResult read =
        g_pFolderView->LoadBookmarkFile(path, strings::kReopenEncodings[id - ID_REOPEN_FIRST]);
    if (!read) {
        Prompts::Current().ShowError(
            m_app.m_pMainWnd, QStringLiteral("%1\n%2").arg(QString::fromStdString(path),
                                                           QString::fromStdString(read.reason)));
        return;
    }
    UpdateTitle(false);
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
