/*
 * Opens files into the one document and keeps the recent-file list. The open dialog and the
 * recent-file command both pass through openDocumentFile, which asks about unsaved changes, reads,
 * takes the new path and then updates the frame. The document, frame and main widget are plain
 * pointers set from outside; without a document each open fails.
 */
#include "framework/DocumentApp.h"
#include "framework/ErrorText.h"
#include "platform/CleanPath.h"

#include "framework/Document.h"
#include "framework/FrameWindow.h"
#include "framework/Prompts.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

DocumentApp::DocumentApp() {
    const QString directory =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Pinbox");
    QDir().mkpath(directory);
    m_profilePath = (directory + QStringLiteral("/Pinbox.conf")).toStdString();
    // An empty list stands in until loadStdProfileSettings replaces it, so the methods that use
    // the list never meet a null pointer.
    m_recent = std::make_unique<RecentFileList>(m_profilePath, 0);
}

DocumentApp::~DocumentApp() = default;

int DocumentApp::profileInt(const char* section, const char* key, int defaultValue) const {
    return readIniInt(section, key, defaultValue, m_profilePath);
}

void DocumentApp::loadStdProfileSettings(int size) {
    m_recent = std::make_unique<RecentFileList>(m_profilePath, size);
    m_recent->readList();
}

void DocumentApp::addToRecentFileList(const std::string& path) {
    m_recent->add(path);
}

void DocumentApp::saveStdProfileSettings() {
    m_recent->writeList();
}

DocumentApp::OpenResult DocumentApp::openDocumentFile(const std::string& path) {
    if (path.empty() || m_documentBase == nullptr) {
        return OpenResult::Failed;
    }
    // Both sides are cleaned absolute paths, so another spelling of the open file also matches.
    // The window is raised and the file is not read again.
    if (pinbox::cleanAbsolutePath(path) == m_documentBase->pathName()) {
        if (m_mainWidget != nullptr) {
            m_mainWidget->activateWindow();
        }
        return OpenResult::Opened;
    }
    // Has to precede the read, which would replace the unsaved contents.
    if (!m_documentBase->saveModified()) {
        return OpenResult::Cancelled;
    }
    pinbox::IoResult opened = m_documentBase->onOpenDocument(path);
    if (!opened) {
        Prompts::current().showError(m_mainWidget, fileErrorText(path, opened));
        return OpenResult::Failed;
    }
    // Setting the path also retitles the document and adds the file to the recent list, so neither
    // happens for a failed read.
    if (!m_documentBase->openedUntitled()) {
        m_documentBase->setPathName(path);
    }
    if (m_frameWindow != nullptr) {
        m_frameWindow->initialUpdateFrame();
    }
    return OpenResult::Opened;
}

void DocumentApp::onFileOpen() {
    QString path = Prompts::current().askOpenFileName(
        m_mainWidget, m_openFileFilter.isEmpty() ? m_fileFilter : m_openFileFilter);
    if (!path.isEmpty()) {
        openDocumentFile(QFile::encodeName(path).toStdString());
    }
}

bool DocumentApp::onOpenRecentFile(CommandId id) {
    // With a first command of 500, id 502 opens entry 2.
    int index = offsetOf(id, m_firstRecentCommand);
    // Held as a copy, because opening a file can change the recent list.
    const std::string path = (*m_recent)[index];
    if (path.empty()) {
        return false;
    }
    OpenResult result = openDocumentFile(path);
    if (result == OpenResult::Failed) {
        m_recent->remove(index);
    }
    return result == OpenResult::Opened;
}
