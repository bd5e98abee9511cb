#pragma once

#include "duplicates/MergeFile.h"

#include <QDialog>

class QRadioButton;

// Asks how another file is merged in: under a new folder or into the
// folders of the same path, and whether bookmarks already here are left out
// or merged.
class MergeFileDialog : public QDialog {
public:
    explicit MergeFileDialog(QWidget* parent = nullptr);

    MergeFileOptions options() const;

    QRadioButton* m_newFolder;
    QRadioButton* m_matchingFolders;
    QRadioButton* m_leaveOut;
    QRadioButton* m_merge;
};
