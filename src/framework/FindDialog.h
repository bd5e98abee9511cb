#pragma once

#include "model/TextSearch.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless find-only dialog: a text of at most 127 bytes, match case and
// a direction; Find Next is offered while the text is not empty. It tells its
// owner of every Find Next and of its closing, and deletes itself once closed.
class FindDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(FindDialog)

public:
    static constexpr int kMaxTextBytes = static_cast<int>(kMaxFindTextBytes);

    // Find Next: the text as UTF-8 bytes, match case, direction down.
    using FindNext = std::function<void(const std::string& text, bool matchCase, bool down)>;
    using Closing = std::function<void()>;

    // Where a dialog whose frame will have `frameSize` goes, before it shows.
    using Placement = std::function<QPoint(const QSize& frameSize)>;

    // A new dialog owned by `owner`, shown at once with `text`, match case off
    // and direction down, where `place` says (where the window system puts it
    // without one); null when it could not be made or shown.
    static FindDialog* create(QWidget* owner, const std::string& text, FindNext findNext,
                              Closing closing, const Placement& place = {});

    // How Create makes and shows a dialog unless a test put its own in place
    // (TestSeams::makeFindDialog); null when the dialog is not visible once
    // shown.
    static FindDialog* makeAndShow(QWidget* owner, const std::string& text,
                                   const Placement& place = {});

    std::string findString() const;
    bool matchCase() const;
    bool searchDown() const;

    QLineEdit* textBox() const { return m_text; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    QRadioButton* upButton() const { return m_up; }
    QRadioButton* downButton() const { return m_down; }
    QPushButton* findNextButton() const { return m_findNextButton; }
    QPushButton* cancelButton() const { return m_cancel; }
    // A line below the fields that says how the last search went; emptied
    // by the next Find Next and by a change of the text.
    void setStatus(const QString& text);
    QLabel* statusLabel() const { return m_status; }

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    FindDialog(QWidget* owner, const std::string& text);
    void onFindNext();
    void onFinished();

    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNextButton;
    QPushButton* m_cancel;
    QLabel* m_status;
    FindNext m_findNext;
    Closing m_closing;
    // Where the frame was placed, until it is known to be there; looked at
    // a few times after the dialog shows.
    static constexpr int kFrameCheckMs = 25;
    static constexpr int kFrameChecks = 40;
    std::optional<QPoint> m_placedFrame;
    QBasicTimer m_frameCheck;
    int m_frameChecks = 0;
};
