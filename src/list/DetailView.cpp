#include "list/DetailView.h"

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "framework/ShownText.h"
#include "framework/WaitCursor.h"
#include "model/FolderNode.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

CDetailView::CDetailView(QWidget* parent)
    : QWidget(parent), m_url(new QPlainTextEdit(this)), m_comment(new QPlainTextEdit(this)),
      m_update(new QPushButton(QString::fromUtf8(strings::kUpdateButton), this)) {
    m_url->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_url->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_update->setEnabled(false);
    // The button's strip is 15 dialog units wide, as the form was laid out.
    m_update->resize(std::max(24, fontMetrics().averageCharWidth() * 15 / 4), 30);
    m_url->move(m_update->width(), 0);
    m_comment->move(m_update->width(), 0);
    setTabOrder(m_url, m_comment);
    setTabOrder(m_comment, m_update);
    setFocusProxy(m_url);
    connect(m_update, &QPushButton::clicked, this, [this] { OnButtonUpdate(); });
}

void CDetailView::OnInitialUpdate() {
    if (g_pDetailView != nullptr) {
        return;
    }
    g_pDetailView = this;
    CPinboxApp& app = *AfxGetPinboxApp();
    if (app.MainFrame()->m_bLoadLastFile) {
        app.OpenRecentFile(ID_FILE_MRU_FILE1);
    }
}

void CDetailView::ShowItem(CBookmarkItem* item, bool urlEditable) {
    CWaitCursor wait;
    m_url->setEnabled(urlEditable);
    m_shownUrl = ShownText(item->m_strURL);
    m_shownComment = ShownText(item->m_strComment);
    m_url->setPlainText(m_shownUrl);
    m_comment->setPlainText(m_shownComment);
    m_update->setEnabled(true);
    m_pItem = item;
}

void CDetailView::OnButtonUpdate() {
    if (m_pItem == nullptr) {
        return;
    }
    // A box left as shown keeps the entry's bytes exactly.
    if (QString url = m_url->toPlainText(); url != m_shownUrl) {
        m_pItem->m_strURL = EncodeEntities(url.toStdString());
        m_shownUrl = url;
    }
    if (QString comment = m_comment->toPlainText(); comment != m_shownComment) {
        m_pItem->m_strComment = EncodeEntities(comment.toStdString());
        m_shownComment = comment;
    }
    UpdateActiveTitle(true);
}

void CDetailView::ForgetItemsOf(const CFolderNode& node) {
    if (m_pItem == nullptr) {
        return;
    }
    if (m_pItem == node.m_pFolderItem || std::find(node.m_itemList.begin(), node.m_itemList.end(),
                                                   m_pItem) != node.m_itemList.end()) {
        ForgetItem();
    }
}

void CDetailView::ForgetItem() {
    m_pItem = nullptr;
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

void CDetailView::OnSize(int cx, int cy) {
    int left = m_url->x();
    m_url->setGeometry(left, 0, cx - left, cy / 2);
    left = m_comment->x();
    m_comment->setGeometry(left, cy / 2, cx - left, cy / 2);
    m_update->setGeometry(0, 0, m_update->width(), cy);
}
