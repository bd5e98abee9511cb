#pragma once

#include "framework/Document.h"

// The document: no bookmark data of its own (the folder pane owns the model);
// its file operations go to the folder pane, and it keeps the modified flag
// and the title with its "*".
class CPinboxDoc : public CDocument {
public:
    explicit CPinboxDoc(CWinApp& app);

    // Stores the flag and rebuilds the title: the file's name, or "無題"
    // while there is no path, and "*" while modified.
    void UpdateTitle(bool modified);

    pinbox::IoResult OnOpenDocument(const std::string& path) override;
    pinbox::IoResult OnSaveDocument(const std::string& path) override;
    void OnFileNew();
};
