#include "app/PinboxApp.h"

#include "app/MainFrame.h"
#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "browser/FirefoxProvider.h"
#include "diag/DebugLog.h"
#include "diag/VersionDialog.h"
#include "platform/ModulePath.h"
#include "platform/PrivateProfile.h"

#include <QApplication>

CFolderView* g_pFolderView = nullptr;
CBrowseView* g_pBrowseView = nullptr;
CDetailView* g_pDetailView = nullptr;
unsigned g_cfDragFormat = 0;

namespace {
CPinboxApp* g_app = nullptr;

void ClearPanes() {
    g_pFolderView = nullptr;
    g_pBrowseView = nullptr;
    g_pDetailView = nullptr;
    g_cfDragFormat = 0;
}
} // namespace

CPinboxApp* AfxGetPinboxApp() {
    return g_app;
}

CPinboxDoc* GetActivePinboxDoc() {
    return g_app != nullptr ? g_app->Document() : nullptr;
}

void UpdateActiveTitle(bool modified) {
    if (CPinboxDoc* document = GetActivePinboxDoc()) {
        document->UpdateTitle(modified);
    }
}

CPinboxApp::CPinboxApp() : m_szIniFile(pinbox::CurrentDirectory() + "/Pinbox.ini") {
    ClearPanes();
    g_app = this;
    m_fileFilter = QString::fromUtf8(strings::kFileFilter);
    m_defaultExtension = QString::fromUtf8(strings::kDefaultExtension);
    m_firstRecentCommand = ID_FILE_MRU_FILE1;
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](int id) { OnOpenRecentFile(id); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_APP_EXIT, [this] {
        if (m_frame != nullptr) {
            m_frame->close();
        }
    });
}

CPinboxApp::~CPinboxApp() {
    // The frame and its panes go first: they borrow from the document and
    // write their settings through this object.
    m_frame.reset();
    SaveStdProfileSettings();
    m_document.reset();
    ClearPanes();
    if (g_app == this) {
        g_app = nullptr;
    }
}

bool CPinboxApp::InitInstance(const QStringList& arguments) {
    LoadStdProfileSettings(4);
    m_nDebugLevel = GetProfileInt("Options", "DebugLevel", 0);
    DebugInit(strings::kAppTitle, &m_nDebugLevel);

    // The browsers the browser link asks; tests may register their own later.
    pinbox::RegisterBrowserProviders();
    m_document = std::make_unique<CPinboxDoc>(*this);
    m_frame = std::make_unique<CMainFrame>(*this);
    if (m_frame->m_bCreateFailed) {
        m_frame.reset();
        m_document.reset();
        return false;
    }
    m_pDocument = m_document.get();
    m_pFrame = m_frame.get();
    m_pMainWnd = m_frame.get();
    m_document->m_titleChanged = [this] { m_frame->UpdateCaption(); };
    if (!m_document->OnNewDocument()) {
        return false;
    }
    m_frame->InitialUpdateFrame();
    // The last file opens only when no file was named on the command line.
    if (arguments.isEmpty() && m_frame->m_bLoadLastFile) {
        OpenRecentFile(ID_FILE_MRU_FILE1);
    }
    m_frame->ShowWindow();
    // A named file opens once the window shows; one that cannot be opened is
    // reported and leaves the untitled document.
    if (!arguments.isEmpty()) {
        OpenDocumentFile(arguments.front().toStdString());
    }
    return true;
}

bool CPinboxApp::WritePrivateProfileInt(const char* section, const char* key, int value,
                                        const std::string& file) {
    return WritePrivateProfileString(section, key, std::to_string(value), file);
}

void CPinboxApp::OnAppAbout() {
    CVersionLinkDialog dialog;
    dialog.SetLinkText(PINBOX_HOME_PAGE);
    dialog.DoModal(m_pMainWnd);
}
