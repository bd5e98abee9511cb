#include "framework/DocumentApp.h"
#include "framework/ErrorText.h"

#include "framework/Document.h"
#include "framework/FrameWindow.h"
#include "framework/Prompts.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QStandardPaths>

DocumentApp::DocumentApp() {
    const QString directory =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Pinbox");
    QDir().mkpath(directory);
    m_profilePath = (directory + QStringLiteral("/Pinbox.conf")).toStdString();
    m_recent = std::make_unique<RecentFileList>(m_profilePath, 0);
}

DocumentApp::~DocumentApp() = default;

int DocumentApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
    return privateProfileInt(section, key, defaultValue, m_profilePath);
}

void DocumentApp::LoadStdProfileSettings(int size) {
    m_recent = std::make_unique<RecentFileList>(m_profilePath, size);
    m_recent->ReadList();
}

void DocumentApp::AddToRecentFileList(const std::string& path) {
    m_recent->add(path);
}

void DocumentApp::SaveStdProfileSettings() {
    m_recent->WriteList();
}

DocumentApp::OpenResult DocumentApp::OpenDocumentFile(const std::string& path) {
    if (path.empty() || m_documentBase == nullptr) {
        return OpenResult::Failed;
    }
    if (path == m_documentBase->GetPathName()) {
        if (m_mainWidget != nullptr) {
            m_mainWidget->activateWindow();
        }
        return OpenResult::Opened;
    }
    if (!m_documentBase->SaveModified()) {
        return OpenResult::Cancelled;
    }
    pinbox::IoResult opened = m_documentBase->OnOpenDocument(path);
    if (!opened) {
        Prompts::Current().ShowError(m_mainWidget, FileErrorText(path, opened));
        return OpenResult::Failed;
    }
    m_documentBase->SetPathName(path);
    if (m_frameWindow != nullptr) {
        m_frameWindow->InitialUpdateFrame();
    }
    return OpenResult::Opened;
}

void DocumentApp::OnFileOpen() {
    QString path = Prompts::Current().AskOpenFileName(m_mainWidget, m_fileFilter);
    if (!path.isEmpty()) {
        OpenDocumentFile(path.toStdString());
    }
}

bool DocumentApp::OnOpenRecentFile(int id) {
    int index = id - m_firstRecentCommand;
    const std::string path = (*m_recent)[index];
    if (path.empty()) {
        return false;
    }
    OpenResult result = OpenDocumentFile(path);
    if (result == OpenResult::Failed) {
        m_recent->Remove(index);
    }
    return result == OpenResult::Opened;
}
