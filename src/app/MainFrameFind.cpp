#include "app/MainFrame.h"

#include "app/Resource.h"
#include "folders/FolderView.h"
#include "framework/FindDialog.h"
#include "framework/Prompts.h"
#include "model/TextSearch.h"

void CMainFrame::RegisterFindCommands() {
    OnCommand(
        ID_FIND, [this] { OnFind(); }, [this](CCmdUI& ui) { OnUpdateFind(ui); });
}

void CMainFrame::OnFind() {
    // One dialog at a time; the open one is left as it is.
    if (m_bFindDialogOpen) {
        return;
    }
    m_bFindDialogOpen = true;
    m_folders->m_nFindIndex = -1;
    m_pFindDialog = CFindDialog::Create(
        this, m_szFindText,
        [this](const std::string& text, bool matchCase, bool down) {
            OnFindReplace(true, matchCase, down, false, text);
        },
        [this] { OnFindReplace(false, false, false, true, std::string()); });
    // No dialog will ever send the closing that would clear the flag.
    if (m_pFindDialog == nullptr) {
        m_bFindDialogOpen = false;
    }
}

void CMainFrame::OnUpdateFind(CCmdUI& ui) {
    ui.Enable(m_folders->GetSelectedItem() != nullptr);
}

void CMainFrame::OnFindReplace(bool findNext, bool matchCase, bool down, bool closing,
                               const std::string& text) {
    if (findNext) {
        m_szFindText = LimitFindText(text);
        if (!m_folders->FindInFolders(m_szFindText, matchCase, down)) {
            Prompts::Current().Beep();
        }
    }
    if (closing) {
        m_bFindDialogOpen = false;
        m_pFindDialog = nullptr; // it deletes itself
    }
}
