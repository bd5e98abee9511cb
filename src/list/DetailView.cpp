/*
 * Shows one entry's URL and comment in two boxes, one above the other, beside an update button.
 * ShowItem fills the boxes and remembers the texts as shown; OnButtonUpdate compares the boxes
 * with those copies and hands the document a command with the changed fields. The entry and its
 * folder are held as plain pointers, so signals from the document drop them through ForgetItem
 * before they go.
 */
#include "list/DetailView.h"

#include "app/DocCommands.h"
#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "framework/WaitCursor.h"
#include "model/FolderNode.h"
#include "model/TagAttributes.h"
#include "qtmodel/ShownText.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

CDetailView::CDetailView(const PaneContext& context, QWidget* parent)
    : QWidget(parent), m_doc(context.doc), m_url(new QPlainTextEdit(this)),
      m_comment(new QPlainTextEdit(this)),
      m_update(new QPushButton(QString::fromUtf8(strings::kUpdateButton), this)) {
    m_url->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_url->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_update->setEnabled(false);
    // The button's strip is 15 dialog units wide, as the form was laid out.
    m_update->resize(std::max(24, fontMetrics().averageCharWidth() * 15 / 4), 30);
    // The x set here lasts: OnSize reads it back as the left edge of each box. The strip is 30
    // pixels wide at an average character width of 8 (8 * 15 / 4); at 6 the sum gives 22 and the
    // floor of 24 applies.
    m_url->move(m_update->width(), 0);
    m_comment->move(m_update->width(), 0);
    setTabOrder(m_url, m_comment);
    setTabOrder(m_comment, m_update);
    setFocusProxy(m_url);
    connect(m_update, &QPushButton::clicked, this, [this] { OnButtonUpdate(); });
    connect(&m_doc, &CPinboxDoc::entryAboutToGo, this, [this](CFolderNode*, CBookmarkItem* entry) {
        if (entry == m_pItem) {
            ForgetItem();
        }
    });
    connect(&m_doc, &CPinboxDoc::entriesAboutToGo, this,
            [this](CFolderNode*, const std::vector<CBookmarkItem*>& entries) {
                if (std::find(entries.begin(), entries.end(), m_pItem) != entries.end()) {
                    ForgetItem();
                }
            });
    connect(&m_doc, &CPinboxDoc::folderAboutToGo, this,
            [this](CFolderNode* node) { ForgetItemsOf(*node); });
    connect(&m_doc, &CPinboxDoc::treeAboutToReset, this, [this] { ForgetItem(); });
    connect(&m_doc, &CPinboxDoc::entryChanged, this, [this](CBookmarkItem* entry) {
        if (entry == m_pItem) {
            Refresh();
        }
    });
}

void CDetailView::OnInitialUpdate() {
    if (std::exchange(m_bInitialized, true)) {
        return;
    }
}

// The item must not be null, since its fields are read at once. With urlEditable false the URL box
// takes no typing, so an update finds it as shown and leaves the URL alone. The folder is kept for
// the command and for ForgetItemsOf.
void CDetailView::ShowItem(CBookmarkItem* item, bool urlEditable, CFolderNode* folder) {
    m_pFolder = folder;
    CWaitCursor wait;
    m_url->setEnabled(urlEditable);
    m_shownUrl = ShownText(item->m_strURL);
    m_shownComment = ShownText(item->m_strComment);
    m_url->setPlainText(m_shownUrl);
    m_comment->setPlainText(m_shownComment);
    m_update->setEnabled(true);
    m_pItem = item;
}

void CDetailView::Refresh() {
    m_shownUrl = QString::fromStdString(m_pItem->m_strURL);
    m_shownComment = QString::fromStdString(m_pItem->m_strComment);
    // Setting the text resets the cursor and the undo history, so a box that already reads right
    // is left untouched.
    if (m_url->toPlainText() != m_shownUrl) {
        m_url->setPlainText(m_shownUrl);
    }
    if (m_comment->toPlainText() != m_shownComment) {
        m_comment->setPlainText(m_shownComment);
    }
}

void CDetailView::OnButtonUpdate() {
    if (m_pItem == nullptr) {
        return;
    }
    // A box left as shown keeps the entry's bytes exactly.
    EntryFields fields = EntryFields::Of(*m_pItem);
    if (QString url = m_url->toPlainText(); url != m_shownUrl) {
        fields.url = EncodeEntities(url.toStdString());
        // Only a new URL touches the attributes; a new comment alone leaves them as copied from
        // the entry.
        TouchLastModified(fields.attributes, SecondsNow());
    }
    if (QString comment = m_comment->toPlainText(); comment != m_shownComment) {
        fields.comment = EncodeEntities(comment.toStdString());
    }
    m_doc.Execute(new EditEntryCommand(m_doc, QString::fromUtf8(strings::kCmdUpdate), m_pFolder,
                                       m_pItem, std::move(fields)));
}

void CDetailView::ForgetItemsOf(const CFolderNode& node) {
    // The shown item is an entry or the record of the folder it came with.
    if (m_pItem != nullptr && (m_pItem == node.m_pFolderItem || m_pFolder == &node)) {
        ForgetItem();
    }
}

// The boxes and the remembered texts are emptied together, so that neither box counts as edited
// afterwards.
void CDetailView::ForgetItem() {
    m_pItem = nullptr;
    m_pFolder = nullptr;
    m_shownUrl.clear();
    m_shownComment.clear();
    m_url->clear();
    m_comment->clear();
    m_update->setEnabled(false);
}

void CDetailView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

// Each box gets half the height, rounded down: at 101 both are 50 high and the lowest pixel row
// stays free.
void CDetailView::OnSize(int cx, int cy) {
    int left = m_url->x();
    m_url->setGeometry(left, 0, cx - left, cy / 2);
    left = m_comment->x();
    m_comment->setGeometry(left, cy / 2, cx - left, cy / 2);
    m_update->setGeometry(0, 0, m_update->width(), cy);
}
