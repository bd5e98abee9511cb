// The folder pane from the keyboard and to assistive technology: a new
// bookmark from its menu, the current folder told when the focus comes in,
// renamed folders and folders opened or closed told as they change.

#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FrameWindow.h"
#include "framework/ItemAnnouncements.h"

#include <QFocusEvent>
#include <QTimer>

void FolderPane::registerKeyCommands() {
    handleCommand(
        CommandId::NewBookmark, [this] { emit newBookmarkRequested(); },
        enabledWhen([this] { return selectedFolder() != nullptr; }));
    // Qt 6.4's bus bridge passes on no change of the expanded state: the
    // focused folder is told again, with its state, as well.
    auto expansion = [this](const QModelIndex& index) {
        announceExpansion(*this, index);
        if (hasFocus() && index == currentIndex().siblingAtColumn(0)) {
            notifyFocus(this);
        }
    };
    connect(this, &QTreeView::expanded, this, expansion);
    connect(this, &QTreeView::collapsed, this, expansion);
}

// Qt tells of the tree alone when it takes the focus, by key or when a
// rename gives it back: the current folder is told after it, so that a
// reader rests on the folder. A menu closing tells of the focus itself.
void FolderPane::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && accessibleListening()) {
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && currentIndex().isValid()) {
                notifyFocus(this);
            }
        });
    }
}

void FolderPane::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    announceItemsChanged(*this, topLeft, bottomRight, roles);
}
