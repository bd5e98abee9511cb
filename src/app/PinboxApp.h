#pragma once

#include "framework/WinApp.h"

#include <QStringList>

#include <memory>
#include <string>

class CMainFrame;
class CPinboxDoc;

// The application: its settings file in the start directory, the debug
// level, the document and the main frame.
class CPinboxApp : public CWinApp {
public:
    CPinboxApp();
    ~CPinboxApp() override;

    // Starts the framework, makes the document and frame and opens a file
    // named in `arguments` (the command line without the program's name).
    bool InitInstance(const QStringList& arguments);

    bool OpenRecentFile(int id) { return OnOpenRecentFile(id); }
    [[nodiscard]] bool WritePrivateProfileInt(const char* section, const char* key, int value,
                                              const std::string& file);
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CPinboxDoc* Document() const { return m_document.get(); }

    int m_nDebugLevel = 0;
    std::string m_szIniFile;

private:
    std::unique_ptr<CPinboxDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};
