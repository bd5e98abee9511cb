#pragma once

#include "framework/CommandHandlers.h"
#include "platform/FileIdentity.h"
#include "platform/IoResult.h"
#include "platform/SafeSave.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class DocumentApp;

// The one document of a single-document program: its path, title and
// modified flag, and the save prompt and save steps around its own file
// operations.
class Document : public CommandHandlers {
public:
    explicit Document(DocumentApp& app);
    ~Document() override = default;

    const std::string& pathName() const { return m_pathName; }
    // Makes `path` absolute, records it, titles the document after its file
    // and, when asked, puts it first in the recent files.
    virtual void setPathName(const std::string& path, bool addToRecent = true);
    const QString& title() const { return m_title; }
    virtual void setTitle(const QString& title);

    // The document as the save prompt names it: its title without the "*".
    virtual QString promptName() const;

    virtual bool isModified() const { return m_modified; }
    virtual void setModifiedFlag(bool modified) { m_modified = modified; }

    virtual bool onNewDocument();
    // Makes what the user is still typing part of the document, before it is
    // saved or given up.
    virtual void finishPendingEdits() {}
    // Reads or writes the document's file; a failure comes with its reason.
    // A read records the file's identity (setFileIdentity); a save follows
    // `options` (the file it expects to replace, ...) and adds its backup.
    virtual pinbox::IoResult onOpenDocument(const std::string& path) = 0;
    virtual pinbox::IoResult onSaveDocument(const std::string& path,
                                            const pinbox::SaveOptions& options) = 0;
    // Whether the file last opened became a new, untitled document (one in
    // a format a save does not write), which then takes no path.
    virtual bool openedUntitled() const { return false; }
    // Reads the document's file again as it now is; a failure is reported
    // and changes nothing.
    bool reloadFromDisk();

    // The file as it was read or last saved: a save refuses to replace
    // another, and the window tells when it changed on disk.
    const pinbox::FileIdentity& fileIdentity() const { return m_identity; }
    void setFileIdentity(const pinbox::FileIdentity& identity) { m_identity = identity; }
    // The file on disk as it was when the person was last told it changed,
    // so that one change is asked about once.
    const std::optional<pinbox::FileIdentity>& changeTold() const { return m_changeTold; }
    void setChangeTold(const pinbox::FileIdentity& identity) { m_changeTold = identity; }

    // Asks whether to save a modified document: Yes saves, No goes on, Cancel
    // (or a failed save) gives false.
    bool saveModified();
    // Save: to the document's file when it exists, else asking for a name;
    // a file the user may not write is named with the reason, then a name
    // is asked for.
    bool doFileSave();
    // Writes to `path`, or to a name asked for when it is empty; a failure is
    // reported. With `replace`, the document takes the new path. A file
    // changed on disk since it was read, a backup that cannot be made and a
    // save cut short earlier are each asked about first; a save that kept no
    // backup says so afterwards.
    bool doSave(const std::string& path, bool replace = true);

    // Called whenever the title changes, for the frame's caption.
    std::function<void()> m_titleChanged;

protected:
    DocumentApp& m_app;

private:
    // Writes once, then once more for each question the person answers.
    pinbox::IoResult saveAsking(const std::string& path, bool replace, bool& declined);

    std::string m_pathName;
    pinbox::FileIdentity m_identity;
    std::optional<pinbox::FileIdentity> m_changeTold;
    QString m_title;
    bool m_modified = false;
};

// The last component of a path, extension kept.
std::string fileTitle(const std::string& path);
