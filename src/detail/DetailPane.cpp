#include "detail/DetailPane.h"

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/Resource.h"
#include "framework/ShownText.h"
#include "framework/WaitCursor.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <utility>

DetailPane::DetailPane(const PaneContext& context, QWidget* parent)
    : QWidget(parent), m_doc(context.doc), m_url(new QLineEdit(this)),
      m_comment(new QPlainTextEdit(this)),
      m_update(new QPushButton(strings::tr(strings::kUpdateButton), this)) {
    // An address is one line; Tab leaves the comment box as it leaves the
    // address box.
    m_comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_comment->setTabChangesFocus(true);
    m_comment->installEventFilter(this);
    m_update->setEnabled(false);
    // The boxes have no room for labels beside them: a screen reader hears their names.
    setAccessibleName(strings::tr(strings::kAccDetailPane));
    m_url->setAccessibleName(strings::tr(strings::kAccUrlBox));
    m_comment->setAccessibleName(strings::tr(strings::kAccCommentBox));
    m_update->setAccessibleName(strings::tr(strings::kAccUpdateButton));
    m_update->setAccessibleDescription(strings::tr(strings::kAccUpdateDescription));
    // The button's strip is 15 dialog units wide, as the form was laid out,
    // or as wide as its text.
    QString label = m_update->text();
    label.remove(u'&');
    const int textWidth = m_update->fontMetrics().horizontalAdvance(label) +
                          2 * style()->pixelMetric(QStyle::PM_ButtonMargin);
    m_update->resize(std::max({24, fontMetrics().averageCharWidth() * 15 / 4, textWidth}), 30);
    m_url->move(m_update->width(), 0);
    m_comment->move(m_update->width(), 0);
    setTabOrder(m_url, m_comment);
    setTabOrder(m_comment, m_update);
    setFocusProxy(m_url);
    connect(m_update, &QPushButton::clicked, this, [this] { onButtonUpdate(); });
    connect(m_url, &QLineEdit::returnPressed, this, [this] { onButtonUpdate(); });
    // The title shows "*" from the first keystroke that differs.
    connect(m_url, &QLineEdit::textChanged, this, [this] { updatePending(); });
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { updatePending(); });
    connect(&m_doc, &BookmarkDocument::commitPendingEdits, this, [this] { applyPendingEdits(); });
    connect(&m_doc, &BookmarkDocument::entriesAboutToGo, this,
            [this](FolderContents*, const std::vector<Entry*>& entries) {
                if (std::find(entries.begin(), entries.end(), m_item) != entries.end()) {
                    forgetItem();
                }
            });
    connect(&m_doc, &BookmarkDocument::folderAboutToGo, this,
            [this](FolderContents* node) { forgetItemsOf(*node); });
    connect(&m_doc, &BookmarkDocument::treeAboutToReset, this, [this] { forgetItem(); });
    connect(&m_doc, &BookmarkDocument::entryChanged, this, [this](Entry* entry) {
        if (entry == m_item) {
            refresh();
        }
    });
}

void DetailPane::initialUpdate() {
    if (std::exchange(m_initialized, true)) {
        return;
    }
}

void DetailPane::showItem(Entry* item, bool urlEditable, FolderContents* folder) {
    applyPendingEdits();
    m_folder = folder;
    WaitCursor wait;
    // A separator's fields are not written to the file: nothing to edit. A
    // folder's address box stays enabled but read-only, so a screen reader
    // still reads it, and the pane's focus goes to the comment.
    const bool separator = item->isSeparator();
    m_url->setReadOnly(separator || !urlEditable);
    m_comment->setReadOnly(separator);
    setFocusProxy(!urlEditable && !separator ? static_cast<QWidget*>(m_comment)
                                             : static_cast<QWidget*>(m_url));
    m_shownUrl = shownText(item->url());
    m_shownComment = shownText(item->comment());
    {
        const QSignalBlocker urlBlocker(m_url);
        const QSignalBlocker commentBlocker(m_comment);
        m_url->setText(m_shownUrl);
        m_comment->setPlainText(m_shownComment);
    }
    m_update->setEnabled(!separator);
    m_item = item;
    updatePending();
}

void DetailPane::refresh() {
    m_shownUrl = shownText(m_item->url());
    m_shownComment = shownText(m_item->comment());
    if (m_url->text() != m_shownUrl) {
        m_url->setText(m_shownUrl);
    }
    if (m_comment->toPlainText() != m_shownComment) {
        m_comment->setPlainText(m_shownComment);
    }
    updatePending();
}

bool DetailPane::differs() const {
    return m_item != nullptr &&
           (m_url->text() != m_shownUrl || m_comment->toPlainText() != m_shownComment);
}

void DetailPane::updatePending() {
    m_doc.setEditPending(differs());
}

void DetailPane::onButtonUpdate() {
    apply(true);
}

void DetailPane::applyPendingEdits() {
    apply(false);
}

void DetailPane::apply(bool always) {
    // The command itself commits pending edits first: this one is applying.
    if (m_item == nullptr || m_item->isSeparator() || m_applying || (!always && !differs())) {
        return;
    }
    // A box left as shown keeps the entry's bytes exactly.
    EntryFields fields = EntryFields::of(*m_item);
    if (QString url = m_url->text(); url != m_shownUrl) {
        fields.url = encodeEntities(url.toStdString());
        touchLastModified(fields.attributes, secondsNow());
    }
    if (QString comment = m_comment->toPlainText(); comment != m_shownComment) {
        fields.comment = encodeEntities(comment.toStdString());
    }
    m_applying = true;
    m_doc.execute(new EditEntryCommand(m_doc, strings::tr(strings::kCmdUpdate), m_folder, m_item,
                                       std::move(fields)));
    m_applying = false;
}

void DetailPane::forgetItemsOf(const FolderContents& node) {
    // The shown item is an entry or the record of the folder it came with.
    if (m_item != nullptr && (m_item == node.m_record || m_folder == &node)) {
        forgetItem();
    }
}

void DetailPane::forgetItem() {
    m_item = nullptr;
    m_folder = nullptr;
    m_shownUrl.clear();
    m_shownComment.clear();
    {
        const QSignalBlocker urlBlocker(m_url);
        const QSignalBlocker commentBlocker(m_comment);
        m_url->clear();
        m_comment->clear();
    }
    m_update->setEnabled(false);
    updatePending();
}

void DetailPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    onSize(event->size().width(), event->size().height());
}

bool DetailPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_comment && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier) != 0) {
            onButtonUpdate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DetailPane::onSize(int cx, int cy) {
    // The address takes one line at the top, the comment the rest.
    int left = m_url->x();
    int line = std::min(m_url->sizeHint().height(), cy / 2);
    m_url->setGeometry(left, 0, cx - left, line);
    left = m_comment->x();
    m_comment->setGeometry(left, line, cx - left, cy - line);
    m_update->setGeometry(0, 0, m_update->width(), cy);
}
