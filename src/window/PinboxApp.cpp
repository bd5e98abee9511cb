#include "window/PinboxApp.h"

#include "browser/FirefoxProvider.h"
#include "diag/DebugLog.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/PaneContext.h"
#include "document/Resource.h"
#include "platform/IniFile.h"
#include "window/BrowserStoreTexts.h"
#include "window/DiskChangeWatch.h"
#include "window/MainWindow.h"
#include "window/RecoveryKeeper.h"
#include "window/SettingsLocation.h"
#include "window/VersionDialog.h"

#include <QApplication>
#include <QFile>

PinboxApp::PinboxApp(const std::string& settingsFile) : m_iniFile(settingsFileFor(settingsFile)) {
    // No drag of rows has happened yet in this application.
    m_fileFilter = storeTexts::withXbelFilter(strings::tr(strings::kFileFilter));
    m_openFileFilter = storeTexts::withImportFilters(m_fileFilter);
    m_defaultExtension = QString::fromUtf8(strings::kDefaultExtension);
    m_firstRecentCommand = CommandId::RecentFile1;
    handleCommand(CommandId::FileOpen, [this] { onFileOpen(); });
    handleCommandRange(CommandId::RecentFile1, CommandId::RecentFile4,
                       [this](CommandId id) { onOpenRecentFile(id); });
    handleCommand(CommandId::About, [this] { onAppAbout(); });
    handleCommand(CommandId::Exit, [this] {
        if (m_frame != nullptr) {
            m_frame->close();
        }
    });
}

PinboxApp::~PinboxApp() {
    // The frame and its panes go first: they borrow from the document and
    // write their settings through this object. Ending cleanly, the recovery
    // copy goes.
    m_recovery.reset();
    m_frame.reset();
    saveStdProfileSettings();
    m_document.reset();
}

bool PinboxApp::initInstance(const QStringList& arguments) {
    std::vector<std::string> files;
    for (const QString& argument : arguments) {
        files.push_back(QFile::encodeName(argument).toStdString());
    }
    return initInstanceWithFiles(files);
}

bool PinboxApp::initInstanceWithFiles(const std::vector<std::string>& arguments) {
    loadStdProfileSettings(4);
    m_debugLevel = profileInt("Options", "DebugLevel", 0);
    debugInit(strings::kAppTitle, &m_debugLevel);

    // The browsers the browser link asks; tests may add their own later.
    pinbox::registerBrowserProviders(m_browserPages);
    m_document = std::make_unique<BookmarkDocument>(*this);
    m_frame = std::make_unique<MainWindow>(*this, *m_document);
    m_diskWatch = new DiskChangeWatch(*m_frame, *m_document); // the frame's child
    m_recovery = std::make_unique<RecoveryKeeper>(*m_document, *m_frame, m_frame.get());
    m_documentBase = m_document.get();
    m_frameWindow = m_frame.get();
    m_mainWidget = m_frame.get();
    m_document->m_titleChanged = [this] {
        if (m_frame != nullptr) {
            m_frame->updateCaption();
        }
    };
    if (!m_document->onNewDocument()) {
        return false;
    }
    m_frame->initialUpdateFrame();
    // The last file opens only when no file was named on the command line.
    if (arguments.empty() && m_frame->m_loadLastFile) {
        openRecentFile(CommandId::RecentFile1);
    }
    m_frame->showWindow();
    // A named file opens once the window shows; one that cannot be opened is
    // reported and leaves the untitled document.
    if (!arguments.empty()) {
        openDocumentFile(arguments.front());
    }
    // Work a crashed run could not save is offered once the window shows.
    m_recovery->offerCopies();
    return true;
}

void PinboxApp::onAppAbout() {
    VersionLinkDialog dialog;
    dialog.setLinkText(PINBOX_HOME_PAGE);
    dialog.doModal(m_mainWidget);
}
