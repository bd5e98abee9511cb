/*
 * Ties the document, the main window and the recent files together. Both open commands end in
 * OpenDocumentFile, whose result tells a user's refusal from a failure. The window, frame and
 * document pointers are set from outside and may be null while opening.
 */
#include "framework/WinApp.h"
#include "framework/ErrorText.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/Prompts.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QStandardPaths>

CWinApp::CWinApp() {
    const QString directory =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Pinbox");
    QDir().mkpath(directory);
    m_profilePath = (directory + QStringLiteral("/Pinbox.conf")).toStdString();
    // An empty list of size 0 keeps m_recent non-null until LoadStdProfileSettings replaces it.
    m_recent = std::make_unique<CRecentFileList>(m_profilePath, 0);
}

CWinApp::~CWinApp() = default;

int CWinApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
    return GetPrivateProfileInt(section, key, defaultValue, m_profilePath);
}

void CWinApp::LoadStdProfileSettings(int size) {
    m_recent = std::make_unique<CRecentFileList>(m_profilePath, size);
    m_recent->ReadList();
}

void CWinApp::AddToRecentFileList(const std::string& path) {
    m_recent->Add(path);
}

void CWinApp::SaveStdProfileSettings() {
    m_recent->WriteList();
}

CWinApp::OpenResult CWinApp::OpenDocumentFile(const std::string& path) {
    if (path.empty() || m_pDocument == nullptr) {
        return OpenResult::Failed;
    }
    // Reopening the current path only raises the window, so unsaved edits are neither asked about
    // nor reread.
    if (path == m_pDocument->GetPathName()) {
        if (m_pMainWnd != nullptr) {
            m_pMainWnd->activateWindow();
        }
        return OpenResult::Opened;
    }
    if (!m_pDocument->SaveModified()) {
        return OpenResult::Cancelled;
    }
    pinbox::IoResult opened = m_pDocument->OnOpenDocument(path);
    if (!opened) {
        Prompts::Current().ShowError(m_pMainWnd, FileErrorText(path, opened));
        return OpenResult::Failed;
    }
    // Set only after a successful read, so a failed one leaves the old path in place.
    m_pDocument->SetPathName(path);
    if (m_pFrame != nullptr) {
        m_pFrame->InitialUpdateFrame();
    }
    return OpenResult::Opened;
}

void CWinApp::OnFileOpen() {
    QString path = Prompts::Current().AskOpenFileName(m_pMainWnd, m_fileFilter);
    if (!path.isEmpty()) {
        OpenDocumentFile(path.toStdString());
    }
}

bool CWinApp::OnOpenRecentFile(int id) {
    // With a first command of 100, id 102 is index 2; an id outside the list yields an empty path.
    int index = id - m_firstRecentCommand;
    // A copy, since the list may change while the reference would still be in use.
    const std::string path = (*m_recent)[index];
    if (path.empty()) {
        return false;
    }
    OpenResult result = OpenDocumentFile(path);
    // Cancelling the save prompt keeps the entry; only a failure drops it.
    if (result == OpenResult::Failed) {
        m_recent->Remove(index);
    }
    return result == OpenResult::Opened;
}
