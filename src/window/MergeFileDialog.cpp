/*
 * Builds the dialog that asks how a file is merged in and turns its radio buttons into
 * MergeFileOptions. The constructor lays out two independent pairs with the first button of each
 * checked, and options() reads the buttons back once the dialog has been accepted.
 */
#include "window/MergeFileDialog.h"

#include "document/DuplicateCommands.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

MergeFileDialog::MergeFileDialog(QWidget* parent)
    : QDialog(parent), m_newFolder(new QRadioButton(this)),
      m_matchingFolders(new QRadioButton(this)), m_leaveOut(new QRadioButton(this)),
      m_merge(new QRadioButton(this)) {
    setWindowTitle(duplicateTexts::tr(duplicateTexts::kMergeFileTitle));
    m_newFolder->setText(duplicateTexts::tr(duplicateTexts::kUnderNewFolder));
    m_matchingFolders->setText(duplicateTexts::tr(duplicateTexts::kIntoMatchingFolders));
    m_leaveOut->setText(duplicateTexts::tr(duplicateTexts::kLeaveOutKnown));
    m_merge->setText(duplicateTexts::tr(duplicateTexts::kMergeKnown));
    auto* layout = new QVBoxLayout(this);
    // Two choices, each of two.
    for (auto [first, second] :
         {std::pair{m_newFolder, m_matchingFolders}, {m_leaveOut, m_merge}}) {
        // Radio buttons with the same parent exclude one another, so without a group for each pair
        // all four would form a single choice.
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
        // The defaults are a new folder and leaving out known bookmarks. One button of each pair
        // is thus checked from the start.
        first->setChecked(true);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addSpacing(8);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Looks only at the second button of each pair, since the first is checked whenever the second is
// not. The folder name is not set here; the caller fills it in.
MergeFileOptions MergeFileDialog::options() const {
    MergeFileOptions options;
    options.place = m_matchingFolders->isChecked() ? MergeFileOptions::Place::MatchingFolders
                                                   : MergeFileOptions::Place::NewFolder;
    options.known =
        m_merge->isChecked() ? MergeFileOptions::Known::Merge : MergeFileOptions::Known::LeaveOut;
    return options;
}
