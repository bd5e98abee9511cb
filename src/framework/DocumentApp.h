#pragma once

#include "framework/CommandHandlers.h"
#include "framework/RecentFileList.h"

#include <QString>

#include <memory>
#include <string>

class Document;
class FrameWindow;
class QWidget;

// The application side of the single-document framework: the main window and
// document, the recent-file list and the framework's own profile, and the
// New, Open and recent-file commands.
class DocumentApp : public CommandHandlers {
public:
    DocumentApp();
    ~DocumentApp() override;

    // An option of the framework's profile: an INI file in the user's
    // configuration directory, apart from any settings file of the program.
    int profileInt(const char* section, const char* key, int defaultValue) const;

    // Loads the recent-file list of `size` entries.
    void loadStdProfileSettings(int size);
    void addToRecentFileList(const std::string& path);
    RecentFileList& recentFiles() { return *m_recent; }
    // Keeps the recent-file list in the profile.
    void saveStdProfileSettings();

    // Opens `path` into the document unless it is already open: the save
    // prompt first, then the read; a failure is reported and changes nothing.
    enum class OpenResult { Opened, Cancelled, Failed };
    OpenResult openDocumentFile(const std::string& path);
    // File Open: the file dialog, the save prompt, the read.
    void onFileOpen();
    // Opens entry `id` - first of the recent files; an entry that cannot be
    // opened leaves the list.
    bool onOpenRecentFile(CommandId id);

    QWidget* m_mainWidget = nullptr;
    FrameWindow* m_frameWindow = nullptr;
    Document* m_documentBase = nullptr;
    QString m_fileFilter;
    // What File > Open offers, when it is more than a save can write.
    QString m_openFileFilter;
    QString m_defaultExtension;
    CommandId m_firstRecentCommand{};

private:
    std::string m_profilePath;
    std::unique_ptr<RecentFileList> m_recent;
};
