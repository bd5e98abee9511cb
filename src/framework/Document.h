#pragma once

#include "framework/CommandTarget.h"
#include "platform/IoResult.h"

#include <QString>

#include <functional>
#include <string>

class DocumentApp;

// The one document of a single-document program: its path, title and
// modified flag, and the save prompt and save steps around its own file
// operations.
class Document : public CommandTarget {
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
    virtual pinbox::IoResult onOpenDocument(const std::string& path) = 0;
    virtual pinbox::IoResult onSaveDocument(const std::string& path) = 0;

    // Asks whether to save a modified document: Yes saves, No goes on, Cancel
    // (or a failed save) gives false.
    bool saveModified();
    // Save: to the document's file when it exists, else asking for a name;
    // a file the user may not write is named with the reason, then a name
    // is asked for.
    bool doFileSave();
    // Writes to `path`, or to a name asked for when it is empty; a failure is
    // reported. With `replace`, the document takes the new path.
    bool doSave(const std::string& path, bool replace = true);

    // Called whenever the title changes, for the frame's caption.
    std::function<void()> m_titleChanged;

protected:
    DocumentApp& m_app;

private:
    std::string m_pathName;
    QString m_title;
    bool m_modified = false;
};

// The last component of a path, extension kept.
std::string fileTitle(const std::string& path);
