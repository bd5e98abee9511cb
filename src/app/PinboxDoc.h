#pragma once

#include "framework/Document.h"

// The document: no bookmark data of its own (the folder pane owns the model);
// its file operations go to the folder pane, and it keeps the modified flag
// and the title with its "*".
class CPinboxDoc : public CDocument {
public:
    explicit CPinboxDoc(CWinApp& app);

    // Stores the flag and rebuilds the title: the file's name, or "無題"
    // while there is no path, its encoding in brackets when that is not
    // UTF-8, and "*" while modified.
    void UpdateTitle(bool modified);
    void SetPathName(const std::string& path, bool addToRecent = true) override;

    pinbox::IoResult OnOpenDocument(const std::string& path) override;
    pinbox::IoResult OnSaveDocument(const std::string& path) override;
    void OnFileNew();
    // Reads the document's file again in the encoding of command `id`,
    // asking first to save changes; a failure leaves the document as it was.
    void OnReopenWithEncoding(int id);
};
