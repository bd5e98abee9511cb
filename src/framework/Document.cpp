/*
 * Carries a save from the request to the disk. The save prompt and the plain save both end in
 * doSave, which settles on a path and hands it to saveAsking, the loop that calls the derived
 * class's onSaveDocument and puts its questions to the user. Path and title change only after a
 * write has succeeded. A false from saveModified means the caller must not go on to replace or
 * close the document.
 */
#include "framework/Document.h"
#include "framework/ErrorText.h"

#include "framework/DocumentApp.h"
#include "framework/InterruptedSaveOffer.h"
#include "framework/Prompts.h"
#include "framework/SafetyTexts.h"
#include "platform/CleanPath.h"

#include <QFile>

#include <unistd.h>

std::string fileTitle(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // A path that ends in a slash gives an empty title: "/a/b.txt" gives "b.txt", "/a/" gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Document::Document(DocumentApp& app) : m_app(app) {}

void Document::setPathName(const std::string& path, bool addToRecent) {
    // Cleaned before anything else, since the title, the recent files and later path comparisons
    // all work from the stored form.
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
    // Must come before the modified test: text still being typed may not have set the flag yet.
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
        // An empty name means the dialog was cancelled, so the save ends without an error message.
        if (path.empty()) {
            return false;
        }
    }
    bool declined = false;
    pinbox::IoResult saved = saveAsking(path, replace, declined);
    // The user has already answered a question here, so no error is shown on top of it.
    if (declined) {
        return false;
    }
    if (!saved) {
        Prompts::current().showError(m_app.m_mainWidget, fileErrorText(path, saved));
        // The document's own file, which the user may not write, can still
        // be saved under another name.
        if (saved.kind == pinbox::IoResult::Kind::NotWritable && !requested.empty()) {
            // The empty name makes this second call ask for one. It also ends the recursion: if
            // the new place is not writable either, `requested` is empty there and the failure is
            // just reported.
            return doSave({}, replace);
        }
        return false;
    }
    if (replace) {
        setPathName(path);
    }
    if (!saved.warning.empty()) {
        Prompts::current().showError(m_app.m_mainWidget,
                                     QFile::decodeName(path.c_str()) + u'\n' + warningText(saved));
    }
    return true;
}

pinbox::IoResult Document::saveAsking(const std::string& path, bool replace, bool& declined) {
    QWidget* parent = m_app.m_mainWidget;
    const QString name = QFile::decodeName(path.c_str());
    pinbox::FileIdentity saved;
    pinbox::SaveOptions options;
    // Only the file the document came from is expected to be as it was.
    options.expected = path == m_pathName && m_identity.exists ? &m_identity : nullptr;
    options.saved = &saved;
    pinbox::IoResult result;
    // Each answer changes what the next try does; a few are enough.
    for (int tries = 0; tries < 4; ++tries) {
        result = onSaveDocument(path, options);
        if (result.kind == pinbox::IoResult::Kind::ChangedOnDisk && options.expected != nullptr) {
            // Recorded before asking, so the same change on disk is not brought up again
            // elsewhere.
            m_changeTold = pinbox::identityOf(path);
            const int choice = Prompts::current().askChoice(
                parent, safety::tr(safety::kChangedOnDisk).arg(name),
                {safety::tr(safety::kReload), safety::tr(safety::kSaveOver)});
            if (choice == 1) {
                // Saving over drops the expectation, so the next try no longer compares the file
                // with the one that was read.
                options.expected = nullptr;
                continue;
            }
            if (choice == 0) {
                reloadFromDisk();
            }
            // Set after a reload too: nothing was written, and doSave must return false without an
            // error message.
            declined = true;
            return result;
        }
        if (result.kind == pinbox::IoResult::Kind::NoBackup && !options.goOnWithoutBackup) {
            if (!Prompts::current().askYesNo(
                    parent,
                    safety::tr(safety::kAskWithoutBackup).arg(fileErrorText(path, result)))) {
                declined = true;
                return result;
            }
            options.goOnWithoutBackup = true;
            continue;
        }
        if (result.kind == pinbox::IoResult::Kind::Interrupted) {
            if (!offerInterruptedSave(parent, path)) {
                declined = true;
                return result;
            }
            continue;
        }
        // Success and failures that no answer can mend leave the loop. If the fourth try still
        // ends in a question, its failed result goes back to doSave, which reports it.
        break;
    }
    // A copy written elsewhere with `replace` off keeps the old identity, so the next save of the
    // document's own file is still checked against that file.
    if (result && (replace || path == m_pathName)) {
        m_identity = saved;
    }
    return result;
}

bool Document::reloadFromDisk() {
    // Copied, so the name stays valid for the error text whatever the read does to the document.
    const std::string path = m_pathName;
    if (path.empty()) {
        return false;
    }
    pinbox::IoResult read = onOpenDocument(path);
    if (!read) {
        Prompts::current().showError(m_app.m_mainWidget, fileErrorText(path, read));
        return false;
    }
    return true;
}
