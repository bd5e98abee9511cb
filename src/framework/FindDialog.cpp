#include "framework/FindDialog.h"

#include "framework/TestSeams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Keeps a line's UTF-8 form within a number of bytes, dropping whole
// characters: first those just before the cursor, where typing and pasting
// put them (so a paste keeps what fits of its start), then from the end.
class Utf8LimitValidator : public QValidator {
public:
    Utf8LimitValidator(qsizetype limit, QObject* parent) : QValidator(parent), m_limit(limit) {}

    State validate(QString& input, int& pos) const override {
        qsizetype excess = input.toUtf8().size() - m_limit;
        qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
        while (excess > 0 && cursor > 0) {
            qsizetype start = characterStart(input, cursor);
            excess -= input.sliced(start, cursor - start).toUtf8().size();
            input.remove(start, cursor - start);
            cursor = start;
        }
        while (excess > 0 && !input.isEmpty()) {
            qsizetype start = characterStart(input, input.size());
            excess -= input.sliced(start).toUtf8().size();
            input.truncate(start);
        }
        pos = static_cast<int>(cursor);
        return Acceptable;
    }

private:
    // Where the character that ends at `end` starts: a surrogate pair is one.
    static qsizetype characterStart(const QString& text, qsizetype end) {
        qsizetype start = end - 1;
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) {
            --start;
        }
        return start;
    }

    qsizetype m_limit;
};

} // namespace

FindDialog::FindDialog(QWidget* owner, const std::string& text)
    : QDialog(owner), m_text(new QLineEdit), m_matchCase(new QCheckBox),
      m_up(new QRadioButton(tr("&Up"))), m_down(new QRadioButton(tr("&Down"))),
      m_findNextButton(new QPushButton(tr("&Find Next"))), m_cancel(new QPushButton(tr("Cancel"))),
      m_status(new QLabel) {
    setWindowTitle(tr("Find"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* label = new QLabel(tr("Fi&nd what:"));
    label->setBuddy(m_text);
    m_text->setValidator(new Utf8LimitValidator(kMaxTextBytes, m_text));
    m_matchCase->setText(tr("Match &case"));

    auto* direction = new QGroupBox(tr("Direction"));
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    m_down->setChecked(true);

    m_findNextButton->setDefault(true);
    m_findNextButton->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addWidget(m_matchCase, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);
    // Its line is kept while empty, so that the dialog does not change size.
    m_status->setMinimumHeight(m_status->fontMetrics().height());
    // Hidden while empty, so that assistive technology meets no blank text.
    QSizePolicy keep = m_status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keep);
    m_status->hide();
    grid->addWidget(m_status, 2, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& now) {
        m_findNextButton->setEnabled(!now.isEmpty());
        setStatus({});
    });
    connect(m_findNextButton, &QPushButton::clicked, this, [this] { onFindNext(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and the close box all end here.
    connect(this, &QDialog::finished, this, [this] { onFinished(); });

    m_text->setText(QString::fromUtf8(text));
    m_text->selectAll();
    m_text->setFocus();
}

FindDialog* FindDialog::create(QWidget* owner, const std::string& text, FindNext findNext,
                               Closing closing, const Placement& place) {
    FindDialog* dialog = nullptr;
    try {
        dialog = seams().makeFindDialog ? seams().makeFindDialog(owner, text)
                                        : makeAndShow(owner, text, place);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (dialog != nullptr) {
        dialog->m_findNext = std::move(findNext);
        dialog->m_closing = std::move(closing);
    }
    return dialog;
}

FindDialog* FindDialog::makeAndShow(QWidget* owner, const std::string& text,
                                    const Placement& place) {
    auto* dialog = new FindDialog(owner, text);
    if (place) {
        // Placed before it shows, with the frame's edges guessed from the
        // owner's.
        QSize edges;
        if (owner != nullptr && owner->isVisible()) {
            edges = owner->frameGeometry().size() - owner->geometry().size();
        }
        const QPoint at = place(dialog->sizeHint() + edges);
        dialog->move(at);
        dialog->m_placedFrame = at;
    }
    dialog->show();
    if (!dialog->isVisible()) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

std::string FindDialog::findString() const {
    return m_text->text().toStdString();
}

bool FindDialog::matchCase() const {
    return m_matchCase->isChecked();
}

bool FindDialog::searchDown() const {
    return m_down->isChecked();
}

void FindDialog::onFindNext() {
    // The owner never hears of an empty text.
    if (m_text->text().isEmpty()) {
        return;
    }
    setStatus({});
    if (m_findNext) {
        m_findNext(findString(), matchCase(), searchDown());
    }
}

void FindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_placedFrame) {
        m_frameChecks = 0;
        m_frameCheck.start(kFrameCheckMs, this);
    }
}

void FindDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_frameCheck.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    // Some window managers put a new dialog's inside where its frame was to
    // go; the frame is known only a moment after the dialog shows. Once it
    // is, the dialog moves by the difference.
    if (m_placedFrame && frameGeometry() != geometry()) {
        QPoint error = frameGeometry().topLeft() - *std::exchange(m_placedFrame, std::nullopt);
        if (!error.isNull()) {
            move(pos() - error);
        }
    }
    if (!m_placedFrame || ++m_frameChecks >= kFrameChecks) {
        m_placedFrame.reset();
        m_frameCheck.stop();
    }
}

void FindDialog::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void FindDialog::onFinished() {
    // The owner hears of the closing once; the dialog then goes.
    if (Closing closing = std::exchange(m_closing, {})) {
        m_findNext = {};
        closing();
    }
}
