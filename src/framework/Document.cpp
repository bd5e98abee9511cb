#include "framework/Document.h"
#include "framework/ErrorText.h"

#include "framework/DocumentApp.h"
#include "framework/Prompts.h"
#include "platform/CleanPath.h"

#include <QFile>

#include <unistd.h>

std::string fileTitle(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Document::Document(DocumentApp& app) : m_app(app) {}

void Document::setPathName(const std::string& path, bool addToRecent) {
    m_pathName = pinbox::cleanAbsolutePath(path);
    setTitle(QFile::decodeName(fileTitle(m_pathName).c_str()));
    if (addToRecent) {
        m_app.addToRecentFileList(m_pathName);
    }
}

void Document::setTitle(const QString& title) {
    m_title = title;
    if (m_titleChanged) {
        m_titleChanged();
    }
}

bool Document::onNewDocument() {
    m_modified = false;
    return true;
}

QString Document::promptName() const {
    QString name = m_title;
    if (name.endsWith(u'*')) {
        name.chop(1);
    }
    return name;
}

bool Document::saveModified() {
    finishPendingEdits();
    if (!isModified()) {
        return true;
    }
    switch (Prompts::current().askSaveChanges(m_app.m_mainWidget, promptName())) {
    case Prompts::Answer::Yes:
        return doFileSave();
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        break;
    }
    return false;
}

bool Document::doFileSave() {
    // A file not written yet (untitled, or gone since) gets its name asked
    // for; one that may not be written says why first, in DoSave.
    if (!m_pathName.empty() && ::access(m_pathName.c_str(), F_OK) == 0) {
        return doSave(m_pathName);
    }
    return doSave({});
}

bool Document::doSave(const std::string& requested, bool replace) {
    finishPendingEdits();
    std::string path = requested;
    if (path.empty()) {
        QString proposed = QFile::decodeName(m_pathName.c_str());
        if (proposed.isEmpty()) {
            proposed = m_title;
            if (proposed.endsWith(u'*')) {
                proposed.chop(1);
            }
        }
        path = QFile::encodeName(Prompts::current().askSaveFileName(m_app.m_mainWidget, proposed,
                                                                    m_app.m_fileFilter,
                                                                    m_app.m_defaultExtension))
                   .toStdString();
        if (path.empty()) {
            return false;
        }
    }
    pinbox::IoResult saved = onSaveDocument(path);
    if (!saved) {
        Prompts::current().showError(m_app.m_mainWidget, fileErrorText(path, saved));
        // The document's own file, which the user may not write, can still
        // be saved under another name.
        if (saved.kind == pinbox::IoResult::Kind::NotWritable && !requested.empty()) {
            return doSave({}, replace);
        }
        return false;
    }
    if (QString warning = warningText(saved); !warning.isEmpty()) {
        Prompts::current().showError(m_app.m_mainWidget, warning);
    }
    if (replace) {
        setPathName(path);
    }
    return true;
}
