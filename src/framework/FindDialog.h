#pragma once

#include "model/TextSearch.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless find-only dialog: a text of at most 127 bytes, match case and
// a direction; Find Next is offered while the text is not empty. It tells its
// owner of every Find Next and of its closing, and deletes itself once closed.
class CFindDialog : public QDialog {
public:
    static constexpr int kMaxTextBytes = static_cast<int>(kMaxFindTextBytes);

    // Find Next: the text as UTF-8 bytes, match case, direction down.
    using FindNext = std::function<void(const std::string& text, bool matchCase, bool down)>;
    using Closing = std::function<void()>;

    // A new dialog owned by `owner`, shown at once with `text`, match case off
    // and direction down; null when it could not be made or shown.
    static CFindDialog* Create(QWidget* owner, const std::string& text, FindNext findNext,
                               Closing closing);

    // How Create makes and shows a dialog unless a test put its own in place
    // (TestSeams::makeFindDialog); null when the dialog is not visible once
    // shown.
    static CFindDialog* MakeAndShow(QWidget* owner, const std::string& text);

    std::string GetFindString() const;
    bool MatchCase() const;
    bool SearchDown() const;

    QLineEdit* TextBox() const { return m_text; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QRadioButton* UpButton() const { return m_up; }
    QRadioButton* DownButton() const { return m_down; }
    QPushButton* FindNextButton() const { return m_findNextButton; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    CFindDialog(QWidget* owner, const std::string& text);
    void OnFindNext();
    void OnFinished();

    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNextButton;
    QPushButton* m_cancel;
    FindNext m_findNext;
    Closing m_closing;
};
