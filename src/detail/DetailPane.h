#pragma once

#include "document/PaneContext.h"
#include "framework/Pane.h"

#include <QString>
#include <QWidget>

#include <functional>

class Entry;
class FolderContents;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The bottom pane: the address and comment of one entry or folder record,
// written back by the update button on its left, or as the update button
// would when another item is shown or the document commits pending edits.
// What it shows leaves it as soon as it leaves the document.
class DetailPane : public QWidget, public Pane {
public:
    explicit DetailPane(const PaneContext& context, QWidget* parent = nullptr);

    void initialUpdate() override;
    // Shows an entry of `folder`, or its record, once the edits of the item
    // shown before are applied.
    void showItem(Entry* item, bool urlEditable, FolderContents* folder = nullptr);
    void onButtonUpdate();
    // Applies the boxes when they differ from the item, as one command.
    void applyPendingEdits();
    // Forgets the shown item when it belongs to `node`, which is going away:
    // the boxes are emptied and the button disabled.
    void forgetItemsOf(const FolderContents& node);
    void forgetItem();

    QLineEdit* urlBox() const { return m_url; }
    QPlainTextEdit* commentBox() const { return m_comment; }
    QPushButton* updateButton() const { return m_update; }
    // The entry or folder record shown, or null.
    Entry* shownEntry() const { return m_item; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Ctrl+Enter in the comment box applies, as Enter does in the address box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSize(int cx, int cy);
    // Shows the item's fields again after a change.
    void refresh();
    // Writes the boxes into the item: always, or only when they differ.
    void apply(bool always);
    bool differs() const;
    void updatePending();

    BookmarkDocument& m_doc;
    Entry* m_item = nullptr;
    FolderContents* m_folder = nullptr;
    bool m_initialized = false;
    bool m_applying = false;

    QLineEdit* m_url;
    QPlainTextEdit* m_comment;
    QPushButton* m_update;
    QString m_shownUrl;
    QString m_shownComment;
};
