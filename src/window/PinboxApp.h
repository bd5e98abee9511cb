#pragma once

#include "browser/CurrentPage.h"
#include "framework/DocumentApp.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class MainWindow;
class BookmarkDocument;
class DiskChangeWatch;
class RecoveryKeeper;

// The application: its settings file (settingsFileFor), the debug level, the
// document and the main frame.
class PinboxApp : public DocumentApp {
public:
    explicit PinboxApp(const std::string& settingsFile = {});
    ~PinboxApp() override;

    // Starts the framework, makes the document and frame and opens a file
    // named in `arguments` (the command line without the program's name).
    bool initInstance(const QStringList& arguments);
    // The same with the file names as the system's bytes.
    bool initInstanceWithFiles(const std::vector<std::string>& files);

    bool openRecentFile(CommandId id) { return onOpenRecentFile(id); }
    void onAppAbout();

    MainWindow* mainFrame() const { return m_frame.get(); }
    BookmarkDocument* document() const { return m_document.get(); }
    DiskChangeWatch* diskChangeWatch() const { return m_diskWatch; }
    RecoveryKeeper* recoveryKeeper() const { return m_recovery.get(); }

    int m_debugLevel = 0;
    std::string m_iniFile;
    // The browsers the browser link asks, in order.
    pinbox::CurrentPageSource m_browserPages;

private:
    std::unique_ptr<BookmarkDocument> m_document;
    std::unique_ptr<MainWindow> m_frame;
    DiskChangeWatch* m_diskWatch = nullptr;
    std::unique_ptr<RecoveryKeeper> m_recovery;
};
